// The document queries of PhotoShopHelper on the stand-in host: layer count, kinds,
// background, visibility, channels, document information and title, with host failures.
#include "PhotoShopHelper.h"
#include "VelthornTesting.h"

#include "Host/StringIDs.h"
#include "HostSDK/HostErrors.h"

namespace {

using orv::Host::ColorMode;
using orv::Host::Document;
using orv::Host::CallKind;

// The host's four-character code as an int, because the helper's results are ints.
// ChannelNamesUpTo255Bytes expects it when a channel name is too long.
constexpr int kParm = static_cast<int>(FOUR_CHAR_ID("Parm"));

// Returns a fresh document by value, so a test can change its own without touching another's. The
// tests count on its layout: a background at index 0, layers 1 to 7 above it, and layer 4 hidden.
Document Layered()
{
    return orv::test::LayerKindsDocument(ColorMode::RGB, 8);
}

class QueriesTest : public orv::test::HostTest {};

TEST_F(QueriesTest, LayerCountLeavesTheBackgroundOut)
{
    workspace.AddDocument(Layered());
    // Starts at a value no document can give, so an untouched output differs from a count of 0.
    int count = -1;
    EXPECT_EQ(PhotoShopHelper::GetNumberOfLayers(count), 0);
    EXPECT_EQ(count, 7);
    ExpectNoLiveHostObjects("GetNumberOfLayers");
}

TEST_F(QueriesTest, WithoutDocumentTheHostsErrorIsTheResult)
{
    int count = -1;
    bool has = true;
    // Holds an old entry, so the check below proves that a failed call still empties the list. The
    // three outputs behave differently on failure: the count keeps its -1, the background flag
    // becomes false and the list is cleared.
    std::vector<int> visible{5};
    EXPECT_EQ(PhotoShopHelper::GetNumberOfLayers(count), errHostNoSuchObject);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(PhotoShopHelper::HasBackgroundLayer(has), 0) << "no background is no error";
    EXPECT_FALSE(has);
    EXPECT_EQ(PhotoShopHelper::GetVisibleLayers(visible), errHostNoSuchObject);
    EXPECT_TRUE(visible.empty());
    // This query returns a plain bool and has no way to report an error, so a missing document
    // reads as not visible.
    EXPECT_FALSE(PhotoShopHelper::IsLayerVisible(1));
    ExpectNoLiveHostObjects("the queries");
}

TEST_F(QueriesTest, LayerKindsOfEveryIndex)
{
    workspace.AddDocument(Layered());
    struct Row {
        int index;
        bool adjustment, group, empty, effects, visible;
    };
    // One row for each index from the background, 0, to one past the last layer, 8. The kinds
    // overlap: groups 3 and 5 and adjustment layer 2 also count as empty, and layer 7 is empty but
    // has effects.
    const Row rows[] = {
        {0, false, false, false, false, true},  {1, false, false, false, false, true},
        {2, true, false, true, false, true},    {3, false, true, true, false, true},
        {4, false, false, false, false, false}, {5, false, true, true, false, true},
        {6, false, false, true, false, true},   {7, false, false, true, true, true},
        {8, false, false, false, false, false}, // no such layer
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("layer " + std::to_string(row.index));
        EXPECT_EQ(PhotoShopHelper::IsAdjustmentLayer(row.index), row.adjustment);
        EXPECT_EQ(PhotoShopHelper::IsGroupLayer(row.index), row.group);
        EXPECT_EQ(PhotoShopHelper::IsEmptyLayer(row.index), row.empty);
        EXPECT_EQ(PhotoShopHelper::IsEffectLayer(row.index), row.effects);
        EXPECT_EQ(PhotoShopHelper::IsLayerVisible(row.index), row.visible);
        // Checked in every pass, so a leaked host object is reported under the index that caused
        // it.
        ExpectNoLiveHostObjects("the kind queries");
    }
}

TEST_F(QueriesTest, EmptyOnlyWhenBottomAndRightAreBothZero)
{
    Document& document = workspace.AddDocument(Layered());
    // Each of the first two layers has just one of the last two bounds set, 2 or 3, and that is
    // enough to make it not empty. Layer 6 is the reverse: its first two bounds are 1 and its last
    // two are 0, so it still counts as empty.
    document.LayerAt(1).bounds = {0, 0, 0, 2};
    document.LayerAt(4).bounds = {0, 0, 3, 0};
    document.LayerAt(6).bounds = {1, 1, 0, 0};
    EXPECT_FALSE(PhotoShopHelper::IsEmptyLayer(1));
    EXPECT_FALSE(PhotoShopHelper::IsEmptyLayer(4));
    EXPECT_TRUE(PhotoShopHelper::IsEmptyLayer(6));
    ExpectNoLiveHostObjects("IsEmptyLayer");
}

TEST_F(QueriesTest, AFailedReadAnswersNo)
{
    workspace.AddDocument(Layered());
    // Each fault is tied to the property one query reads and fires once. The differing codes are
    // lost on the way, since these queries can only answer no.
    workspace.InjectFault({CallKind::Get, FOUR_CHAR_ID("Vsbl"), -5000, 1});
    workspace.InjectFault({CallKind::Get, FOUR_CHAR_ID("Adjs"), -5001, 1});
    workspace.InjectFault({CallKind::Get, FOUR_CHAR_ID("Lefx"), -5002, 1});
    workspace.InjectFault({CallKind::Get, orv::Host::TypeIDOf("layerSection"), -5003, 1});
    workspace.InjectFault({CallKind::Get, orv::Host::TypeIDOf("bounds"), -5004, 1});
    // Each index is a layer whose true answer is yes, so a no can come only from the injected
    // fault. The second pass below confirms this on the same layers.
    EXPECT_FALSE(PhotoShopHelper::IsLayerVisible(1));
    EXPECT_FALSE(PhotoShopHelper::IsAdjustmentLayer(2));
    EXPECT_FALSE(PhotoShopHelper::IsEffectLayer(7));
    EXPECT_FALSE(PhotoShopHelper::IsGroupLayer(5));
    EXPECT_FALSE(PhotoShopHelper::IsEmptyLayer(6));
    ExpectNoLiveHostObjects("the failed queries");
    // The faults were used up: the same queries answer yes now.
    EXPECT_TRUE(PhotoShopHelper::IsLayerVisible(1));
    EXPECT_TRUE(PhotoShopHelper::IsAdjustmentLayer(2));
    EXPECT_TRUE(PhotoShopHelper::IsEffectLayer(7));
    EXPECT_TRUE(PhotoShopHelper::IsGroupLayer(5));
    EXPECT_TRUE(PhotoShopHelper::IsEmptyLayer(6));
}

TEST_F(QueriesTest, VisibleLayersInAscendingOrder)
{
    workspace.AddDocument(Layered());
    // The old entry must vanish: the result replaces the list and is not appended to it.
    std::vector<int> visible{42};
    EXPECT_EQ(PhotoShopHelper::GetVisibleLayers(visible), 0);
    // The background is listed as 0 although GetNumberOfLayers does not count it. Hidden layer 4
    // is the one gap.
    EXPECT_EQ(visible, (std::vector<int>{0, 1, 2, 3, 5, 6, 7}));
    ExpectNoLiveHostObjects("GetVisibleLayers");
}

TEST_F(QueriesTest, ADocumentThatIsOnlyABackgroundLayer)
{
    Document& document = workspace.AddDocument(Document(ColorMode::CMYK, 16, 2, 2, 0));
    int count = -1;
    bool has = false;
    std::vector<int> visible;
    EXPECT_EQ(PhotoShopHelper::GetNumberOfLayers(count), 0);
    // A count of 0 is a proper answer here and comes with result 0. The background is reported by
    // HasBackgroundLayer alone.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(PhotoShopHelper::HasBackgroundLayer(has), 0);
    EXPECT_TRUE(has);
    EXPECT_EQ(PhotoShopHelper::GetVisibleLayers(visible), 0);
    EXPECT_EQ(visible, std::vector<int>{0});
    document.LayerAt(0).visible = false;
    // With its one layer hidden the document gives an empty list and still result 0, so callers
    // must look at the result, not at the list, to notice an error.
    EXPECT_EQ(PhotoShopHelper::GetVisibleLayers(visible), 0);
    EXPECT_TRUE(visible.empty());
    ExpectNoLiveHostObjects("the queries");
}

TEST_F(QueriesTest, WithoutBackgroundIndexZeroIsNeverRead)
{
    Document document = Layered();
    document.ConvertBackgroundToLayer();
    // After the conversion the old background is layer 1 and the others move up by one, so hidden
    // layer 4 becomes 5. With layer 1 hidden as well, indexes 1 to 8 leave 2, 3, 4, 6, 7 and 8.
    document.LayerAt(1).visible = false;
    workspace.AddDocument(std::move(document));
    bool has = true;
    EXPECT_EQ(PhotoShopHelper::HasBackgroundLayer(has), 0);
    EXPECT_FALSE(has);
    // Drops the calls made so far, so the loop below judges only what GetVisibleLayers asks the
    // host.
    workspace.ClearLog();
    std::vector<int> visible;
    EXPECT_EQ(PhotoShopHelper::GetVisibleLayers(visible), 0);
    EXPECT_EQ(visible, (std::vector<int>{2, 3, 4, 6, 7, 8}));
    // The background could be read in two ways, by its own property or as layer index 0, and both
    // are ruled out. Asking whether a background exists stays allowed, so the first check fails
    // only when the same reference also names the visibility.
    for (const auto& call : workspace.Log()) {
        const std::string reference = call.reference.ToText();
        EXPECT_FALSE(reference.find("'Vsbl'") != std::string::npos && reference.find("'BckL'") != std::string::npos)
            << call.ToText();
        EXPECT_EQ(reference.find("index 0"), std::string::npos) << call.ToText();
    }
    ExpectNoLiveHostObjects("GetVisibleLayers");
}

TEST_F(QueriesTest, VisibleLayersStopAtTheFirstFailingQuery)
{
    workspace.AddDocument(Layered());
    std::vector<int> visible;
    // The fault hits the layer count. Its code becomes the result and the list stays empty.
    workspace.InjectFault({CallKind::Get, FOUR_CHAR_ID("NmbL"), -5000, 1});
    EXPECT_EQ(PhotoShopHelper::GetVisibleLayers(visible), -5000);
    EXPECT_TRUE(visible.empty());
    // A visibility that cannot be read counts as hidden.
    workspace.InjectFault({CallKind::Get, FOUR_CHAR_ID("Vsbl"), -5001, 1});
    EXPECT_EQ(PhotoShopHelper::GetVisibleLayers(visible), 0);
    // The single fault meets the first visibility read, which is the background's, so 0 is
    // missing. Unlike the failed count, it neither ends the walk nor changes the result.
    EXPECT_EQ(visible, (std::vector<int>{1, 2, 3, 5, 6, 7}));
    ExpectNoLiveHostObjects("GetVisibleLayers");
}

TEST_F(QueriesTest, VisibleChannelNames)
{
    Document& document = workspace.AddDocument(Layered());
    std::vector<std::string> names{"old"};
    // The first argument says how many channels to look at, counted from the first. The old entry
    // in the list must be gone afterwards.
    EXPECT_EQ(PhotoShopHelper::GetVisibleChannelNames(3, names), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"Red", "Green", "Blue"}));
    document.Channels()[1].visible = false;
    EXPECT_EQ(PhotoShopHelper::GetVisibleChannelNames(3, names), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"Red", "Blue"}));
    // Zero and negative counts ask for nothing, which is a success with an empty list.
    EXPECT_EQ(PhotoShopHelper::GetVisibleChannelNames(0, names), 0);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(PhotoShopHelper::GetVisibleChannelNames(-2, names), 0);
    EXPECT_TRUE(names.empty());
    // A channel past the document's is the host's error.
    EXPECT_EQ(PhotoShopHelper::GetVisibleChannelNames(4, names), errHostNoSuchObject);
    ExpectNoLiveHostObjects("GetVisibleChannelNames");
}

