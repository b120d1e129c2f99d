// The conversion filter command, the script event and the document operations (duplicate,
// crop, save as, close, open) of PhotoShopHelper.
#include "PhotoShopHelper.h"

#include "PhotoShopHelperSteps.h"

#include "HostCommon/AliasPaths.h"
#include "Quenmark/Environment.h"
#include "Tiderun/CommandCodes.h"

using namespace PhotoShopHelperSteps;

namespace {

DescriptorEnumID ConversionCaseValue(ConversionCase conversionCase)
{
    switch (conversionCase) {
    case CaseRgbToCmyk: return CommandCodes::kRgbToCmyk;
    case CaseCmykToRgb: return CommandCodes::kCmykToRgb;
    default: return CommandCodes::kCmykToCmyk;
    }
}

// The filter command's first keys, which every writer puts alike.
void PutFilterWrite(const OwnedDescriptor& arguments, DescriptorEnumID conversionMode)
{
    PutEnumerated(arguments, CommandCodes::kCommandKey, CommandCodes::kCommandType, CommandCodes::kWrite);
    PutEnumerated(arguments, CommandCodes::kConversionModeKey, CommandCodes::kConversionModeType, conversionMode);
    PutString(arguments, CommandCodes::kProfileFolderKey, Environment::GetProfilePath().toUtf8().toStdString());
}

// The alias of the file under the key; the alias handle goes with its owner.
void PutAlias(const OwnedDescriptor& descriptor, DescriptorKeyID key, const std::string& path, OwnedAlias& alias)
{
    // A path without alias leaves the handle null, which the put refuses.
    FullPathToAlias(gBasicSuite, path, *alias.Receive());
    Check(DescriptorSuite()->PutAlias(descriptor.get(), key, alias.get()));
}

} // namespace

int PhotoShopHelper::ExecuteConversionFilter(ConversionMode mode, ConversionCase conversionCase, Vz4ProfileInfo& profile)
{
    return FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        PutFilterWrite(arguments, mode == ConversionModeSecond ? CommandCodes::kSecondMode : CommandCodes::kConvert);
        PutString(arguments, CommandCodes::kProfilePathKey, profile.GetFilePath().toUtf8().toStdString());
        PutEnumerated(arguments, CommandCodes::kConversionKey, CommandCodes::kConversionType,
                      ConversionCaseValue(conversionCase));
        // Only the play's error counts: the filter's own reply code is not read.
        return PlaySilent(StringID(CommandCodes::kConversionFilterEvent), arguments.get());
    });
}

int PhotoShopHelper::ExecuteConversionFilter(double kValue, bool kFlag, double cMin, bool cFlag, double mMin, bool mFlag,
                                             double yMin, bool yFlag, bool keepPaper)
{
    return FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        PutFilterWrite(arguments, CommandCodes::kFirstDotAdjustment);
        // The adjustment needs no profile; the filter still wants both keys.
        PutString(arguments, CommandCodes::kProfilePathKey, " ");
        PutEnumerated(arguments, CommandCodes::kConversionKey, CommandCodes::kConversionType,
                      CommandCodes::kCmykToCmyk);
        const std::pair<DescriptorKeyID, double> values[] = {{CommandCodes::kBlackPercentKey, kValue},
                                                             {CommandCodes::kCyanPercentKey, cMin},
                                                             {CommandCodes::kMagentaPercentKey, mMin},
                                                             {CommandCodes::kYellowPercentKey, yMin}};
        const std::pair<DescriptorKeyID, bool> flags[] = {{CommandCodes::kBlackRaiseKey, kFlag},
                                                          {CommandCodes::kCyanRaiseKey, cFlag},
                                                          {CommandCodes::kMagentaRaiseKey, mFlag},
                                                          {CommandCodes::kYellowRaiseKey, yFlag}};
        // Each channel's percentage, then its flag.
        for (size_t channel = 0; channel < 4; ++channel) {
            Check(DescriptorSuite()->PutFloat(arguments.get(), values[channel].first, values[channel].second));
            PutBoolean(arguments, flags[channel].first, flags[channel].second);
        }
        PutBoolean(arguments, CommandCodes::kKeepPaperKey, keepPaper);
        return PlaySilent(StringID(CommandCodes::kConversionFilterEvent), arguments.get());
    });
}

