// The engine's Process against a bare cmsDoTransform with the same profiles, intent and
// flags, on the same 2048 x 2048 buffer, at 8 and 16 bits, RGB to CMYK, CMYK to RGB and
// CMYK to CMYK, in calls of a given number of pixels (the argument: 4096, which the engine
// converts on the caller's thread, 8192, which it splits in two, a 256 x 256 tile, all at
// once). The bare transform takes the engine's sample form as it
// stands (RGB in Little CMS's subtractive flavour) and runs on the calling thread alone, as
// a plain program of Little CMS would. Each iteration times the three, in turn; the
// fastest wall time of each is taken, so that other load on a shared machine counts for
// none.
//   ratio      the engine's time over the bare transform's: below 1 by what the engine's
//              threads gain, once a call is large enough to be split
//   plain_ms   the bare transform with plain RGB, which Little CMS converts fastest
// Bound to one processor (taskset -c 0) the engine runs on the caller's thread alone;
// ratio then shows what its own work costs against the bare transform, and plain_ms what
// Little CMS alone would take.
#include "VZEngine/Engine/VZEngine.h"
#include "VZEngine/Profile/VZFile.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace orv::VZEngine;

constexpr unsigned kSide = 2048;
constexpr unsigned kPixels = kSide * kSide;

struct ProfileCloser {
    void operator()(cmsHPROFILE profile) const { cmsCloseProfile(profile); }
};
struct TransformDeleter {
    void operator()(cmsHTRANSFORM transform) const { cmsDeleteTransform(transform); }
};
using Transform = std::unique_ptr<void, TransformDeleter>;

struct Conversion {
    const char* sample;
    const char* source;
    const char* target;
    cmsUInt32Number intent;
    cmsUInt32Number flags;
    bool rgbInput;
    bool rgbOutput;
};

const Conversion kRgbToCmyk = {"RGB2CMYK", "sRGB.icc", "ISOcoated_v2_300_bas.icc", INTENT_PERCEPTUAL, 0, true, false};
const Conversion kCmykToRgb = {"CMYK2RGB", "ISOcoated_v2_300_bas.icc", "sRGB.icc", INTENT_RELATIVE_COLORIMETRIC, 0,
                               false, true};
const Conversion kCmykToCmyk = {"CMYK2CMYK", "ISOcoated_v2_300_bas.icc", "ORV_Sample_Uncoated.icc",
                                INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION, false, false};

std::string SamplePath(const std::string& relative)
{
    return std::string(ORV_SOURCE_DIR) + "/samples/" + relative;
}

std::shared_ptr<Profile::VZProfile> LoadSample(const char* name)
{
    Profile::VZFile file(orv::Kestrow::OSFilePath(SamplePath(std::string("profiles/") + name + ".vz4x"), 0));
    if (!file.Load())
        throw std::runtime_error(std::string("cannot load the sample ") + name);
    return file.GetProfile();
}

// The bare transform of the conversion, RGB in the subtractive flavour or plain.
Transform BareTransform(const Conversion& conversion, bool sixteenBit, bool subtractiveRgb)
{
    const cmsUInt32Number rgb = (sixteenBit ? TYPE_RGB_16 : TYPE_RGB_8) | FLAVOR_SH(subtractiveRgb ? 1 : 0);
    const cmsUInt32Number cmyk = sixteenBit ? TYPE_CMYK_16 : TYPE_CMYK_8;
    const std::string sourcePath = SamplePath(std::string("icc/") + conversion.source);
    const std::string targetPath = SamplePath(std::string("icc/") + conversion.target);
    const std::unique_ptr<void, ProfileCloser> source(cmsOpenProfileFromFile(sourcePath.c_str(), "r"));
    const std::unique_ptr<void, ProfileCloser> target(cmsOpenProfileFromFile(targetPath.c_str(), "r"));
    Transform transform(cmsCreateTransform(source.get(), conversion.rgbInput ? rgb : cmyk, target.get(),
                                           conversion.rgbOutput ? rgb : cmyk, conversion.intent, conversion.flags));
    if (!transform)
        throw std::runtime_error(std::string("Little CMS cannot make the bare transform of ") + conversion.sample);
    return transform;
}

