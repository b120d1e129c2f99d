// The test automation plug-in loaded through its entry point and driven as the host
// drives one: its Do It plays every event the conversion command sends on a document,
// all inside one history state under its name, which undo takes back whole.
#include "Host/AutomationPlugin.h"
#include "Host/StringIDs.h"
#include "Host/Workspace.h"
#include "HostSDK/ActionControlSuite.h"
#include "HostSDK/HostErrors.h"
#include "HostTesting.h"

#include <filesystem>

namespace orv::Host {
namespace {

using orv::test::HostEnvironment;
using orv::test::HostTest;
using orv::test::ReadText;
using orv::test::WriteText;

// Runs the test plug-in's Do It with recorded parameters on a layered RGB document and then checks
// both sides: what became of the document and files, and which calls the workspace logged. The
// fixture prepares what the steps need, namely installed profiles, a parameter file for the filter
// and a script that writes a report about the layers. One test expects each step to succeed, the
// other injects host errors and looks for them among the step results. Those results come back in
// a descriptor keyed by step.
class AutomationPluginTest : public HostTest {
protected:
    AutomationPluginTest()
    {
        environment.InstallProfile(orv::test::LinearProfilePath("ORV_RGB_linear.icc"));
        environment.InstallProfile(orv::test::LinearProfilePath("ORV_CMYK_linear.icc"));
        Document flat(ColorMode::RGB, 8, 4, 4, 10);
        flat.SetTitle("Flat");
        workspace.AddDocument(std::move(flat));
        Document layered(ColorMode::RGB, 8, 5, 4, 20);
        layered.SetTitle("Layers");
        layered.AddLayer("One", 30);
        // AddLayer answers the new layer's index, here 2. The smart filters give the rasterizing
        // step something to remove, which is checked after the run.
        layered.LayerAt(layered.AddLayer("Two", 35)).hasSmartFilters = true;
        layered.AddLayer("Three", 40);
        // The layered document is added last, and it is the one Do It works on: the run reports
        // the title "Layers".
        document = &workspace.AddDocument(std::move(layered));
        WriteText(environment.File("invert.vz4x"), "invert");
        WriteText(environment.File("report.js"),
                  "var doc = app.activeDocument;\n"
                  "var file = new File('/Library/Application Support/ORV/Report.txt');\n"
                  "file.open('w');\n"
                  "for (var i = 0; i < doc.layers.length; ++i) {\n"
                  "    var layer = doc.layers[i];\n"
                  "    file.writeln(layer.name + ',' + layer.visible + ',' + layer.pixelsLocked + ',' + (layer.kind == LayerKind.NORMAL));\n"
                  "}\n"
                  "file.close();\n");
    }

    // Stands in for the settings a user would choose, as the run is silent. The profiles go by
    // name without ".icc" and must match those installed in the constructor.
    Descriptor Recorded() const
    {
        Descriptor recorded;
        recorded.PutString(FOUR_CHAR_ID("Prfl"), "ORV_RGB_linear");
        recorded.PutString(FOUR_CHAR_ID("Cnvt"), "ORV_CMYK_linear");
        recorded.PutString(FOUR_CHAR_ID("Pfnm"), environment.File("invert.vz4x"));
        recorded.PutString(FOUR_CHAR_ID("jsCt"), environment.File("report.js"));
        recorded.PutString(FOUR_CHAR_ID("Save"), environment.File("flat.tif"));
        return recorded;
    }

