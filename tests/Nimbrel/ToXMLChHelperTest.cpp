// Texts and values into UTF-16 and parser texts back out: every constructor, copies that
// keep their own text, null texts and the number readers.
#include "Nimbrel/FromXMLChHelper.h"
#include "Nimbrel/ToXMLChHelper.h"

#include <Kestrow/Exception.h>

#include <gtest/gtest.h>

#include <xercesc/util/NumberFormatException.hpp>

using orv::Nimbrel::FromXMLChHelper;
using orv::Nimbrel::ToXMLChHelper;

// Runs one input per constructor through ToXMLChHelper and compares the UTF-16 text it hands out,
// then does the reverse with FromXMLChHelper. Malformed text must throw in either direction, while
// a null pointer counts as empty text. The number readers throw on text that is no number, but the
// bool reader answers false.
TEST(ToXMLChHelper, TextsAndValues)
{
    // The casts on nullptr pick the overload, as a bare nullptr would fit either pointer type.
    // Precision 4 counts decimals: 1.23456 is rounded to 1.2346, and 2.5 is not padded with zeros.
    const struct {
        const char* name;
        ToXMLChHelper helper;
        std::u16string text;
    } cases[] = {
        {"UTF-8 pointer", ToXMLChHelper("gr\xC3\xBC\x6E"), u"gr\u00FCn"},
        {"UTF-8 string", ToXMLChHelper(std::string("\xE2\x82\xAC")), u"\u20AC"},
        {"wide pointer", ToXMLChHelper(L"\U0001F600"), u"\U0001F600"},
        {"wide string", ToXMLChHelper(std::wstring(L"abc")), u"abc"},
        {"null UTF-8 pointer", ToXMLChHelper(static_cast<const char*>(nullptr)), u""},
        {"null wide pointer", ToXMLChHelper(static_cast<const wchar_t*>(nullptr)), u""},
        {"double", ToXMLChHelper(2.5), u"2.5"},
        {"double with precision 4", ToXMLChHelper(1.23456), u"1.2346"},
        {"int", ToXMLChHelper(-7), u"-7"},
        {"true", ToXMLChHelper(true), u"True"},
        {"false", ToXMLChHelper(false), u"False"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Building a std::u16string needs a non-null, zero-terminated pointer, so the null rows
        // also require AsXMLCh to return an empty text rather than null.
        EXPECT_EQ(std::u16string(row.helper.AsXMLCh()), row.text);
    }
}

TEST(ToXMLChHelper, CopiesAndMovesPointAtTheirOwnText)
{
    auto original = std::make_unique<ToXMLChHelper>("short");
    const ToXMLChHelper copy(*original);
    ToXMLChHelper assigned("other");
    assigned = *original;
    ToXMLChHelper moved(ToXMLChHelper("moved"));
    // Destroying the source before the checks exposes a copy that still points into it.
    original.reset();
    EXPECT_EQ(std::u16string(copy.AsXMLCh()), u"short");
    EXPECT_EQ(std::u16string(assigned.AsXMLCh()), u"short");
    EXPECT_EQ(std::u16string(moved.AsXMLCh()), u"moved");
}

TEST(ToXMLChHelper, InvalidTextThrows)
{
    EXPECT_THROW(ToXMLChHelper("\xFF"), orv::Kestrow::Exception);
    // 0xD800 is the first half of a surrogate pair with no second half.
    EXPECT_THROW(ToXMLChHelper(std::wstring(1, static_cast<wchar_t>(0xD800))), orv::Kestrow::Exception);
}

TEST(FromXMLChHelper, Texts)
{
    const FromXMLChHelper text(u"gr\u00FCn \U0001F600");
    EXPECT_EQ(text.AsWString(), L"gr\u00FCn \U0001F600");
    EXPECT_EQ(text.AsString(), "gr\xC3\xBCn \xF0\x9F\x98\x80");
    const FromXMLChHelper null(nullptr);
    EXPECT_EQ(null.AsWString(), L"");
    EXPECT_EQ(null.AsString(), "");
    // A second surrogate half with nothing before it; the 0 ends the text.
    const XMLCh loneSurrogate[] = {0xDFFF, 0};
    EXPECT_THROW(FromXMLChHelper(loneSurrogate).AsString(), orv::Kestrow::Exception);
    EXPECT_THROW(FromXMLChHelper(loneSurrogate).AsWString(), orv::Kestrow::Exception);
}

TEST(FromXMLChHelper, Numbers)
{
    EXPECT_DOUBLE_EQ(FromXMLChHelper(u"2.5").AsDouble(), 2.5);
    EXPECT_EQ(FromXMLChHelper(u"-12").AsInt(), -12);
    EXPECT_TRUE(FromXMLChHelper(u"TRUE").AsBool());
    // Unknown words read as false instead of throwing.
    EXPECT_FALSE(FromXMLChHelper(u"yes").AsBool());
    EXPECT_THROW(FromXMLChHelper(u"abc").AsDouble(), xercesc::NumberFormatException);
    EXPECT_THROW(FromXMLChHelper(u"abc").AsInt(), xercesc::NumberFormatException);
    EXPECT_THROW(FromXMLChHelper(nullptr).AsInt(), xercesc::NumberFormatException);
}
