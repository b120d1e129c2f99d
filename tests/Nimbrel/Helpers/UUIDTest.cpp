// Identifiers read in either letter case and written in lower case.
#include "Nimbrel/Helpers/UUID.h"

#include "Nimbrel/ToXMLChHelper.h"

#include <boost/uuid/nil_generator.hpp>
#include <boost/uuid/string_generator.hpp>

#include <gtest/gtest.h>

using orv::Nimbrel::Helpers::UUID;

// Leads wide text, XMLCh text and a ready identifier to the same value and back to text. Boost
// parses the expected value, so the reading under test is not measured against itself. Unreadable
// text yields the nil identifier, not an exception.
TEST(UUID, ReadsAndWritesTheStandardForm)
{
    const boost::uuids::uuid expected =
        boost::uuids::string_generator()(std::string("0f8fad5b-d9cb-469f-a165-70867728950e"));
    EXPECT_EQ(UUID(L"0F8FAD5B-D9CB-469F-A165-70867728950E").AsUUID(), expected);
    EXPECT_EQ(UUID(orv::Nimbrel::ToXMLChHelper("0f8fad5b-d9cb-469f-a165-70867728950e").AsXMLCh()).AsUUID(), expected);
    EXPECT_EQ(UUID(expected).AsWString(), L"0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(std::u16string(UUID(expected).AsXMLCh()), u"0f8fad5b-d9cb-469f-a165-70867728950e");
}

TEST(UUID, TextThatIsNoUUIDGivesNil)
{
    // The last text has all 32 digits but no hyphens; Boost's own generator would accept it, this
    // class does not.
    for (const wchar_t* text : {L"", L"not-a-uuid", L"0f8fad5b-d9cb-469f-a165", L"0f8fad5bd9cb469fa16570867728950e"}) {
        SCOPED_TRACE(std::wstring(text).size());
        EXPECT_EQ(UUID(text).AsUUID(), boost::uuids::nil_uuid());
    }
}
