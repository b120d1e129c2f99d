// Document scripts played through the script event: the scripting objects they read and
// change, their result files in the support folder, and scripts that fail.
#include "Host/StringIDs.h"
#include "Host/Workspace.h"
#include "HostSDK/HostErrors.h"
#include "HostTesting.h"

#include <filesystem>

namespace orv::Host {
namespace {

using orv::test::HostEnvironment;
using orv::test::HostTest;
using orv::test::ReadText;
using orv::test::WriteText;

// Each test gets a fresh document with a known layer stack, plays scripts on it through Run, and
// checks either the file that the script wrote or the document itself.
class ScriptRunnerTest : public HostTest {
protected:
    // Layers are added from the bottom up, and a group's end marker lies below its members.
    // LayerAt counts Background 0, Low 1, Group end 2, Inner 3, Group 4, Top 5. Scripts count from
    // the top and see a group as one entry, so "Low" is LayerAt(1) here but layers[2] in a script.
    ScriptRunnerTest()
    {
        Document made(ColorMode::RGB, 8, 6, 4, 0);
        made.SetTitle("Doc.tif");
        made.SetFilePath("/images/Doc.tif");
        made.AddLayer("Low", 1);
        made.AddLayer("Group end", LayerKind::GroupEnd);
        // The smart filters are what makes a script see this layer's kind as a smart object.
        made.LayerAt(made.AddLayer("Inner", 2)).hasSmartFilters = true;
        made.AddLayer("Group", LayerKind::GroupStart);
        made.LayerAt(made.AddLayer("Top", 3)).locks.all = true;
        made.LayerAt(1).visible = false;
        // Scripts read this lock as pixelsLocked.
        made.LayerAt(1).locks.composite = true;
        // The order is top, left, bottom, right, while a script's selection bounds start with the
        // left: 2, 1, 5, 3.
        made.Marquee() = Bounds{1, 2, 3, 5};
        // The pointer is taken from the workspace's document, since "made" has been moved from.
        document = &workspace.AddDocument(std::move(made));
    }

    // Every call overwrites the same script.js, whose name then appears in the error messages.
    HostError Run(const std::string& code)
    {
        const std::string path = environment.File("script.js");
        WriteText(path, code);
        Descriptor descriptor;
        descriptor.PutAlias(FOUR_CHAR_ID("jsCt"), path);
        descriptor.PutString(FOUR_CHAR_ID("jsMs"), "undefined");
        std::optional<Descriptor> reply;
        return workspace.Play(TypeIDOf("AdobeScriptAutomation Scripts"), &descriptor, 2, reply);
    }

    std::string Result() const { return ReadText(environment.SupportFile("Result.txt")); }

