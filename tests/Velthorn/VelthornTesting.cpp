// Shared helpers of Velthorn's tests.
#include "VelthornTesting.h"

#include "HostSuites.h"

#include "Host/DescriptorList.h"
#include "HostCommon/PIUSuites.h"
#include "Quenmark/Application.h"

#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace orv::Host {

void PrintTo(const Descriptor& descriptor, std::ostream* out)
{
    *out << descriptor.ToText();
}

} // namespace orv::Host

namespace orv::test {

namespace {

// Empty until main calls SetLogFile. LogSize and LogMessagesSince read the file named here, so a
// test that looks at the log relies on that call.
std::string gLogFile;

} // namespace

HostTest::HostTest() : HostTest(std::string())
{
}

HostTest::HostTest(const std::string& pluginFolder) : HostTest(Host::WorkspaceOptions{pluginFolder, {}})
{
}

// The members are built in their order of declaration: the folder first, since both variables
// point into it, and the workspace last, when the variables are already set. The folders
// themselves are made in the body, after the workspace.
HostTest::HostTest(Host::WorkspaceOptions options)
    : home("HOME", folder.File("home").c_str()),
      support("ORV_SUPPORT_DIR", folder.File("support").c_str()),
      workspace(std::move(options))
{
    // This also makes home itself, as a parent of the profile folder.
    std::filesystem::create_directories(IccFolder());
    std::filesystem::create_directories(folder.Path() / "support");
    gBasicSuite = Host::GetBasicSuite();
    gPluginRef = nullptr;
}

void HostTest::TearDown()
{
    // GoogleTest calls this when the test body's locals are gone but the fixture's members still
    // exist, so a host object held in a member of a derived fixture would still be counted.
    ExpectNoLiveHostObjects("the test");
}

void HostTest::ExpectNoLiveHostObjects(const std::string& operation)
{
    PIUSuitesRelease();
    EXPECT_EQ(Host::CountLiveObjects(), Host::LiveObjectCounts{}) << "host objects left after " << operation;
}

std::vector<Host::LoggedCall> HostTest::Plays() const
{
    // Copies, so the result stays valid when the workspace logs more calls or its log is cleared.
    std::vector<Host::LoggedCall> plays;
    for (const auto& call : workspace.Log()) {
        if (call.kind == Host::CallKind::Play)
            plays.push_back(call);
    }
    return plays;
}

std::string HostTest::IccFolder() const
{
    return folder.File("home/Library/ColorSync/Profiles");
}

std::string HostTest::SupportFile(const std::string& name) const
{
    return folder.File("support/" + name);
}

PluginApplication::PluginApplication()
{
    // As the entry point does: Qt's attributes before the application, and the plug-in's
    // own folder as Qt's only library path.
    if (!QCoreApplication::instance()) {
        // Qt needs these attributes before the application object exists, so they are left alone
        // when there is one already.
        QCoreApplication::setAttribute(Qt::AA_PluginApplication);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    }
    QCoreApplication::setLibraryPaths({QStringLiteral(VELTHORN_QT_PLUGIN_FOLDER)});
    if (!Application::GetApplication())
        throw std::runtime_error("the plug-in's Qt application did not come up");
    // Constructing a Qt application resets the library paths to the defaults. The call above
    // serves the start of the application, this one the plug-ins loaded later.
    QCoreApplication::setLibraryPaths({QStringLiteral(VELTHORN_QT_PLUGIN_FOLDER)});
}

PluginApplication::~PluginApplication()
{
    Application::DeleteApplication();
}

// Indices count up from the background at 0 in the order of the calls, so the group's end goes in
// before its content and its start after it. Adding or moving a layer here shifts the indices that
// tests rely on.
Host::Document LayerKindsDocument(Host::ColorMode mode, int depth)
{
    Host::Document document(mode, depth, 4, 3, 10);
    document.AddLayer("One", 20);
    document.AddLayer("Adjust", Host::LayerKind::Adjustment);
    document.AddLayer("Group end", Host::LayerKind::GroupEnd);
    document.AddLayer("Inner", 30);
    document.AddLayer("Group", Host::LayerKind::GroupStart);
    document.LayerAt(document.AddLayer("Empty", 0)).bounds = {};
    const int effects = document.AddLayer("Shadow only", 0);
    document.LayerAt(effects).bounds = {};
    document.LayerAt(effects).effects.PutBoolean(FOUR_CHAR_ID("DrSh"), true);
    // Inner: One took index 1, Adjust 2 and Group end 3.
    document.LayerAt(4).visible = false;
    return document;
}

Host::Reference LayerAt(uint32_t index)
{
    return Host::Reference().Add(Host::ReferencePart::Index(FOUR_CHAR_ID("Lyr "), index));
}

Host::Reference Target(DescriptorClassID desiredClass)
{
    return Host::Reference().Add(Host::ReferencePart::Enumerated(desiredClass, FOUR_CHAR_ID("Ordn"), FOUR_CHAR_ID("Trgt")));
}

Host::Reference PixelSelection()
{
    return Host::Reference().Add(Host::ReferencePart::Property(FOUR_CHAR_ID("Chnl"), FOUR_CHAR_ID("fsel")));
}

Host::Descriptor On(const Host::Reference& reference)
{
    Host::Descriptor descriptor;
    descriptor.PutReference(FOUR_CHAR_ID("null"), reference);
    return descriptor;
}

Host::Descriptor OnList(const Host::Reference& reference)
{
    Host::DescriptorList list;
    list.Add(reference);
    Host::Descriptor descriptor;
    descriptor.PutList(FOUR_CHAR_ID("null"), std::move(list));
    return descriptor;
}

std::string PlaysText(const std::vector<Host::LoggedCall>& plays)
{
    std::string text;
    for (const auto& play : plays)
        text += "\n  " + play.ToText();
    return text;
}

void ExpectPlays(const std::vector<Host::LoggedCall>& plays, const std::vector<ExpectedPlay>& expected)
{
    // ASSERT leaves this function when the counts differ, so the loop cannot index past the end of
    // either list; the calling test goes on.
    ASSERT_EQ(plays.size(), expected.size()) << PlaysText(plays);
    for (size_t i = 0; i < plays.size(); ++i) {
        SCOPED_TRACE("play " + std::to_string(i));
        EXPECT_EQ(plays[i].event, expected[i].event) << plays[i].ToText();
        EXPECT_EQ(plays[i].playOption, expected[i].option) << plays[i].ToText();
        // The comparison below dereferences the descriptor, so a play without one has to end the
        // check here.
        ASSERT_TRUE(plays[i].descriptor) << plays[i].ToText();
        EXPECT_EQ(*plays[i].descriptor, expected[i].descriptor)
            << "sent " << plays[i].descriptor->ToText() << "\nexpected " << expected[i].descriptor.ToText();
    }
}

void SetLogFile(const std::string& path)
{
    gLogFile = path;
}

size_t LogSize()
{
    // A log that does not exist yet gives an error and counts as 0, so a mark taken then covers
    // the file from its start.
    std::error_code error;
    const auto size = std::filesystem::file_size(gLogFile, error);
    return error ? 0 : static_cast<size_t>(size);
}

std::vector<std::string> LogMessagesSince(size_t mark)
{
    const std::string text = ReadText(gLogFile);
    // A mark at or past the end gives no messages; without the test, substr would throw for a mark
    // beyond the text.
    std::istringstream lines(mark < text.size() ? text.substr(mark) : std::string());
    std::vector<std::string> messages;
    // Each line: "dd.MM.yyyy hh:mm:ss:zzz  - " and the message.
    const std::string stamp = "  - ";
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find(stamp);
        // Only the first stamp is cut, so a message that holds the same characters itself stays
        // whole. A line without a stamp is kept as it is.
        messages.push_back(at == std::string::npos ? line : line.substr(at + stamp.size()));
    }
    return messages;
}

} // namespace orv::test
