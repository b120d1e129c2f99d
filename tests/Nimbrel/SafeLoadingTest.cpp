// Both loaders open nothing that a document names, bound entity expansion by number and
// by size, and refuse documents beyond the library's limits on names, attributes, depth
// and what a document type declaration adds; documents within them load as before.
#include "Nimbrel/DocumentLimits.h"
#include "Nimbrel/Obfuscate.h"
#include "Nimbrel/XMLFile.h"
#include "Nimbrel/XMLString.h"

#include "ObfuscatedText.h"
#include "TemporaryFolder.h"
#include "TestPaths.h"
#include "TextFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using orv::Kestrow::StatusMessage;

namespace {

std::string FixtureFile(const std::string& name)
{
    return orv::test::SourcePath("tests/Nimbrel/fixtures/" + name);
}

orv::Kestrow::OSFilePath Fixture(const std::string& name)
{
    return orv::Kestrow::OSFilePath(FixtureFile(name), orv::Kestrow::FSRef::FilePath::POSIXPathType);
}

std::string ReadFixture(const std::string& name)
{
    return orv::test::ReadText(FixtureFile(name));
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

namespace {

using orv::Nimbrel::DocumentLimits;

std::string Repeated(const std::string& text, std::size_t times)
{
    std::string repeated;
    repeated.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// before + i + after for each i from 0 up to count.
std::string Numbered(std::size_t count, const std::string& before, const std::string& after)
{
    std::string numbered;
    for (std::size_t i = 0; i < count; ++i)
        numbered += before + std::to_string(i) + after;
    return numbered;
}

// A document whose entity of entitySize characters is referenced that many times, in the
// root's content or in one of its attribute values.
std::string EntityDocument(std::size_t entitySize, std::size_t references, bool inAttribute)
{
    const std::string refs = Repeated("&e;", references);
    const std::string declaration = "<!DOCTYPE r [<!ENTITY e \"" + std::string(entitySize, 'x') + "\">]>";
    return declaration + (inAttribute ? "<r a=\"" + refs + "\"/>" : "<r>" + refs + "</r>");
}

// The ways a document reaches the parser; those of files report a refusal.
struct LoadForm {
    const char* name;
    std::function<std::unique_ptr<orv::Nimbrel::XMLDocument>(const std::string& text, orv::Kestrow::TaskFace& task)>
        load;
    bool reports;
};

const LoadForm LoadForms[] = {
    {"UTF-8 string", [](const std::string& text, orv::Kestrow::TaskFace&) { return orv::Nimbrel::XMLString().Load(text); },
     false},
    {"wide string",
     [](const std::string& text, orv::Kestrow::TaskFace&) {
         return orv::Nimbrel::XMLString().Load(std::wstring(text.begin(), text.end()));
     },
     false},
    {"file",
     [](const std::string& text, orv::Kestrow::TaskFace& task) {
         orv::test::TemporaryFolder folder;
         orv::test::WriteText(folder.File("document.xml"), text);
         return orv::Nimbrel::XMLFile().Load(
             orv::Kestrow::OSFilePath(folder.File("document.xml"), orv::Kestrow::FSRef::FilePath::POSIXPathType), task);
     },
     true},
    {"obfuscated text",
     [](const std::string& text, orv::Kestrow::TaskFace&) {
         return orv::Nimbrel::Obfuscate(orv::Nimbrel::Obfuscate::ASCII85ORV)
             .DeObfuscateDocumentFromString(orv::test::ObfuscatedText(text), orv::Nimbrel::Obfuscate::ASCII85ORV);
     },
     false},
};

// Loads the control in every form, and refuses the document beyond the limit.
void ExpectControlLoadsAndExcessIsRefused(const std::string& control, const std::string& excess)
{
    for (const LoadForm& form : LoadForms) {
        SCOPED_TRACE(form.name);
        orv::Kestrow::TaskFace controlTask;
        EXPECT_NE(form.load(control, controlTask), nullptr) << "the control under the limit";
        orv::Kestrow::TaskFace task;
        EXPECT_EQ(form.load(excess, task), nullptr);
        if (form.reports) {
            EXPECT_TRUE(HasFatalMessage(task));
        }
    }
}

} // namespace

TEST(SafeLoading, EntityExpansionIsBoundedBySize)
{
    // About 100 KB of input may expand to 16 times its size: sixteen references of the
    // entity, and not seventeen, wherever they stand.
    constexpr std::size_t entitySize = 100000;
    for (const bool inAttribute : {false, true}) {
        SCOPED_TRACE(inAttribute ? "references in an attribute value" : "references in content");
        const std::string control = EntityDocument(entitySize, 16, inAttribute);
        const std::string excess = EntityDocument(entitySize, 17, inAttribute);
        ASSERT_EQ(DocumentLimits::ExpansionLimit(control.size()) / entitySize, 16u);
        ASSERT_EQ(DocumentLimits::ExpansionLimit(excess.size()) / entitySize, 16u);
        ExpectControlLoadsAndExcessIsRefused(control, excess);
    }
}

TEST(SafeLoading, DocumentTypeDeclarationsExpandWithinTheLimit)
{
    // Documents of a few kilobytes: the floor of the limit applies.
    constexpr std::size_t limit = DocumentLimits::MinExpansion;
    // Each element gets the 1000 characters of its attribute default.
    const auto defaults = [](std::size_t elements) {
        return "<!DOCTYPE r [<!ATTLIST e a CDATA \"" + std::string(1000, 'x') + "\">]><r>" + Repeated("<e/>", elements)
            + "</r>";
    };
    // Each reference of the parameter entity adds a comment of about 1000 characters to
    // the declaration, which the document keeps as its internal subset.
    const auto parameterEntity = [](std::size_t references) {
        return "<!DOCTYPE r [<!ENTITY % p \"<!--" + std::string(993, 'x') + "-->\">" + Repeated("%p;", references)
            + "]><r/>";
    };
    {
        SCOPED_TRACE("attribute defaults");
        ExpectControlLoadsAndExcessIsRefused(defaults(limit / 1000), defaults(limit / 1000 + 1));
    }
    {
        SCOPED_TRACE("parameter entity references");
        // A little under: the text holds the entity's declaration too, and the parser puts a
        // few characters around each comment.
        ExpectControlLoadsAndExcessIsRefused(parameterEntity(limit / 1000 - 10), parameterEntity(limit / 1000 + 1));
    }
}

TEST(SafeLoading, NamesAttributesAndDepthAreBounded)
{
    // Each makes a document with exactly n of what is counted; n at the limit loads.
    const struct {
        const char* name;
        std::size_t limit;
        std::function<std::string(std::size_t n)> make;
    } cases[] = {
        // Beside the root r.
        {"distinct element names", DocumentLimits::MaxDistinctNames,
         [](std::size_t n) { return "<r>" + Numbered(n - 1, "<n", "/>") + "</r>"; }},
        // Beside r and e.
        {"distinct attribute names", DocumentLimits::MaxDistinctNames,
         [](std::size_t n) { return "<r>" + Numbered(n - 2, "<e a", "=''/>") + "</r>"; }},
        // Beside r, e and xmlns.
        {"distinct namespaces", DocumentLimits::MaxDistinctNames,
         [](std::size_t n) { return "<r>" + Numbered(n - 3, "<e xmlns='urn:", "'/>") + "</r>"; }},
        // Beside r and the one namespace, two names for each prefix: the element's and its
        // declaration's, and e to make up an odd number.
        {"distinct prefixes", DocumentLimits::MaxDistinctNames,
         [](std::size_t n) {
             std::string prefixes;
             for (std::size_t i = 0; i < (n - 2) / 2; ++i)
                 prefixes += "<p" + std::to_string(i) + ":e xmlns:p" + std::to_string(i) + "='urn:p'/>";
             return (n % 2 == 1 ? "<r><e/>" : "<r>") + prefixes + "</r>";
         }},
        {"entity declarations", DocumentLimits::MaxDistinctNames,
         [](std::size_t n) { return "<!DOCTYPE r [" + Numbered(n - 1, "<!ENTITY e", " 'x'>") + "]><r/>"; }},
        {"attributes of one element", DocumentLimits::MaxAttributesPerElement,
         [](std::size_t n) { return "<r" + Numbered(n, " a", "=''") + "/>"; }},
        {"nested elements", DocumentLimits::MaxDepth,
         [](std::size_t n) { return Repeated("<e>", n) + Repeated("</e>", n); }},
        // The reference and the element in it are two levels.
        {"nested elements and an entity reference", DocumentLimits::MaxDepth,
         [](std::size_t n) {
             return "<!DOCTYPE e [<!ENTITY inner '<e/>'>]>" + Repeated("<e>", n - 2) + "&inner;" + Repeated("</e>", n - 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(orv::Nimbrel::XMLString().Load(c.make(c.limit)), nullptr) << "the control at the limit";
        EXPECT_EQ(orv::Nimbrel::XMLString().Load(c.make(c.limit + 1)), nullptr);
    }
}

TEST(SafeLoading, FileLoadReportsTheLimitItRefusesAt)
{
    orv::test::TemporaryFolder folder;
    std::string text = "<r>\n";
    for (std::size_t i = 0; i < DocumentLimits::MaxDepth; ++i)
        text += "<e>";
    orv::test::WriteText(folder.File("deep.xml"), text + "</e></r>");
    orv::Kestrow::TaskFace task;
    EXPECT_EQ(orv::Nimbrel::XMLFile().Load(
                  orv::Kestrow::OSFilePath(folder.File("deep.xml"), orv::Kestrow::FSRef::FilePath::POSIXPathType), task),
              nullptr);
    const auto& messages = task.GetStatusMessageCollector()->GetMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().GetSeverity(), StatusMessage::Fatal);
    const std::wstring message = messages.front().GetText();
    EXPECT_EQ(message, L"An XML Parsing Error occurred. Elements and entity references are nested deeper than 256 "
                       L"levels at line 2 - column "
                           + std::to_wstring(3 * DocumentLimits::MaxDepth + 1))
        << std::string(message.begin(), message.end());
}