    HostEnvironment environment;
    Workspace workspace;
    Document* document = nullptr;
};

// Put before a script, this gives it write(). The Mac style path leads to the environment's
// support folder, where Result() reads the file back.
const char* const kWrite =
    "function write(text) { var f = new File('/Library/Application Support/ORV/Result.txt');"
    " f.open('w'); f.write(text); f.close(); }\n";

TEST_F(ScriptRunnerTest, ScriptsReadTheDocumentAndWriteTheirResultFiles)
{
    struct Case {
        const char* what;
        const char* code;
        const char* result;
    } const cases[] = {
        {"layers from the top", "var d = app.activeDocument, n = [];"
                                "for (var i = 0; i < d.layers.length; ++i) n.push(d.layers[i].name + ':' + d.layers[i].typename);"
                                "write(n.join(','));",
         "Top:ArtLayer,Group:LayerSet,Low:ArtLayer,Background:ArtLayer"},
        {"a set's layers", "var s = app.activeDocument.layerSets[0]; write(s.layers.length + ' ' + s.artLayers[0].name + ' ' + (s.layers[0].kind == LayerKind.SMARTOBJECT));",
         "1 Inner true"},
        {"art layers", "write(app.activeDocument.artLayers.length);", "3"},
        {"locks and visibility", "var l = app.activeDocument.layers[2];"
                                 "write([l.visible, l.pixelsLocked, l.allLocked, app.activeDocument.layers[0].allLocked].join(','));",
         "false,true,false,true"},
        {"background", "write(app.activeDocument.backgroundLayer.isBackgroundLayer);", "true"},
        {"selection", "write(app.activeDocument.selection.bounds.join(','));", "2 px,1 px,5 px,3 px"},
        {"path", "write(app.activeDocument.path.fsName + ' ' + app.activeDocument.name);", "/images Doc.tif"},
        {"mode and depth", "var d = app.activeDocument; write(d.mode + ' ' + d.bitsPerChannel + ' ' + d.width.value);",
         "DocumentMode.RGB BitsPerChannelType.EIGHT 6"},
        {"reading a file back", "write('a\\nb'); var f = new File('/Library/Application Support/ORV/Result.txt');"
                                "f.open('r'); var one = f.readln(), two = f.readln(); f.close(); write(two + one + f.exists);",
         "batrue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a script that writes nothing could pass on the result of the case before
        // it.
        std::filesystem::remove(environment.SupportFile("Result.txt"));
        EXPECT_EQ(Run(std::string(kWrite) + c.code), noErr) << testing::PrintToString(workspace.Messages());
        EXPECT_EQ(Result(), c.result);
    }
}

TEST_F(ScriptRunnerTest, ScriptsChangeTheDocument)
{
    // layers[2] is "Low", which the fixture made hidden and locked, so each assignment really
    // changes something.
    ASSERT_EQ(Run("var l = app.activeDocument.layers[2]; l.visible = true; l.pixelsLocked = false; l.positionLocked = true;"
                  "app.activeDocument.selection.deselect(); $.writeln('done');"), noErr)
        << testing::PrintToString(workspace.Messages());
    EXPECT_TRUE(document->LayerAt(1).visible);
    // The last member is the position lock, set by the script; the composite lock from the fixture
    // is gone.
    EXPECT_EQ(document->LayerAt(1).locks, (Locks{false, false, false, true}));
    EXPECT_FALSE(document->Marquee());
    EXPECT_EQ(workspace.Messages().back(), "done");
    // The script makes several changes, yet the history holds a single entry.
    EXPECT_EQ(workspace.History().size(), 1u);
    // Closing ends the document, so the fixture's pointer must not be used from here on.
    ASSERT_EQ(Run("app.activeDocument.close(SaveOptions.DONOTSAVECHANGES);"), noErr);
    EXPECT_TRUE(workspace.Documents().empty());
}

TEST_F(ScriptRunnerTest, FailingScriptsEndThePlayWithAnError)
{
    struct Case {
        const char* what;
        const char* code;
        const char* message;
    } const cases[] = {
        {"syntax error", "var x = ;", "SyntaxError"},
        {"thrown", "throw new Error('stop here');", "script.js:1: Error: stop here"},
        {"no selection", "app.activeDocument.layers[0].name = 'x'; app.activeDocument.selection.deselect();"
                         "app.activeDocument.selection.bounds;", "There is no selection"},
        {"outside the support folder", "new File('/tmp/elsewhere.txt').exists;", "only the support folder"},
        {"escaping the support folder", "new File('/Library/Application Support/ORV/../x').exists;", "only the support folder"},
        {"deep recursion", "function f() { return f() + 1; } f();", "RangeError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(c.code), errHostScriptFailed);
        // Stops the test before back() is called on an empty list.
        ASSERT_FALSE(workspace.Messages().empty());
        // Messages pile up over the cases, so only the newest is searched, and for a part of its
        // text.
        EXPECT_NE(workspace.Messages().back().find(c.message), std::string::npos) << workspace.Messages().back();
    }
    // Played directly, because Run would create the file first.
    Descriptor missing;
    missing.PutAlias(FOUR_CHAR_ID("jsCt"), environment.File("missing.js"));
    std::optional<Descriptor> reply;
    EXPECT_EQ(workspace.Play(TypeIDOf("AdobeScriptAutomation Scripts"), &missing, 2, reply), errHostScriptFailed);
}

} // namespace
} // namespace orv::Host