template <class Sample>
void EngineOverBare(benchmark::State& state, const Conversion& conversion)
{
    constexpr bool sixteenBit = sizeof(Sample) == 2;
    const auto callPixels = static_cast<unsigned>(state.range(0));
    const unsigned inputChannels = conversion.rgbInput ? 3 : 4;
    const unsigned outputChannels = conversion.rgbOutput ? 3 : 4;
    const Engine::VZEngine engine(Engine::VZEngineConfig(LoadSample(conversion.sample)),
                                  sixteenBit ? Engine::VZEngine::Input16Bit : Engine::VZEngine::Input8Bit,
                                  Engine::Caching(nullptr));
    const Transform bare = BareTransform(conversion, sixteenBit, true);
    const Transform plain = BareTransform(conversion, sixteenBit, false);

    std::vector<Sample> input(std::size_t(kPixels) * inputChannels);
    std::mt19937 random(1);
    for (Sample& sample : input)
        sample = static_cast<Sample>(random());
    std::vector<Sample> output(std::size_t(kPixels) * outputChannels);

    // The buffer in calls of callPixels pixels, the last one shorter.
    const auto inCalls = [&](auto convert) {
        for (unsigned first = 0; first < kPixels; first += callPixels)
            convert(first, std::min(callPixels, kPixels - first));
    };
    const auto runBare = [&](const Transform& transform) {
        inCalls([&](unsigned first, unsigned count) {
            cmsDoTransform(transform.get(), &input[std::size_t(first) * inputChannels],
                           &output[std::size_t(first) * outputChannels], count);
        });
    };
    const auto runEngine = [&] {
        inCalls([&](unsigned first, unsigned count) {
            engine.Process(count, &input[std::size_t(first) * inputChannels], count * inputChannels,
                           &output[std::size_t(first) * outputChannels], count * outputChannels);
        });
    };
    using Clock = std::chrono::steady_clock;
    const auto time = [](auto work) {
        const auto start = Clock::now();
        work();
        benchmark::ClobberMemory();
        return Clock::now() - start;
    };

    // All once before timing: first touches of the buffers count for none.
    runBare(bare);
    runEngine();

    Clock::duration bareFastest = Clock::duration::max();
    Clock::duration plainFastest = Clock::duration::max();
    Clock::duration engineFastest = Clock::duration::max();
    bool engineFirst = false;
    for (auto _ : state) {
        // Alternate the order, so that neither profits from the other's warm caches.
        Clock::duration engineTime{};
        if (engineFirst)
            engineTime = time(runEngine);
        bareFastest = std::min(bareFastest, time([&] { runBare(bare); }));
        plainFastest = std::min(plainFastest, time([&] { runBare(plain); }));
        if (!engineFirst)
            engineTime = time(runEngine);
        engineFirst = !engineFirst;
        engineFastest = std::min(engineFastest, engineTime);
        state.SetIterationTime(std::chrono::duration<double>(engineTime).count());
    }
    const auto milliseconds = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    state.counters["bare_ms"] = milliseconds(bareFastest);
    state.counters["plain_ms"] = milliseconds(plainFastest);
    state.counters["engine_ms"] = milliseconds(engineFastest);
    state.counters["ratio"] = std::chrono::duration<double>(engineFastest) / std::chrono::duration<double>(bareFastest);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kPixels);
}

void RgbToCmyk8(benchmark::State& state) { EngineOverBare<unsigned char>(state, kRgbToCmyk); }
void RgbToCmyk16(benchmark::State& state) { EngineOverBare<unsigned short>(state, kRgbToCmyk); }
void CmykToRgb8(benchmark::State& state) { EngineOverBare<unsigned char>(state, kCmykToRgb); }
void CmykToRgb16(benchmark::State& state) { EngineOverBare<unsigned short>(state, kCmykToRgb); }
void CmykToCmyk8(benchmark::State& state) { EngineOverBare<unsigned char>(state, kCmykToCmyk); }
void CmykToCmyk16(benchmark::State& state) { EngineOverBare<unsigned short>(state, kCmykToCmyk); }

void CallSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(4096)->Arg(8192)->Arg(256 * 256)->Arg(kPixels);
    benchmark->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
}

} // namespace

BENCHMARK(RgbToCmyk8)->Apply(CallSizes);
BENCHMARK(RgbToCmyk16)->Apply(CallSizes);
BENCHMARK(CmykToRgb8)->Apply(CallSizes);
BENCHMARK(CmykToRgb16)->Apply(CallSizes);
BENCHMARK(CmykToCmyk8)->Apply(CallSizes);
BENCHMARK(CmykToCmyk16)->Apply(CallSizes);

BENCHMARK_MAIN();
