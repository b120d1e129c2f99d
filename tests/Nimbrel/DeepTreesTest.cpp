// Trees as deep as a load accepts are saved, loaded, obfuscated and imported within a
// small thread stack; the same operations refuse a tree built one level deeper in code,
// where the parser library's recursion would in the end overflow the stack.
#include "Nimbrel/DocumentLimits.h"
#include "Nimbrel/Obfuscate.h"
#include "Nimbrel/XMLFile.h"
#include "Nimbrel/XMLString.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <memory>
#include <string>

using orv::Nimbrel::DocumentLimits;
using orv::Nimbrel::Obfuscate;
using orv::Nimbrel::XMLDocument;

namespace {

// A root and its descendants, one in each level, the deepest holding text.
std::unique_ptr<XMLDocument> Chain(std::size_t levels)
{
    auto document = std::make_unique<XMLDocument>(L"e", L"");
    xercesc::DOMElement* element = document->GetRootElement();
    for (std::size_t level = 1; level < levels; ++level)
        element = document->CreateSubElement(element, L"e");
    element->setTextContent(u"leaf");
    return document;
}

// Runs the function on a thread with a stack of that size, as plug-in hosts give their
// threads, and waits for it.
void RunOnStack(std::size_t stackSize, const std::function<void()>& function)
{
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, stackSize), 0);
    pthread_t thread;
    const int created = pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            (*static_cast<const std::function<void()>*>(argument))();
            return nullptr;
        },
        const_cast<std::function<void()>*>(&function));
    pthread_attr_destroy(&attributes);
    ASSERT_EQ(created, 0);
    pthread_join(thread, nullptr);
}

bool SaveAndLoad(XMLDocument& document)
{
    std::string text;
    return orv::Nimbrel::XMLString().Save(document, text, nullptr) && orv::Nimbrel::XMLString().Load(text) != nullptr;
}

bool SaveWide(XMLDocument& document)
{
    std::wstring text;
    return orv::Nimbrel::XMLString().SaveWide(document, text, nullptr)
        && orv::Nimbrel::XMLString().Load(text) != nullptr;
}

bool SaveWideOfTheRoot(XMLDocument& document)
{
    std::wstring text;
    return orv::Nimbrel::XMLString().SaveWide(document.GetRootElement(), text, nullptr);
}

bool SaveFileAndLoad(XMLDocument& document)
{
    orv::test::TemporaryFolder folder;
    const orv::Kestrow::OSFilePath path(folder.File("deep.xml"), orv::Kestrow::FSRef::FilePath::POSIXPathType);
    return orv::Nimbrel::XMLFile().Save(document, path) && orv::Nimbrel::XMLFile().Load(path) != nullptr;
}

bool ObfuscateAndDecode(XMLDocument& document)
{
    const Obfuscate obfuscate(Obfuscate::ASCII85ORV);
    const std::string text = obfuscate.ObfuscateDocumenIntoString(document);
    return !text.empty() && obfuscate.DeObfuscateDocumentFromString(text, Obfuscate::ASCII85ORV) != nullptr;
}

bool ObfuscateTheRootAndBack(XMLDocument& document)
{
    const Obfuscate obfuscate(Obfuscate::ASCII85ORV);
    return obfuscate.ObfuscateElement(document, document.GetRootElement(), L"Content", L"")
        && obfuscate.DeObfuscateElement(document, document.GetRootElement());
}

// The root's child of the root name holds the tree one level less deep than the document.
bool CopyThePlainContent(XMLDocument& document)
{
    return Obfuscate(Obfuscate::PlainXML)
               .DeObfuscateDocumentFromElement(document, document.GetRootElement(), L"e", L"")
        != nullptr;
}

} // namespace

TEST(DeepTrees, AtTheLoadLimitTheyWorkOnASmallStackAndBeyondItTheyAreRefused)
{
    const struct {
        const char* name;
        bool (*operation)(XMLDocument& document);
        std::size_t extraLevels; // beyond the levels that the operation works on
    } cases[] = {
        {"XMLString::Save and Load", SaveAndLoad, 0},
        {"XMLString::SaveWide and Load", SaveWide, 0},
        {"XMLString::SaveWide of the root", SaveWideOfTheRoot, 0},
        {"XMLFile::Save and Load", SaveFileAndLoad, 0},
        {"obfuscated into text and decoded", ObfuscateAndDecode, 0},
        {"ObfuscateElement and DeObfuscateElement of the root", ObfuscateTheRootAndBack, 0},
        {"DeObfuscateDocumentFromElement of plain content", CopyThePlainContent, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool atTheLimit = false;
        RunOnStack(256 * 1024, [&] {
            auto document = Chain(DocumentLimits::MaxDepth + c.extraLevels);
            atTheLimit = c.operation(*document);
        });
        EXPECT_TRUE(atTheLimit) << "at the limit";
        auto deeper = Chain(DocumentLimits::MaxDepth + c.extraLevels + 1);
        EXPECT_FALSE(c.operation(*deeper)) << "one level deeper";
    }
}
