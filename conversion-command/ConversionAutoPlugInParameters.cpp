// The command parameter descriptor of ConversionAutoPlugIn: the recorded parameters read
// from the host's action parameters, turned into the run's conversion profile, and
// handed back to the host at the end of a run.
#include "ConversionAutoPlugIn.h"

#include "HostObject.h"
#include "HostSuites.h"
#include "ProfileCatalog.h"

#include "Quenmark/Vz4ProfileInfo.h"

#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr DescriptorKeyID kProfileFileName = FOUR_CHAR_ID("Pfnm");
constexpr DescriptorKeyID kCustomProfilePath = FOUR_CHAR_ID("Ppth");
constexpr DescriptorKeyID kSourceIccName = FOUR_CHAR_ID("Incs");
constexpr DescriptorKeyID kTargetIccName = FOUR_CHAR_ID("Otcs");
constexpr DescriptorKeyID kUseCustomProfile = FOUR_CHAR_ID("Ucpf");
constexpr DescriptorKeyID kReplaceIcc = FOUR_CHAR_ID("Ricc");
constexpr DescriptorKeyID kProcessHidden = FOUR_CHAR_ID("Phdn");
constexpr DescriptorKeyID kProcessLocked = FOUR_CHAR_ID("Plkd");
constexpr DescriptorKeyID kApplyToProofColors = FOUR_CHAR_ID("Upcr");

// The UTF-8 string under the key; empty when it is missing, empty or cannot be read.
QString ReadString(const ActionDescriptorProcs* suite, DescriptorRef descriptor, DescriptorKeyID key)
{
    uint32_t length = 0;
    suite->GetStringLength(descriptor, key, &length);
    // The buffer of length + 1 bytes must be sizable in the host's type.
    if (length == 0 || length == std::numeric_limits<uint32_t>::max())
        return QString();
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    if (suite->GetString(descriptor, key, buffer.data(), length + 1) != 0)
        return QString();
    return QString::fromUtf8(buffer.data(), static_cast<int>(length));
}

// Sets the field only when the read succeeds; the read's error.
HostError ReadBoolean(const ActionDescriptorProcs* suite, DescriptorRef descriptor, DescriptorKeyID key, bool& field)
{
    HostBoolean value = 0;
    const HostError error = suite->GetBoolean(descriptor, key, &value);
    if (error == 0)
        field = value != 0;
    return error;
}

} // namespace

int ConversionAutoPlugIn::ReadScriptParameters()
{
    scriptingParameters = ScriptingParameters();
    if (!actionParameters || !actionParameters->descriptor)
        return 0;
    const ActionDescriptorProcs* suite = DescriptorSuite();
    const DescriptorRef descriptor = actionParameters->descriptor;
    ScriptingParameters& parameters = scriptingParameters;
    parameters.profileFileName = ReadString(suite, descriptor, kProfileFileName);
    parameters.customProfilePath = ReadString(suite, descriptor, kCustomProfilePath);
    // Only the last read decides: a descriptor without it is none of this command's.
    ReadBoolean(suite, descriptor, kUseCustomProfile, parameters.useCustomProfile);
    ReadBoolean(suite, descriptor, kReplaceIcc, parameters.replaceIcc);
    ReadBoolean(suite, descriptor, kProcessHidden, parameters.processHidden);
    ReadBoolean(suite, descriptor, kProcessLocked, parameters.processLocked);
    return ReadBoolean(suite, descriptor, kApplyToProofColors, parameters.applyToProofColors);
}

bool ConversionAutoPlugIn::UseScriptParameters(Vz4ProfileInfo& profile)
{
    if (scriptingParameters.profileFileName.isEmpty())
        return false;
    // A recorded path decides, whatever 'Ucpf' says.
    if (!scriptingParameters.customProfilePath.isEmpty()) {
        profile = Vz4ProfileInfo(scriptingParameters.customProfilePath);
        if (profile.GetValidateStatus() != Vz4ProfileInfo::StatusValid)
            return false;
    } else if (!profileCatalog || !profileCatalog->GetProfile(scriptingParameters.profileFileName, profile)) {
        return false;
    }
    return (profile.GetCase() == CaseRgbToCmyk) == layerProcessing.IsImageRgb();
}

int ConversionAutoPlugIn::WriteScriptParameters()
{
    const ActionDescriptorProcs* suite = nullptr;
    try {
        suite = DescriptorSuite();
    } catch (int) {
        return 0;
    }
    OwnedDescriptor descriptor;
    if (const HostError error = descriptor.Make())
        return error;

    const ScriptingParameters& parameters = scriptingParameters;
    const auto putString = [&](DescriptorKeyID key, const QString& value) {
        return suite->PutString(descriptor.get(), key, value.toUtf8().constData());
    };
    const auto putBoolean = [&](DescriptorKeyID key, bool value) {
        return suite->PutBoolean(descriptor.get(), key, value);
    };
    // The first put that fails ends the write: no later key is put.
    HostError error = putString(kProfileFileName, parameters.profileFileName);
    if (!error)
        error = putString(kCustomProfilePath, parameters.customProfilePath);
    if (!error)
        error = putString(kSourceIccName, parameters.sourceIccName);
    if (!error)
        error = putString(kTargetIccName, parameters.targetIccName);
    if (!error)
        error = putBoolean(kUseCustomProfile, parameters.useCustomProfile);
    if (!error)
        error = putBoolean(kReplaceIcc, parameters.replaceIcc);
    if (!error)
        error = putBoolean(kProcessHidden, parameters.processHidden);
    if (!error)
        error = putBoolean(kProcessLocked, parameters.processLocked);
    if (!error)
        error = putBoolean(kApplyToProofColors, parameters.applyToProofColors);
    if (error)
        return error;

    if (actionParameters) {
        if (actionParameters->descriptor)
            suite->Free(actionParameters->descriptor);
        actionParameters->descriptor = descriptor.Release();
        actionParameters->recordInfo = recordOptionDialogOptional;
    }
    return 0;
}
