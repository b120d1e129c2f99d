// The five document scripts as built into the plug-in's script folder, played through
// PhotoShopHelper on the stand-in host, against the formats of their result files.
#include "PhotoShopHelper.h"
#include "VelthornTesting.h"

#include "HostSDK/HostErrors.h"

#include <filesystem>

namespace {

using orv::Host::ColorMode;
using orv::Host::Document;
using orv::Host::LayerKind;
using orv::test::ReadText;

// Background 0; One 1; Smart 2 (smart filters); a group 3 to 5 holding Inner 4; Top 6.
Document Grouped()
{
    // Layers are added from the bottom up, which is why the group's end marker comes before its
    // content and its start after it. The tests below rely on these indices.
    Document document(ColorMode::RGB, 8, 3, 3, 10);
    document.AddLayer("One", 20);                                          // 1
    document.LayerAt(document.AddLayer("Smart", 30)).hasSmartFilters = true;  // 2
    document.AddLayer("Group end", LayerKind::GroupEnd);                   // 3
    document.AddLayer("Inner", 40);                                        // 4
    document.AddLayer("Group", LayerKind::GroupStart);                     // 5
    // The result files carry numbers and flags but no layer names, so the comma must leave the
    // expected lines as they are.
    document.AddLayer("Top, with a comma", 50);                            // 6
    return document;
}

class DocumentScriptsTest : public orv::test::HostTest {
protected:
    // Plays one script from the script folder and hands back the host's result, 0 for success. The
    // check for leftover host objects runs after every play, including those a test expects to
    // fail.
    int Play(const std::string& script)
    {
        const int result = PhotoShopHelper::PlayAdobeScript(std::string(VELTHORN_SCRIPT_FOLDER) + "/" + script);
        ExpectNoLiveHostObjects(script);
        return result;
    }
    std::string Result(const std::string& name) const { return ReadText(SupportFile(name)); }
};

TEST_F(DocumentScriptsTest, SmartLayersNumberedFromTheBottomWithBackground)
{
    workspace.AddDocument(Grouped());
    ASSERT_EQ(Play("GetSmartLayers.js"), 0) << testing::PrintToString(workspace.Messages());
    // Number 3 is absent because the group's end marker gets no line, while the group's start, 5,
    // does. The numbers are therefore not consecutive, and a reader must go by the number and not
    // by the line's position.
    EXPECT_EQ(Result("SmartLayers.txt"), "0,false\n1,false\n2,true\n4,false\n5,false\n6,false\n");
}

TEST_F(DocumentScriptsTest, SmartLayersWithoutBackgroundAreOneBelowTheirIndex)
{
    Document document = Grouped();
    document.ConvertBackgroundToLayer();
    // The former background now takes index 1 and pushes the rest up by one: Smart moves from 2 to
    // 3 and Top from 6 to 7. In the file they appear as 2 and 6, and the gap at 3 is the end
    // marker, now at host index 4.
    document.LayerAt(7).hasSmartFilters = true;
    workspace.AddDocument(std::move(document));
    ASSERT_EQ(Play("GetSmartLayers.js"), 0) << testing::PrintToString(workspace.Messages());
    // Host indices 1 to 7: the reader adds one again.
    EXPECT_EQ(Result("SmartLayers.txt"), "0,false\n1,false\n2,true\n4,false\n5,false\n6,true\n");
}

TEST_F(DocumentScriptsTest, LockedLayersOneLinePerIndexBackgroundFirst)
{
    Document document = Grouped();
    // The braces list composite, all, transparency, position, which is not the order of the file's
    // fields. Layer 0 has its second value set and reads "0,true,false,false,false"; layer 4 has
    // its fourth set and shows it in the position field, the third after the number.
    document.LayerAt(0).locks = {false, true, false, false};
    document.LayerAt(1).locks = {true, false, false, false};
    document.LayerAt(4).locks = {false, false, false, true};
    document.LayerAt(5).locks = {false, false, true, false};
    document.LayerAt(6).locks = {true, true, true, true};
    workspace.AddDocument(std::move(document));
    ASSERT_EQ(Play("GetLockedLayers.js"), 0) << testing::PrintToString(workspace.Messages());
    // Fields: number, all, pixels (composite), position, transparency; the group's end
    // marker has no locks of its own.
    EXPECT_EQ(Result("LockedLayers.txt"), "0,true,false,false,false\n"
                                          "1,false,true,false,false\n"
                                          "2,false,false,false,false\n"
                                          "3,false,false,false,false\n"
                                          "4,false,false,true,false\n"
                                          "5,false,false,false,true\n"
                                          "6,true,true,true,true\n");
}

TEST_F(DocumentScriptsTest, LockedLayersWithoutBackground)
{
    Document document(ColorMode::CMYK, 16, 2, 2, 0);
    document.AddLayer("Pixels locked", 1);
    document.ConvertBackgroundToLayer();
    document.LayerAt(2).locks.composite = true;
    workspace.AddDocument(std::move(document));
    ASSERT_EQ(Play("GetLockedLayers.js"), 0) << testing::PrintToString(workspace.Messages());
    EXPECT_EQ(Result("LockedLayers.txt"), "0,false,false,false,false\n1,false,true,false,false\n");
}

TEST_F(DocumentScriptsTest, SelectionFlag)
{
    Document& document = workspace.AddDocument(Grouped());
    ASSERT_EQ(Play("GetSelection.js"), 0) << testing::PrintToString(workspace.Messages());
    EXPECT_EQ(Result("IsSelection.txt"), "false\n");
    // The reference from AddDocument is the workspace's own document, so the change is seen by the
    // next play without adding it again. The second play must also replace the "false" of the
    // first, not append to it.
    document.Marquee() = orv::Host::Bounds{0, 0, 1, 2};
    ASSERT_EQ(Play("GetSelection.js"), 0) << testing::PrintToString(workspace.Messages());
    EXPECT_EQ(Result("IsSelection.txt"), "true\n");
}

TEST_F(DocumentScriptsTest, DocumentPathOfASavedDocumentOnly)
{
    Document& document = workspace.AddDocument(Grouped());
    ASSERT_EQ(Play("GetDocumentPath.js"), 0) << testing::PrintToString(workspace.Messages());
    EXPECT_EQ(Result("DocumentPath.txt"), "") << "a document never saved has no path";
    // The path has a space, a comma and non-ASCII letters, and must come back whole as one line.
    // Unlike the unsaved case, which gives an empty file, a path ends with a line break.
    document.SetFilePath("/Volumes/Jobs/Grüße, 2024/sheet.tif");
    ASSERT_EQ(Play("GetDocumentPath.js"), 0) << testing::PrintToString(workspace.Messages());
    EXPECT_EQ(Result("DocumentPath.txt"), "/Volumes/Jobs/Grüße, 2024/sheet.tif\n");
}

TEST_F(DocumentScriptsTest, ResultFilesAreWrittenAnew)
{
    workspace.AddDocument(Grouped());
    // Every file starts with two old lines, so a script that appended, or overwrote only the
    // beginning, would leave "stale" behind or fail to remove it. The document was never saved, so
    // DocumentPath.txt has to be emptied even though there is no path to write.
    for (const char* file : {"SmartLayers.txt", "LockedLayers.txt", "IsSelection.txt", "DocumentPath.txt"})
        orv::test::WriteText(SupportFile(file), "stale line\nanother\n");
    for (const char* script : {"GetSmartLayers.js", "GetLockedLayers.js", "GetSelection.js", "GetDocumentPath.js"})
        ASSERT_EQ(Play(script), 0) << script << testing::PrintToString(workspace.Messages());
    for (const char* file : {"SmartLayers.txt", "LockedLayers.txt", "IsSelection.txt", "DocumentPath.txt"})
        EXPECT_EQ(Result(file).find("stale"), std::string::npos) << file;
}

TEST_F(DocumentScriptsTest, WithoutDocumentTheReadersWriteNothing)
{
    // These scripts need an active document and report a script failure without one.
    // CloseDocument.js has no result file, so only its result code is checked.
    for (const char* script : {"GetSmartLayers.js", "GetLockedLayers.js", "CloseDocument.js"}) {
        SCOPED_TRACE(script);
        EXPECT_EQ(Play(script), errHostScriptFailed);
    }
    // A failed read must leave no file at all; an empty one could be taken for a document without
    // layers.
    EXPECT_FALSE(std::filesystem::exists(SupportFile("SmartLayers.txt")));
    EXPECT_FALSE(std::filesystem::exists(SupportFile("LockedLayers.txt")));
    // Without a document there is no selection and no path either.
    EXPECT_EQ(Play("GetSelection.js"), 0);
    EXPECT_EQ(Result("IsSelection.txt"), "false\n");
    EXPECT_EQ(Play("GetDocumentPath.js"), 0);
    EXPECT_EQ(Result("DocumentPath.txt"), "");
}

TEST_F(DocumentScriptsTest, ClosingTheActiveDocumentWithoutSaving)
{
    const std::string file = folder.File("open.tif");
    Document first(ColorMode::RGB, 8, 2, 2, 0);
    first.SetFilePath(file);
    // Only the ids are kept, since the second document is gone after the script and a reference to
    // it would dangle. The document added last is the active one, so the script has to close the
    // second and leave the first.
    const int32_t firstId = workspace.AddDocument(std::move(first)).Id();
    const int32_t secondId = workspace.AddDocument(Grouped()).Id();
    ASSERT_EQ(Play("CloseDocument.js"), 0) << testing::PrintToString(workspace.Messages());
    EXPECT_EQ(workspace.FindDocument(secondId), nullptr);
    // Ends the test here when no document is left, because the next line dereferences the pointer.
    ASSERT_NE(workspace.ActiveDocument(), nullptr);
    EXPECT_EQ(workspace.ActiveDocument()->Id(), firstId);
    // SetFilePath only gives the document a path and no file is created by the test, so a file
    // found here would have been saved by the script.
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
