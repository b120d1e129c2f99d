// The colour engine: builds its transform once, from the conversion profile's ICC profiles
// or device link, in a Little CMS context of its own; Process only checks the counts and
// runs it.
#include "VZEngine/Engine/VZEngine.h"

#include "ConversionSettings.h"
#include "Lcms/LcmsContext.h"
#include "SampleFormat.h"
#include "VZEngine/Exception.h"

#include "Kestrow/UTF.h"

#include <cstdint>

namespace orv::VZEngine::Engine {

namespace {

using orv::VZEngine::Exception;

std::wstring Wide(const std::string& text)
{
    return orv::Kestrow::UTF::UTF8ToWchar_t(text, false);
}

std::wstring List(const std::vector<std::wstring>& names)
{
    std::wstring text;
    for (const std::wstring& name : names)
        text += (text.empty() ? L"" : L", ") + name;
    return L"(" + text + L")";
}

void CheckColorantCount(const std::vector<std::wstring>& colorants, cmsUInt32Number format, const std::wstring& side)
{
    if (colorants.size() != T_CHANNELS(format))
        throw Exception(L"The conversion profile names " + std::to_wstring(colorants.size()) + L" " + side +
                        L" colorants " + List(colorants) + L", but its " + side + L" colour space has " +
                        std::to_wstring(T_CHANNELS(format)) + L" channels");
}

void CheckCount(unsigned int pixelCount, unsigned int sampleCount, unsigned int channels, const wchar_t* side)
{
    const std::uint64_t needed = std::uint64_t(pixelCount) * channels;
    if (sampleCount != needed)
        throw Exception(std::to_wstring(pixelCount) + L" pixels of " + std::to_wstring(channels) + L" " + side +
                        L" channels need " + std::to_wstring(needed) + L" " + side + L" samples; " +
                        std::to_wstring(sampleCount) + L" were given");
}

} // namespace

class VZEngine::Transform {
public:
    Transform(const VZEngineConfig& config, int inputMode);

    void Run(int sampleMode, unsigned int pixelCount, const void* input, unsigned int inputSampleCount, void* output,
             unsigned int outputSampleCount) const;

    unsigned int InputChannels() const { return T_CHANNELS(inputFormat); }
    unsigned int OutputChannels() const { return T_CHANNELS(outputFormat); }

private:
    Lcms::ProfileHandle Open(const std::vector<unsigned char>& bytes, const wchar_t* what);

    int inputMode;
    cmsUInt32Number inputFormat = 0;
    cmsUInt32Number outputFormat = 0;
    // The context must outlive the transform made in it.
    Lcms::LcmsContext context;
    Lcms::TransformHandle transform;
};

VZEngine::Transform::Transform(const VZEngineConfig& config, int inputMode) : inputMode(inputMode)
{
    const std::shared_ptr<Profile::VZProfile>& profile = config.GetProfile();
    if (!profile)
        throw Exception(L"The engine configuration holds no conversion profile");
    if (inputMode != Input8Bit && inputMode != Input16Bit)
        throw Exception(L"Input mode " + std::to_wstring(inputMode) +
                        L" is not supported; 0 (8-bit samples) or 1 (16-bit samples) is");
    const ConversionSettings settings = ConversionSettings::Read(*profile);

    // The transform keeps what it needs of the profiles; they close at the end of this scope.
    Lcms::ProfileHandle first;
    Lcms::ProfileHandle second;
    if (settings.deviceLink) {
        first = Open(settings.link, L"device link ICC profile");
        if (cmsGetDeviceClass(first.get()) != cmsSigLinkClass)
            throw Exception(L"The conversion profile's device link ICC profile is no device link");
        inputFormat = EngineSampleFormat(cmsGetColorSpace(first.get()), inputMode, L"input");
        outputFormat = EngineSampleFormat(cmsGetPCS(first.get()), inputMode, L"output");
    } else {
        first = Open(settings.source, L"source ICC profile");
        second = Open(settings.target, L"target ICC profile");
        inputFormat = EngineSampleFormat(cmsGetColorSpace(first.get()), inputMode, L"input");
        outputFormat = EngineSampleFormat(cmsGetColorSpace(second.get()), inputMode, L"output");
    }

    const std::vector<std::wstring> inputColorants = profile->GetColorants(Profile::VZProfile::InputSide);
    CheckColorantCount(inputColorants, inputFormat, L"input");
    CheckColorantCount(profile->GetColorants(Profile::VZProfile::OutputSide), outputFormat, L"output");
    const std::vector<std::wstring> sourceColorants = config.GetSourceColorants();
    if (sourceColorants != inputColorants)
        throw Exception(L"The source colorants " + List(sourceColorants) +
                        L" are not the conversion profile's input colorants " + List(inputColorants));

    const cmsUInt32Number flags = settings.blackPointCompensation ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0;
    transform.reset(cmsCreateTransformTHR(context.Get(), first.get(), inputFormat, second.get(), outputFormat,
                                          settings.intent, flags));
    if (!transform)
        throw Exception(L"Little CMS could not build the transform: " + Wide(context.TakeLastError()));
}

Lcms::ProfileHandle VZEngine::Transform::Open(const std::vector<unsigned char>& bytes, const wchar_t* what)
{
    Lcms::ProfileHandle handle = context.OpenProfile(bytes.data(), bytes.size());
    if (!handle)
        throw Exception(std::wstring(L"The conversion profile's ") + what +
                        L" cannot be opened: " + Wide(context.TakeLastError()));
    return handle;
}

void VZEngine::Transform::Run(int sampleMode, unsigned int pixelCount, const void* input, unsigned int inputSampleCount,
                              void* output, unsigned int outputSampleCount) const
{
    if (sampleMode != inputMode)
        throw Exception(inputMode == Input8Bit ? L"The engine was built for 8-bit samples; 16-bit samples were given"
                                               : L"The engine was built for 16-bit samples; 8-bit samples were given");
    CheckCount(pixelCount, inputSampleCount, InputChannels(), L"input");
    CheckCount(pixelCount, outputSampleCount, OutputChannels(), L"output");
    if (pixelCount == 0)
        return;
    if (!input || !output)
        throw Exception(L"A sample buffer is missing");
    cmsDoTransform(transform.get(), input, output, pixelCount);
}

VZEngine::VZEngine(VZEngineConfig config, int inputMode, const Caching&)
    : transform(std::make_unique<const Transform>(config, inputMode))
{
}

VZEngine::~VZEngine() = default;

void VZEngine::Process(unsigned int pixelCount, const unsigned char* input, unsigned int inputSampleCount,
                       unsigned char* output, unsigned int outputSampleCount) const
{
    transform->Run(Input8Bit, pixelCount, input, inputSampleCount, output, outputSampleCount);
}

void VZEngine::Process(unsigned int pixelCount, const unsigned short* input, unsigned int inputSampleCount,
                       unsigned short* output, unsigned int outputSampleCount) const
{
    transform->Run(Input16Bit, pixelCount, input, inputSampleCount, output, outputSampleCount);
}

} // namespace orv::VZEngine::Engine
