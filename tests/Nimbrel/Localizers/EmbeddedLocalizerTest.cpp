// Translations from embedded tables: language preference, the answered setup type, keys
// without translation, tables pushed later, through the manager and from many threads.
#include "Nimbrel/Localizers/EmbeddedLocalizer.h"

#include "Nimbrel/XMLString.h"

#include <Kestrow/LocalizationManager.h>

#include <gtest/gtest.h>

#include <thread>

using orv::Kestrow::LocalizationSetup;
using orv::Kestrow::Localizer;
using orv::Nimbrel::Localizers::EmbeddedLocalizer;

namespace {

// Asks localizers built over these tables for translations and checks text, quality and finality
// of the answers. The fixture parses the tables afresh for each test and hands out their elements;
// a localizer gets them one by one through pushes, and the earlier push wins. Quality is the
// position of the answering language in the setup's list, so 0 is the best. The thread test
// compares a shared localizer with the answers of one asked by a single thread.
const char* const Tables =
    "<Tables>"
    "<Table>"
    "<Language ID='de'><LanguageItem Name='Open' Localized='\xC3\x96" "ffnen'/>"
    "<LanguageItem Name='Save' Localized=''/><LanguageItem Name='Open' Localized='second item'/></Language>"
    "<Language ID='en'><LanguageItem Name='Open' Localized='Open'/><LanguageItem Name='Close' Localized='Close'/>"
    "<LanguageItem Name='Save' Localized='Save'/><LanguageItem Name='' Localized='nameless'/></Language>"
    "<Language ID='de'><LanguageItem Name='Close' Localized='second de element'/></Language>"
    "</Table>"
    "<Table><Language ID='de'><LanguageItem Name='Open' Localized='second table'/>"
    "<LanguageItem Name='Help' Localized='Hilfe'/></Language></Table>"
    "</Tables>";

// Gathers the returned text and the two values that Localize hands back through references.
struct Answer {
    std::wstring text;
    unsigned int quality;
    bool isFinal;
};

// The outputs start with a quality no row expects and with isFinal true, so a Localize that left
// them unwritten would fail the checks for 0, 1 or false.
Answer Ask(Localizer& localizer, const std::wstring& key, const LocalizationSetup& setup)
{
    Answer answer{L"", 12345, true};
    answer.text = localizer.Localize(key, setup, answer.quality, answer.isFinal);
    return answer;
}

class EmbeddedLocalizerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _document = orv::Nimbrel::XMLString().Load(std::string(Tables));
        // A failed assertion in SetUp keeps the test body from running, so the tests can use
        // _tables[0] and _tables[1] without checking again.
        ASSERT_NE(_document, nullptr);
        _tables = _document->GetSubElements(_document->GetRootElement(), u"Table");
        ASSERT_EQ(_tables.size(), 2u);
    }

    // Taken from a real setup, so that it matches the setups the tests pass in.
    const std::string _setupType = LocalizationSetup(L"Test").GetType();
    const LocalizationSetup _germanFirst{L"Test", {"de", "en"}};
    std::unique_ptr<orv::Nimbrel::XMLDocument> _document;
    // These point into _document and are valid only as long as it lives.
    std::vector<xercesc::DOMElement*> _tables;
};

} // namespace

// With "de" before "en", Save has an empty German text and falls through to English at position 1,
// while Help is found in German in the second table and keeps quality 0. The constructor's true
// comes back as isFinal, but only for keys that were answered.
TEST_F(EmbeddedLocalizerTest, EarliestLanguageFirstTableAndFirstItemWin)
{
    EmbeddedLocalizer localizer(*_document, true, _setupType);
    localizer.PushLocalizationElement(_tables[0]);
    localizer.PushLocalizationElement(_tables[1]);
    const struct {
        const wchar_t* key;
        const wchar_t* text;
        unsigned int quality;
        bool isFinal;
    } cases[] = {
        {L"Open", L"\u00D6ffnen", 0, true},
        {L"Close", L"Close", 1, true},      // only the first "de" element of a table is read
        {L"Save", L"Save", 1, true},        // an empty translation is skipped
        {L"Help", L"Hilfe", 0, true},       // from the second table
        {L"Missing", L"", Localizer::NoAnswer, false},
        {L"", L"", Localizer::NoAnswer, false},
    };
    for (int round = 0; round < 2; ++round) { // the second round answers from the cache
        for (const auto& row : cases) {
            SCOPED_TRACE(testing::Message() << "round " << round << " key size " << std::wstring(row.key).size());
            const Answer answer = Ask(localizer, row.key, _germanFirst);
            EXPECT_EQ(answer.text, row.text);
            EXPECT_EQ(answer.quality, row.quality);
            EXPECT_EQ(answer.isFinal, row.isFinal);
        }
    }
    // The German answer for Open has been cached by now, so the cache must keep different language
    // orders apart.
    const Answer english = Ask(localizer, L"Open", LocalizationSetup(L"Test", {"en", "de"}));
    EXPECT_EQ(english.text, L"Open");
    EXPECT_EQ(english.quality, 0u);
    // A language that no table has gives no answer; there is no fallback to a language outside the
    // setup's list.
    EXPECT_EQ(Ask(localizer, L"Open", LocalizationSetup(L"Test", {"fr"})).quality, Localizer::NoAnswer);
    EXPECT_EQ(localizer.GetType(), "orv.Nimbrel.Localizers.EmbeddedLocalizer");
}

