// The engine's Process against a bare cmsDoTransform with the same profiles, intent,
// flags and formats, on the same 4096 x 4096 buffer, at 8 and 16 bits, RGB to CMYK and
// CMYK to CMYK. Each iteration times both, in turn; the counter "ratio" is the engine's
// fastest time over the bare transform's fastest (the goal: at most 1.05). The fastest of
// each is taken so that other load on a shared machine counts for neither.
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

constexpr unsigned kSide = 4096;
constexpr unsigned kPixels = kSide * kSide;

struct ProfileCloser {
    void operator()(cmsHPROFILE profile) const { cmsCloseProfile(profile); }
};
struct TransformDeleter {
    void operator()(cmsHTRANSFORM transform) const { cmsDeleteTransform(transform); }
};

struct Conversion {
    const char* sample;
    const char* source;
    const char* target;
    cmsUInt32Number intent;
    cmsUInt32Number flags;
    bool rgbInput;
};

const Conversion kRgbToCmyk = {"RGB2CMYK", "sRGB.icc", "ISOcoated_v2_300_bas.icc", INTENT_PERCEPTUAL, 0, true};
const Conversion kCmykToCmyk = {"CMYK2CMYK", "ISOcoated_v2_300_bas.icc", "ORV_Sample_Uncoated.icc",
                                INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION, false};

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

template <class Sample>
void EngineOverBare(benchmark::State& state, const Conversion& conversion)
{
    constexpr bool sixteenBit = sizeof(Sample) == 2;
    const unsigned inputChannels = conversion.rgbInput ? 3 : 4;
    const Engine::VZEngine engine(Engine::VZEngineConfig(LoadSample(conversion.sample)),
                                  sixteenBit ? Engine::VZEngine::Input16Bit : Engine::VZEngine::Input8Bit,
                                  Engine::Caching(nullptr));

    const cmsUInt32Number rgb = (sixteenBit ? TYPE_RGB_16 : TYPE_RGB_8) | FLAVOR_SH(1);
    const cmsUInt32Number cmyk = sixteenBit ? TYPE_CMYK_16 : TYPE_CMYK_8;
    const std::string sourcePath = SamplePath(std::string("icc/") + conversion.source);
    const std::string targetPath = SamplePath(std::string("icc/") + conversion.target);
    const std::unique_ptr<void, ProfileCloser> source(cmsOpenProfileFromFile(sourcePath.c_str(), "r"));
    const std::unique_ptr<void, ProfileCloser> target(cmsOpenProfileFromFile(targetPath.c_str(), "r"));
    const std::unique_ptr<void, TransformDeleter> bare(cmsCreateTransform(
        source.get(), conversion.rgbInput ? rgb : cmyk, target.get(), cmyk, conversion.intent, conversion.flags));

    std::vector<Sample> input(std::size_t(kPixels) * inputChannels);
    std::mt19937 random(1);
    for (Sample& sample : input)
        sample = static_cast<Sample>(random());
    std::vector<Sample> output(std::size_t(kPixels) * 4);

    // Both once before timing: first touches of the buffers count for neither.
    cmsDoTransform(bare.get(), input.data(), output.data(), kPixels);
    engine.Process(kPixels, input.data(), unsigned(input.size()), output.data(), unsigned(output.size()));

    using Clock = std::chrono::steady_clock;
    Clock::duration bareFastest = Clock::duration::max();
    Clock::duration engineFastest = Clock::duration::max();
    bool engineFirst = false;
    for (auto _ : state) {
        auto runBare = [&] {
            const auto start = Clock::now();
            cmsDoTransform(bare.get(), input.data(), output.data(), kPixels);
            benchmark::ClobberMemory();
            return Clock::now() - start;
        };
        auto runEngine = [&] {
            const auto start = Clock::now();
            engine.Process(kPixels, input.data(), unsigned(input.size()), output.data(), unsigned(output.size()));
            benchmark::ClobberMemory();
            return Clock::now() - start;
        };
        // Alternate the order, so that neither profits from the other's warm caches.
        Clock::duration bareTime;
        Clock::duration engineTime;
        if (engineFirst) {
            engineTime = runEngine();
            bareTime = runBare();
        } else {
            bareTime = runBare();
            engineTime = runEngine();
        }
        engineFirst = !engineFirst;
        bareFastest = std::min(bareFastest, bareTime);
        engineFastest = std::min(engineFastest, engineTime);
        state.SetIterationTime(std::chrono::duration<double>(engineTime).count());
    }
    state.counters["bare_ms"] = std::chrono::duration<double, std::milli>(bareFastest).count();
    state.counters["engine_ms"] = std::chrono::duration<double, std::milli>(engineFastest).count();
    state.counters["ratio"] = std::chrono::duration<double>(engineFastest) / std::chrono::duration<double>(bareFastest);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kPixels);
}

void RgbToCmyk8(benchmark::State& state) { EngineOverBare<unsigned char>(state, kRgbToCmyk); }
void RgbToCmyk16(benchmark::State& state) { EngineOverBare<unsigned short>(state, kRgbToCmyk); }
void CmykToCmyk8(benchmark::State& state) { EngineOverBare<unsigned char>(state, kCmykToCmyk); }
void CmykToCmyk16(benchmark::State& state) { EngineOverBare<unsigned short>(state, kCmykToCmyk); }

} // namespace

BENCHMARK(RgbToCmyk8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(RgbToCmyk16)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(CmykToCmyk8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(CmykToCmyk16)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

BENCHMARK_MAIN();
