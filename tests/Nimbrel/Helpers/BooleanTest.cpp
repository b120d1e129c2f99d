// Flags read from their texts in every text form, with the set-from-default mark.
#include "Nimbrel/Helpers/Boolean.h"

#include "Nimbrel/ToXMLChHelper.h"

#include <gtest/gtest.h>

using orv::Nimbrel::Helpers::Boolean;

// Checks how a flag is read from a wide string, a wide pointer and an XMLCh pointer, and how it is
// written back. The words true and false count in mixed letter case; other text, even with a
// leading blank, reads as false. The default mark then tells an unreadable text from a real False.
TEST(Boolean, ReadsTextInEveryForm)
{
    const struct {
        std::wstring text;
        bool value;
        bool fromDefault;
    } cases[] = {
        {L"TRUE", true, false},   {L"False", false, false}, {L"true", true, false}, {L"fAlSe", false, false},
        {L"yes", false, true},    {L"truex", false, true},  {L" true", false, true}, {L"", false, true},
        {L"1", false, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.text.begin(), row.text.end()));
        // The helper is a temporary, gone when the checks below run, so the flag must not depend
        // on its buffer afterwards.
        const Boolean forms[] = {Boolean(row.text), Boolean(row.text.c_str()),
                                 Boolean(orv::Nimbrel::ToXMLChHelper(row.text).AsXMLCh())};
        for (const Boolean& value : forms) {
            EXPECT_EQ(value.AsBoolean(), row.value);
            EXPECT_EQ(value.ValueWasSetFromDefault(), row.fromDefault);
        }
    }
}

TEST(Boolean, WritesTrueAndFalse)
{
    EXPECT_EQ(Boolean(true).AsWString(), L"True");
    EXPECT_EQ(Boolean(false).AsWString(), L"False");
    EXPECT_EQ(std::u16string(Boolean(true).AsXMLCh()), u"True");
    EXPECT_FALSE(Boolean(true).ValueWasSetFromDefault());
}

TEST(Boolean, NullTextReadsAsUnknown)
{
    // The cast picks the constructor; a bare nullptr would fit both pointer types.
    const Boolean fromWide(static_cast<const wchar_t*>(nullptr));
    EXPECT_FALSE(fromWide.AsBoolean());
    EXPECT_TRUE(fromWide.ValueWasSetFromDefault());
    const Boolean fromXMLCh(static_cast<const XMLCh*>(nullptr));
    EXPECT_TRUE(fromXMLCh.ValueWasSetFromDefault());
}