TEST_F(QueriesTest, ChannelNamesUpTo255Bytes)
{
    Document& document = workspace.AddDocument(Layered());
    document.Channels()[0].name = std::string(255, 'x');
    std::vector<std::string> names;
    EXPECT_EQ(PhotoShopHelper::GetVisibleChannelNames(1, names), 0);
    EXPECT_EQ(names, std::vector<std::string>{std::string(255, 'x')});
    document.Channels()[0].name = std::string(256, 'x');
    // A name of 255 bytes passes whole, while one more byte gives an error instead of a shortened
    // name.
    EXPECT_EQ(PhotoShopHelper::GetVisibleChannelNames(1, names), kParm);
    ExpectNoLiveHostObjects("GetVisibleChannelNames");
    workspace.InjectFault({CallKind::Get, FOUR_CHAR_ID("Vsbl"), -5000, 1});
    // A channel whose visibility cannot be read ends the call with the host's code, whereas
    // GetVisibleLayers treats such a layer as hidden.
    EXPECT_EQ(PhotoShopHelper::GetVisibleChannelNames(3, names), -5000);
    ExpectNoLiveHostObjects("GetVisibleChannelNames");
}

TEST_F(QueriesTest, DocumentInformationOfEveryMode)
{
    struct Row {
        ColorMode mode;
        int depth;
        const char* code;
        int channels;
    };
    // The code depends on mode and depth together: RGB is RGBC at 8 bits but RGBF at both 16 and
    // 32, so the depth has to be reported separately.
    const Row rows[] = {
        {ColorMode::RGB, 8, "RGBC", 3},  {ColorMode::RGB, 16, "RGBF", 3},      {ColorMode::CMYK, 8, "ECMY", 4},
        {ColorMode::CMYK, 16, "CMSF", 4}, {ColorMode::Grayscale, 8, "Grys", 1}, {ColorMode::RGB, 32, "RGBF", 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.code) + " " + std::to_string(row.depth));
        Document& document = workspace.AddDocument(Document(row.mode, row.depth, 2, 2, 0));
        document.Profile() = orv::Host::IccProfile{"Some profile", {1, 2, 3}};
        uint32_t mode = 0;
        int channels = 0, depth = 0, id = 0;
        std::string profile;
        EXPECT_EQ(PhotoShopHelper::GetDocumentInfo(mode, channels, depth, profile, id), 0);
        EXPECT_EQ(mode, FOUR_CHAR_ID(row.code));
        EXPECT_EQ(channels, row.channels);
        EXPECT_EQ(depth, row.depth);
        // Every pass adds another document, so the id shows that the answer belongs to the newest
        // one.
        EXPECT_EQ(id, document.Id());
        EXPECT_EQ(profile, "Some profile");
        ExpectNoLiveHostObjects("GetDocumentInfo");
    }
}

