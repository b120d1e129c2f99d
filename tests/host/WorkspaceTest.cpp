// The workspace as the suites reach it: gets of every property a plug-in reads, the
// events' effects on a small document, injected faults, the log and undo.
#include "Host/DescriptorList.h"
#include "Host/StringIDs.h"
#include "Host/Workspace.h"
#include "HostSDK/HostErrors.h"
#include "HostTesting.h"

#include <functional>

namespace orv::Host {
namespace {

using orv::test::CmykProfileBytes;
using orv::test::HostEnvironment;
using orv::test::HostTest;
using orv::test::WriteText;

// Drives a Workspace through Get and Play and checks the descriptors, error codes and document
// state that result. The fixture puts one small CMYK document into a new workspace for each test,
// and the free functions build references into it. Tests also read and change that document
// directly through the fixture's pointer, so an event's effect can be checked without a get. Steps
// within a test build on each other, as later ones rely on the selection, background or profile
// that earlier ones left. The plug-in description test stands apart and needs only the fixture's
// environment.
constexpr FourCharID kLayer = FOUR_CHAR_ID("Lyr ");

Reference TargetDocument()
{
    return Reference().Add(ReferencePart::Enumerated(FOUR_CHAR_ID("Dcmn"), FOUR_CHAR_ID("Ordn"), FOUR_CHAR_ID("Trgt")));
}

// The property goes before the parts of its object, so the reference runs from the inside out:
// first the key, then the layer or document that has it.
Reference Property(DescriptorKeyID key, Reference object)
{
    Reference reference;
    reference.Add(ReferencePart::Property(FOUR_CHAR_ID("Prpr"), key));
    for (const auto& part : object.parts)
        reference.Add(part);
    return reference;
}

// Index 0 is the background while there is one, and the layers above it count from 1. Once the
// background is converted, index 0 finds nothing.
Reference LayerAt(uint32_t index)
{
    return Reference().Add(ReferencePart::Index(kLayer, index));
}

Reference Background()
{
    Reference reference;
    reference.Add(ReferencePart::Property(FOUR_CHAR_ID("BckL"), FOUR_CHAR_ID("Bckg")));
    reference.Add(TargetDocument().parts.front());
    return reference;
}

class WorkspaceTest : public HostTest {
protected:
    // Layers are added from the bottom: 1 Pixels, 2 Levels, 3 Group end, 4 Empty, 5 Group, which
    // is why the group's end comes before its start. The tests use these numbers, and one more
    // layer would also change the expected count of 5 and the "select all" list.
    WorkspaceTest()
    {
        Document made(ColorMode::CMYK, 16, 4, 3, 100);
        made.SetTitle("Small");
        made.AddLayer("Pixels", 200);
        made.AddLayer("Levels", LayerKind::Adjustment);
        made.AddLayer("Group end", LayerKind::GroupEnd);
        // With empty bounds this layer shows that a get still answers the bounds key, with zeros.
        made.LayerAt(made.AddLayer("Empty", 0)).bounds = Bounds{};
        made.AddLayer("Group", LayerKind::GroupStart);
        made.LayerAt(1).effects.PutBoolean(FOUR_CHAR_ID("enab"), true);
        made.Profile() = IccProfile{"Test CMYK", CmykProfileBytes()};
        // The pointer is taken from the workspace after the move, so changes made through it are
        // seen by later gets. It must not be used once the document is closed.
        document = &workspace.AddDocument(std::move(made));
    }

    // A wrong error is recorded but does not end the test, and the descriptor is returned either
    // way.
    Descriptor Get(const Reference& reference, HostError expected = noErr)
    {
        Descriptor result;
        EXPECT_EQ(workspace.Get(reference, result), expected) << reference.ToText();
        return result;
    }

    // The error goes back to the caller to compare, and the reply is dropped. The 2 appears in the
    // log as "option 2", which the fault test expects.
    HostError Play(DescriptorEventID event, const Descriptor& descriptor)
    {
        std::optional<Descriptor> reply;
        return workspace.Play(event, &descriptor, 2, reply);
    }

