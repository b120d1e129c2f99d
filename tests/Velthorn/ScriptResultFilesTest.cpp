// The readers' rules for the document scripts' result files, as tables of file lines: what
// counts as a true flag, lines with the wrong number of fields, the layer numbering with
// and without a background layer, and the first line of the one-line files.
#include "ScriptResultFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ScriptResultFiles;

// Turns each record into a row of 0 and 1 in the order composite, all, transparency, position, so
// that whole lists can be compared at once. The expected tables below depend on this order.
std::vector<std::vector<int>> AsTable(const std::vector<Locks>& locks)
{
    std::vector<std::vector<int>> table;
    for (const Locks& record : locks)
        table.push_back({record.composite, record.all, record.transparency, record.position});
    return table;
}

TEST(ScriptResultFiles, AFlagIsExactlyTrueOrOne)
{
    // The text is compared as it stands, with no trimming, no change of case and no reading as a
    // number, which is why "01" is false although "1" is true.
    struct Row {
        const char* text;
        bool flag;
    } const rows[] = {
        {"true", true}, {"1", true},      {"True", false}, {"TRUE", false}, {" true", false}, {"true ", false},
        {"yes", false}, {"on", false},    {"01", false},   {"", false},     {"false", false}, {"0", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(IsScriptFlag(QString::fromLatin1(row.text)), row.flag);
    }
}

TEST(ScriptResultFiles, SmartLayersCountFromTheBottomAndSkipWhatDoesNotFit)
{
    // With a background layer the number in the file is the result; without one it is raised by
    // one, so "3,true" gives 3 or 4. The same lines serve both cases. Lines that don't fit are
    // dropped without ending the reading, and a comma at the end opens a third, empty field.
    struct Row {
        const char* what;
        QStringList lines;
        std::vector<int32_t> withBackground;
        std::vector<int32_t> withoutBackground;
    } const rows[] = {
        {"number 3 with a true flag", {"3,true"}, {3}, {4}},
        {"the flag 1", {"0,1", "2,1"}, {0, 2}, {1, 3}},
        {"false flags", {"0,false", "1,0", "2,true"}, {2}, {3}},
        {"a capital, a blank, other words", {"1,True", "2, true", "3,yes", "4,on", "5,true "}, {}, {}},
        {"a number that is none counts as 0", {"x,1", ",true"}, {0, 0}, {1, 1}},
        {"one field or three", {"7", "7,true,", "7,true,true"}, {}, {}},
        {"an empty line between", {"1,true", "", "2,true"}, {1, 2}, {2, 3}},
        {"no lines (no file)", {}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(SmartFilterLayers(row.lines, true), row.withBackground);
        EXPECT_EQ(SmartFilterLayers(row.lines, false), row.withoutBackground);
    }
}

TEST(ScriptResultFiles, LockRecordsByFieldWithAPlaceholderWithoutBackground)
{
    // Records as composite, all, transparency, position; the file's fields are the unread
    // number, then all, composite (pixels), position, transparency.
    struct Row {
        // In "x,1,TRUE,true ,1" the fields after the first are all, composite, position and
        // transparency. Only the two 1s count as true, which gives the record 0, 1, 1, 0.
        const char* what;
        QStringList lines;
        std::vector<std::vector<int>> withBackground;
    } const rows[] = {
        {"one lock per field",
         {"0,true,false,false,false", "1,false,true,false,false", "2,false,false,true,false", "3,false,false,false,true"},
         {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}}},
        {"flags as the readers take them", {"x,1,TRUE,true ,1"}, {{0, 1, 1, 0}}},
        {"the first field is not read", {"whatever,false,false,false,false"}, {{0, 0, 0, 0}}},
        {"four or six fields add nothing and shift the rest",
         {"0,true,true,true", "1,true,true,true,true,true", "2,false,true,false,false"}, {{1, 0, 0, 0}}},
        {"no lines (no file)", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A record's place comes from the order of the accepted lines, not from the number in the
        // file: after two lines of the wrong length, the line numbered 2 becomes record 0.
        EXPECT_EQ(AsTable(LayerLocks(row.lines, true)), row.withBackground);
        // The placeholder has composite and all set, and it is there even when the file has no
        // lines. It moves every real record up by one, in step with the raised numbers of
        // SmartFilterLayers.
        std::vector<std::vector<int>> withoutBackground{{1, 1, 0, 0}};
        withoutBackground.insert(withoutBackground.end(), row.withBackground.begin(), row.withBackground.end());
        EXPECT_EQ(AsTable(LayerLocks(row.lines, false)), withoutBackground) << "a fully locked placeholder for index 0";
    }
}

TEST(ScriptResultFiles, SelectionAndPathComeFromTheFirstLine)
{
    // Both readers get the same lines: the selection applies the flag rule to the first one, and
    // the path returns it whole, commas included.
    struct Row {
        const char* what;
        QStringList lines;
        bool selection;
        QString path;
    } const rows[] = {
        {"no lines (no file)", {}, false, QString()},
        {"1, then other lines", {"1", "false", "0"}, true, QStringLiteral("1")},
        {"true", {"true"}, true, QStringLiteral("true")},
        {"false, then true", {"false", "true"}, false, QStringLiteral("false")},
        {"an empty first line", {"", "true"}, false, QString()},
        {"a path with commas and blanks", {"/Volumes/Jobs/Grüße, 2024/sheet.tif"}, false,
         QStringLiteral("/Volumes/Jobs/Grüße, 2024/sheet.tif")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(HasSelection(row.lines), row.selection);
        // QString compares a null string and an empty one as equal, so the rows don't tell "no
        // lines" from an empty first line.
        EXPECT_EQ(DocumentPath(row.lines), row.path);
    }
}

} // namespace
