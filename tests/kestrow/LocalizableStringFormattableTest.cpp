// Message texts: arguments in place of %0 to %9, and translation through the localisation
// manager before the arguments go in.
#include "Kestrow/LocalizableStringFormattable.h"
#include "Kestrow/StringFormattable.h"

#include "TableLocalizer.h"

#include <gtest/gtest.h>

using orv::Kestrow::FormattableList;
using orv::Kestrow::LocalizableStringFormattable;
using orv::Kestrow::LocalizationSetup;
using orv::Kestrow::StringFormattable;

namespace {

// Builds message texts from a pattern, a list of arguments and a localisation setup, and compares
// what GetString returns. GetString first looks up the raw pattern through the registered
// localizers, keeps the pattern if none answers, and then replaces each % and digit by the
// argument with that index. The lookup happens at each call, so a localizer registered later still
// takes effect.
FormattableList Arguments(std::initializer_list<std::wstring> texts)
{
    FormattableList arguments;
    for (const auto& text : texts)
        arguments.push_back(std::make_shared<StringFormattable>(text));
    return arguments;
}

// The context must equal that of the TableLocalizer below, or its table is never consulted.
const LocalizationSetup GermanSetup(L"Test", {"de"});

} // namespace

TEST(LocalizableStringFormattable, FillsInTheArguments)
{
    // A placeholder is % with exactly one digit, so "%10" is %1 followed by "0" and gives "b0". In
    // "%%0" the first % has no digit after it and stays, giving "%a". An index without an argument
    // stays as written.
    struct Case {
        std::wstring text;
        FormattableList arguments;
        std::wstring expected;
    } const cases[] = {
        {L"An XML Parsing Error occurred. %0 at line %1 - column %2", Arguments({L"unexpected end", L"3", L"17"}),
         L"An XML Parsing Error occurred. unexpected end at line 3 - column 17"},
        {L"%1 before %0, %1 again", Arguments({L"a", L"b"}), L"b before a, b again"},
        {L"%0%0", Arguments({L"x"}), L"xx"},
        {L"missing %3 and 100%", Arguments({L"a"}), L"missing %3 and 100%"},
        {L"%", Arguments({}), L"%"},
        {L"%%0", Arguments({L"a"}), L"%a"},
        // An argument's text goes in as it is, never scanned for % again.
        {L"%0", Arguments({L"%1", L"not me"}), L"%1"},
        {L"no arguments", Arguments({}), L"no arguments"},
        {L"%9", Arguments({L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"nine"}), L"nine"},
        {L"%10", Arguments({L"a", L"b"}), L"b0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        // No localizer is registered in this test, so the pattern itself is filled in.
        EXPECT_EQ(LocalizableStringFormattable(c.text, c.arguments, GermanSetup).GetString(), c.expected);
    }
}

TEST(LocalizableStringFormattable, TranslatesBeforeFillingIn)
{
    // The table key is the pattern with its placeholders, not the finished message. The
    // translation may reorder them: %1 takes "3", %2 takes "17" and %0 moves to the end.
    orv::test::TableLocalizer localizer(
        L"Test", {{{"de", L"An XML Parsing Error occurred. %0 at line %1 - column %2"},
                   L"Zeile %1, Spalte %2: XML-Fehler. %0"}});
    // Declared after the localizer, so it is destroyed first and the manager never holds a pointer
    // to a dead object.
    orv::test::ScopedRegistration registration(localizer);
    const LocalizableStringFormattable text(L"An XML Parsing Error occurred. %0 at line %1 - column %2",
                                            Arguments({L"Fehler", L"3", L"17"}), GermanSetup);
    EXPECT_EQ(text.GetString(), L"Zeile 3, Spalte 17: XML-Fehler. Fehler");
    // Another context gets no translation.
    const LocalizableStringFormattable other(L"An XML Parsing Error occurred. %0 at line %1 - column %2",
                                             Arguments({L"x", L"1", L"2"}), LocalizationSetup(L"Other", {"de"}));
    EXPECT_EQ(other.GetString(), L"An XML Parsing Error occurred. x at line 1 - column 2");
}

TEST(LocalizableStringFormattable, IsTranslatedWhenShown)
{
    // Built before any localizer is registered; the same object must give the German text
    // afterwards, so neither the constructor nor the first GetString may fix the result.
    const LocalizableStringFormattable text(L"Open %0", Arguments({L"a.icc"}), GermanSetup);
    EXPECT_EQ(text.GetString(), L"Open a.icc");
    orv::test::TableLocalizer localizer(L"Test", {{{"de", L"Open %0"}, L"%0 \u00F6ffnen"}});
    orv::test::ScopedRegistration registration(localizer);
    EXPECT_EQ(text.GetString(), L"a.icc \u00F6ffnen");
}
