// The conversion filter command as it travels through the host: the event the filter
// answers, the keys of its descriptor with their enumeration types and values, and the
// status codes the filter answers under 'Rslt'; beside them the conversion command's own
// results 'Parm' and 'fbar', which the host meets where a run of the command ends. The
// filter reads the command, the conversion command writes it, and the stand-in host, its
// tests and the benchmarks play it: all of them take it from here, as a host takes a
// plug-in's published terminology.
#pragma once

#include "HostSDK/HostTypes.h"

#include <cstdint>

namespace CommandCodes {

// The string ID of the filter's event, which the player turns into an event ID.
constexpr char kConversionFilterEvent[] = "2F338AD2-8096-4D2C-9015-AB2F0BB531BF";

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

// The enumeration types the writers give 'Cmd ', 'CoMo' and 'Conc'; the filter reads the
// values alone.
constexpr FourCharID kCommandType = FOUR_CHAR_ID("TCmd");
constexpr FourCharID kConversionModeType = FOUR_CHAR_ID("TCvM");
constexpr FourCharID kConversionType = FOUR_CHAR_ID("TCnC");

// The reply's one key and its enumeration type.
constexpr FourCharID kResultKey = FOUR_CHAR_ID("Rslt");
constexpr FourCharID kResultType = FOUR_CHAR_ID("TRsl");

// Values of 'Cmd ', and the command before any was read.
constexpr FourCharID kWrite = FOUR_CHAR_ID("Writ");
constexpr FourCharID kInfo = FOUR_CHAR_ID("Info");
constexpr FourCharID kNoCommand = FOUR_CHAR_ID("Unkn");

// Values of 'CoMo' ('gChR', the second mode, converts like 'gCvn').
constexpr FourCharID kConvert = FOUR_CHAR_ID("gCvn");
constexpr FourCharID kSecondMode = FOUR_CHAR_ID("gChR");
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

// The conversion command's own results beside the host's errors, four-character codes read
// as 32-bit integers; where each is answered says what it stands for there.
constexpr int32_t kParm = static_cast<int32_t>(FOUR_CHAR_ID("Parm"));
constexpr int32_t kFbar = static_cast<int32_t>(FOUR_CHAR_ID("fbar"));

} // namespace CommandCodes
