// The four-character codes of the conversion filter command: the keys of its descriptor,
// their values and the status codes the filter answers under 'Rslt'.
#pragma once

#include "HostSDK/HostTypes.h"

namespace CommandCodes {

// Keys, in the order in which the writers put them.
constexpr FourCharID kCommandKey = FOUR_CHAR_ID("Cmd ");
constexpr FourCharID kConversionModeKey = FOUR_CHAR_ID("CoMo");
constexpr FourCharID kProfileFolderKey = FOUR_CHAR_ID("Ppth");
constexpr FourCharID kProfilePathKey = FOUR_CHAR_ID("Pfnm");
constexpr FourCharID kConversionKey = FOUR_CHAR_ID("Conc");
constexpr FourCharID kBlackPercentKey = FOUR_CHAR_ID("setK");
constexpr FourCharID kBlackRaiseKey = FOUR_CHAR_ID("maxK");
constexpr FourCharID kCyanPercentKey = FOUR_CHAR_ID("minC");
constexpr FourCharID kCyanRaiseKey = FOUR_CHAR_ID("setC");
constexpr FourCharID kMagentaPercentKey = FOUR_CHAR_ID("minM");
constexpr FourCharID kMagentaRaiseKey = FOUR_CHAR_ID("setM");
constexpr FourCharID kYellowPercentKey = FOUR_CHAR_ID("minY");
constexpr FourCharID kYellowRaiseKey = FOUR_CHAR_ID("setY");
constexpr FourCharID kKeepPaperKey = FOUR_CHAR_ID("KPpT");

// The reply's one key and its enumeration type.
constexpr FourCharID kResultKey = FOUR_CHAR_ID("Rslt");
constexpr FourCharID kResultType = FOUR_CHAR_ID("TRsl");

// Values of 'Cmd ', and the command before any was read.
constexpr FourCharID kWrite = FOUR_CHAR_ID("Writ");
constexpr FourCharID kInfo = FOUR_CHAR_ID("Info");
constexpr FourCharID kNoCommand = FOUR_CHAR_ID("Unkn");

// Values of 'CoMo' ('gChR', the second mode, converts like 'gCvn').
constexpr FourCharID kFirstDotAdjustment = FOUR_CHAR_ID("gFDA");

// Values of 'Conc'.
constexpr FourCharID kRgbToCmyk = FOUR_CHAR_ID("cR2C");
constexpr FourCharID kCmykToRgb = FOUR_CHAR_ID("cC2R");
constexpr FourCharID kCmykToCmyk = FOUR_CHAR_ID("cC2C");

// Filter status codes.
constexpr FourCharID kStatusOK = FOUR_CHAR_ID("OK  ");
constexpr FourCharID kStatusNotRgbOrCmyk = FOUR_CHAR_ID("ErrC");
constexpr FourCharID kStatusUnknownCommand = FOUR_CHAR_ID("Unkn");
constexpr FourCharID kStatusNoCommand = FOUR_CHAR_ID("NoCd");
constexpr FourCharID kStatusNoConversionMode = FOUR_CHAR_ID("NoCM");
constexpr FourCharID kStatusNoProfilePath = FOUR_CHAR_ID("NoPf");
constexpr FourCharID kStatusNoProfileFolder = FOUR_CHAR_ID("NoPp");
constexpr FourCharID kStatusNoConversion = FOUR_CHAR_ID("NoCC");

} // namespace CommandCodes