bool PhotoShopHelper::ExecuteConversionFilterCheck()
{
    try {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        PutEnumerated(arguments, CommandCodes::kCommandKey, CommandCodes::kCommandType, CommandCodes::kInfo);
        const DescriptorEventID event = StringID(CommandCodes::kConversionFilterEvent);
        OwnedDescriptor reply;
        Check(ControlSuite()->Play(reply.Receive(), event, arguments.get(), playOptionSilent));
        HostBoolean hasResult = 0;
        if (!reply.get() || DescriptorSuite()->HasKey(reply.get(), CommandCodes::kResultKey, &hasResult) != 0 ||
            !hasResult)
            return true;
        DescriptorEnumTypeID type = 0;
        DescriptorEnumID result = 0;
        Check(DescriptorSuite()->GetEnumerated(reply.get(), CommandCodes::kResultKey, &type, &result));
        return result != CommandCodes::kStatusNotRgbOrCmyk;
    } catch (const HostCallFailed& failed) {
        throw failed.error;
    }
}

int PhotoShopHelper::PlayAdobeScript(const std::string& scriptPath)
{
    return FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        OwnedAlias script;
        PutAlias(arguments, FOUR_CHAR_ID("jsCt"), scriptPath, script);
        PutString(arguments, FOUR_CHAR_ID("jsMs"), "undefined");
        return PlaySilent(StringID("AdobeScriptAutomation Scripts"), arguments.get());
    });
}

int PhotoShopHelper::DuplicateDocument(const std::string& name)
{
    return FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        OwnedReference document;
        Check(document.Make());
        Check(ReferenceSuite()->PutEnumerated(document.get(), kDocument, kOrdinal, FOUR_CHAR_ID("Frst")));
        PutNull(arguments, document);
        PutString(arguments, FOUR_CHAR_ID("Nm  "), name);
        return PlaySilent(FOUR_CHAR_ID("Dplc"), arguments.get());
    });
}

int PhotoShopHelper::CropImage()
{
    return FirstError([] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        PutBoolean(arguments, FOUR_CHAR_ID("Dlt "), true);
        return PlaySilent(FOUR_CHAR_ID("Crop"), arguments.get());
    });
}

int PhotoShopHelper::SaveImageAs(const std::string& path, int documentId)
{
    return FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        OwnedDescriptor format;
        MakeDescriptor(format);
        Check(DescriptorSuite()->PutObject(arguments.get(), FOUR_CHAR_ID("As  "), FOUR_CHAR_ID("Pht3"), format.get()));
        OwnedAlias file;
        PutAlias(arguments, FOUR_CHAR_ID("In  "), path, file);
        Check(DescriptorSuite()->PutInteger(arguments.get(), FOUR_CHAR_ID("DocI"), documentId));
        PutBoolean(arguments, FOUR_CHAR_ID("Cpy "), true);
        const DescriptorKeyID key = StringID("saveStage");
        const DescriptorEnumTypeID type = StringID("saveStageType");
        const DescriptorEnumID value = StringID("saveBegin");
        PutEnumerated(arguments, key, type, value);
        return PlaySilent(FOUR_CHAR_ID("save"), arguments.get());
    });
}

int PhotoShopHelper::CloseDocument()
{
    return PlaySilent(FOUR_CHAR_ID("Cls "), nullptr);
}

int PhotoShopHelper::OpenDocument(const std::string& path)
{
    return FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        OwnedAlias file;
        PutAlias(arguments, kNull, path, file);
        return PlaySilent(FOUR_CHAR_ID("Opn "), arguments.get());
    });
}
