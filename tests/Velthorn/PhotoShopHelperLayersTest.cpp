// Layer selection, visibility, locks and rasterising through PhotoShopHelper: the events
// and descriptors that reach the stand-in host, what they do to the document, and the
// selection found directly and through its effect on visibility.
#include "PhotoShopHelper.h"
#include "VelthornTesting.h"

#include "Host/StringIDs.h"
#include "HostSDK/HostErrors.h"

#include <functional>

namespace {

using orv::Host::CallKind;
using orv::Host::ColorMode;
using orv::Host::Descriptor;
using orv::Host::Document;
using orv::Host::TypeIDOf;
using orv::test::LayerAt;
using orv::test::On;
using orv::test::OnList;
using orv::test::ExpectedPlay;
using orv::test::ExpectPlays;
using orv::test::PlaysText;
using orv::test::Target;

// Background 0 and four pixel layers.
Document FourLayers()
{
    Document document(ColorMode::CMYK, 8, 3, 2, 0);
    for (const char* name : {"One", "Two", "Three", "Four"})
        document.AddLayer(name, 50);
    // Starting from layer 1 alone, a test can tell a replaced selection, such as {3}, from an
    // extended one, such as {0, 1}.
    document.SelectLayers({1});
    return document;
}

// Builds the descriptor expected with a 'slct' event. A null modifier leaves the key out
// altogether, which stands for selecting the layer alone; otherwise the modifier says whether the
// layer is added or removed.
Descriptor SelectDescriptor(uint32_t index, const char* modifier)
{
    Descriptor descriptor = On(LayerAt(index));
    if (modifier)
        descriptor.PutEnumerated(TypeIDOf("selectionModifier"), TypeIDOf("selectionModifierType"), TypeIDOf(modifier));
    // False in every select that PhotoShopHelper plays. A layer is shown by a 'Shw ' event of its
    // own after the selection, which the tests expect as a separate play.
    descriptor.PutBoolean(FOUR_CHAR_ID("MkVs"), false);
    return descriptor;
}

class LayersTest : public orv::test::HostTest {
protected:
    // Refers to the document inside the workspace, which owns it. The base class is constructed
    // first, so the workspace exists when this initializer runs.
    Document& document = workspace.AddDocument(FourLayers());
};

TEST_F(LayersTest, SelectingALayerAloneShowsIt)
{
    // Hidden beforehand, so that the layer ending up visible can come only from the operation.
    document.LayerAt(3).visible = false;
    EXPECT_EQ(PhotoShopHelper::SelectLayerByIndex(3, false), 0);
    // The order counts: first the select, then the show, so a failed selection can stop before
    // anything becomes visible.
    ExpectPlays(Plays(), {{FOUR_CHAR_ID("slct"), SelectDescriptor(3, nullptr)}, {FOUR_CHAR_ID("Shw "), OnList(LayerAt(3))}});
    EXPECT_EQ(document.SelectedLayers(), std::vector<int>{3});
    EXPECT_TRUE(document.LayerAt(3).visible);
    ExpectNoLiveHostObjects("SelectLayerByIndex");
}

TEST_F(LayersTest, AddingALayerToTheSelection)
{
    document.LayerAt(0).visible = false;
    EXPECT_EQ(PhotoShopHelper::SelectLayerByIndex(0, true), 0);
    ExpectPlays(Plays(), {{FOUR_CHAR_ID("slct"), SelectDescriptor(0, "addToSelection")},
                          {FOUR_CHAR_ID("Shw "), OnList(LayerAt(0))}});
    // Layer 1 was selected by FourLayers and stays selected; adding 0 gives {0, 1}.
    EXPECT_EQ(document.SelectedLayers(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(document.LayerAt(0).visible);
    ExpectNoLiveHostObjects("SelectLayerByIndex");
}

TEST_F(LayersTest, ASelectionThatFailsShowsNothing)
{
    document.LayerAt(2).visible = false;
    // The fault names the kind of call, the event, the error and how often it strikes. After one
    // strike it is spent, which is why the select further down succeeds without the fault being
    // removed.
    workspace.InjectFault({CallKind::Play, FOUR_CHAR_ID("slct"), -5000, 1});
    EXPECT_EQ(PhotoShopHelper::SelectLayerByIndex(2, false), -5000);
    // The host logs a failed play too, so the one entry is the select itself and no show followed
    // it.
    EXPECT_EQ(Plays().size(), 1u) << PlaysText(Plays());
    EXPECT_FALSE(document.LayerAt(2).visible);
    ExpectNoLiveHostObjects("SelectLayerByIndex");
    // The show's error is the result of a selection that itself succeeded.
    workspace.InjectFault({CallKind::Play, FOUR_CHAR_ID("Shw "), -5001, 1});
    EXPECT_EQ(PhotoShopHelper::SelectLayerByIndex(2, false), -5001);
    // The selection made before the failed show is kept; nothing is rolled back.
    EXPECT_EQ(document.SelectedLayers(), std::vector<int>{2});
    ExpectNoLiveHostObjects("SelectLayerByIndex");
    // A layer that does not exist.
    EXPECT_EQ(PhotoShopHelper::SelectLayerByIndex(9, false), errHostNoSuchObject);
    ExpectNoLiveHostObjects("SelectLayerByIndex");
}

TEST_F(LayersTest, DeselectingALayer)
{
    document.SelectLayers({1, 2, 4});
    EXPECT_EQ(PhotoShopHelper::DeselectLayerByIndex(2), 0);
    // Removing a layer plays a single event and, unlike selecting, no show after it.
    ExpectPlays(Plays(), {{FOUR_CHAR_ID("slct"), SelectDescriptor(2, "removeFromSelection")}});
    EXPECT_EQ(document.SelectedLayers(), (std::vector<int>{1, 4}));
    ExpectNoLiveHostObjects("DeselectLayerByIndex");
}

// The host's selectAllLayers event leaves the background out. SelectAllLayers therefore adds layer
// 0 in a second step, which plays the same select and show as SelectLayerByIndex with adding,
// three plays in all.
TEST_F(LayersTest, SelectingAllLayersAddsTheBackground)
{
    EXPECT_EQ(PhotoShopHelper::SelectAllLayers(), 0);
    const auto plays = Plays();
    // Must be an ASSERT, since the lines below index plays 0 to 2 and would read past the end of a
    // shorter log.
    ASSERT_EQ(plays.size(), 3u) << PlaysText(plays);
    ExpectPlays({plays[0]}, {{TypeIDOf("selectAllLayers"), On(Target(FOUR_CHAR_ID("Lyr ")))}});
    ExpectPlays({plays[1], plays[2]}, {{FOUR_CHAR_ID("slct"), SelectDescriptor(0, "addToSelection")},
                                       {FOUR_CHAR_ID("Shw "), OnList(LayerAt(0))}});
    EXPECT_EQ(document.SelectedLayers(), (std::vector<int>{0, 1, 2, 3, 4}));
    ExpectNoLiveHostObjects("SelectAllLayers");
}

TEST_F(LayersTest, SelectingAllLayersWithoutBackgroundAddsNothing)
{
    // Once converted, the background becomes an ordinary layer and the five layers count from 1 to
    // 5. No layer 0 is left, so the step that adds the background falls away.
    document.ConvertBackgroundToLayer();
    EXPECT_EQ(PhotoShopHelper::SelectAllLayers(), 0);
    ExpectPlays(Plays(), {{TypeIDOf("selectAllLayers"), On(Target(FOUR_CHAR_ID("Lyr ")))}});
    EXPECT_EQ(document.SelectedLayers(), (std::vector<int>{1, 2, 3, 4, 5}));
    ExpectNoLiveHostObjects("SelectAllLayers");
    // Without this the successful play from above would still be in the log and the size check
    // below would see two entries.
    workspace.ClearLog();
    workspace.InjectFault({CallKind::Play, TypeIDOf("selectAllLayers"), -5000, 1});
    EXPECT_EQ(PhotoShopHelper::SelectAllLayers(), -5000);
    EXPECT_EQ(Plays().size(), 1u) << PlaysText(Plays());
    ExpectNoLiveHostObjects("SelectAllLayers");
}

TEST_F(LayersTest, DeselectingAllLayers)
{
    document.SelectLayers({1, 2});
    EXPECT_EQ(PhotoShopHelper::DeselectAllLayers(), 0);
    ExpectPlays(Plays(), {{TypeIDOf("selectNoLayers"), On(Target(FOUR_CHAR_ID("Lyr ")))}});
    // An empty selection is a valid state of the document, not an error.
    EXPECT_TRUE(document.SelectedLayers().empty());
    ExpectNoLiveHostObjects("DeselectAllLayers");
}

TEST_F(LayersTest, ShowingAndHiding)
{
    // One operation, the single event it must play, and the visibility of all five layers
    // afterwards, so that a change to a layer that was not meant also shows up.
    struct Row {
        const char* name;
        std::function<int()> operation;
        ExpectedPlay play;
        std::vector<bool> visibleAfter;  // layers 0 to 4
    };
    // Every row starts with layers 0 to 3 visible, 4 hidden, and 1 and 3 selected. Hiding the
    // selected layers thus leaves {true, false, true, false, false}, while showing them changes
    // nothing and must leave layer 4 hidden.
    const Row rows[] = {
        {"HideLayer", [] { return PhotoShopHelper::HideLayer(2); }, {FOUR_CHAR_ID("Hd  "), OnList(LayerAt(2))},
         {true, true, false, true, false}},
        {"ShowLayer", [] { return PhotoShopHelper::ShowLayer(4); }, {FOUR_CHAR_ID("Shw "), OnList(LayerAt(4))},
         {true, true, true, true, true}},
        {"SetLayerVisibility hidden", [] { return PhotoShopHelper::SetLayerVisibility(0, false); },
         {FOUR_CHAR_ID("Hd  "), OnList(LayerAt(0))}, {false, true, true, true, false}},
        {"SetLayerVisibility shown", [] { return PhotoShopHelper::SetLayerVisibility(4, true); },
         {FOUR_CHAR_ID("Shw "), OnList(LayerAt(4))}, {true, true, true, true, true}},
        {"HideAllSelectedLayers", [] { return PhotoShopHelper::HideAllSelectedLayers(); },
         {FOUR_CHAR_ID("Hd  "), OnList(Target(FOUR_CHAR_ID("Lyr ")))}, {true, false, true, false, false}},
        {"ShowAllSelectedLayers", [] { return PhotoShopHelper::ShowAllSelectedLayers(); },
         {FOUR_CHAR_ID("Shw "), OnList(Target(FOUR_CHAR_ID("Lyr ")))}, {true, true, true, true, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one document, so the state that visibleAfter builds on is restored before
        // each of them.
        for (int index = 0; index <= 3; ++index)
            document.LayerAt(index).visible = true;
        document.LayerAt(4).visible = false;
        document.SelectLayers({1, 3});
        workspace.ClearLog();
        EXPECT_EQ(row.operation(), 0);
        ExpectPlays(Plays(), {row.play});
        for (int index = 0; index <= 4; ++index)
            EXPECT_EQ(document.LayerAt(index).visible, row.visibleAfter[static_cast<size_t>(index)]) << "layer " << index;
        ExpectNoLiveHostObjects(row.name);
    }
}

TEST_F(LayersTest, RasterizingALayer)
{
    // Gives the rasterising something to remove, so that its effect on the document can be seen
    // and not just its event.
    document.LayerAt(2).hasSmartFilters = true;
    EXPECT_EQ(PhotoShopHelper::RasterizeLayer(2), 0);
    ExpectPlays(Plays(), {{TypeIDOf("rasterizeLayer"), On(LayerAt(2))}});
    EXPECT_FALSE(document.LayerAt(2).hasSmartFilters);
    ExpectNoLiveHostObjects("RasterizeLayer");
    // The fault is injected after the first call, so that the same layer is tried once with
    // success and once without.
    workspace.InjectFault({CallKind::Play, TypeIDOf("rasterizeLayer"), -5000, 1});
    EXPECT_EQ(PhotoShopHelper::RasterizeLayer(2), -5000);
    ExpectNoLiveHostObjects("RasterizeLayer");
}

// The 'setd' descriptor of a lock: the target layer, and the layer's locking object.
Descriptor LockDescriptor(const std::vector<const char*>& keys)
{
    // The objects are nested: the lock keys sit in the locking object, that in a layer object, and
    // that under 'T   ' beside the target.
    Descriptor locking;
    for (const char* key : keys)
        locking.PutBoolean(TypeIDOf(key), true);
    Descriptor layer;
    layer.PutObject(TypeIDOf("layerLocking"), TypeIDOf("layerLocking"), locking);
    // The target is the current layer selection, not an index. This is why a lock operation must
    // first select its layer alone: otherwise the lock would land on whatever was selected before.
    Descriptor descriptor = On(Target(FOUR_CHAR_ID("Lyr ")));
    descriptor.PutObject(FOUR_CHAR_ID("T   "), FOUR_CHAR_ID("Lyr "), layer);
    return descriptor;
}

// The parameters are bytes, not bools, so that a row can pass a value like 2 and check which bits
// count. Their order matches that of the lock values in the rows, composite, all, transparency,
// position, but not the order in which the keys are put.
Locks MakeLocks(uint8_t composite, uint8_t all, uint8_t transparency, uint8_t position)
{
    Locks locks;
    locks.composite = composite;
    locks.all = all;
    locks.transparency = transparency;
    locks.position = position;
    return locks;
}

// Checks how flags turn into keys, and that a lock is a sequence of select, show and set. The two
// entry points differ when no flag is set: SetLayerLock then sends protectNone, even when asked to
// lock, while LockLayer sends protectAll.
TEST_F(LayersTest, LockKeysAndTheirEffect)
{
    struct Row {
        const char* name;
        std::function<int()> operation;
        std::vector<const char*> keys;
        orv::Host::Locks after;
    };
    // A flag of 2 has bit 0 clear, so MakeLocks(2, 0, 2, 0) counts as no flags at all and
    // LockLayer falls back to protectAll. When unlocking, the flags have no influence and the key
    // is protectNone.
    const Row rows[] = {
        {"UnLockLayer", [] { return PhotoShopHelper::UnLockLayer(2); }, {"protectNone"}, {}},
        {"lock without flags", [] { return PhotoShopHelper::SetLayerLock(2, true, Locks{}); }, {"protectNone"}, {}},
        {"unlock with flags", [] { return PhotoShopHelper::SetLayerLock(2, false, MakeLocks(1, 1, 1, 1)); },
         {"protectNone"}, {}},
        {"every flag, in the host's order", [] { return PhotoShopHelper::SetLayerLock(2, true, MakeLocks(1, 1, 1, 1)); },
         {"protectTransparency", "protectComposite", "protectPosition", "protectAll"}, {true, true, true, true}},
        {"LockLayer all", [] { return PhotoShopHelper::LockLayer(2, MakeLocks(0, 1, 0, 0)); }, {"protectAll"},
         {false, true, false, false}},
        {"LockLayer without flags locks fully", [] { return PhotoShopHelper::LockLayer(2, Locks{}); }, {"protectAll"},
         {false, true, false, false}},
        {"LockLayer pixels", [] { return PhotoShopHelper::LockLayer(2, MakeLocks(1, 0, 0, 0)); }, {"protectComposite"},
         {true, false, false, false}},
        {"LockLayer position and transparency", [] { return PhotoShopHelper::LockLayer(2, MakeLocks(0, 0, 1, 1)); },
         {"protectTransparency", "protectPosition"}, {false, false, true, true}},
        // Only bit 0 of a flag counts.
        {"LockLayer with bit 1 only", [] { return PhotoShopHelper::LockLayer(2, MakeLocks(2, 0, 2, 0)); },
         {"protectAll"}, {false, true, false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts with composite and transparency locked, so the rows prove that a new lock
        // replaces the old one. Locking position and transparency ends with {false, false, true,
        // true}, the composite lock gone.
        document.LayerAt(2).locks = {true, false, true, false};
        // Hidden and not selected at the start, so that both side effects of a lock, the selection
        // and the showing, can be checked below.
        document.LayerAt(2).visible = false;
        document.SelectLayers({1, 3});
        workspace.ClearLog();
        EXPECT_EQ(row.operation(), 0);
        // The same three plays in every row; only the keys in the last one change.
        ExpectPlays(Plays(), {{FOUR_CHAR_ID("slct"), SelectDescriptor(2, nullptr)},
                              {FOUR_CHAR_ID("Shw "), OnList(LayerAt(2))},
                              {FOUR_CHAR_ID("setd"), LockDescriptor(row.keys)}});
        EXPECT_EQ(document.LayerAt(2).locks, row.after);
        EXPECT_EQ(document.SelectedLayers(), std::vector<int>{2}) << "the layer is selected alone";
        EXPECT_TRUE(document.LayerAt(2).visible);
        ExpectNoLiveHostObjects(row.name);
    }
}

// Fails the select and then the set. In both cases the earlier lock must still be there and the
// error of the failed play must come back.
TEST_F(LayersTest, ALockWhoseSelectionFailsPlaysNoLock)
{
    document.LayerAt(2).locks.all = true;
    workspace.InjectFault({CallKind::Play, FOUR_CHAR_ID("slct"), -5000, 1});
    EXPECT_EQ(PhotoShopHelper::UnLockLayer(2), -5000);
    // Only the failed select is logged. A lock played after it would hit the layers selected
    // before instead of layer 2.
    EXPECT_EQ(Plays().size(), 1u) << PlaysText(Plays());
    EXPECT_TRUE(document.LayerAt(2).locks.all);
    ExpectNoLiveHostObjects("UnLockLayer");
    // The first fault is spent, so this time the select and the show succeed and the set is the
    // play that fails.
    workspace.InjectFault({CallKind::Play, FOUR_CHAR_ID("setd"), -5001, 1});
    EXPECT_EQ(PhotoShopHelper::UnLockLayer(2), -5001);
    EXPECT_TRUE(document.LayerAt(2).locks.all);
    ExpectNoLiveHostObjects("UnLockLayer");
}

TEST_F(LayersTest, SelectedLayersAsTheHostReportsThem)
{
    struct Row {
        const char* name;
        bool background;
        std::vector<int> selected;
    };
    // The expected indexes are those of the document: with a background they begin at 0, without
    // one at 1, so the top layer of the five is 5.
    const Row rows[] = {
        {"with background", true, {0, 2, 4}},
        {"with background, nothing selected", true, {}},
        {"without background", false, {1, 2, 3}},
        {"without background, the top layer", false, {5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Document fresh = FourLayers();
        // Has to come before the selection, because converting renumbers the layers and
        // row.selected uses the numbers after it.
        if (!row.background)
            fresh.ConvertBackgroundToLayer();
        fresh.SelectLayers(row.selected);
        workspace.AddDocument(std::move(fresh));
        workspace.ClearLog();
        // The leftover 99 proves that the vector is replaced and not appended to, above all in the
        // row with nothing selected.
        std::vector<int> selected{99};
        EXPECT_EQ(PhotoShopHelper::GetSelectedLayers(selected), 0);
        EXPECT_EQ(selected, row.selected);
        EXPECT_TRUE(Plays().empty()) << "a host that reports its target layers is only asked";
        ExpectNoLiveHostObjects(row.name);
    }
}

TEST_F(LayersTest, SelectedLayersWhenTheGetFails)
{
    // Fails the question to the document itself, before any layer is known.
    workspace.InjectFault({CallKind::Get, FOUR_CHAR_ID("Dcmn"), -5000, 1});
    std::vector<int> selected{99};
    EXPECT_EQ(PhotoShopHelper::GetSelectedLayers(selected), -5000);
    // On an error the caller gets an empty list and not its old content.
    EXPECT_TRUE(selected.empty());
    ExpectNoLiveHostObjects("GetSelectedLayers");
}

// Layers 2 (hidden) and 3 (visible) are selected, layer 4 is hidden and not.
class IndirectSelectionTest : public LayersTest {
protected:
    IndirectSelectionTest()
    {
        // Makes the host keep its target layers to itself, so GetSelectedLayers has to use the
        // indirect way.
        document.SetReportsTargetLayers(false);
        document.SelectLayers({2, 3});
        // A hidden selected layer and a hidden unselected one are the hard cases: 2 must be found
        // and 4 must not, and both must be hidden again afterwards.
        document.LayerAt(2).visible = false;
        document.LayerAt(4).visible = false;
    }

    // Takes a snapshot to compare before and after. It reads layers 0 to 4 and so fits only the
    // document that still has its background.
    std::vector<bool> Visibility() const
    {
        std::vector<bool> visible;
        for (int index = 0; index <= 4; ++index)
            visible.push_back(document.LayerAt(index).visible);
        return visible;
    }
};

// The selection is found by showing and then hiding the selected layers and seeing which ones
// follow. Layers 2 and 3 go from visible to hidden; 0 and 1 stay visible and 4 stays hidden, which
// gives {2, 3}.
TEST_F(IndirectSelectionTest, FindsHiddenAndVisibleSelectedLayersAndRestoresVisibility)
{
    const std::vector<bool> before = Visibility();
    std::vector<int> selected;
    EXPECT_EQ(PhotoShopHelper::GetSelectedLayers(selected), 0) << "without target layers, the indirect way";
    EXPECT_EQ(selected, (std::vector<int>{2, 3}));
    EXPECT_EQ(Visibility(), before);
    const auto plays = Plays();
    // Guards the access to plays 0 and 1 in the next check.
    ASSERT_GE(plays.size(), 2u) << PlaysText(plays);
    ExpectPlays({plays[0], plays[1]}, {{FOUR_CHAR_ID("Shw "), OnList(Target(FOUR_CHAR_ID("Lyr ")))},
                                       {FOUR_CHAR_ID("Hd  "), OnList(Target(FOUR_CHAR_ID("Lyr ")))}});
    // One show, one hide and a restore for each of the five layers make 7 plays. A layer gets its
    // restore whether or not it was selected.
    EXPECT_EQ(plays.size(), 2u + 5u) << "one restore per layer" << PlaysText(plays);
    ExpectNoLiveHostObjects("GetSelectedLayers");

    // Calling the indirect way directly on the restored document must give the same answer, so
    // finding the selection has not changed it.
    selected.clear();
    EXPECT_EQ(PhotoShopHelper::GetSelectedLayersIndirect(selected), 0);
    EXPECT_EQ(selected, (std::vector<int>{2, 3}));
    EXPECT_EQ(Visibility(), before);
    ExpectNoLiveHostObjects("GetSelectedLayersIndirect");
}

TEST_F(IndirectSelectionTest, WithoutBackgroundTheSameLayers)
{
    document.ConvertBackgroundToLayer();
    std::vector<int> selected;
    EXPECT_EQ(PhotoShopHelper::GetSelectedLayersIndirect(selected), 0);
    // The former layers 2 and 3 have moved up by one because the converted background now counts
    // as layer 1.
    EXPECT_EQ(selected, (std::vector<int>{3, 4}));
    ExpectNoLiveHostObjects("GetSelectedLayersIndirect");
}

TEST_F(IndirectSelectionTest, OnlyABackgroundLayerIsSelectedWithoutAnyPlay)
{
    // A document of a background and nothing else. There is just one possible answer, layer 0, so
    // no layer has to be hidden to find it.
    Document flat(ColorMode::RGB, 8, 2, 2, 1);
    flat.SetReportsTargetLayers(false);
    workspace.AddDocument(std::move(flat));
    workspace.ClearLog();
    std::vector<int> selected;
    EXPECT_EQ(PhotoShopHelper::GetSelectedLayersIndirect(selected), 0);
    EXPECT_EQ(selected, std::vector<int>{0});
    EXPECT_TRUE(Plays().empty()) << PlaysText(Plays());
    ExpectNoLiveHostObjects("GetSelectedLayersIndirect");
}

TEST_F(IndirectSelectionTest, AFailureLeavesTheLayersAsFarAsItCame)
{
    // The show has already happened when the hide fails, so this stops the search between its two
    // steps.
    workspace.InjectFault({CallKind::Play, FOUR_CHAR_ID("Hd  "), -5000, 1});
    std::vector<int> selected{7};
    EXPECT_EQ(PhotoShopHelper::GetSelectedLayersIndirect(selected), -5000);
    // The old 7 is gone: the list is emptied even though the search failed.
    EXPECT_TRUE(selected.empty());
    EXPECT_TRUE(document.LayerAt(2).visible) << "shown by the show step, not restored";
    // The show and the failed hide; no restore is played after the error.
    EXPECT_EQ(Plays().size(), 2u) << PlaysText(Plays());
    ExpectNoLiveHostObjects("GetSelectedLayersIndirect");

    // Fails the question for the number of layers, a get and not a play, whose error must come
    // back in the same way.
    workspace.InjectFault({CallKind::Get, FOUR_CHAR_ID("NmbL"), -5001, 1});
    EXPECT_EQ(PhotoShopHelper::GetSelectedLayersIndirect(selected), -5001);
    ExpectNoLiveHostObjects("GetSelectedLayersIndirect");
}

} // namespace
