// Element-path references: values below the pushed elements, checks and the suffix.
#include "Nimbrel/ParamRef/ResolverWithExtRef.h"

#include "Nimbrel/XMLString.h"

#include <gtest/gtest.h>

using orv::Nimbrel::ParamRef::Reference;
using orv::Nimbrel::ParamRef::ResolverWithExtRef;

// A path is followed child by child from each pushed element in turn until one of them holds it
// all. First has B/C but no A, so A/B/C falls through to Second, where the earlier of the two C
// elements gives the value.
TEST(ResolverWithExtRef, FollowsPathsBelowThePushedElements)
{
    auto document = orv::Nimbrel::XMLString().Load(std::string(
        "<Doc><First><B><C>not under A</C></B></First>"
        "<Second><A><B><C>found <i>in</i> second</C><C>later</C></B></A><Leaf>top</Leaf></Second>"
        "<Target SizeExtParamRef='A/B/C' ExtParamRef='Leaf' SizeParamRef='plain'/></Doc>"));
    ASSERT_NE(document, nullptr);
    const xercesc::DOMElement* root = document->GetRootElement();
    ResolverWithExtRef resolver(*document);
    resolver.PushRefElement(document->GetSubElement(root, u"First"));
    resolver.PushRefElement(document->GetSubElement(root, u"Second"));

    // The text of nested markup is joined, so the i element adds its word to the value. B/C is
    // found only directly below First. An empty step, as in 'A//C' or 'A/B/', matches nothing and
    // isn't skipped.
    const struct {
        const wchar_t* path;
        const wchar_t* value;
    } cases[] = {
        {L"A/B/C", L"found in second"}, {L"Leaf", L"top"}, {L"B/C", L"not under A"},
        {L"A/B/Missing", L""},          {L"A//C", L""},    {L"A/B/", L""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::wstring(row.path).size());
        EXPECT_EQ(resolver.GetReferenceValue(row.path), row.value);
    }

    xercesc::DOMElement* target = document->GetSubElement(root, u"Target");
    // Only the "ExtParamRef" attributes are references here.
    const std::set<Reference> references = resolver.GetReferences(target);
    EXPECT_EQ(references.size(), 2u);
    EXPECT_TRUE(resolver.CheckReferences(target).empty());
    // Extends a copy with a path that fails at its last step, so exactly that one reference must
    // come back.
    std::set<Reference> withMissing = references;
    withMissing.insert(Reference(L"X", L"A/Nothing"));
    const std::set<Reference> unresolved = resolver.CheckReferences(withMissing);
    ASSERT_EQ(unresolved.size(), 1u);
    EXPECT_EQ(unresolved.begin()->GetReferenceName(), L"A/Nothing");

    EXPECT_EQ(resolver.ReplaceReferences(target).size(), 2u);
    // The attribute reference fills Size, and the bare ExtParamRef fills the element's text.
    EXPECT_EQ(std::u16string(target->getAttribute(u"Size")), u"found in second");
    EXPECT_EQ(std::u16string(target->getTextContent()), u"top");
}
