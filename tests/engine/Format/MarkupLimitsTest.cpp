// The markup limits: what the scan counts and what it passes over, with small limits, and
// the reader refusing the files that would hold the XML parser for minutes or gigabytes
// (the limits are checked before the text is parsed, so these are answered at once).
#include "EngineTestFiles.h"
#include "Format/MarkupLimits.h"
#include "Format/VZFormatError.h"
#include "Format/VZReader.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using orv::VZEngine::Format::CheckMarkupLimits;
using orv::VZEngine::Format::MarkupLimits;
using orv::VZEngine::Format::ReadVZDocument;
using orv::VZEngine::Format::VZFormatError;

std::string Each(int count, const std::function<std::string(int)>& item)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += item(i);
    return text;
}

// What the scan makes of a text: empty when it passes, else the error.
std::string Scan(const std::string& text, const MarkupLimits& limits)
{
    try {
        CheckMarkupLimits(text.data(), text.size(), limits);
        return {};
    } catch (const VZFormatError& e) {
        return e.what();
    }
}

TEST(MarkupLimits, CountsWhatTheParserKeepsAndNothingElse)
{
    MarkupLimits small;
    small.constructs = 6;
    small.attributesPerElement = 2;
    small.distinctNames = 4;
    small.depth = 3;
    // Markup inside comments, CDATA sections, processing instructions and attribute values
    // is no markup; a comment, a CDATA section and a PI count as one construct each.
    const std::string inside = R"(<!-- <x c="1" d="2" e="3"> --><![CDATA[<y f="1" g="2" h="3">]]><?pi i="1" j="2" k="3"?>)";
    const struct {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"within every limit", R"(<r a="1" b='>"<'>)" + inside + R"(<s a="2"/></r>)", ""},
        {"one attribute too many", R"(<r a="1" b="2" c="3"/>)", "The element r holds more than 2 attributes"},
        {"one name too many", R"(<r a="1"><s b="2"/><t/></r>)", "more than 4 different element and attribute names"},
        {"names counted once", R"(<r a="1"><r a="2"><r a="3"/></r></r>)", ""},
        {"one construct too many", "<r>" + inside + "<s/><s/><s/></r>",
         "The file holds more than 6 elements, comments, processing instructions and CDATA sections"},
        {"one level too deep", "<r><s><r><s/></r></s></r>", ""},
        {"two levels too deep", "<r><s><r><s></s></r></s></r>", "Elements are nested more than 2 levels deep at s"},
        {"closed levels are gone", "<r><s></s><s><r/></s></r>", ""},
        {"a document type", "<!DOCTYPE r [<!ENTITY e \"x\">]><r/>", "The file declares a document type"},
        {"broken markup is left to the parser", R"(<r a="1" b)", ""},
        {"an unclosed value is left to the parser", R"(<r a="1 b="2" c="3" d="4"/>)", ""},
        {"an unclosed comment is left to the parser", "<r><!-- <a/><a/><a/><a/><a/><a/>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = Scan(c.text, small);
        if (*c.error == '\0')
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(MarkupLimits, TheReaderRefusesFilesThatWouldHoldTheParser)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VZ4Profile formatVersion=\"1\"";
    const struct {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"400,000 attributes on the root (6 MB)",
         head + Each(400000, [](int i) { return " a" + std::to_string(i) + "=\"\""; }) + "/>",
         "The element VZ4Profile holds more than 64 attributes"},
        {"200,000 distinct element names",
         head + ">" + Each(200000, [](int i) { return "<n" + std::to_string(i) + "/>"; }) + "</VZ4Profile>",
         "more than 1000 different element and attribute names"},
        {"300,000 elements with an attribute name each",
         head + ">" + Each(300000, [](int i) { return "<e a" + std::to_string(i) + "=\"1\"/>"; }) + "</VZ4Profile>",
         "more than 1000 different element and attribute names"},
        {"5,000,000 colorants", head + "><Colorants>" + Each(5000000, [](int) { return "<Colorant/>"; }) + "</Colorants></VZ4Profile>",
         "The file holds more than 10000 elements"},
        {"10,000,000 processing instructions", head + ">" + Each(10000000, [](int) { return "<?a?>"; }) + "</VZ4Profile>",
         "The file holds more than 10000 elements, comments, processing instructions and CDATA sections"},
        {"1,000,000 levels", head + ">" + Each(1000000, [](int) { return "<a>"; }) + "</VZ4Profile>",
         "Elements are nested more than 16 levels deep at a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadVZDocument(c.text.data(), c.text.size());
            ADD_FAILURE() << "read";
        } catch (const VZFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

// The parser reads the text as UTF-8, as the scan does, whatever the declaration says.
TEST(MarkupLimits, TextIsReadAsUtf8)
{
    const std::vector<unsigned char> fixture = orv::test::ReadBytes(orv::test::Fixture("minimal.vz4x"));
    std::string text(fixture.begin(), fixture.end());
    text.replace(text.find("UTF-8"), 5, "ISO-8859-1");
    EXPECT_NO_THROW(ReadVZDocument(text.data(), text.size()));
    // UTF-16 text: every other byte is zero, which UTF-8 never holds.
    std::string wide;
    for (const char c : std::string(fixture.begin(), fixture.end()))
        wide += std::string{c, '\0'};
    EXPECT_THROW(ReadVZDocument(wide.data(), wide.size()), VZFormatError);
}

} // namespace
