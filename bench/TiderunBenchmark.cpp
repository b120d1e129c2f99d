// Tiderun run by the stand-in host on a 4096 x 4096 CMYK layer in host tiles of 1024,
// CMYK to CMYK with the sample profile CMYK2CMYK, against a bare Little CMS transform of
// the same pixels, interleaved, with the same profiles, intent and flags (the host's ink
// form, 0 = full ink, taken by the reversed formats; 16-bit samples stretched from the
// host's 0..32768 to 0..65535 as the host writes TIFF files, so that the bare transform
// converts the same colours as the filter and meets the same parts of its tables). Each
// iteration times both in turn; the counters take the best time of each. The engine
// converts each tile on every processor while the bare transform runs on one, so the
// filter's time is taken twice: as wall time, what a user waits for, and as processor
// time of the whole process, all its threads, what it costs the machine.
//   ratio           the filter's throughput over the bare transform's, in wall time (the
//                   goal: >= 0.85)
//   cpu_ratio       the same in processor time: below 1 by what the filter's own passes
//                   and the threads' hand-overs cost beyond the bare transform
//   host_ms         the stand-in host's own share of a run, timed with a filter that only
//                   copies its tiles
//   own_ratio       the ratio with that share taken out of the filter's time (an estimate:
//                   the copying filter's own pass is taken out too)
//   first_layer_ms, next_layer_ms   two 1024 x 1024 layers: the engine is built for the
//                   first only
#include "ProcessClock.h"

#include "Host/Descriptor.h"
#include "Host/Document.h"
#include "Host/FilterModule.h"
#include "Host/FilterRunner.h"
#include "Host/TiffDocument.h"
#include "Tiderun/CommandCodes.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace orv::Host;
using WallClock = std::chrono::steady_clock;

constexpr int kSide = 4096;
constexpr int16_t kTile = 1024;

struct ProfileCloser {
    void operator()(cmsHPROFILE profile) const { cmsCloseProfile(profile); }
};
struct TransformDeleter {
    void operator()(cmsHTRANSFORM transform) const { cmsDeleteTransform(transform); }
};

std::string SamplePath(const std::string& relative)
{
    return std::string(ORV_SOURCE_DIR) + "/samples/" + relative;
}

Descriptor ConversionDescriptor()
{
    Descriptor descriptor;
    descriptor.PutEnumerated(CommandCodes::kCommandKey, CommandCodes::kCommandType, CommandCodes::kWrite);
    descriptor.PutEnumerated(CommandCodes::kConversionModeKey, CommandCodes::kConversionModeType,
                             CommandCodes::kConvert);
    descriptor.PutString(CommandCodes::kProfileFolderKey, SamplePath("profiles"));
    descriptor.PutString(CommandCodes::kProfilePathKey, SamplePath("profiles/CMYK2CMYK.vz4x"));
    descriptor.PutEnumerated(CommandCodes::kConversionKey, CommandCodes::kConversionType, CommandCodes::kCmykToCmyk);
    return descriptor;
}

// The test filter's action that copies every tile from in to out, tile by tile as Tiderun asks.
Descriptor CopyDescriptor()
{
    Descriptor descriptor;
    descriptor.PutEnumerated(FOUR_CHAR_ID("Actn"), FOUR_CHAR_ID("TAct"), FOUR_CHAR_ID("Copy"));
    return descriptor;
}

Document RandomLayer(int depth, int side)
{
    Document document(ColorMode::CMYK, depth, side, side, 0);
    std::mt19937 random(1);
    const uint32_t range = document.MaxSample() + 1u;
    for (PixelPlane& plane : document.LayerAt(0).planes)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                plane.SetSample(x, y, static_cast<uint16_t>(random() % range));
    return document;
}

template <typename Sample>
std::vector<Sample> Interleaved(const Document& document)
{
    std::vector<Sample> samples;
    samples.reserve(static_cast<size_t>(document.Width()) * document.Height() * 4);
    const Layer& layer = document.LayerAt(0);
    for (int y = 0; y < document.Height(); ++y)
        for (int x = 0; x < document.Width(); ++x)
            for (const PixelPlane& plane : layer.planes) {
                const uint16_t sample = plane.Sample(x, y);
                samples.push_back(static_cast<Sample>(sizeof(Sample) == 1 ? sample : HostToTiff16(sample)));
            }
    return samples;
}

// A run's wall time and the processor time of the whole process during it.
struct Times {
    WallClock::duration wall = WallClock::duration::max();
    ProcessClock::duration cpu = ProcessClock::duration::max();

    static Times Best(const Times& a, const Times& b) { return {std::min(a.wall, b.wall), std::min(a.cpu, b.cpu)}; }
};

