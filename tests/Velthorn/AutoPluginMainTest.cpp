// The plug-in's entry point, loaded by the stand-in host from the build tree as the host
// loads it: Qt brought up from the plug-in's own Qt plug-in folder, every message logged
// and answered, the command object and the application reference kept across reloads.
#include "VelthornTesting.h"

#include "Host/AutomationPlugin.h"
#include "HostSDK/HostErrors.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#include <memory>

namespace {

using orv::Host::AutomationPlugin;
using orv::Host::PluginKind;
using orv::test::LogMessagesSince;
using orv::test::LogSize;

// Sends automation messages to the built plug-in module and checks its answers, its log and the
// process-wide Qt application. AutoPluginMainTest goes through AutomationPlugin, whose
// construction sends Reload and Startup and whose destruction sends Shutdown and Unload.
// EntryPointTest opens the module itself and calls the entry function without those. Tests take a
// mark with LogSize, send messages, and compare what LogMessagesSince returns for that mark, so
// the mark must come before the first message of interest.
constexpr int kParm = static_cast<int>(FOUR_CHAR_ID("Parm"));
const char kRunStart[] = "Dravelin Execute Start";

// Builds the complete log frame of one message: a line with a single blank, the start line, the
// lines logged while it was handled, and the end line. With one line in between, that makes four
// lines. Comparing whole frames also catches extra lines and a wrong order.
std::vector<std::string> CallLines(const std::string& caller, const std::string& selector,
                                   const std::vector<std::string>& inBetween)
{
    std::vector<std::string> lines{" ", "Dravelin Call Start - Caller " + caller + " Selector " + selector};
    lines.insert(lines.end(), inBetween.begin(), inBetween.end());
    lines.push_back("Dravelin Call End   - Caller " + caller + " Selector " + selector);
    return lines;
}

// Matches whole lines, not parts of them, so the expected text has to be given exactly as it is
// logged.
size_t Count(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

class AutoPluginMainTest : public orv::test::HostTest {
protected:
    AutoPluginMainTest() : HostTest(VELTHORN_PLUGIN_FOLDER)
    {
        // Built locally and then moved into the workspace, which owns it from there on. The
        // fixture keeps only a pointer to the workspace's document.
        orv::Host::Document created(orv::Host::ColorMode::RGB, 8, 2, 2, 9);
        created.AddLayer("One", 3);
        document = &workspace.AddDocument(std::move(created));
    }

    // Returns null after recording a failure when the plug-in is not found, so callers check the
    // result with ASSERT_TRUE before using it. ASSERT macros cannot be used in here, because they
    // return without a value.
    std::unique_ptr<AutomationPlugin> Load()
    {
        const auto* description = workspace.FindPlugin(PluginKind::Automation, "ORV Dravelin");
        if (!description) {
            ADD_FAILURE() << "no description of the plug-in in " << VELTHORN_PLUGIN_FOLDER;
            return nullptr;
        }
        EXPECT_EQ(QFileInfo(QString::fromStdString(description->modulePath)).fileName(), QStringLiteral("Velthorn.so"));
        return std::make_unique<AutomationPlugin>(*description);
    }

    orv::Host::Document* document = nullptr;
};

TEST_F(AutoPluginMainTest, LoadingBringsQtUpFromThePlugInsFolderBesideTheLibraries)
{
    // With either variable set, Qt could find its platform plug-in without any help from the
    // module, and the path checks below would prove nothing.
    ASSERT_EQ(std::getenv("QT_QPA_PLATFORM_PLUGIN_PATH"), nullptr);
    ASSERT_EQ(std::getenv("QT_PLUGIN_PATH"), nullptr);
    // An application that already existed would be reused on reload, and the line about its
    // creation would be absent from the log.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const size_t mark = LogSize();
    {
        // Lives only to the end of this block. Its destruction sends Shutdown and Unload, whose
        // effects are checked after the block.
        const auto plugin = Load();
        ASSERT_TRUE(plugin);
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        const QStringList paths = QCoreApplication::libraryPaths();
        // Exactly one path: Qt's default search folders must be gone, or plug-ins of another Qt
        // build could be loaded into the host.
        ASSERT_EQ(paths.size(), 1) << paths.join(QStringLiteral(", ")).toStdString();
        // Canonical paths resolve links and dot components, so two spellings of the same folder
        // compare equal.
        EXPECT_EQ(QFileInfo(paths.front()).canonicalFilePath(),
                  QFileInfo(QStringLiteral(VELTHORN_QT_PLUGIN_FOLDER)).canonicalFilePath());
        EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_PluginApplication));
        EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar));
        EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral("ORV"));
        ExpectNoLiveHostObjects("loading");
    }
    EXPECT_EQ(QCoreApplication::instance(), nullptr) << "unloading gives the application back";
    const auto lines = LogMessagesSince(mark);
    // The expected log in sending order: 4 lines for Reload, 3 for Startup, 4 for Shutdown and 4
    // for Unload, 15 in all. The command object is destroyed within Shutdown and the application
    // within Unload, so the command never outlives Qt.
    std::vector<std::string> expected = CallLines("SP Access", "Reload", {"QT Application created"});
    for (const auto& line : CallLines("SP Interface", "Startup", {}))
        expected.push_back(line);
    for (const auto& line : CallLines("SP Interface", "Shutdown", {"Dravelin Destructor"}))
        expected.push_back(line);
    for (const auto& line : CallLines("SP Access", "Unload", {"QT Application deleted"}))
        expected.push_back(line);
    EXPECT_EQ(lines, expected);
}

