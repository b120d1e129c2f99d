// The mode of the conversion filter command: the command always sends the conversion;
// the second mode exists in the filter's command and is sent by no caller.
#pragma once

enum ConversionMode : int {
    ConversionModeConvert = 0,  // 'gCvn'
    ConversionModeSecond = 1,   // 'gChR'
};
