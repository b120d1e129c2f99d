// The command's per-layer run against the filter runs it makes: a 20-layer 2048 x 2048 CMYK
// document converted CMYK to CMYK with the sample profile CMYK2CMYK, once by the plug-in's
// own LayerProcessing (Initialize and ExecuteFilter: document queries, scripts, selection,
// locks, the 20 filter plays, the restores) and once by the same 20 filter plays made
// directly on the stand-in host, layer by layer. Both run inside one suspended history
// state, as the command's run does, so that neither pays for history copies; each is
// undone before the next. Times are the processor time of the whole process (the engine
// converts on threads of its own), the best of the iterations.
//   ratio        the command's run over the direct filter runs (the goal: at most 1.10)
//   command_ms   the command's run
//   filters_ms   the direct filter runs
#include "HostSuites.h"
#include "LayerProcessing.h"
#include "ProcessClock.h"

#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"

#include "Host/Descriptor.h"
#include "Host/Document.h"
#include "Host/HostObjects.h"
#include "Host/Reference.h"
#include "Host/StringIDs.h"
#include "Host/Workspace.h"
#include "HostCommon/PIUSuites.h"
#include "Quenmark/Application.h"
#include "Quenmark/Environment.h"
#include "Tiderun/CommandCodes.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace {

using namespace orv::Host;

constexpr int kSide = 2048;
constexpr int kLayers = 20;
const std::string kProfile = std::string(ORV_SOURCE_DIR) + "/samples/profiles/CMYK2CMYK.vz4x";

// 20 layers of random samples, no background layer, nothing selected, one layer with its
// position locked and one hidden, so that the run has locks and visibility to put back.
Document LayeredDocument(int depth)
{
    Document document(ColorMode::CMYK, depth, kSide, kSide, 0);
    for (int i = 1; i < kLayers; ++i)
        document.AddLayer("Layer " + std::to_string(i), 0);
    document.ConvertBackgroundToLayer();
    std::mt19937 random(1);
    const uint32_t range = document.MaxSample() + 1u;
    for (int index = 1; index <= kLayers; ++index)
        for (PixelPlane& plane : document.LayerAt(index).planes)
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    plane.SetSample(x, y, static_cast<uint16_t>(random() % range));
    document.LayerAt(3).locks.position = true;
    document.LayerAt(7).visible = false;
    document.SelectLayers({});
    return document;
}

// The descriptor that the command's filter play sends.
Descriptor ConversionDescriptor()
{
    Descriptor descriptor;
    descriptor.PutEnumerated(CommandCodes::kCommandKey, CommandCodes::kCommandType, CommandCodes::kWrite);
    descriptor.PutEnumerated(CommandCodes::kConversionModeKey, CommandCodes::kConversionModeType,
                             CommandCodes::kConvert);
    descriptor.PutString(CommandCodes::kProfileFolderKey, Environment::GetProfilePath().toStdString());
    descriptor.PutString(CommandCodes::kProfilePathKey, kProfile);
    descriptor.PutEnumerated(CommandCodes::kConversionKey, CommandCodes::kConversionType, CommandCodes::kCmykToCmyk);
    return descriptor;
}

// Times the work inside one suspended history state of the document, then undoes it.
template <typename Work>
ProcessClock::duration TimeInOneState(Workspace& workspace, Work work)
{
    ProcessClock::duration time{};
    const Reference document = Reference().Add(
        ReferencePart::Enumerated(FOUR_CHAR_ID("Dcmn"), FOUR_CHAR_ID("Ordn"), FOUR_CHAR_ID("Trgt")));
    const HostError result = workspace.SuspendHistory(document, [&] {
        const auto start = ProcessClock::now();
        work();
        time = ProcessClock::now() - start;
        return 0;
    }, "Benchmark");
    if (result != 0 || !workspace.Undo())
        throw std::runtime_error("the timed work failed: " + std::to_string(result));
    return time;
}

void LayerRunOverFilterRuns(benchmark::State& state, int depth)
{
    const orv::test::TemporaryFolder folder;
    std::filesystem::create_directories(folder.Path() / "support");
    std::filesystem::create_directories(folder.Path() / "config");
    const orv::test::ScopedEnvironment support("ORV_SUPPORT_DIR", folder.File("support").c_str());
    const orv::test::ScopedEnvironment config("XDG_CONFIG_HOME", folder.File("config").c_str());
    Workspace workspace(WorkspaceOptions{VELTHORN_PLUGIN_FOLDER, {}});
    gBasicSuite = GetBasicSuite();
    Document& document = workspace.AddDocument(LayeredDocument(depth));
    Vz4ProfileInfo profile(QString::fromStdString(kProfile));
    const Descriptor conversion = ConversionDescriptor();
    const DescriptorEventID filterEvent = TypeIDOf(CommandCodes::kConversionFilterEvent);

    const auto filterRuns = [&] {
        for (int index = 1; index <= kLayers; ++index) {
            // The host filters no hidden layer: the command's selection shows it.
            document.SelectLayer(index, false);
            document.LayerAt(index).visible = true;
            std::optional<Descriptor> reply;
            if (workspace.Play(filterEvent, &conversion, 2, reply) != 0)
                throw std::runtime_error("the filter failed on layer " + std::to_string(index));
        }
    };
    const auto commandRun = [&] {
        LayerProcessing layers;
        layers.Initialize(QStringLiteral("ORV Dravelin"), true);
        if (!layers.ExecuteFilter(ConversionModeConvert, CaseCmykToCmyk, profile, false, true, true))
            throw std::runtime_error("the command converted nothing");
    };
    // The first filter run builds the engine; neither side is to pay for it.
    TimeInOneState(workspace, filterRuns);

    ProcessClock::duration commandBest = ProcessClock::duration::max();
    ProcessClock::duration filtersBest = ProcessClock::duration::max();
    bool commandFirst = false;
    for (auto _ : state) {
        // Alternate the order, so that neither profits from the other's warm caches.
        ProcessClock::duration command, filters;
        if (commandFirst) {
            command = TimeInOneState(workspace, commandRun);
            filters = TimeInOneState(workspace, filterRuns);
        } else {
            filters = TimeInOneState(workspace, filterRuns);
            command = TimeInOneState(workspace, commandRun);
        }
        commandFirst = !commandFirst;
        commandBest = std::min(commandBest, command);
        filtersBest = std::min(filtersBest, filters);
        state.SetIterationTime(std::chrono::duration<double>(command).count());
    }
    const auto milliseconds = [](ProcessClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    state.counters["command_ms"] = milliseconds(commandBest);
    state.counters["filters_ms"] = milliseconds(filtersBest);
    state.counters["ratio"] = std::chrono::duration<double>(commandBest) / std::chrono::duration<double>(filtersBest);
    PIUSuitesRelease();
}

void CmykToCmyk8(benchmark::State& state)
{
    LayerRunOverFilterRuns(state, 8);
}

void CmykToCmyk16(benchmark::State& state)
{
    LayerRunOverFilterRuns(state, 16);
}

} // namespace

BENCHMARK(CmykToCmyk8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CmykToCmyk16)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The plug-in's Qt application, as the entry point brings it up inside the host, for the
// run's progress dialogs.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QCoreApplication::setAttribute(Qt::AA_PluginApplication);
    QCoreApplication::setLibraryPaths({QStringLiteral(VELTHORN_QT_PLUGIN_FOLDER)});
    if (!Application::GetApplication())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Application::DeleteApplication();
    return 0;
}