// About and Do It show boxes and run the command: the command's own tests answer them
// (AboutCommandTest and the Command*Test files).
TEST_F(AutoPluginMainTest, EveryMessageIsLoggedAndAnswered)
{
    struct Row {
        const char* caller;
        const char* selector;
        int result;
        std::vector<std::string> logged;
    };
    // Unknown callers and selectors, even empty ones, are answered with 0 and add no line inside
    // their frame. Reload adds none either, since loading has already created the application. The
    // last caller differs from a known one by a single byte above ASCII, which tests the decoding.
    const Row rows[] = {
        {"SP Access", "Reload", 0, {}},
        {"SP Access", "Something else", 0, {}},
        {"SP Interface", "Startup", 0, {}},
        {"SP Interface", "Something else", 0, {}},
        {"PS Photoshop", "Something else", 0, {}},
        {"Another caller", "Do It", 0, {}},
        {"", "", 0, {}},
        {"SP Access\xe4", "Reload", 0, {}},
    };
    const auto plugin = Load();
    ASSERT_TRUE(plugin);
    auto* application = QCoreApplication::instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.caller) + "/" + row.selector);
        ActionParameters parameters{};
        // Taken anew for each row, so that the comparison sees the frame of this message alone.
        const size_t mark = LogSize();
        EXPECT_EQ(plugin->Send(row.caller, row.selector, &parameters), row.result);
        // The caller and selector are read as Latin-1.
        const std::string caller = QString::fromLatin1(row.caller).toStdString();
        // The log is compared as UTF-8: the single byte E4 of the last row is read as one Latin-1
        // character and comes back as the two bytes C3 A4.
        EXPECT_EQ(LogMessagesSince(mark), CallLines(caller, row.selector, row.logged));
        EXPECT_EQ(QCoreApplication::instance(), application);
        ExpectNoLiveHostObjects(std::string(row.caller) + "/" + row.selector);
    }
}

TEST_F(AutoPluginMainTest, ASecondReloadTakesNoSecondReferenceAndMakesNoSecondCommand)
{
    const auto plugin = Load();
    ASSERT_TRUE(plugin);
    auto* application = QCoreApplication::instance();
    // Taken after loading, so the creation of the application by the first reload is not counted
    // below.
    const size_t mark = LogSize();
    // A reload sets both attributes again, with the application there already.
    for (const Qt::ApplicationAttribute attribute : {Qt::AA_PluginApplication, Qt::AA_DontUseNativeMenuBar})
        QCoreApplication::setAttribute(attribute, false);
    EXPECT_EQ(plugin->Send("SP Access", "Reload", nullptr), 0);
    EXPECT_EQ(QCoreApplication::instance(), application);
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_PluginApplication));
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar));
    // Shutdown and Unload are each sent twice. The second of each must find nothing left to
    // release and still answer 0, which the counts of one below confirm.
    EXPECT_EQ(plugin->Send("SP Interface", "Shutdown", nullptr), 0);
    EXPECT_EQ(plugin->Send("SP Interface", "Shutdown", nullptr), 0);
    EXPECT_EQ(plugin->Send("SP Access", "Unload", nullptr), 0);
    EXPECT_EQ(QCoreApplication::instance(), nullptr) << "one unload gives back the one reference";
    EXPECT_EQ(plugin->Send("SP Access", "Unload", nullptr), 0);
    const auto lines = LogMessagesSince(mark);
    EXPECT_EQ(Count(lines, "Dravelin Destructor"), 1u);
    EXPECT_EQ(Count(lines, "QT Application created"), 0u);
    EXPECT_EQ(Count(lines, "QT Application deleted"), 1u);
    ExpectNoLiveHostObjects("the messages");
}