TEST_F(QueriesTest, DocumentWithoutEmbeddedProfile)
{
    workspace.AddDocument(Layered());
    uint32_t mode = 0;
    int channels = 0, depth = 0, id = 0;
    // A missing profile is no error: the result is 0 and the old text must be replaced by an empty
    // one.
    std::string profile = "stale";
    EXPECT_EQ(PhotoShopHelper::GetDocumentInfo(mode, channels, depth, profile, id), 0);
    EXPECT_EQ(profile, "");
    EXPECT_EQ(mode, FOUR_CHAR_ID("RGBC"));
    ExpectNoLiveHostObjects("GetDocumentInfo");
}

TEST_F(QueriesTest, DocumentInformationThatCannotBeReadIsZero)
{
    Document& document = workspace.AddDocument(Layered());
    // The document has a profile name, so the empty name expected below must come from the failure
    // and not from a missing profile.
    document.Profile() = orv::Host::IccProfile{"Some profile", {}};
    workspace.InjectFault({CallKind::Get, FOUR_CHAR_ID("Dcmn"), -5000, 1});
    // All outputs start with values that must not survive. A failed call resets every one of them,
    // where GetNumberOfLayers leaves its output alone.
    uint32_t mode = 7;
    int channels = 7, depth = 7, id = 7;
    std::string profile = "stale";
    EXPECT_EQ(PhotoShopHelper::GetDocumentInfo(mode, channels, depth, profile, id), -5000);
    EXPECT_EQ(mode, 0u);
    EXPECT_EQ(channels, 0);
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(profile, "");
    ExpectNoLiveHostObjects("GetDocumentInfo");
}

TEST_F(QueriesTest, ImageFileNameIsTheTitle)
{
    Document document = Layered();
    // The umlaut, the sharp s and the space must come back byte for byte, with the extension kept.
    document.SetTitle("Pä ß.tif");
    workspace.AddDocument(std::move(document));
    std::string name;
    EXPECT_EQ(PhotoShopHelper::GetImageFileName(name), 0);
    EXPECT_EQ(name, "Pä ß.tif");
    ExpectNoLiveHostObjects("GetImageFileName");
}

} // namespace