// The same table and key are answered in the other tests; only the setup type given to the
// constructor differs here.
TEST_F(EmbeddedLocalizerTest, OtherSetupTypesAreNotAnswered)
{
    EmbeddedLocalizer localizer(*_document, true, "some.other.SetupType");
    localizer.PushLocalizationElement(_tables[0]);
    const Answer answer = Ask(localizer, L"Open", _germanFirst);
    EXPECT_EQ(answer.text, L"");
    EXPECT_EQ(answer.quality, Localizer::NoAnswer);
    EXPECT_FALSE(answer.isFinal);
}

// Help is asked once before its table is there. That miss must not be remembered, or the second
// question would still come back empty.
TEST_F(EmbeddedLocalizerTest, UncachedKeysSeeTablesPushedLater)
{
    EmbeddedLocalizer localizer(*_document, false, _setupType);
    localizer.PushLocalizationElement(_tables[0]);
    EXPECT_EQ(Ask(localizer, L"Help", _germanFirst).text, L"");
    EXPECT_EQ(Ask(localizer, L"Open", _germanFirst).text, L"\u00D6ffnen");
    localizer.PushLocalizationElement(_tables[1]);
    const Answer help = Ask(localizer, L"Help", _germanFirst);
    EXPECT_EQ(help.text, L"Hilfe");
    // Even a found translation is not final here, as the constructor got false.
    EXPECT_FALSE(help.isFinal);
}

TEST_F(EmbeddedLocalizerTest, AnswersThroughTheManager)
{
    // Allocated on the heap because it is registered with true below; the test itself never
    // deletes it.
    auto* localizer = new EmbeddedLocalizer(*_document, true, _setupType);
    localizer->PushLocalizationElement(_tables[0]);
    orv::Kestrow::LocalizationManager& manager = orv::Kestrow::LocalizationManager::GetInstance();
    manager.AddLocalizer(localizer, true);
    EXPECT_EQ(manager.Localize(L"Close", _germanFirst), L"Close");
    // The manager is shared by the whole process, while the document under the localizer ends with
    // this test, so the localizer has to be taken out again.
    EXPECT_TRUE(manager.RemoveLocalizer(localizer));
}

TEST_F(EmbeddedLocalizerTest, ManyThreadsAtOnce)
{
    EmbeddedLocalizer localizer(*_document, true, _setupType);
    localizer.PushLocalizationElement(_tables[0]);
    localizer.PushLocalizationElement(_tables[1]);
    const std::vector<LocalizationSetup> setups = {
        _germanFirst, LocalizationSetup(L"Test", {"en"}), LocalizationSetup(L"Other", {"de"}),
        LocalizationSetup(L"Test", {"en", "de"})};
    const std::vector<std::wstring> keys = {L"Open", L"Close", L"Save", L"Help", L"Missing"};
    // The answers of a localizer that only one thread asked.
    EmbeddedLocalizer reference(*_document, true, _setupType);
    reference.PushLocalizationElement(_tables[0]);
    reference.PushLocalizationElement(_tables[1]);
    // Indexed by setup, then by key. It is complete before the first thread starts and only read
    // afterwards, so it needs no lock.
    std::vector<std::vector<std::wstring>> expected(setups.size());
    for (std::size_t s = 0; s < setups.size(); ++s) {
        for (const std::wstring& key : keys)
            expected[s].push_back(Ask(reference, key, setups[s]).text);
    }
    // Guards the reference itself: if it answered everything with empty text, the comparison in
    // the threads could pass without proving anything.
    EXPECT_EQ(expected[0][0], L"\u00D6ffnen");
    EXPECT_EQ(expected[1][0], L"Open");

    std::vector<std::thread> threads;
    // One counter for each thread. A thread writes only its own element and the vector is never
    // resized, so the counting needs no lock.
    std::vector<int> wrongAnswers(8, 0);
    for (int t = 0; t < 8; ++t) {
        // The thread number is captured by value because the loop goes on changing t; everything
        // else is shared by reference and outlives the joins below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 400; ++i) {
                // Four setups and five keys have no common factor, so 20 rounds visit all 20 pairs
                // and 400 rounds visit each pair 20 times. The thread number shifts the start:
                // thread 0 begins with setup 0 and key 0, thread 1 with setup 1 and key 2, so
                // different questions meet in the cache.
                const std::size_t s = (t + i) % setups.size();
                const std::size_t k = (t * 7 + i) % keys.size();
                unsigned int quality = 0;
                bool isFinal = false;
                if (localizer.Localize(keys[k], setups[s], quality, isFinal) != expected[s][k])
                    ++wrongAnswers[t];
            }
        });
    }
    // The counters may be read only after all threads have ended.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(wrongAnswers[t], 0) << "thread " << t;
}
