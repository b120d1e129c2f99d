// The colour engine: builds its transform once, from the conversion profile's ICC profiles
// or device link, in a Little CMS context of its own; Process checks the counts and runs
// it over chunks of the call's pixels, on the engine's worker pool when the call is large
// enough to gain from it.
#include "VZEngine/Engine/VZEngine.h"

#include "ConversionSettings.h"
#include "Lcms/LcmsContext.h"
#include "SampleFormat.h"
#include "VZEngine/Exception.h"
#include "WorkerPool.h"

#include "Kestrow/UTF.h"

#include <algorithm>
#include <new>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

// The pixels that one part of a call converts: few enough that a part's samples stay in
// the nearest cache from the flip of its input to the flip of its output and that the
// threads of a call end together, enough that taking a part costs nothing beside
// converting it.
constexpr std::size_t kChunkPixels = 1024;
// Each thread of a call has at least this many pixels to convert: fewer do not pay for
// a helper's hand-over (measured: a call of 4096 pixels gains nothing from a second
// thread, one of 8192 pixels takes half its time), so a smaller call stays on the caller's
// thread.
constexpr std::size_t kPixelsPerThread = 4096;
// The largest pixel, for the flipped copy of a chunk's input, which is kept on the stack.
constexpr std::size_t kMaxChannels = 4;
constexpr std::size_t kMaxSampleBytes = 2;

// Maximum minus value for every sample, of 8 or 16 bits alike: all bits flipped, byte for
// byte. A block of the size of a vector register, copied in and out, becomes one load, one
// exclusive or and one store, also where from and to are the same.
void Flip(const unsigned char* from, unsigned char* to, std::size_t bytes)
{
    constexpr std::size_t kBlock = 16;
    std::size_t i = 0;
    for (; i + kBlock <= bytes; i += kBlock) {
        unsigned char block[kBlock];
        std::memcpy(block, from + i, kBlock);
        for (unsigned char& byte : block)
            byte = static_cast<unsigned char>(~byte);
        std::memcpy(to + i, block, kBlock);
    }
    for (; i < bytes; ++i)
        to[i] = static_cast<unsigned char>(~from[i]);
}

} // namespace

class VZEngine::Transform {
public:
    Transform(const VZEngineConfig& config, int inputMode);

    void Run(int sampleMode, unsigned int pixelCount, const void* input, unsigned int inputSampleCount, void* output,
             unsigned int outputSampleCount) const;

    unsigned int InputChannels() const { return T_CHANNELS(input.format); }
    unsigned int OutputChannels() const { return T_CHANNELS(output.format); }

private:
    Lcms::ProfileHandle Open(const std::vector<unsigned char>& bytes, const wchar_t* what);
    // Converts count pixels from first on; safe on several threads at once.
    void ConvertChunk(std::size_t first, std::size_t count, const unsigned char* in, unsigned char* out) const;

    int inputMode;
    SideFormat input;
    SideFormat output;
    std::size_t sampleBytes = 1;
    // The context must outlive the transform made in it.
    Lcms::LcmsContext context;
    // One transform for every thread: without its one-pixel cache, as Little CMS asks of a
    // transform that several threads use at once.
    Lcms::TransformHandle transform;
    mutable WorkerPool pool;
};

VZEngine::Transform::Transform(const VZEngineConfig& config, int inputMode)
    : inputMode(inputMode), pool(WorkerPool::HelpersForThisMachine())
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
        input = EngineSampleFormat(cmsGetColorSpace(first.get()), inputMode, L"input");
        output = EngineSampleFormat(cmsGetPCS(first.get()), inputMode, L"output");
    } else {
        first = Open(settings.source, L"source ICC profile");
        second = Open(settings.target, L"target ICC profile");
        input = EngineSampleFormat(cmsGetColorSpace(first.get()), inputMode, L"input");
        output = EngineSampleFormat(cmsGetColorSpace(second.get()), inputMode, L"output");
    }

    const std::vector<std::wstring> inputColorants = profile->GetColorants(Profile::VZProfile::InputSide);
    CheckColorantCount(inputColorants, input.format, L"input");
    CheckColorantCount(profile->GetColorants(Profile::VZProfile::OutputSide), output.format, L"output");
    const std::vector<std::wstring> sourceColorants = config.GetSourceColorants();
    if (sourceColorants != inputColorants)
        throw Exception(L"The source colorants " + List(sourceColorants) +
                        L" are not the conversion profile's input colorants " + List(inputColorants));

    sampleBytes = T_BYTES(input.format);
    const cmsUInt32Number flags =
        cmsFLAGS_NOCACHE | (settings.blackPointCompensation ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0);
    transform.reset(cmsCreateTransformTHR(context.Get(), first.get(), input.format, second.get(), output.format,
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

    const auto* const in = static_cast<const unsigned char*>(input);
    auto* const out = static_cast<unsigned char*>(output);
    const std::size_t parts = (pixelCount + kChunkPixels - 1) / kChunkPixels;
    // The caller's thread and the helpers: one for every kPixelsPerThread pixels.
    const auto threads = static_cast<unsigned>(pixelCount / kPixelsPerThread);
    pool.Run(parts, threads > 1 ? threads - 1 : 0, [&](std::size_t part) {
        const std::size_t first = part * kChunkPixels;
        ConvertChunk(first, std::min<std::size_t>(kChunkPixels, pixelCount - first), in, out);
    });
}

void VZEngine::Transform::ConvertChunk(std::size_t first, std::size_t count, const unsigned char* in,
                                       unsigned char* out) const
{
    const std::size_t inputPixelBytes = InputChannels() * sampleBytes;
    const std::size_t outputPixelBytes = OutputChannels() * sampleBytes;
    const unsigned char* from = in + first * inputPixelBytes;
    unsigned char* const to = out + first * outputPixelBytes;
    unsigned char flipped[kChunkPixels * kMaxChannels * kMaxSampleBytes];
    if (input.complemented) {
        Flip(from, flipped, count * inputPixelBytes);
        from = flipped;
    }
    cmsDoTransform(transform.get(), from, to, static_cast<cmsUInt32Number>(count));
    if (output.complemented)
        Flip(to, to, count * outputPixelBytes);
}

VZEngine::VZEngine(VZEngineConfig config, int inputMode, const Caching&)
try : transform(std::make_unique<const Transform>(config, inputMode)) {
} catch (const std::bad_alloc&) {
    // As every failure of the library, memory that ran out is its exception, with its text.
    throw Exception(L"Not enough memory to build the engine");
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