template <typename Work>
Times Time(Work work)
{
    const auto wallStart = WallClock::now();
    const auto cpuStart = ProcessClock::now();
    work();
    return {WallClock::now() - wallStart, ProcessClock::now() - cpuStart};
}

template <typename Duration>
double Milliseconds(Duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

template <typename Duration>
double Ratio(Duration numerator, Duration denominator)
{
    return std::chrono::duration<double>(numerator) / std::chrono::duration<double>(denominator);
}

// The runner is kept from run to run, as the host keeps one per loaded filter.
Times TimeRun(FilterRunner& runner, Document& document, const Descriptor& descriptor)
{
    FilterRunOptions options;
    options.tileSize = kTile;
    FilterRunReport report;
    const Times times = Time([&] { report = runner.Run(document, descriptor, options); });
    if (report.result != 0)
        throw std::runtime_error("the filter failed: " + std::to_string(report.result) + " " + report.errorText);
    return times;
}

template <typename Sample>
void FilterOverBare(benchmark::State& state)
{
    constexpr int depth = sizeof(Sample) * 8;
    FilterModule tiderunModule(TIDERUN_MODULE);
    FilterModule copierModule(HOST_TEST_FILTER);
    FilterRunner tiderun(tiderunModule);
    FilterRunner copier(copierModule);
    const Descriptor conversion = ConversionDescriptor();

    // The first layer builds the engine; every later one reuses it.
    Document first = RandomLayer(depth, kSide / 4);
    const Times firstLayer = TimeRun(tiderun, first, conversion);
    Document next = RandomLayer(depth, kSide / 4);
    const Times nextLayer = TimeRun(tiderun, next, conversion);

    Document document = RandomLayer(depth, kSide);
    std::vector<Sample> input = Interleaved<Sample>(document);
    std::vector<Sample> output(input.size());
    const std::unique_ptr<void, ProfileCloser> source(
        cmsOpenProfileFromFile(SamplePath("icc/ISOcoated_v2_300_bas.icc").c_str(), "r"));
    const std::unique_ptr<void, ProfileCloser> target(
        cmsOpenProfileFromFile(SamplePath("icc/ORV_Sample_Uncoated.icc").c_str(), "r"));
    const cmsUInt32Number format = depth == 8 ? TYPE_CMYK_8_REV : TYPE_CMYK_16_REV;
    const std::unique_ptr<void, TransformDeleter> bare(cmsCreateTransform(
        source.get(), format, target.get(), format, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION));
    if (!bare)
        throw std::runtime_error("Little CMS cannot make the bare transform");
    const auto pixels = static_cast<cmsUInt32Number>(kSide * kSide);

    Times bareBest;
    Times filterBest;
    Times hostBest;
    bool filterFirst = false;
    for (auto _ : state) {
        const auto runBare = [&] {
            return Time([&] {
                cmsDoTransform(bare.get(), input.data(), output.data(), pixels);
                benchmark::ClobberMemory();
            });
        };
        // Alternate the order, so that neither profits from the other's warm caches.
        Times bareTimes;
        Times filterTimes;
        if (filterFirst) {
            filterTimes = TimeRun(tiderun, document, conversion);
            bareTimes = runBare();
        } else {
            bareTimes = runBare();
            filterTimes = TimeRun(tiderun, document, conversion);
        }
        filterFirst = !filterFirst;
        hostBest = Times::Best(hostBest, TimeRun(copier, document, CopyDescriptor()));
        bareBest = Times::Best(bareBest, bareTimes);
        filterBest = Times::Best(filterBest, filterTimes);
        state.SetIterationTime(std::chrono::duration<double>(filterTimes.wall).count());
    }
    state.counters["bare_ms"] = Milliseconds(bareBest.wall);
    state.counters["filter_ms"] = Milliseconds(filterBest.wall);
    state.counters["filter_cpu_ms"] = Milliseconds(filterBest.cpu);
    state.counters["host_ms"] = Milliseconds(hostBest.wall);
    state.counters["ratio"] = Ratio(bareBest.wall, filterBest.wall);
    state.counters["cpu_ratio"] = Ratio(bareBest.cpu, filterBest.cpu);
    state.counters["own_ratio"] = Ratio(bareBest.wall, filterBest.wall - hostBest.wall);
    state.counters["first_layer_ms"] = Milliseconds(firstLayer.wall);
    state.counters["next_layer_ms"] = Milliseconds(nextLayer.wall);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * pixels);
}

void CmykToCmyk8(benchmark::State& state)
{
    FilterOverBare<uint8_t>(state);
}

void CmykToCmyk16(benchmark::State& state)
{
    FilterOverBare<uint16_t>(state);
}

} // namespace

BENCHMARK(CmykToCmyk8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(CmykToCmyk16)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