    // Declared before the workspace, so it is destroyed after it and the temporary files and
    // profiles outlast the workspace that uses them.
    HostEnvironment environment;
    Workspace workspace{WorkspaceOptions{HOST_TEST_PLUGINS, {}}};
    Document* document = nullptr;
};

TEST_F(AutomationPluginTest, DoItPlaysEveryEventInOneHistoryState)
{
    const PluginDescription* description = workspace.FindPlugin(PluginKind::Automation, "Host Test Automation");
    ASSERT_NE(description, nullptr);
    // A copy by value that keeps the document's ID, so it serves both to find the document after
    // the run and to compare it after undo.
    const Document before = *document;
    {
        // The block ends the plug-in's life before the checks begin, so they see only what it left
        // in the workspace.
        AutomationPlugin plugin(*description);
        EXPECT_EQ(plugin.About(), 3) << "Reload, Startup and About, in that order";
        const DoItResult done = plugin.DoIt(playOptionSilent, Recorded());
        ASSERT_TRUE(done.descriptor);
        for (const auto& [key, value] : done.descriptor->Items()) {
            // Integer items are step results, with 0 for success. Items of other types, such as
            // the title under "TTxt", are skipped.
            if (const auto* result = std::get_if<int32_t>(&value)) {
                EXPECT_EQ(*result, 0) << "step " << FourCharText(key) << "; " << testing::PrintToString(workspace.Messages());
            }
        }
        EXPECT_EQ(done.result, noErr);
        EXPECT_EQ(*done.descriptor->Get<std::string>(FOUR_CHAR_ID("TTxt")), "Layers");
    }

    // What the events did.
    const Document& converted = *workspace.FindDocument(before.Id());
    EXPECT_EQ(converted.Mode(), ColorMode::CMYK);
    EXPECT_EQ(converted.Profile()->name, "ORV_CMYK_linear");
    // The crop took the canvas from 5 by 4 to 3 by 2.
    EXPECT_EQ(converted.Width(), 3);
    EXPECT_EQ(converted.Height(), 2);
    const Layer& three = converted.LayerAt(3);
    // The conversion carried the layer's 40 over into the first plane, and the filter turned it
    // into 215.
    EXPECT_EQ(three.planes[0].Sample(0, 0), 255 - 40) << "the filter inverted the carried red";
    // In this mode 255 means no ink, so inverting an empty black plane gives 0.
    EXPECT_EQ(three.planes[3].Sample(1, 1), 0) << "the filter inverted black without ink";
    EXPECT_EQ(converted.LayerAt(2).planes[0].Sample(0, 0), 35) << "other layers are not filtered";
    EXPECT_TRUE(three.locks.composite);
    EXPECT_FALSE(converted.LayerAt(2).hasSmartFilters);
    EXPECT_TRUE(converted.LayerAt(1).visible);
    EXPECT_FALSE(converted.Marquee());
    EXPECT_TRUE(converted.ProofSetup().HasKey(TypeIDOf("paperWhite")));
    EXPECT_EQ(*converted.ProofSetup().Get<std::string>(TypeIDOf("profile")), "ORV_CMYK_linear");
    // The script lists layers from the top down. Only Three has its pixels locked, which agrees
    // with the composite lock checked above.
    EXPECT_EQ(ReadText(environment.SupportFile("Report.txt")),
              "Three,true,true,true\nTwo,true,false,true\nOne,true,false,true\nBackground,true,false,true\n");
    EXPECT_TRUE(std::filesystem::exists(Workspace::UserIccFolder() + "/Exported.icc"));
    EXPECT_TRUE(std::filesystem::exists(environment.File("flat.tif")));
    // Two documents at the start and the opened "flat.tif" make three.
    ASSERT_EQ(workspace.Documents().size(), 3u) << "the copy was closed, the saved file opened";
    EXPECT_EQ(workspace.ActiveDocument()->Title(), "flat.tif");

    // What the host saw.
    std::vector<std::string> played;
    for (const LoggedCall& call : workspace.Log()) {
        EXPECT_EQ(call.result, noErr) << call.ToText();
        if (call.kind == CallKind::Play) {
            EXPECT_EQ(call.playOption, playOptionSilent);
            // Events with a string ID are listed by it, the others by their four characters.
            played.push_back(call.stringID.empty() ? FourCharText(call.event) : call.stringID);
        }
    }
    const std::vector<std::string> expected = {
        "slct", "slct", "slct", "selectAllLayers", "selectNoLayers", "Hd  ", "Shw ", "slct", "Hd  ", "Shw ",
        "rasterizeLayer", "assignProfile", "convertToProfile", "proofSetup", "proofSetup", "slct",
        "2F338AD2-8096-4D2C-9015-AB2F0BB531BF", "setd", "AdobeScriptAutomation Scripts", "AddT", "Crop", "setd",
        "Expr", "Dplc", "Cls ", "save", "Opn "};
    EXPECT_EQ(played, expected);
    // All the plays in the list above fall into this single state, so one undo must bring back
    // mode, size, layers and profile together.
    ASSERT_EQ(workspace.History().size(), 1u);
    EXPECT_EQ(workspace.History()[0].name, "Host Test Automation");

    ASSERT_TRUE(workspace.Undo());
    EXPECT_TRUE(*workspace.FindDocument(before.Id()) == before) << "undo did not restore the document";
}

TEST_F(AutomationPluginTest, AFailingPlayIsTheStepsResult)
{
    // The faults have to be in place before Do It runs. One hits a Play and the other a Get, to
    // show that errors from both kinds of call reach the results.
    workspace.InjectFault({CallKind::Play, TypeIDOf("assignProfile"), -5000, 1});
    workspace.InjectFault({CallKind::Get, FOUR_CHAR_ID("Md  "), -5001, 1});
    AutomationPlugin plugin(*workspace.FindPlugin(PluginKind::Automation, "Host Test Automation"));
    const DoItResult done = plugin.DoIt(playOptionSilent, Recorded());
    ASSERT_TRUE(done.descriptor);
    EXPECT_EQ(*done.descriptor->Get<int32_t>(FOUR_CHAR_ID("Asgn")), -5000);
    EXPECT_EQ(*done.descriptor->Get<int32_t>(FOUR_CHAR_ID("Mode")), -5001);
    // One failed step is enough to make the result of the whole run an error, yet the descriptor
    // with the single results is still returned.
    EXPECT_NE(done.result, noErr);
    EXPECT_EQ(document->Profile(), std::nullopt) << "a failed play has no effect";
}

} // namespace
} // namespace orv::Host