    HostEnvironment environment;
    Workspace workspace;
    Document* document = nullptr;
};

// Each property is read twice, alone and within its whole object. Both must give the same value,
// and the single get must hold no other key.
TEST_F(WorkspaceTest, GetsAnswerEveryPropertyByItsType)
{
    struct Case {
        Reference reference;
        DescriptorKeyID key;
        // The type counts as well as the value, so the rows spell it out: int32_t{4} is not the
        // same answer as a double of 4.0.
        Descriptor::Value expected;
    } const cases[] = {
        {TargetDocument(), FOUR_CHAR_ID("Md  "), Enumerated{FOUR_CHAR_ID("ClrS"), FOUR_CHAR_ID("CMSF")}},
        {TargetDocument(), FOUR_CHAR_ID("NmbO"), int32_t{4}},
        {TargetDocument(), FOUR_CHAR_ID("Dpth"), int32_t{16}},
        {TargetDocument(), FOUR_CHAR_ID("DocI"), int32_t{1}},
        {TargetDocument(), FOUR_CHAR_ID("NmbL"), int32_t{5}},
        {TargetDocument(), TypeIDOf("profile"), std::string("Test CMYK")},
        {LayerAt(1), FOUR_CHAR_ID("Vsbl"), true},
        {LayerAt(2), TypeIDOf("layerSection"), Enumerated{TypeIDOf("layerSectionType"), TypeIDOf("layerSectionContent")}},
        {LayerAt(3), TypeIDOf("layerSection"), Enumerated{TypeIDOf("layerSectionType"), TypeIDOf("layerSectionEnd")}},
        {LayerAt(5), TypeIDOf("layerSection"), Enumerated{TypeIDOf("layerSectionType"), TypeIDOf("layerSectionStart")}},
        {Background(), FOUR_CHAR_ID("Nm  "), std::string("Background")},
        {Reference().Add(ReferencePart::Index(FOUR_CHAR_ID("Chnl"), 2)), FOUR_CHAR_ID("ChnN"), std::string("Magenta")},
        {Reference().Add(ReferencePart::Index(FOUR_CHAR_ID("Chnl"), 4)), FOUR_CHAR_ID("Vsbl"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference.ToText() + " " + IDText(c.key));
        const Descriptor whole = Get(c.reference);
        const Descriptor property = Get(Property(c.key, c.reference));
        // Fatal, because the next line dereferences what Find returns.
        ASSERT_TRUE(property.Find(c.key));
        EXPECT_EQ(*property.Find(c.key), c.expected);
        EXPECT_EQ(*whole.Find(c.key), c.expected);
        EXPECT_EQ(property.Items().size(), 1u);
    }
    // Objects and lists: bounds, effects, adjustments.
    const Descriptor empty = Get(LayerAt(4)), pixels = Get(LayerAt(1)), levels = Get(LayerAt(2));
    ASSERT_NE(empty.GetObject(TypeIDOf("bounds")), nullptr);
    EXPECT_EQ(*empty.GetObject(TypeIDOf("bounds"))->Get<double>(FOUR_CHAR_ID("Btom")), 0.0);
    EXPECT_EQ(*pixels.GetObject(TypeIDOf("bounds"))->Get<double>(FOUR_CHAR_ID("Rght")), 4.0);
    EXPECT_EQ(pixels.GetObject(FOUR_CHAR_ID("Lefx"))->Items().size(), 1u);
    EXPECT_EQ(levels.GetList(FOUR_CHAR_ID("Adjs"))->Items().size(), 1u);
    // Layer 1 has effects and layer 2 is the adjustment, so asking each for the other's key must
    // give an error and not an empty object or list.
    Get(Property(FOUR_CHAR_ID("Lefx"), LayerAt(2)), errHostKeyMissing);
    Get(Property(FOUR_CHAR_ID("Adjs"), LayerAt(1)), errHostKeyMissing);
}

TEST_F(WorkspaceTest, GetsOfWhatIsNotThereFail)
{
    // One past the end: the document has layers 1 to 5 above the background and, being CMYK,
    // channels 1 to 4.
    Get(LayerAt(6), errHostNoSuchObject);
    Get(Reference().Add(ReferencePart::Index(FOUR_CHAR_ID("Chnl"), 5)), errHostNoSuchObject);
    Get(Reference(), errHostNoSuchObject);
    document->ConvertBackgroundToLayer();
    Get(Background(), errHostNoSuchObject);
    Get(LayerAt(0), errHostNoSuchObject);
    document->Profile().reset();
    EXPECT_FALSE(Get(TargetDocument()).HasKey(TypeIDOf("profile"))) << "an untagged document has no profile key";
    workspace.CloseDocument(document->Id());
    Get(TargetDocument(), errHostNoSuchObject);
}

TEST_F(WorkspaceTest, TargetLayersCountFromTheBottomAndCanBeOff)
{
    document->SelectLayers({1, 4});
    // Held in a variable because targets points into it, and a temporary would be gone by the next
    // line.
    const Descriptor withBackground = Get(TargetDocument());
    const DescriptorList* targets = withBackground.GetList(TypeIDOf("targetLayers"));
    ASSERT_NE(targets, nullptr);
    ASSERT_EQ(targets->Items().size(), 2u);
    EXPECT_EQ(std::get<Reference>(targets->Items()[1]).parts[0].index, 4u) << "with a background, host indices";
    document->ConvertBackgroundToLayer();
    const Descriptor withoutBackground = Get(TargetDocument());
    targets = withoutBackground.GetList(TypeIDOf("targetLayers"));
    ASSERT_NE(targets, nullptr);
    // By the rule in the message this 4 stands for host index 5: turning the background into a
    // layer moved the selected layer up by one, so the reported number stays the same.
    EXPECT_EQ(std::get<Reference>(targets->Items()[1]).parts[0].index, 4u) << "without one, host index - 1";
    // The selection is still there, but the key is left out altogether.
    document->SetReportsTargetLayers(false);
    EXPECT_FALSE(Get(TargetDocument()).HasKey(TypeIDOf("targetLayers")));
}

TEST_F(WorkspaceTest, EventsHaveTheirEffect)
{
    const auto withNull = [](Reference reference) {
        Descriptor descriptor;
        descriptor.PutReference(FOUR_CHAR_ID("null"), std::move(reference));
        return descriptor;
    };
    // Hide and show take a list of references under the same key where select takes a single one.
    const auto list = [](Reference reference) {
        Descriptor descriptor;
        DescriptorList items;
        items.Add(std::move(reference));
        descriptor.PutList(FOUR_CHAR_ID("null"), std::move(items));
        return descriptor;
    };
    const auto modifier = [&](uint32_t index, const char* value) {
        Descriptor descriptor = withNull(LayerAt(index));
        descriptor.PutEnumerated(TypeIDOf("selectionModifier"), TypeIDOf("selectionModifierType"), TypeIDOf(value));
        return descriptor;
    };
    // The target layer goes under 'null' and the new state under 'T   ', as a layer object with
    // the locks nested in it.
    const auto locking = [&](const char* key) {
        Descriptor locks, layer;
        locks.PutBoolean(TypeIDOf(key), true);
        layer.PutObject(TypeIDOf("layerLocking"), TypeIDOf("layerLocking"), locks);
        Descriptor descriptor = withNull(Reference().Add(ReferencePart::Enumerated(kLayer, FOUR_CHAR_ID("Ordn"), FOUR_CHAR_ID("Trgt"))));
        descriptor.PutObject(FOUR_CHAR_ID("T   "), kLayer, layer);
        return descriptor;
    };
    const Reference targetLayer = Reference().Add(ReferencePart::Enumerated(kLayer, FOUR_CHAR_ID("Ordn"), FOUR_CHAR_ID("Trgt")));
    // The rows run in order on one document. "add" expects layers 1 and 4 because the row before
    // selected 4, "select 1" gives "hide selected" and the lock rows a target again after "select
    // none", and "close" has to stay last.
    struct Case {
        const char* what;
        DescriptorEventID event;
        Descriptor descriptor;
        HostError expected;
        // Null where only the error is checked. Channel references count from 1 but Channels()
        // from 0, so selecting channel 2 must target entry 1.
        std::function<bool(const Document&)> effect;
    } const cases[] = {
        {"select alone", FOUR_CHAR_ID("slct"), withNull(LayerAt(4)), noErr,
         [](const Document& d) { return d.SelectedLayers() == std::vector<int>{4} && d.TargetLayer() == 4; }},
        {"add", FOUR_CHAR_ID("slct"), modifier(1, "addToSelection"), noErr,
         [](const Document& d) { return d.SelectedLayers() == std::vector<int>{1, 4}; }},
        {"remove", FOUR_CHAR_ID("slct"), modifier(4, "removeFromSelection"), noErr,
         [](const Document& d) { return d.SelectedLayers() == std::vector<int>{1}; }},
        {"select all", TypeIDOf("selectAllLayers"), withNull(targetLayer), noErr,
         [](const Document& d) { return d.SelectedLayers() == std::vector<int>{1, 2, 3, 4, 5}; }},
        {"select none", TypeIDOf("selectNoLayers"), withNull(targetLayer), noErr,
         [](const Document& d) { return d.SelectedLayers().empty(); }},
        {"hide one", FOUR_CHAR_ID("Hd  "), list(LayerAt(0)), noErr, [](const Document& d) { return !d.LayerAt(0).visible; }},
        {"show one", FOUR_CHAR_ID("Shw "), list(LayerAt(0)), noErr, [](const Document& d) { return d.LayerAt(0).visible; }},
        {"select 1", FOUR_CHAR_ID("slct"), withNull(LayerAt(1)), noErr, [](const Document&) { return true; }},
        {"hide selected", FOUR_CHAR_ID("Hd  "), list(targetLayer), noErr,
         [](const Document& d) { return !d.LayerAt(1).visible && d.LayerAt(4).visible; }},
        {"lock pixels", FOUR_CHAR_ID("setd"), locking("protectComposite"), noErr,
         [](const Document& d) { return d.LayerAt(1).locks == Locks{true, false, false, false}; }},
        {"unlock", FOUR_CHAR_ID("setd"), locking("protectNone"), noErr, [](const Document& d) { return !d.LayerAt(1).locks.Any(); }},
        {"rasterise an adjustment", TypeIDOf("rasterizeLayer"), withNull(LayerAt(2)), errHostCannotPlay, nullptr},
        {"select a missing layer", FOUR_CHAR_ID("slct"), withNull(LayerAt(9)), errHostNoSuchObject, nullptr},
        {"select the wrong composite", FOUR_CHAR_ID("slct"),
         withNull(Reference().Add(ReferencePart::Enumerated(FOUR_CHAR_ID("Chnl"), FOUR_CHAR_ID("Chnl"), FOUR_CHAR_ID("RGB ")))),
         errHostNoSuchObject, nullptr},
        {"select one channel", FOUR_CHAR_ID("slct"), withNull(Reference().Add(ReferencePart::Index(FOUR_CHAR_ID("Chnl"), 2))), noErr,
         [](const Document& d) { return !d.Channels()[0].targeted && d.Channels()[1].targeted; }},
        {"select the composite", FOUR_CHAR_ID("slct"),
         withNull(Reference().Add(ReferencePart::Enumerated(FOUR_CHAR_ID("Chnl"), FOUR_CHAR_ID("Chnl"), FOUR_CHAR_ID("CMYK")))), noErr,
         [](const Document& d) { return d.Channels()[0].targeted && d.Channels()[3].targeted; }},
        {"manage false", TypeIDOf("assignProfile"),
         [&] { Descriptor d = withNull(TargetDocument()); d.PutBoolean(TypeIDOf("manage"), false); return d; }(), noErr,
         [](const Document& d) { return !d.Profile(); }},
        {"an event nobody answers", FOUR_CHAR_ID("Xyzw"), Descriptor(), errHostUnknownEvent, nullptr},
        {"crop without a marquee", FOUR_CHAR_ID("Crop"), Descriptor(), errHostCannotPlay, nullptr},
        {"close", FOUR_CHAR_ID("Cls "), Descriptor(), noErr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Play(c.event, c.descriptor), c.expected);
        // The row that closes the document has no effect function, since document no longer points
        // to anything by then.
        if (c.effect) {
            EXPECT_TRUE(c.effect(*document));
        }
    }
    EXPECT_EQ(workspace.ActiveDocument(), nullptr);
}

TEST_F(WorkspaceTest, FaultsFailTheGivenCallsTheGivenNumberOfTimes)
{
    // The last two numbers are the error to return and how many calls it hits. The first two gets
    // of 'NmbL' fail with -1234 and the third answers, while a get of 'Dpth' is not touched.
    workspace.InjectFault({CallKind::Get, FOUR_CHAR_ID("NmbL"), -1234, 2});
    workspace.InjectFault({CallKind::Play, FOUR_CHAR_ID("slct"), -99, 1});
    const Reference count = Property(FOUR_CHAR_ID("NmbL"), TargetDocument());
    Get(count, -1234);
    Get(count, -1234);
    Get(count);
    Get(Property(FOUR_CHAR_ID("Dpth"), TargetDocument()));
    Descriptor select;
    select.PutReference(FOUR_CHAR_ID("null"), LayerAt(4));
    EXPECT_EQ(Play(FOUR_CHAR_ID("slct"), select), -99);
    EXPECT_EQ(document->TargetLayer(), 0) << "a failed play has no effect";
    EXPECT_EQ(Play(FOUR_CHAR_ID("slct"), select), noErr);
    EXPECT_EQ(document->TargetLayer(), 4);

    // A fault that lets calls through first.
    workspace.InjectFault({CallKind::Get, FOUR_CHAR_ID("Dpth"), -7, 1, 2});
    const Reference depth = Property(FOUR_CHAR_ID("Dpth"), TargetDocument());
    // The trailing 2 in the fault lets two gets pass, so the third fails and the fourth answers.
    // The 'Dpth' get further up came before the fault and does not count towards it.
    Get(depth);
    Get(depth);
    Get(depth, -7);
    Get(depth);

    // Failed calls are logged like the others: three gets of the count, one of the depth, two
    // plays and four more gets make ten. The failed play is the fifth, at index 4.
    ASSERT_EQ(workspace.Log().size(), 10u);
    EXPECT_EQ(workspace.Log()[0].kind, CallKind::Get);
    EXPECT_EQ(workspace.Log()[0].result, -1234);
    EXPECT_EQ(workspace.Log()[4].ToText(), "play 'slct' option 2: 'null' reference ('Lyr ' index 4) -> -99");
}

TEST_F(WorkspaceTest, UndoRestoresPixelsLayersAndProfile)
{
    const Document before = *document;
    // A played event is mixed with direct edits of pixels, layers and profile, so undo has to
    // bring back the whole document and not just reverse events.
    const HostError result = workspace.SuspendHistory(TargetDocument(), [&] {
        Descriptor hide;
        DescriptorList layers;
        layers.Add(LayerAt(1));
        hide.PutList(FOUR_CHAR_ID("null"), layers);
        std::optional<Descriptor> reply;
        workspace.Play(FOUR_CHAR_ID("Hd  "), &hide, 2, reply);
        document->LayerAt(1).planes[0].SetSample(0, 0, 7);
        document->AddLayer("New", 1);
        document->Profile().reset();
        return 0;
    }, "One Step");
    EXPECT_EQ(result, noErr);
    ASSERT_EQ(workspace.History().size(), 1u) << "the plays inside make no states of their own";
    EXPECT_EQ(workspace.History()[0].name, "One Step");
    // Shows that the comparison notices the changes; without it, the check after the undo could
    // pass for the wrong reason.
    EXPECT_FALSE(*document == before);
    ASSERT_TRUE(workspace.Undo());
    // The pointer is the one from before the undo, so the old state has to come back in the same
    // object.
    EXPECT_TRUE(*document == before);
    EXPECT_FALSE(workspace.Undo());
}

TEST_F(WorkspaceTest, PluginDescriptionsNameModulesAndTheirEvents)
{
    const auto plugins = PluginDescription::ReadFolder(HOST_TEST_PLUGINS);
    // Fatal, because entries 0 and 1 are used next, in this order.
    ASSERT_EQ(plugins.size(), 2u);
    EXPECT_EQ(plugins[0].kind, PluginKind::Automation);
    EXPECT_EQ(plugins[1].event, "2F338AD2-8096-4D2C-9015-AB2F0BB531BF");
    EXPECT_EQ(plugins[1].modes, (std::vector<std::string>{"ECMY", "CMSF", "RGBC", "RGBF"}));
    struct Case {
        const char* text;
        const char* fragment;
    } const cases[] = {
        {"kind = filter\nname = A\nmodule = a.so\n", "needs the event"},
        {"kind = other\n", "filter or automation"},
        {"kind = filter\nnoise\n", ":2: expected"},
        {"name = A\n", "needs kind, name and module"},
        {"kind = automation\nname = A\nmodule = a.so\ncolour = red\n", "unknown key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WriteText(environment.File("bad.orvplugin"), c.text);
        try {
            // Read has to throw here; if it returns, the next line records the failure. An
            // exception not derived from std::runtime_error is not caught and fails the test as
            // well.
            PluginDescription::Read(environment.File("bad.orvplugin"));
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace orv::Host
