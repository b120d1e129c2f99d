// What the tests of the command run share: the plug-in loaded by the stand-in host as the
// host loads it, with the real filter plug-in, document scripts and Little CMS behind the
// host's events; support folder, ICC folder and settings of the test's own; a catalog of
// the sample conversion profiles; modal boxes answered while they are modal; recorded
// parameter descriptors; the command's log lines of one message; documents of the sample
// press profiles.
#pragma once

#include "ModalBoxes.h"
#include "ProfileCatalogFixture.h"
#include "TestPaths.h"
#include "VelthornTesting.h"

#include "Host/AutomationPlugin.h"
#include "Host/Descriptor.h"
#include "Host/Document.h"

#include <QStringList>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv::test {

// The parameters of a recorded command, as the host hands them back.
struct Recorded {
    std::string profileFileName;
    std::string customProfilePath;
    std::string sourceIccName;
    std::string targetIccName;
    bool useCustomProfile = false;
    bool replaceIcc = false;
    bool processHidden = false;
    bool processLocked = false;
    bool applyToProofColors = false;

    // The nine keys in the order the command writes them, less those left out.
    Host::Descriptor ToDescriptor(std::initializer_list<DescriptorKeyID> leftOut = {}) const;
};

// A message box as the user must meet it: its icon, the command's title, the text and
// its one button.
struct ExpectedBox {
    std::string icon;
    std::string text;
    std::string button;
};

// The text as a test name: every character but letters and digits becomes '_'.
std::string TestName(std::string text);

// The name of a parameterised case: its row's name.
template <typename Row>
std::string RowName(const testing::TestParamInfo<Row>& info)
{
    return TestName(info.param.name);
}

// A document of the mode and depth whose layers (the background and `layers` more) hold
// spread samples, with the sample press profile of its mode assigned: ISO Coated v2 for
// CMYK, sRGB for RGB. Nothing is selected: every layer takes part.
Host::Document PressDocument(Host::ColorMode mode, int depth, int layers);

// Its tools are public, so that tables of cases can arrange a test through them.
class CommandTest : public HostTest {
public:
    CommandTest();
    // Settings emptied but "UseOnLine" false, the plug-in loaded, boxes answered.
    void SetUp() override;
    // Boxes and plug-in gone, then no host object may be left.
    void TearDown() override;

    using HostTest::folder;
    using HostTest::IccFolder;
    using HostTest::SupportFile;
    using HostTest::workspace;

    // Unloads the plug-in and loads it again, as the host does when it starts anew: a new
    // command object, with a catalog of its own.
    void Reload();

    // What a synchronised support folder holds for the samples (each "NAME" is
    // samples/profiles/NAME.vz4x): their files in the profile folder, listed in the vendor
    // catalog with their own values, and the profile alias file.
    void InstallCatalog(const QStringList& samples);
    // The same listing, without the profile files.
    void ListInCatalog(const QStringList& samples);

    Host::Document& Open(Host::Document document) { return workspace.AddDocument(std::move(document)); }
    // A Do It as the host sends it; the command's log lines of it in RunLog().
    Host::DoItResult DoIt(int32_t playOption, const std::optional<Host::Descriptor>& recorded);
    // The About message; its log lines in RunLog().
    int32_t About();
    const std::vector<std::string>& RunLog() const { return _runLog; }

    // The message boxes met so far are exactly these, each titled "ORV Dravelin".
    void ExpectBoxes(const std::vector<ExpectedBox>& expected) const;
    // How many modal widgets of the class ("PlugInDialog", "AboutDialog") were met.
    size_t Met(const std::string& kind) const;

    // The log lines of a run from its start to the document checks, the document scripts'
    // among them.
    static std::vector<std::string> RunStart();
    // RunStart followed by `more`.
    static std::vector<std::string> RunLines(std::initializer_list<const char*> more);
    // The log lines of a run that passed every document check (the selection script ran
    // last), followed by `more`.
    static std::vector<std::string> CheckedLines(std::initializer_list<const char*> more);

    ProfileCatalogFixture catalog;
    std::unique_ptr<Host::AutomationPlugin> plugin;
    // Made with the plug-in's Qt application; answers in the order the boxes come.
    std::unique_ptr<ModalBoxes> boxes;

private:
    // The command's lines between the Call Start and Call End of the last message.
    void TakeRunLog(size_t mark);

    std::vector<std::string> _runLog;
};

} // namespace orv::test
