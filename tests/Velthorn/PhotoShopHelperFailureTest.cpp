// Every PhotoShopHelper operation with each of its host calls failing in turn: no host
// object outlives the operation, and where every failure ends the operation, the first
// error is the result and nothing more is put or played.
#include "ConversionAutoPlugIn.h"
#include "FailingSuites.h"
#include "HostSuites.h"
#include "PhotoShopHelper.h"
#include "VelthornTesting.h"

#include "HostCommon/PIUSuites.h"

#include <functional>

namespace {

using orv::Host::ColorMode;
using orv::Host::Document;
using orv::Host::LayerKind;
using orv::test::FailingSuites;

// The error the chosen host call returns. The test compares it with an operation's result, so it
// must differ from 0 and from the 1 that Answer can give.
constexpr HostError kFailure = -5000;

// Turns a yes or no into the int that Operation::run returns. The rows that use it have
// endsAtEveryFailure false, so their result is never compared with kFailure.
int Answer(bool yes)
{
    return yes ? 1 : 0;
}

struct Operation {
    const char* name;
    // Runs after Operations has returned, so a lambda may hold its values only by copy or refer to
    // something static.
    std::function<int()> run;
    // Each of its calls that fails ends it with that error; the others go on past some.
    bool endsAtEveryFailure;
};

// Builds the table the sweep runs through. The layer indexes in it refer to the document that
// FreshDocument makes, so a change of the layers there must be matched here.
std::vector<Operation> Operations(const std::string& script, const std::string& file)
{
    // Static because the lambda that uses it captures nothing and runs after this function has
    // returned; an automatic variable would be gone by then.
    static Vz4ProfileInfo profile;
    Locks all;
    // With all four flags set SetLayerLock puts a key for each of them, so the sweep gets to fail
    // every one of those puts.
    all.composite = all.all = all.transparency = all.position = 1;
    return {
        {"GetNumberOfLayers", [] { int count = 0; return PhotoShopHelper::GetNumberOfLayers(count); }, true},
        {"IsLayerVisible", [] { return Answer(PhotoShopHelper::IsLayerVisible(1)); }, false},
        {"IsLayerVisible of the background", [] { return Answer(PhotoShopHelper::IsLayerVisible(0)); }, false},
        {"IsAdjustmentLayer", [] { return Answer(PhotoShopHelper::IsAdjustmentLayer(2)); }, false},
        {"IsGroupLayer", [] { return Answer(PhotoShopHelper::IsGroupLayer(3)); }, false},
        {"IsEmptyLayer", [] { return Answer(PhotoShopHelper::IsEmptyLayer(1)); }, false},
        {"IsEffectLayer", [] { return Answer(PhotoShopHelper::IsEffectLayer(1)); }, false},
        {"HasBackgroundLayer", [] { bool has = false; return PhotoShopHelper::HasBackgroundLayer(has); }, false},
        {"GetVisibleLayers", [] { std::vector<int> visible; return PhotoShopHelper::GetVisibleLayers(visible); }, false},
        {"GetVisibleChannelNames",
         [] { std::vector<std::string> names; return PhotoShopHelper::GetVisibleChannelNames(3, names); }, true},
        {"GetDocumentInfo",
         [] {
             // The outputs are thrown away; the row is there for the returned error and for the
             // objects left alive.
             uint32_t mode = 0;
             int channels = 0, depth = 0, id = 0;
             std::string name;
             return PhotoShopHelper::GetDocumentInfo(mode, channels, depth, name, id);
         },
         false},
        {"GetImageFileName", [] { std::string name; return PhotoShopHelper::GetImageFileName(name); }, true},
        {"SelectLayerByIndex", [] { return PhotoShopHelper::SelectLayerByIndex(1, false); }, true},
        {"SelectLayerByIndex adding", [] { return PhotoShopHelper::SelectLayerByIndex(1, true); }, true},
        {"DeselectLayerByIndex", [] { return PhotoShopHelper::DeselectLayerByIndex(1); }, true},
        {"SelectAllLayers", [] { return PhotoShopHelper::SelectAllLayers(); }, false},
        {"DeselectAllLayers", [] { return PhotoShopHelper::DeselectAllLayers(); }, true},
        {"ShowLayer", [] { return PhotoShopHelper::ShowLayer(1); }, true},
        {"HideLayer", [] { return PhotoShopHelper::HideLayer(1); }, true},
        {"ShowAllSelectedLayers", [] { return PhotoShopHelper::ShowAllSelectedLayers(); }, true},
        {"HideAllSelectedLayers", [] { return PhotoShopHelper::HideAllSelectedLayers(); }, true},
        {"RasterizeLayer", [] { return PhotoShopHelper::RasterizeLayer(1); }, true},
        {"SetLayerLock", [all] { return PhotoShopHelper::SetLayerLock(1, true, all); }, true},
        {"LockLayer", [] { return PhotoShopHelper::LockLayer(1, Locks{}); }, true},
        {"UnLockLayer", [] { return PhotoShopHelper::UnLockLayer(1); }, true},
        {"GetSelectedLayers", [] { std::vector<int> selected; return PhotoShopHelper::GetSelectedLayers(selected); }, false},
        {"GetSelectedLayersIndirect",
         [] { std::vector<int> selected; return PhotoShopHelper::GetSelectedLayersIndirect(selected); }, false},
        {"AssignICCProfile", [] { return PhotoShopHelper::AssignICCProfile("ORV_RGB_linear", 2); }, false},
        {"ConvertToProfile", [] { return PhotoShopHelper::ConvertToProfile("ORV_CMYK_linear"); }, true},
        {"ConvertRGB2CMYK", [] { return PhotoShopHelper::ConvertRGB2CMYK(); }, false},
        {"ConvertCMYK2RGB", [] { return PhotoShopHelper::ConvertCMYK2RGB(); }, false},
        {"DeselectMarquee", [] { return PhotoShopHelper::DeselectMarquee(); }, true},
        {"SelectMarquee", [] { return PhotoShopHelper::SelectMarquee(0, 0, 1, 1); }, true},
        {"SelectAllNativeImageChannels", [] { return PhotoShopHelper::SelectAllNativeImageChannels(); }, false},
        {"ExportIccProfile", [] { return PhotoShopHelper::ExportIccProfile("Exported"); }, true},
        {"ExecuteProofPreview", [] { return PhotoShopHelper::ExecuteProofPreview("", true); }, true},
        {"SetCustomProofParameters",
         [] { return PhotoShopHelper::SetCustomProofParameters(false, false, true, IntentSaturation, true); }, true},
        {"ExecuteConversionFilter",
         [] { return PhotoShopHelper::ExecuteConversionFilter(ConversionModeConvert, CaseCmykToRgb, profile); }, true},
        {"first-dot ExecuteConversionFilter",
         [] { return PhotoShopHelper::ExecuteConversionFilter(1, true, 2, false, 3, true, 4, false, true); }, true},
        {"ExecuteConversionFilterCheck",
         [] {
             // This check reports a host error by throwing it as an int. Caught here it becomes
             // the result, whereas an escaping exception would end the test at the first failing
             // call and skip the calls and operations after it.
             try {
                 return Answer(PhotoShopHelper::ExecuteConversionFilterCheck());
             } catch (int error) {
                 return error;
             }
         },
         false},
        {"PlayAdobeScript", [script] { return PhotoShopHelper::PlayAdobeScript(script); }, false},
        {"DuplicateDocument", [] { return PhotoShopHelper::DuplicateDocument("Copy"); }, true},
        {"CropImage", [] { return PhotoShopHelper::CropImage(); }, true},
        {"SaveImageAs", [file] { return PhotoShopHelper::SaveImageAs(file, 1); }, false},
        {"CloseDocument", [] { return PhotoShopHelper::CloseDocument(); }, true},
        {"OpenDocument", [file] { return PhotoShopHelper::OpenDocument(file); }, false},
    };
}

class FailureTest : public orv::test::HostTest {
protected:
    // The base constructor has set up the host before gBasicSuite is replaced. From then on
    // PhotoShopHelper gets its host functions through FailingSuites, which counts the calls and
    // can fail one of them by number.
    FailureTest() : HostTest(VELTHORN_TEST_PLUGINS)
    {
        ConversionAutoPlugIn::CopyMissingIccProfiles();
        gBasicSuite = FailingSuites::BasicSuite();
    }
    // Calls are numbered from 1, so 0 matches none. This body runs before the base destructor,
    // which therefore meets no failure that is still armed.
    ~FailureTest() override { FailingSuites::FailCall(0, 0); }

