// Both loaders open nothing that a document names and bound entity expansion; documents
// without such constructs load as before.
#include "Nimbrel/XMLFile.h"
#include "Nimbrel/XMLString.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using orv::Kestrow::StatusMessage;

namespace {

std::string FixtureFile(const std::string& name)
{
    return std::string(std::getenv("ORV_TEST_SOURCE_DIR")) + "/tests/Nimbrel/fixtures/" + name;
}

orv::Kestrow::OSFilePath Fixture(const std::string& name)
{
    return orv::Kestrow::OSFilePath(FixtureFile(name), orv::Kestrow::FSRef::FilePath::POSIXPathType);
}

std::string ReadFixture(const std::string& name)
{
    std::ifstream stream(FixtureFile(name), std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

bool HasFatalMessage(const orv::Kestrow::TaskFace& task)
{
    for (const StatusMessage& message : task.GetStatusMessageCollector()->GetMessages()) {
        if (message.GetSeverity() == StatusMessage::Fatal)
            return true;
    }
    return false;
}

} // namespace

TEST(SafeLoading, FileLoadRefusesWhatTheDocumentNames)
{
    for (const char* name : {"external-entity.xml", "external-parameter-entity.xml"}) {
        SCOPED_TRACE(name);
        orv::Kestrow::TaskFace task;
        EXPECT_EQ(orv::Nimbrel::XMLFile().Load(Fixture(name), task), nullptr);
        EXPECT_TRUE(HasFatalMessage(task));
    }
}

TEST(SafeLoading, StringLoadRefusesALocalFileNamedByAnEntity)
{
    orv::test::TemporaryFolder folder;
    const std::string secret = folder.File("secret.txt");
    std::ofstream(secret) << "secret content";
    const std::string text = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY s SYSTEM \"file://" + secret
        + "\">]><r>&s;</r>";
    EXPECT_EQ(orv::Nimbrel::XMLString().Load(text), nullptr);
    EXPECT_EQ(orv::Nimbrel::XMLString().Load(std::wstring(text.begin(), text.end())), nullptr);
}

TEST(SafeLoading, ExternalDTDIsNotRead)
{
    // The DTD would add an attribute default; the document loads without it.
    const std::unique_ptr<orv::Nimbrel::XMLDocument> documents[] = {
        orv::Nimbrel::XMLFile().Load(Fixture("external-dtd.xml")),
        orv::Nimbrel::XMLString().Load(ReadFixture("external-dtd.xml"))};
    for (const auto& document : documents) {
        ASSERT_NE(document, nullptr);
        EXPECT_FALSE(document->GetRootElement()->hasAttribute(u"origin"));
        EXPECT_EQ(document->GetTextContents(document->GetRootElement(), true), L"plain");
    }
}

TEST(SafeLoading, NestedEntityExpansionIsBounded)
{
    orv::Kestrow::TaskFace task;
    EXPECT_EQ(orv::Nimbrel::XMLFile().Load(Fixture("entity-expansion.xml"), task), nullptr);
    EXPECT_TRUE(HasFatalMessage(task));
    EXPECT_EQ(orv::Nimbrel::XMLString().Load(ReadFixture("entity-expansion.xml")), nullptr);
}

TEST(SafeLoading, InternalEntitiesAndDefaultsStillWork)
{
    const std::unique_ptr<orv::Nimbrel::XMLDocument> documents[] = {
        orv::Nimbrel::XMLFile().Load(Fixture("internal-subset.xml")),
        orv::Nimbrel::XMLString().Load(ReadFixture("internal-subset.xml"))};
    for (const auto& document : documents) {
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(std::u16string(document->GetRootElement()->getAttribute(u"version")), u"3");
        EXPECT_EQ(std::u16string(document->GetRootElement()->getTextContent()), u"Nimbrel & friends");
    }
}