TEST_F(AutoPluginMainTest, ShutdownUnloadAndReloadStartAgain)
{
    const auto plugin = Load();
    ASSERT_TRUE(plugin);
    // The messages are sent by hand to go through a full cycle while the module stays loaded. This
    // ends the command object and the application that Load brought up.
    EXPECT_EQ(plugin->Send("SP Interface", "Shutdown", nullptr), 0);
    EXPECT_EQ(plugin->Send("SP Access", "Unload", nullptr), 0);
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    // Without a command object Do It has nobody to answer it.
    ActionParameters parameters{};
    EXPECT_EQ(plugin->Send("PS Photoshop", "Do It", &parameters), 0);

    const size_t mark = LogSize();
    // Must build both the application and a command object again. The destructor line logged by
    // the Shutdown that follows is the evidence for the new command object.
    EXPECT_EQ(plugin->Send("SP Access", "Reload", nullptr), 0);
    EXPECT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(plugin->Send("SP Interface", "Shutdown", nullptr), 0);
    const auto lines = LogMessagesSince(mark);
    EXPECT_EQ(Count(lines, "QT Application created"), 1u);
    EXPECT_EQ(Count(lines, "Dravelin Destructor"), 1u) << "a new command object";
    ExpectNoLiveHostObjects("the messages");
}

// The module opened directly, so that messages can come before any reload.
class EntryPointTest : public orv::test::HostTest {
protected:
    // RTLD_NOW resolves all symbols at once, so a missing one fails here and not in the middle of
    // a test. If opening fails, entry stays null, and tests assert on it before sending anything.
    EntryPointTest()
        : module(dlopen((std::string(VELTHORN_PLUGIN_FOLDER) + "/Velthorn.so").c_str(), RTLD_NOW | RTLD_LOCAL))
    {
        if (module)
            entry = reinterpret_cast<AutomationEntryProc>(dlsym(module.get(), kAutomationEntryName));
    }

    // Calls the entry function with a valid basic suite and no further data. The message lives on
    // the stack for this one call. Entry must not be null.
    SuiteError Send(const char* caller, const char* selector)
    {
        AutomationMessage message{orv::Host::GetBasicSuite(), nullptr, nullptr};
        return entry(caller, selector, &message);
    }

    // unique_ptr calls its deleter only for a non-null handle, so a failed dlopen leads to no
    // dlclose.
    struct ModuleCloser {
        void operator()(void* library) const { dlclose(library); }
    };
    // Owns the library: entry points into it and is valid only as long as this handle is open.
    std::unique_ptr<void, ModuleCloser> module;
    AutomationEntryProc entry = nullptr;
};

TEST_F(EntryPointTest, MessagesBeforeAnyReloadDoNothing)
{
    ASSERT_NE(entry, nullptr) << dlerror();
    const size_t mark = LogSize();
    EXPECT_EQ(Send("SP Interface", "About"), 0);
    EXPECT_EQ(Send("PS Photoshop", "Do It"), 0);
    EXPECT_EQ(Send("SP Interface", "Shutdown"), 0);
    EXPECT_EQ(Send("SP Access", "Unload"), 0);
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    const auto lines = LogMessagesSince(mark);
    // The frame is logged even though there is no command object to answer the message.
    EXPECT_EQ(Count(lines, "Dravelin Call Start - Caller SP Interface Selector About"), 1u);
    EXPECT_EQ(Count(lines, kRunStart), 0u);
    EXPECT_EQ(Count(lines, "Dravelin Destructor"), 0u);
    EXPECT_EQ(Count(lines, "QT Application deleted"), 0u);
    ExpectNoLiveHostObjects("the messages");
}

TEST_F(EntryPointTest, WithoutBasicSuiteNoMessageCanBeHandled)
{
    ASSERT_NE(entry, nullptr) << dlerror();
    // Both forms of a missing suite are refused with an error code: no message at all, and a
    // message whose suite pointer is null.
    EXPECT_EQ(entry("SP Access", "Reload", nullptr), kParm);
    AutomationMessage noSuite{nullptr, nullptr, nullptr};
    EXPECT_EQ(entry("SP Access", "Reload", &noSuite), kParm);
    // The refusal comes before Qt is touched, so a failed Reload leaves no application behind.
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

} // namespace