    // Every run starts from the same one document: background, a pixel layer with effects,
    // an adjustment layer and a group.
    void FreshDocument()
    {
        // Disarms the failure of the pass before, which could otherwise hit the AssignICCProfile
        // call below.
        FailingSuites::FailCall(0, 0);
        // An operation may have added a document, as DuplicateDocument does, or closed the only
        // one. Emptying the workspace gives each pass the same start in both cases.
        while (!workspace.Documents().empty())
            workspace.CloseDocument(workspace.Documents().front().Id());
        // Counted from the background as 0, layer 1 carries effects, 2 is the adjustment layer, 3
        // the group's end and 4 its start.
        Document document(ColorMode::RGB, 8, 3, 3, 10);
        document.LayerAt(document.AddLayer("One", 20)).effects.PutBoolean(FOUR_CHAR_ID("DrSh"), true);
        document.AddLayer("Adjust", LayerKind::Adjustment);
        document.AddLayer("Group end", LayerKind::GroupEnd);
        document.AddLayer("Group", LayerKind::GroupStart);
        document.SelectLayers({1, 2});
        // Sends GetSelectedLayers the indirect way, through showing, hiding and restoring layers,
        // so that the sweep also covers the calls made there.
        document.SetReportsTargetLayers(false);
        // CropImage crops to the marquee and needs one to be there.
        document.Marquee() = orv::Host::Bounds{0, 0, 2, 2};
        workspace.AddDocument(std::move(document));
        ASSERT_EQ(PhotoShopHelper::AssignICCProfile("ORV_RGB_linear", 2), 0);
        workspace.ClearLog();
        // The profile assignment above also went through the counting suites. Starting the count
        // afresh makes Calls() after a run the number of calls of the operation alone.
        FailingSuites::FailCall(0, 0);
    }
};

// Each operation first runs undisturbed to learn how many host calls it makes, then once more for
// each call with that call failing. An operation with 3 calls thus runs 4 times, the last three
// with call 1, 2 and 3 failing.
TEST_F(FailureTest, EveryHostCallThatFailsLeavesNothingBehind)
{
    const std::string script = folder.File("script.js");
    orv::test::WriteText(script, "var x = 1;\n");
    const std::string file = folder.File("saved.tif");
    for (const Operation& operation : Operations(script, file)) {
        SCOPED_TRACE(operation.name);
        FreshDocument();
        // The result is ignored, since this run only counts calls and some rows return 1 for a
        // plain yes.
        operation.run();
        const int calls = FailingSuites::Calls();
        // With no calls counted the loop below would have no passes and the operation would seem
        // tested without any failure.
        EXPECT_GT(calls, 0);
        ExpectNoLiveHostObjects(operation.name);
        for (int failing = 1; failing <= calls; ++failing) {
            SCOPED_TRACE("call " + std::to_string(failing) + " of " + std::to_string(calls) + " fails");
            // The run before may have hidden, locked or closed something, which could change the
            // number and order of the calls. Call number n must mean the same call as in the
            // counting run.
            FreshDocument();
            // Has to follow FreshDocument, which disarms whatever was set before it.
            FailingSuites::FailCall(failing, kFailure);
            const int result = operation.run();
            // Operations that carry on past some failures may return 0 or another value, so for
            // them only the check for live objects below applies.
            if (operation.endsAtEveryFailure) {
                EXPECT_EQ(result, kFailure);
                EXPECT_EQ(FailingSuites::CallsAfterFailure(), 0) << "calls after the failure";
            }
            // Checked whatever the result was, because the objects made before the failing call
            // must be freed on the error path as well.
            ExpectNoLiveHostObjects(operation.name);
        }
    }
}

} // namespace
