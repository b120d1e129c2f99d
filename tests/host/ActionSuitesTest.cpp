// The reference, list, control, handle, alias, property, UI hooks and Z-string suites and
// the new descriptor calls as a plug-in calls them: results on good arguments, refusals
// of null, foreign and freed objects, wrong types, small buffers and indices out of range.
#include "Host/AutomationPlugin.h"
#include "Host/DescriptorList.h"
#include "Host/StringIDs.h"
#include "Host/Workspace.h"
#include "HostCommon/AliasPaths.h"
#include "HostCommon/AutoSuite.h"
#include "HostCommon/PIProperties.h"
#include "HostCommon/PIUGetInfo.h"
#include "HostCommon/PIUSuites.h"
#include "HostSDK/ActionControlSuite.h"
#include "HostSDK/ActionListSuite.h"
#include "HostSDK/ActionReferenceSuite.h"
#include "HostSDK/AliasSuite.h"
#include "HostSDK/HandleSuite.h"
#include "HostSDK/HostErrors.h"
#include "HostSDK/PropertySuite.h"
#include "HostSDK/UIHooksSuite.h"
#include "HostSDK/ZStringSuite.h"
#include "HostTesting.h"

#include <cstring>
#include <functional>

namespace orv::Host {
namespace {

using orv::test::HostTest;

// Fetches the suites' function tables through the basic suite, as a plug-in would, and calls them
// against a workspace holding one small RGB document. The largest test builds a descriptor, a
// reference and a list through a table of calls run in order, so later rows read what earlier rows
// stored, and the checks after the loop look at what the calls left behind. The other tests turn
// string IDs into type IDs and back, and put questions about the document and about alias paths to
// the shared helpers. Objects made along the way are freed by the test that made them, before the
// leak check.
class ActionSuitesTest : public HostTest {
protected:
    ActionSuitesTest()
    {
        Document made(ColorMode::RGB, 8, 2, 2, 0);
        made.SetTitle("Suites");
        // Lands at index 1, above the background at index 0. The helper test below counts on
        // exactly this pair.
        made.AddLayer("One", 1);
        workspace.AddDocument(std::move(made));
    }
    // The kept suites go back before the leak check.
    void TearDown() override
    {
        PIUSuitesRelease();
        HostTest::TearDown();
    }

