// Loading files (parse problems as status messages of the task) and saving them
// pretty-printed.
#include "Nimbrel/XMLFile.h"

#include "Nimbrel/XMLString.h"
#include "TemporaryFolder.h"
#include "TestPaths.h"
#include "TextFiles.h"

#include <Kestrow/ConvertFilePath.h>

#include <gtest/gtest.h>

#include <xercesc/dom/DOMNodeList.hpp>

using orv::Kestrow::StatusMessage;
using orv::Nimbrel::XMLFile;

namespace {

// Loads fixtures and freshly saved files through XMLFile and checks both the returned document and
// the messages collected by the TaskFace passed in. A fatal parse error or a missing file gives a
// null document along with messages, whereas a warning leaves the document usable. Saving reports
// failure through its bool result. Saved files go into a TemporaryFolder, are checked as raw text
// and then loaded again.
orv::Kestrow::OSFilePath PathOf(const std::string& file)
{
    return orv::Kestrow::OSFilePath(file, orv::Kestrow::FSRef::FilePath::POSIXPathType);
}

orv::Kestrow::OSFilePath Fixture(const std::string& name)
{
    return PathOf(orv::test::SourcePath("tests/Nimbrel/fixtures/" + name));
}

} // namespace

TEST(XMLFile, LoadsWithoutWhiteSpaceAndRemembersTheURL)
{
    orv::Kestrow::TaskFace task;
    auto document = XMLFile().Load(Fixture("well-formed.xml"), task);
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(task.GetStatusMessageCollector()->GetMessages().empty());
    const xercesc::DOMElement* root = document->GetRootElement(u"Catalog");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(document->GetSubElements(root).size(), 2u);
    // As many child nodes as sub-elements means that no white-space text is left between the
    // entries.
    EXPECT_EQ(root->getChildNodes()->getLength(), 2u);
    const xercesc::DOMElement* value = document->GetSubElement(document->GetSubElement(root, u"Entry"), u"Value");
    // Spaces around real text are content and survive the load.
    EXPECT_EQ(document->GetTextContents(value, false), L"  one  ");
    const orv::Kestrow::URLFilePath url = document->GetDocumentURL();
    EXPECT_TRUE(url.IsValid());
    EXPECT_EQ(url.GetFileName(), L"well-formed.xml");
    // Turning the URL back into a file path must give the path that was loaded.
    EXPECT_EQ(url.Convert<orv::Kestrow::OSFilePath>().GetOSPath(0), Fixture("well-formed.xml").GetOSPath(0));
}

TEST(XMLFile, MalformedFileGivesNothingAndAFatalMessage)
{
    orv::Kestrow::TaskFace task;
    EXPECT_EQ(XMLFile().Load(Fixture("malformed.xml"), task), nullptr);
    const auto& messages = task.GetStatusMessageCollector()->GetMessages();
    // Stops here when there is no message, because front() on an empty list is undefined.
    ASSERT_FALSE(messages.empty());
    const StatusMessage& message = messages.front();
    EXPECT_EQ(message.GetSeverity(), StatusMessage::Fatal);
    EXPECT_EQ(message.GetSource(), "orv::Nimbrel::IO::Xerces");
    const std::wstring text = message.GetText();
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // that the text starts with this phrase.
    EXPECT_EQ(text.rfind(L"An XML Parsing Error occurred. ", 0), 0u) << std::string(text.begin(), text.end());
    EXPECT_NE(text.find(L"Entry"), std::wstring::npos) << "the parser's message names the open element";
    EXPECT_NE(text.find(L" at line 4 - column "), std::wstring::npos) << std::string(text.begin(), text.end());
}

TEST(XMLFile, WarningsAreReportedAndTheFileLoads)
{
    orv::Kestrow::TaskFace task;
    auto document = XMLFile().Load(Fixture("warnings-only.xml"), task);
    ASSERT_NE(document, nullptr);
    const auto& messages = task.GetStatusMessageCollector()->GetMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().GetSeverity(), StatusMessage::Warning);
    // Warnings carry their position in the file just as fatal errors do.
    EXPECT_NE(messages.front().GetText().find(L" at line 4 - column "), std::wstring::npos);
}

TEST(XMLFile, MissingFileGivesNothing)
{
    orv::test::TemporaryFolder folder;
    orv::Kestrow::TaskFace task;
    EXPECT_EQ(XMLFile().Load(PathOf(folder.File("missing.xml")), task), nullptr);
    // A file that cannot be opened must be reported to the task as well, not only by the null
    // result.
    EXPECT_FALSE(task.GetStatusMessageCollector()->GetMessages().empty());
    // The overload without a task takes an empty path and also answers null.
    EXPECT_EQ(XMLFile().Load(orv::Kestrow::OSFilePath()), nullptr);
}

TEST(XMLFile, SavesPrettyPrintedAndLoadsBack)
{
    orv::test::TemporaryFolder folder;
    orv::Nimbrel::XMLDocument document(L"Catalog", L"");
    document.CreateSubElement(document.GetRootElement(), L"Entry")->setAttribute(u"name", u"gr\u00FCn");
    // The space in the name checks that saving and loading both cope with it.
    const std::string file = folder.File("saved file.xml");
    EXPECT_TRUE(XMLFile().Save(document, PathOf(file)));
    const std::string text = orv::test::ReadText(file);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u) << text;
    // The entry must stand on its own line, indented by two spaces, with the u-umlaut written as
    // the UTF-8 bytes C3 BC.
    EXPECT_NE(text.find("\n  <Entry name=\"gr\xC3\xBCn\"/>\n"), std::string::npos) << text;

    auto loaded = XMLFile().Load(PathOf(file));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(std::u16string(loaded->GetSubElement(loaded->GetRootElement(), u"Entry")->getAttribute(u"name")),
              u"gr\u00FCn");
}

TEST(XMLFile, SaveFailsWithoutDocumentOrFolder)
{
    orv::test::TemporaryFolder folder;
    orv::Nimbrel::XMLDocument empty;
    // A document object that holds no document cannot be saved.
    EXPECT_FALSE(XMLFile().Save(empty, PathOf(folder.File("empty.xml"))));
    orv::Nimbrel::XMLDocument document(L"r", L"");
    // Save does not create missing folders on the way to the file.
    EXPECT_FALSE(XMLFile().Save(document, PathOf(folder.File("no/such/folder/file.xml"))));
}
