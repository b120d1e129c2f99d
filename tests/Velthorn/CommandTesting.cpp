// The ground of the command-run tests: the loaded plug-in, its folders and settings, the
// sample catalog, descriptors, documents and the log of one message.
#include "CommandTesting.h"

#include "SampleProfiles.h"
#include "SpreadSamples.h"

#include "Quenmark/PluginSettings.h"

#include <QList>

#include <algorithm>
#include <cctype>
#include <iterator>

namespace orv::test {

namespace {

// Supplies the fixture and helpers of the command-run tests. SetUp stores the settings before
// Reload loads the plug-in, and both Reload and TearDown drop the modal boxes before the plug-in.
// DoIt and About note the size of the log, send their message and let TakeRunLog cut out the lines
// between the call's markers, which RunLog then returns; RunStart, RunLines and CheckedLines build
// the lists to compare them with.
constexpr int kWidth = 24;
// With tiles of 16, a layer of 24 by 16 is covered by two tiles: one full, and one of which only 8
// columns lie inside.
constexpr int kHeight = 16;

Host::WorkspaceOptions PluginOptions()
{
    Host::WorkspaceOptions options{VELTHORN_PLUGIN_FOLDER, {}};
    // Several tiles per layer, clipped at the right.
    options.filterRun.tileSize = 16;
    return options;
}

QList<CatalogEntryText> SampleEntries(const QStringList& samples)
{
    QList<CatalogEntryText> entries;
    for (const QString& sample : samples)
        entries << SampleEntry(sample + QStringLiteral(".vz4x"), sample + QStringLiteral(".vz4x"));
    return entries;
}

} // namespace

Host::Descriptor Recorded::ToDescriptor(std::initializer_list<DescriptorKeyID> leftOut) const
{
    Host::Descriptor descriptor;
    const auto wanted = [&](DescriptorKeyID key) {
        return std::find(leftOut.begin(), leftOut.end(), key) == leftOut.end();
    };
    // An empty string is still written, so a default Recorded yields all nine keys; only `leftOut`
    // makes a key absent.
    const std::pair<DescriptorKeyID, const std::string*> texts[] = {
        {FOUR_CHAR_ID("Pfnm"), &profileFileName},
        {FOUR_CHAR_ID("Ppth"), &customProfilePath},
        {FOUR_CHAR_ID("Incs"), &sourceIccName},
        {FOUR_CHAR_ID("Otcs"), &targetIccName},
    };
    for (const auto& [key, text] : texts) {
        if (wanted(key))
            descriptor.PutString(key, *text);
    }
    const std::pair<DescriptorKeyID, bool> flags[] = {
        {FOUR_CHAR_ID("Ucpf"), useCustomProfile}, {FOUR_CHAR_ID("Ricc"), replaceIcc},
        {FOUR_CHAR_ID("Phdn"), processHidden},    {FOUR_CHAR_ID("Plkd"), processLocked},
        {FOUR_CHAR_ID("Upcr"), applyToProofColors},
    };
    for (const auto& [key, flag] : flags) {
        if (wanted(key))
            descriptor.PutBoolean(key, flag);
    }
    return descriptor;
}

std::string TestName(std::string text)
{
    for (char& c : text) {
        // The cast is needed because isalnum is undefined for a negative char, which a byte above
        // 127 can be.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return text;
}

Host::Document PressDocument(Host::ColorMode mode, int depth, int layers)
{
    Host::Document document(mode, depth, kWidth, kHeight, 0);
    for (int i = 1; i <= layers; ++i)
        document.AddLayer("Layer " + std::to_string(i), 0);
    // LayerCount is included and the start comes from FirstIndex, so the background is filled
    // along with the added layers.
    for (int index = document.FirstIndex(); index <= document.LayerCount(); ++index)
        FillSpread(document, index);
    document.SelectLayers({});
    document.Profile() = SampleIccProfile(mode);
    return document;
}

// `folder` belongs to the base class, which is built before the members, so its path is ready for
// the catalog.
CommandTest::CommandTest() : HostTest(PluginOptions()), catalog(QString::fromStdString(folder.File("support")))
{
}

void CommandTest::SetUp()
{
    PluginSettings settings;
    settings.clear();
    settings.setValue(QStringLiteral("UseOnLine"), false);
    // Written out before the plug-in is loaded, so that it starts with these values already
    // stored.
    settings.sync();

    Reload();
}

void CommandTest::Reload()
{
    // The boxes depend on the plug-in's Qt application, so they go before it and are made again
    // after it.
    boxes.reset();
    plugin.reset();
    const auto* description = workspace.FindPlugin(Host::PluginKind::Automation, "ORV Dravelin");
    // On failure this leaves Reload with `plugin` and `boxes` null. Called from SetUp, it makes
    // GoogleTest skip the test body, while TearDown still runs and copes with the null pointers.
    ASSERT_NE(description, nullptr) << "no description of the plug-in in " << VELTHORN_PLUGIN_FOLDER;
    plugin = std::make_unique<Host::AutomationPlugin>(*description);
    boxes = std::make_unique<ModalBoxes>();
}

void CommandTest::TearDown()
{
    boxes.reset();
    plugin.reset();
    // Cleared after the plug-in is gone, so that nothing it may store while unloading is left for
    // the next test.
    PluginSettings().clear();
    HostTest::TearDown();
}

void CommandTest::InstallCatalog(const QStringList& samples)
{
    for (const QString& sample : samples)
        catalog.AddSampleProfile(sample + QStringLiteral(".vz4x"), sample + QStringLiteral(".vz4x"));
    ListInCatalog(samples);
}

void CommandTest::ListInCatalog(const QStringList& samples)
{
    catalog.WriteVendorCatalog(SampleEntries(samples));
    catalog.WriteSupportFile(QStringLiteral("ProfileAliases.xml"),
                             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ProfileAliases/>\n");
}

Host::DoItResult CommandTest::DoIt(int32_t playOption, const std::optional<Host::Descriptor>& recorded)
{
    // Taken before the call, so lines of earlier messages cannot be mistaken for this one's.
    const size_t mark = LogSize();
    Host::DoItResult done = plugin->DoIt(playOption, recorded);
    TakeRunLog(mark);
    return done;
}

int32_t CommandTest::About()
{
    const size_t mark = LogSize();
    const int32_t result = plugin->About();
    TakeRunLog(mark);
    return result;
}

void CommandTest::TakeRunLog(size_t mark)
{
    std::vector<std::string> lines = LogMessagesSince(mark);
    const auto start = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& line) { return line.rfind("Dravelin Call Start", 0) == 0; });
    // If no start was found, this search begins at the end and finds nothing either, so the check
    // below needs no special case.
    const auto end = std::find_if(start, lines.end(),
                                  [](const std::string& line) { return line.rfind("Dravelin Call End", 0) == 0; });
    if (start == lines.end() || end == lines.end()) {
        ADD_FAILURE() << "the message was not logged from its start to its end";
        // Emptied so that a later comparison cannot pass on the lines of the message before.
        _runLog.clear();
        return;
    }
    // The markers themselves are left out: Call Start, A, B, Call End gives A and B, and two
    // adjacent markers give an empty log.
    _runLog.assign(start + 1, end);
}

void CommandTest::ExpectBoxes(const std::vector<ExpectedBox>& expected) const
{
    std::vector<ModalBox> met;
    std::copy_if(boxes->Met().begin(), boxes->Met().end(), std::back_inserter(met),
                 [](const ModalBox& box) { return box.kind == "QMessageBox"; });
    // ASSERT, because the loop indexes `expected` by the positions in `met`.
    ASSERT_EQ(met.size(), expected.size()) << "the boxes met";
    for (size_t i = 0; i < met.size(); ++i) {
        SCOPED_TRACE("box " + std::to_string(i + 1) + ": " + met[i].text);
        EXPECT_EQ(met[i].kind, "QMessageBox");
        EXPECT_EQ(met[i].icon, expected[i].icon);
        EXPECT_EQ(met[i].title, "ORV Dravelin");
        EXPECT_EQ(met[i].text, expected[i].text);
        // The whole list of buttons is compared, so a box with a second button fails.
        EXPECT_EQ(met[i].buttons, std::vector<std::string>{expected[i].button});
        EXPECT_EQ(met[i].answer, "pressed " + expected[i].button);
    }
}

size_t CommandTest::Met(const std::string& kind) const
{
    return static_cast<size_t>(std::count_if(boxes->Met().begin(), boxes->Met().end(),
                                             [&](const ModalBox& box) { return box.kind == kind; }));
}

std::vector<std::string> CommandTest::RunStart()
{
    return {"Dravelin Execute Start",
            "Dravelin InitSyncAndLoadProfileCatalog: Done",
            "Dravelin CopyMissingIccProfiles: Done",
            "Start GetSmartLayers.js",
            "Finish GetSmartLayers.js",
            "Dravelin LayerProcessing - Init: Done"};
}

std::vector<std::string> CommandTest::RunLines(std::initializer_list<const char*> more)
{
    std::vector<std::string> lines = RunStart();
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

std::vector<std::string> CommandTest::CheckedLines(std::initializer_list<const char*> more)
{
    // Eight lines come before `more`: the six of RunStart and the two of the selection script.
    std::vector<std::string> lines = RunLines({"Start GetSelection.js", "Finish GetSelection.js"});
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

} // namespace orv::test