    // Members are initialised in the order declared, so the workspace exists before the suites
    // below are fetched, and both are there when the constructor's body adds the document.
    Workspace workspace;
    // PIUSuite keeps hold of what it acquires, so these pointers are borrowed: a test must not
    // release them itself, and they are not for use after PIUSuitesRelease in TearDown.
    const ActionDescriptorProcs* descriptors = PIUSuite<ActionDescriptorProcs>(GetBasicSuite(), kActionDescriptorSuiteName, kActionDescriptorSuiteVersion);
    const ActionReferenceProcs* references = PIUSuite<ActionReferenceProcs>(GetBasicSuite(), kActionReferenceSuiteName, kActionReferenceSuiteVersion);
    const ActionListProcs* lists = PIUSuite<ActionListProcs>(GetBasicSuite(), kActionListSuiteName, kActionListSuiteVersion);
    const ActionControlProcs* control = PIUSuite<ActionControlProcs>(GetBasicSuite(), kActionControlSuiteName, kActionControlSuiteVersion);
    const HandleSuiteProcs* handles = PIUSuite<HandleSuiteProcs>(GetBasicSuite(), kHandleSuiteName, kHandleSuiteVersion);
    const AliasSuiteProcs* aliases = PIUSuite<AliasSuiteProcs>(GetBasicSuite(), kAliasSuiteName, kAliasSuiteVersion);
    const PropertySuiteProcs* properties = PIUSuite<PropertySuiteProcs>(GetBasicSuite(), kPropertySuiteName, kPropertySuiteVersion);
    const ZStringSuiteProcs* zstrings = PIUSuite<ZStringSuiteProcs>(GetBasicSuite(), kZStringSuiteName, kZStringSuiteVersion);
};

// Each row is one call and the code it must answer. The lambdas capture the locals by reference
// and run in the loop, not where they are written, so a row's effect is there for the rows after
// it. Moving a Get above its Put changes the answer.
TEST_F(ActionSuitesTest, CallsAnswerTheirResultCodes)
{
    int notAnObject = 0;
    // The address of a local int is neither null nor anything a suite handed out, so it stands for
    // a pointer the host does not know. The casts in the rows pass it off as a reference, a
    // descriptor, a handle and a Z-string in turn.
    auto* foreign = reinterpret_cast<void*>(&notAnObject);
    DescriptorRef descriptor = nullptr, object = nullptr;
    ActionReferenceRef reference = nullptr, element = nullptr;
    ActionListRef list = nullptr, gotList = nullptr;
    ASSERT_EQ(descriptors->Make(&descriptor), noErr);
    ASSERT_EQ(descriptors->Make(&object), noErr);
    ASSERT_EQ(references->Make(&reference), noErr);
    ASSERT_EQ(lists->Make(&list), noErr);
    // notAlias is a real handle whose three bytes are no alias. That is why PutAlias must answer
    // errHostBadHandle for it, where a pointer that is no handle gets errHostBadArgument.
    HostHandle alias = nullptr, notAlias = NewHandle({1, 2, 3});
    // Nothing here creates this file: making an alias must succeed from the path's text alone.
    ASSERT_EQ(aliases->NewFromPath("/some/file.js", &alias), noErr);
    uint32_t count = 0, index = 0;
    DescriptorTypeID type = 0;
    DescriptorClassID classID = 0;
    // Eight bytes are chosen to split the two string IDs asked for: "bounds" needs 7 with its
    // closing zero and fits, "layerSectionStart" needs 18 and does not.
    char buffer[8];
    int32_t size = 0;
    const void* bytes = nullptr;
    struct Case {
        const char* call;
        // The suites' functions differ in their parameters, so each call is wrapped to take none
        // and answer a HostError, with its arguments captured.
        std::function<HostError()> run;
        HostError expected;
    } const cases[] = {
        {"reference PutIndex", [&] { return references->PutIndex(reference, FOUR_CHAR_ID("Lyr "), 2); }, noErr},
        {"reference GetIndex", [&] { return references->GetIndex(reference, &index); }, noErr},
        {"reference PutProperty", [&] { return references->PutProperty(reference, FOUR_CHAR_ID("Prpr"), 1); }, noErr},
        {"reference on a foreign pointer", [&] { return references->PutIndex(static_cast<ActionReferenceRef>(foreign), 1, 1); }, errHostBadArgument},
        {"reference GetIndex null", [&] { return references->GetIndex(reference, nullptr); }, errHostBadArgument},
        {"list PutReference", [&] { return lists->PutReference(list, reference); }, noErr},
        {"list GetCount", [&] { return lists->GetCount(list, &count); }, noErr},
        {"list GetReference", [&] { return lists->GetReference(list, 0, &element); }, noErr},
        {"list index out of range", [&] { ActionReferenceRef r = nullptr; return lists->GetReference(list, 1, &r); }, errHostBadArgument},
        {"list of a descriptor", [&] { return lists->GetCount(reinterpret_cast<ActionListRef>(descriptor), &count); }, errHostBadArgument},
        {"descriptor PutObject", [&] { return descriptors->PutObject(descriptor, FOUR_CHAR_ID("T   "), FOUR_CHAR_ID("Rctn"), object); }, noErr},
        {"descriptor PutObject of a list", [&] { return descriptors->PutObject(descriptor, 1, 1, reinterpret_cast<DescriptorRef>(list)); }, errHostBadArgument},
        {"descriptor PutList", [&] { return descriptors->PutList(descriptor, FOUR_CHAR_ID("null"), list); }, noErr},
        {"descriptor PutReference", [&] { return descriptors->PutReference(descriptor, FOUR_CHAR_ID("Rf  "), reference); }, noErr},
        {"descriptor PutAlias", [&] { return descriptors->PutAlias(descriptor, FOUR_CHAR_ID("jsCt"), alias); }, noErr},
        {"descriptor PutAlias of no alias", [&] { return descriptors->PutAlias(descriptor, FOUR_CHAR_ID("jsCt"), notAlias); }, errHostBadHandle},
        {"descriptor PutString null", [&] { return descriptors->PutString(descriptor, 1, nullptr); }, errHostBadArgument},
        {"descriptor PutUnitFloat", [&] { return descriptors->PutUnitFloat(descriptor, FOUR_CHAR_ID("Top "), FOUR_CHAR_ID("#Pxl"), 1); }, noErr},
        {"GetFloat of a unit float", [&] { double v = 0; return descriptors->GetFloat(descriptor, FOUR_CHAR_ID("Top "), &v); }, errHostWrongKeyType},
        {"GetType", [&] { return descriptors->GetType(descriptor, FOUR_CHAR_ID("null"), &type); }, noErr},
        {"GetType missing", [&] { return descriptors->GetType(descriptor, FOUR_CHAR_ID("none"), &type); }, errHostKeyMissing},
        {"GetCount", [&] { return descriptors->GetCount(descriptor, &count); }, noErr},
        {"GetObject", [&] { DescriptorRef o = nullptr; HostError e = descriptors->GetObject(descriptor, FOUR_CHAR_ID("T   "), &classID, &o); descriptors->Free(o); return e; }, noErr},
        {"GetObject of a list", [&] { DescriptorRef o = nullptr; return descriptors->GetObject(descriptor, FOUR_CHAR_ID("null"), &classID, &o); }, errHostWrongKeyType},
        {"GetList", [&] { return descriptors->GetList(descriptor, FOUR_CHAR_ID("null"), &gotList); }, noErr},
        {"GetInteger of an alias", [&] { int32_t v = 0; return descriptors->GetInteger(descriptor, FOUR_CHAR_ID("jsCt"), &v); }, errHostWrongKeyType},
        {"StringIDToTypeID null", [&] { return control->StringIDToTypeID(nullptr, &type); }, errHostBadArgument},
        {"TypeIDToStringID of a four-character ID", [&] { return control->TypeIDToStringID(FOUR_CHAR_ID("Lyr "), buffer, sizeof buffer); }, errHostKeyMissing},
        {"TypeIDToStringID too small", [&] { return control->TypeIDToStringID(TypeIDOf("layerSectionStart"), buffer, sizeof buffer); }, errHostBufferTooSmall},
        {"TypeIDToStringID fits", [&] { return control->TypeIDToStringID(TypeIDOf("bounds"), buffer, sizeof buffer); }, noErr},
        {"Get null result", [&] { return control->Get(nullptr, reference); }, errHostBadArgument},
        {"Play a foreign descriptor", [&] { return control->Play(nullptr, FOUR_CHAR_ID("slct"), static_cast<DescriptorRef>(foreign), 2); }, errHostBadArgument},
        {"SuspendHistory without name", [&] { return control->SuspendHistory(reference, [](void*) { return 0; }, nullptr, nullptr); }, errHostBadArgument},
        {"handle GetSize", [&] { return handles->GetSize(alias, &size); }, noErr},
        {"handle Lock", [&] { return handles->Lock(alias, &bytes); }, noErr},
        {"handle Lock foreign", [&] { return handles->Lock(static_cast<HostHandle>(foreign), &bytes); }, errHostBadArgument},
        {"alias of an empty path", [&] { HostHandle h = nullptr; return aliases->NewFromPath("", &h); }, errHostBadArgument},
        {"property other signature", [&] { intptr_t v = 0; return properties->GetProperty(1, propertyNumberOfLayers, 0, &v, nullptr); }, errHostBadArgument},
        {"property unknown key", [&] { intptr_t v = 0; return properties->GetProperty(propertySignatureHost, 1, 0, &v, nullptr); }, errHostKeyMissing},
        {"Z-string foreign", [&] { return zstrings->Release(static_cast<ZStringRef>(foreign)); }, errHostBadArgument},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // EXPECT rather than ASSERT lets the remaining rows run after a wrong answer, though a
        // failed Put can make the rows that read its value fail too.
        EXPECT_EQ(c.run(), c.expected);
    }
    EXPECT_EQ(index, 2u);
    // The key "null" holds the list. Two refused calls were given the same variable later, GetType
    // on a missing key and StringIDToTypeID on null, so this also shows that they left it alone.
    EXPECT_EQ(type, descTypeList);
    // Set by GetObject on the object's key. The later GetObject on the list's key was refused and
    // must not have changed it.
    EXPECT_EQ(classID, FOUR_CHAR_ID("Rctn"));
    // The call that was refused for want of room came first on this buffer, so the text is that of
    // the call that fitted.
    EXPECT_STREQ(buffer, "bounds");
    // The alias handle holds the 13 characters of "/some/file.js" and 4 bytes more, 17 in all.
    EXPECT_EQ(size, 4 + 13);
    // Follows the reference through the list and out again: both parts must be there in the order
    // put, and the refused calls must have added none.
    EXPECT_EQ(*FindReference(element), (Reference().Add(ReferencePart::Index(FOUR_CHAR_ID("Lyr "), 2))
                                            .Add(ReferencePart::Property(FOUR_CHAR_ID("Prpr"), 1))));
    // PutAlias with notAlias was refused on this same key after the good alias had been stored, so
    // a refused Put must leave the earlier value standing.
    EXPECT_EQ(*FindDescriptor(descriptor)->Get<Alias>(FOUR_CHAR_ID("jsCt")), Alias{"/some/file.js"});

    // The whole descriptor, nested values and all, survives its handle.
    HostHandle handle = nullptr;
    ASSERT_EQ(descriptors->AsHandle(descriptor, &handle), noErr);
    // Compares by value, so the object, list, reference, alias and unit float put by the rows must
    // all come through the byte form unchanged.
    EXPECT_EQ(ReadDescriptorHandle(handle), *FindDescriptor(descriptor));
    EXPECT_EQ(handles->Dispose(handle), noErr);
    // A disposed handle is no longer known to the host and is refused just as a foreign pointer
    // is, rather than freed a second time.
    EXPECT_EQ(handles->Dispose(handle), errHostBadArgument);

    // Putting an object, list, reference or alias into another does not hand it over, so the
    // caller still frees its own. What GetReference and GetList returned, element and gotList, are
    // handles of their own and are freed besides the originals. One left out here would show up in
    // the leak check.
    descriptors->Free(descriptor);
    descriptors->Free(object);
    references->Free(reference);
    references->Free(element);
    lists->Free(list);
    lists->Free(gotList);
    handles->Dispose(alias);
    handles->Dispose(notAlias);
}

TEST_F(ActionSuitesTest, StringIDsRoundTrip)
{
    DescriptorTypeID first = 0, second = 0;
    ASSERT_EQ(control->StringIDToTypeID("layerSection", &first), noErr);
    ASSERT_EQ(control->StringIDToTypeID("layerSection", &second), noErr);
    // Asking twice for the same string must give the same ID, or keys made at different times
    // would not match.
    EXPECT_EQ(first, second);
    char text[512];
    ASSERT_EQ(control->TypeIDToStringID(first, text, sizeof text), noErr);
    EXPECT_STREQ(text, "layerSection");
    EXPECT_TRUE(GetBasicSuite()->IsEqual("Do It", "Do It"));
    // The comparison minds case: "It" and "it" differ.
    EXPECT_FALSE(GetBasicSuite()->IsEqual("Do It", "Do it"));
    // Null is accepted as an argument and equals no text.
    EXPECT_FALSE(GetBasicSuite()->IsEqual(nullptr, "Do It"));
}

// The helpers answer a plain int: 0 when they succeed, otherwise either the host's error or the
// four-character code "Parm", which is cast because the ID is unsigned. The steps run on one
// document and the background is converted late, since the earlier checks need it.
TEST_F(ActionSuitesTest, CommonHelpersReadPropertiesAndPaths)
{
    int32_t layers = 0;
    EXPECT_EQ(PIGetNumberLayers(GetBasicSuite(), layers), 0);
    // The document has a background and the layer One, so the background is not counted.
    EXPECT_EQ(layers, 1);
    std::string title;
    EXPECT_EQ(PIGetDocumentName(GetBasicSuite(), title), 0);
    EXPECT_EQ(title, "Suites");
    char name[256];
    // Goes in as the room in the buffer, 256, and comes back as the length of the name without its
    // closing zero, 10 for "Background".
    uint32_t nameSize = sizeof name;
    EXPECT_EQ(PIUGetBackgroundInfo(GetBasicSuite(), FOUR_CHAR_ID("Nm  "), name, &nameSize), 0);
    EXPECT_STREQ(name, "Background");
    EXPECT_EQ(nameSize, 10u);
    uint32_t tiny = 4;
    // Four bytes cannot hold the name, and the helper reports that as "Parm", not as
    // errHostBufferTooSmall.
    EXPECT_EQ(PIUGetBackgroundInfo(GetBasicSuite(), FOUR_CHAR_ID("Nm  "), name, &tiny), static_cast<int>(FOUR_CHAR_ID("Parm")));
    DescriptorRef bounds = nullptr;
    DescriptorClassID boundsClass = 0;
    // Index 1 is the layer One. The bounds arrive as a descriptor with its class beside it, and
    // the caller has to free that descriptor.
    EXPECT_EQ(PIUGetInfoByIndex(GetBasicSuite(), 1, FOUR_CHAR_ID("Lyr "), TypeIDOf("bounds"), &bounds, &boundsClass), 0);
    EXPECT_EQ(boundsClass, FOUR_CHAR_ID("Rctn"));
    descriptors->Free(bounds);
    HostBoolean visible = 0;
    // The indices end at 1, so 7 names no layer and the host's own error comes through the helper
    // unchanged.
    EXPECT_EQ(PIUGetInfoByIndex(GetBasicSuite(), 7, FOUR_CHAR_ID("Lyr "), FOUR_CHAR_ID("Vsbl"), &visible, nullptr), errHostNoSuchObject);
    // Afterwards the document has no background at all, so the query that worked above must now
    // find no object.
    workspace.ActiveDocument()->ConvertBackgroundToLayer();
    EXPECT_EQ(PIUGetBackgroundInfo(GetBasicSuite(), FOUR_CHAR_ID("Nm  "), name, &nameSize), errHostNoSuchObject);

    HostHandle alias = nullptr;
    ASSERT_EQ(FullPathToAlias(GetBasicSuite(), "/a/b c.js", alias), 0);
    std::string path;
    EXPECT_EQ(AliasToFullPath(GetBasicSuite(), alias, path), 0);
    // The space in the path must come back as it went in, with no escaping.
    EXPECT_EQ(path, "/a/b c.js");
    handles->Dispose(alias);
    HostHandle text = NewHandle({'n', 'o'});
    // A handle that holds something other than an alias is turned down by the helper with "Parm".
    EXPECT_EQ(AliasToFullPath(GetBasicSuite(), text, path), static_cast<int>(FOUR_CHAR_ID("Parm")));
    handles->Dispose(text);
}

} // namespace
} // namespace orv::Host
