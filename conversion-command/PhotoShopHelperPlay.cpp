// The conversion filter command, the script event and the document operations (duplicate,
// crop, save as, close, open) of PhotoShopHelper.
#include "PhotoShopHelper.h"

#include "PhotoShopHelperSteps.h"

#include "HostCommon/AliasPaths.h"
#include "Quenmark/Environment.h"

using namespace PhotoShopHelperSteps;

namespace {

constexpr FourCharID kFilterCommand = FOUR_CHAR_ID("Cmd ");
constexpr FourCharID kFilterCommandType = FOUR_CHAR_ID("TCmd");
constexpr FourCharID kFilterResult = FOUR_CHAR_ID("Rslt");

// The string ID of the conversion filter command, which the filter plug-in answers.
const char kConversionFilterEvent[] = "2F338AD2-8096-4D2C-9015-AB2F0BB531BF";

DescriptorEnumID ConversionCaseValue(ConversionCase conversionCase)
{
    switch (conversionCase) {
    case CaseRgbToCmyk: return FOUR_CHAR_ID("cR2C");
    case CaseCmykToRgb: return FOUR_CHAR_ID("cC2R");
    default: return FOUR_CHAR_ID("cC2C");
    }
}

// The filter command's first keys, which every writer puts alike.
void PutFilterWrite(const OwnedDescriptor& arguments, DescriptorEnumID conversionMode)
{
    PutEnumerated(arguments, kFilterCommand, kFilterCommandType, FOUR_CHAR_ID("Writ"));
    PutEnumerated(arguments, FOUR_CHAR_ID("CoMo"), FOUR_CHAR_ID("TCvM"), conversionMode);
    PutString(arguments, FOUR_CHAR_ID("Ppth"), Environment::GetProfilePath().toUtf8().toStdString());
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
        PutFilterWrite(arguments, mode == ConversionModeSecond ? FOUR_CHAR_ID("gChR") : FOUR_CHAR_ID("gCvn"));
        PutString(arguments, FOUR_CHAR_ID("Pfnm"), profile.GetFilePath().toUtf8().toStdString());
        PutEnumerated(arguments, FOUR_CHAR_ID("Conc"), FOUR_CHAR_ID("TCnC"), ConversionCaseValue(conversionCase));
        // Only the play's error counts: the filter's own reply code is not read.
        return PlaySilent(StringID(kConversionFilterEvent), arguments.get());
    });
}

int PhotoShopHelper::ExecuteConversionFilter(double kValue, bool kFlag, double cMin, bool cFlag, double mMin, bool mFlag,
                                             double yMin, bool yFlag, bool keepPaper)
{
    return FirstError([&] {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        PutFilterWrite(arguments, FOUR_CHAR_ID("gFDA"));
        // The adjustment needs no profile; the filter still wants both keys.
        PutString(arguments, FOUR_CHAR_ID("Pfnm"), " ");
        PutEnumerated(arguments, FOUR_CHAR_ID("Conc"), FOUR_CHAR_ID("TCnC"), FOUR_CHAR_ID("cC2C"));
        const std::pair<DescriptorKeyID, double> values[] = {{FOUR_CHAR_ID("setK"), kValue},
                                                             {FOUR_CHAR_ID("minC"), cMin},
                                                             {FOUR_CHAR_ID("minM"), mMin},
                                                             {FOUR_CHAR_ID("minY"), yMin}};
        const std::pair<DescriptorKeyID, bool> flags[] = {{FOUR_CHAR_ID("maxK"), kFlag},
                                                          {FOUR_CHAR_ID("setC"), cFlag},
                                                          {FOUR_CHAR_ID("setM"), mFlag},
                                                          {FOUR_CHAR_ID("setY"), yFlag}};
        // Each channel's percentage, then its flag.
        for (size_t channel = 0; channel < 4; ++channel) {
            Check(DescriptorSuite()->PutFloat(arguments.get(), values[channel].first, values[channel].second));
            PutBoolean(arguments, flags[channel].first, flags[channel].second);
        }
        PutBoolean(arguments, FOUR_CHAR_ID("KPpT"), keepPaper);
        return PlaySilent(StringID(kConversionFilterEvent), arguments.get());
    });
}

bool PhotoShopHelper::ExecuteConversionFilterCheck()
{
    try {
        OwnedDescriptor arguments;
        MakeDescriptor(arguments);
        PutEnumerated(arguments, kFilterCommand, kFilterCommandType, FOUR_CHAR_ID("Info"));
        const DescriptorEventID event = StringID(kConversionFilterEvent);
        OwnedDescriptor reply;
        Check(ControlSuite()->Play(reply.Receive(), event, arguments.get(), playOptionSilent));
        HostBoolean hasResult = 0;
        if (!reply.get() || DescriptorSuite()->HasKey(reply.get(), kFilterResult, &hasResult) != 0 || !hasResult)
            return true;
        DescriptorEnumTypeID type = 0;
        DescriptorEnumID result = 0;
        Check(DescriptorSuite()->GetEnumerated(reply.get(), kFilterResult, &type, &result));
        return result != FOUR_CHAR_ID("ErrC");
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
