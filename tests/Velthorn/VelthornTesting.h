// What Velthorn's tests share: a stand-in host workspace with folders of the test's own
// and a check that no host object outlives a test, the references and descriptors that the
// plug-in sends, the process log, files and programs.
#pragma once

#include "LiveObjectCounts.h"
#include "RunProgram.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"
#include "TextFiles.h"

#include "Host/Descriptor.h"
#include "Host/Document.h"
#include "Host/HostObjects.h"
#include "Host/Reference.h"
#include "Host/Workspace.h"
#include "HostSDK/ActionControlSuite.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace orv::Host {
// Failures show descriptors as their text.
void PrintTo(const Descriptor& descriptor, std::ostream* out);
} // namespace orv::Host

namespace orv::test {

// A workspace of the stand-in host whose suites the plug-in's code reaches, with a home
// (and its ICC folder) and a support folder of the test's own. After every test no
// descriptor, reference, list, handle, Z-string or suite acquisition is left.
class HostTest : public testing::Test {
protected:
    HostTest();
    // With the plug-ins that the description files of the folder name.
    explicit HostTest(const std::string& pluginFolder);
    explicit HostTest(Host::WorkspaceOptions options);
    void TearDown() override;

    // Fails the test when host objects or suite acquisitions are left after `operation`;
    // the suites that the plug-in's code keeps are given back first.
    void ExpectNoLiveHostObjects(const std::string& operation);
    // The plays since the workspace's log was last cleared.
    std::vector<Host::LoggedCall> Plays() const;
    std::string IccFolder() const;
    std::string SupportFile(const std::string& name) const;

    TemporaryFolder folder;
    ScopedEnvironment home;
    ScopedEnvironment support;
    Host::Workspace workspace;
};

// The Qt application as the plug-in brings it up inside the host (from its own Qt plug-in
// folder), for the plug-in's code that shows dialogs; given back when the owner goes.
class PluginApplication {
public:
    PluginApplication();
    ~PluginApplication();
    PluginApplication(const PluginApplication&) = delete;
    PluginApplication& operator=(const PluginApplication&) = delete;
};

// Background 0 and the layers 1 to 7 of every kind the queries tell apart: One 1; Adjust
// 2; a group 3 to 5 holding Inner 4, which is hidden; Empty 6; Shadow only 7 (effects, no
// pixels).
Host::Document LayerKindsDocument(Host::ColorMode mode, int depth);

// The plug-in's references, as the host keeps them.
Host::Reference LayerAt(uint32_t index);
Host::Reference Target(DescriptorClassID desiredClass);
Host::Reference PixelSelection();
// A descriptor whose 'null' is the reference.
Host::Descriptor On(const Host::Reference& reference);
// A descriptor whose 'null' is a list of the one reference (show and hide).
Host::Descriptor OnList(const Host::Reference& reference);

// The text of every play, one a line, for failure messages.
std::string PlaysText(const std::vector<Host::LoggedCall>& plays);

// A play as a test expects it: its event, descriptor and option.
struct ExpectedPlay {
    DescriptorEventID event;
    Host::Descriptor descriptor;
    int32_t option = playOptionSilent;
};

// The plays are exactly the expected ones, in their order.
void ExpectPlays(const std::vector<Host::LoggedCall>& plays, const std::vector<ExpectedPlay>& expected);

// The process log of the plug-in: its size now, and the messages written since a size,
// each without its time stamp.
void SetLogFile(const std::string& path);
size_t LogSize();
std::vector<std::string> LogMessagesSince(size_t mark);



} // namespace orv::test
