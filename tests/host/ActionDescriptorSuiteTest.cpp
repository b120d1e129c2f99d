// The descriptor suite as a plug-in calls it: results and outputs of every call on good
// arguments, and the refusals of null, freed and foreign descriptors and handles, missing
// keys, wrong key types and buffers that are too small.
#include "HostSDK/ActionDescriptorSuite.h"
#include "HostSDK/HostErrors.h"
#include "HostTesting.h"

#include <cstring>
#include <functional>

namespace orv::Host {
namespace {

using orv::test::HostTest;

// Keys are exactly four characters long, hence the space at the end of this one. The five keys up
// to kInteger are put by SetUp, one for each value type.
constexpr DescriptorKeyID kEnum = FOUR_CHAR_ID("Cmd ");
constexpr DescriptorKeyID kText = FOUR_CHAR_ID("Pfnm");
constexpr DescriptorKeyID kFloat = FOUR_CHAR_ID("setK");
constexpr DescriptorKeyID kBool = FOUR_CHAR_ID("maxK");
constexpr DescriptorKeyID kInteger = FOUR_CHAR_ID("DocI");
// SetUp does not put this key, so it is absent at the start of every test.
constexpr DescriptorKeyID kMissing = FOUR_CHAR_ID("none");

// Gives each test a fresh descriptor with one value of each type, and the suite to call on it.
class ActionDescriptorSuiteTest : public HostTest {
protected:
    void SetUp() override
    {
        Descriptor content;
        content.PutEnumerated(kEnum, FOUR_CHAR_ID("TCmd"), FOUR_CHAR_ID("Writ"));
        content.PutString(kText, "/p/a.vz4x");
        content.PutFloat(kFloat, 12.5);
        content.PutBoolean(kBool, true);
        content.PutInteger(kInteger, 7);
        // The descriptor is built as a C++ object and enters the suite by way of a handle, as one
        // passed between host and plug-in would.
        HostHandle handle = NewDescriptorHandle(content);
        ASSERT_EQ(suite->HandleToDescriptor(handle, &descriptor), noErr);
        // The handle can go at once: the descriptor made from it stands on its own.
        GetHandleProcs()->disposeProc(handle);
    }
    void TearDown() override
    {
        // Runs before the base class's TearDown, so the descriptor is already released there. The
        // pointer is still null if SetUp stopped early.
        suite->Free(descriptor);
        HostTest::TearDown();
    }

    const ActionDescriptorProcs* suite = GetActionDescriptorSuite();
    DescriptorRef descriptor = nullptr;
};

TEST_F(ActionDescriptorSuiteTest, CallsAnswerTheirResultCodes)
{
    DescriptorEnumTypeID type = 0;
    DescriptorEnumID value = 0;
    double number = 0;
    HostBoolean flag = 0;
    uint32_t length = 0;
    char buffer[64];
    HostHandle handle = nullptr;
    int notADescriptor = 0;
    // A pointer that is not null but that the suite never gave out.
    const auto foreign = reinterpret_cast<DescriptorRef>(&notADescriptor);

    // The descriptor is a parameter of each call, so that the loop can repeat the same call with a
    // null and a foreign one. The order of the rows matters: PutEnumerated adds kMissing to the
    // shared descriptor, so the rows that expect errHostKeyMissing must stay above it.
    struct Case {
        const char* call;
        std::function<HostError(DescriptorRef)> run;
        HostError expected;
    } const cases[] = {
        {"HasKey present", [&](DescriptorRef d) { return suite->HasKey(d, kEnum, &flag); }, noErr},
        {"HasKey missing", [&](DescriptorRef d) { return suite->HasKey(d, kMissing, &flag); }, noErr},
        {"HasKey null output", [&](DescriptorRef d) { return suite->HasKey(d, kEnum, nullptr); }, errHostBadArgument},
        {"GetEnumerated", [&](DescriptorRef d) { return suite->GetEnumerated(d, kEnum, &type, &value); }, noErr},
        {"GetEnumerated missing", [&](DescriptorRef d) { return suite->GetEnumerated(d, kMissing, &type, &value); }, errHostKeyMissing},
        {"GetEnumerated on a string", [&](DescriptorRef d) { return suite->GetEnumerated(d, kText, &type, &value); }, errHostWrongKeyType},
        {"GetEnumerated null type", [&](DescriptorRef d) { return suite->GetEnumerated(d, kEnum, nullptr, &value); }, errHostBadArgument},
        {"GetFloat", [&](DescriptorRef d) { return suite->GetFloat(d, kFloat, &number); }, noErr},
        {"GetFloat on an integer", [&](DescriptorRef d) { return suite->GetFloat(d, kInteger, &number); }, errHostWrongKeyType},
        {"GetFloat missing", [&](DescriptorRef d) { return suite->GetFloat(d, kMissing, &number); }, errHostKeyMissing},
        {"GetBoolean", [&](DescriptorRef d) { return suite->GetBoolean(d, kBool, &flag); }, noErr},
        {"GetBoolean on an enumeration", [&](DescriptorRef d) { return suite->GetBoolean(d, kEnum, &flag); }, errHostWrongKeyType},
        {"GetStringLength", [&](DescriptorRef d) { return suite->GetStringLength(d, kText, &length); }, noErr},
        {"GetStringLength on a float", [&](DescriptorRef d) { return suite->GetStringLength(d, kFloat, &length); }, errHostWrongKeyType},
        {"GetStringLength null output", [&](DescriptorRef d) { return suite->GetStringLength(d, kText, nullptr); }, errHostBadArgument},
        {"GetString length + 1", [&](DescriptorRef d) { return suite->GetString(d, kText, buffer, 10); }, noErr},
        {"GetString length", [&](DescriptorRef d) { return suite->GetString(d, kText, buffer, 9); }, errHostBufferTooSmall},
        {"GetString size 0", [&](DescriptorRef d) { return suite->GetString(d, kText, buffer, 0); }, errHostBufferTooSmall},
        {"GetString null buffer", [&](DescriptorRef d) { return suite->GetString(d, kText, nullptr, 10); }, errHostBadArgument},
        {"GetString on a boolean", [&](DescriptorRef d) { return suite->GetString(d, kBool, buffer, 64); }, errHostWrongKeyType},
        {"PutEnumerated", [&](DescriptorRef d) { return suite->PutEnumerated(d, kMissing, 1, 2); }, noErr},
        {"AsHandle null output", [&](DescriptorRef d) { return suite->AsHandle(d, nullptr); }, errHostBadArgument},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(c.run(descriptor), c.expected);
        // Whatever the call, a null or foreign descriptor is refused untouched.
        if (c.expected == noErr) {
            EXPECT_EQ(c.run(nullptr), errHostBadArgument);
            EXPECT_EQ(c.run(foreign), errHostBadArgument);
        }
    }
    // AsHandle and Free stand outside the table: a successful AsHandle makes a handle that has to
    // be disposed of, and a successful Free would take away the descriptor the other rows use.
    EXPECT_EQ(suite->AsHandle(nullptr, &handle), errHostBadArgument);
    EXPECT_EQ(suite->Free(foreign), errHostBadArgument);
}

TEST_F(ActionDescriptorSuiteTest, GetsGiveTheValuesPut)
{
    DescriptorEnumTypeID type = 0;
    DescriptorEnumID value = 0;
    ASSERT_EQ(suite->GetEnumerated(descriptor, kEnum, &type, &value), noErr);
    EXPECT_EQ(type, FOUR_CHAR_ID("TCmd"));
    EXPECT_EQ(value, FOUR_CHAR_ID("Writ"));
    double number = 0;
    ASSERT_EQ(suite->GetFloat(descriptor, kFloat, &number), noErr);
    // 12.5 has an exact binary form, so it can be compared without a tolerance.
    EXPECT_EQ(number, 12.5);
    HostBoolean flag = 0;
    ASSERT_EQ(suite->GetBoolean(descriptor, kBool, &flag), noErr);
    EXPECT_EQ(flag, 1);
    // The flag still holds 1 from GetBoolean, so the 0 below must have been written by HasKey.
    ASSERT_EQ(suite->HasKey(descriptor, kMissing, &flag), noErr);
    EXPECT_EQ(flag, 0);
    uint32_t length = 0;
    ASSERT_EQ(suite->GetStringLength(descriptor, kText, &length), noErr);
    // The nine characters of "/p/a.vz4x", without the terminating zero.
    EXPECT_EQ(length, 9u);
    // Nine characters and the terminating zero: the smallest buffer that GetString accepts for
    // this text.
    char buffer[10];
    ASSERT_EQ(suite->GetString(descriptor, kText, buffer, sizeof buffer), noErr);
    EXPECT_STREQ(buffer, "/p/a.vz4x");
}

// Nine bytes would hold the text but not its terminating zero. The call must refuse without
// writing a shortened text, so every byte keeps its fill value.
TEST_F(ActionDescriptorSuiteTest, RefusedStringReadLeavesTheBuffer)
{
    char buffer[9];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(suite->GetString(descriptor, kText, buffer, sizeof buffer), errHostBufferTooSmall);
    // The buffer has no terminating zero, so its length is given explicitly.
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'x'));
}

// SetUp puts five keys and "Rslt" becomes the sixth. Putting kEnum again afterwards changes its
// value but neither its place at the front nor the count.
TEST_F(ActionDescriptorSuiteTest, PutEnumeratedAddsLastAndReplacesInPlace)
{
    ASSERT_EQ(suite->PutEnumerated(descriptor, FOUR_CHAR_ID("Rslt"), FOUR_CHAR_ID("TRsl"), FOUR_CHAR_ID("NoCd")), noErr);
    ASSERT_EQ(suite->PutEnumerated(descriptor, kEnum, FOUR_CHAR_ID("TCmd"), FOUR_CHAR_ID("Info")), noErr);
    // Looks behind the reference at the stored content, because the suite's calls used here do not
    // show the order of the keys.
    const Descriptor* content = FindDescriptor(descriptor);
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->Items().size(), 6u);
    EXPECT_EQ(content->Items().front().first, kEnum);
    EXPECT_EQ(*content->Get<Enumerated>(kEnum), (Enumerated{FOUR_CHAR_ID("TCmd"), FOUR_CHAR_ID("Info")}));
    EXPECT_EQ(content->Items().back().first, FOUR_CHAR_ID("Rslt"));
}

// The copy is a descriptor of its own with equal content. The handle stays readable after
// HandleToDescriptor and remains the caller's to dispose of.
TEST_F(ActionDescriptorSuiteTest, HandleRoundTripGivesAnEqualDescriptor)
{
    HostHandle handle = nullptr;
    ASSERT_EQ(suite->AsHandle(descriptor, &handle), noErr);
    DescriptorRef copy = nullptr;
    ASSERT_EQ(suite->HandleToDescriptor(handle, &copy), noErr);
    EXPECT_NE(copy, descriptor);
    EXPECT_EQ(*FindDescriptor(copy), *FindDescriptor(descriptor));
    EXPECT_EQ(ReadDescriptorHandle(handle), *FindDescriptor(descriptor));
    EXPECT_EQ(suite->Free(copy), noErr);
    GetHandleProcs()->disposeProc(handle);
}

// Two refusals are told apart: errHostBadArgument for a pointer that is no live handle, and
// errHostBadHandle for a live handle whose bytes are no descriptor.
TEST_F(ActionDescriptorSuiteTest, HandlesThatHoldNoDescriptorAreRefused)
{
    DescriptorRef made = nullptr;
    int notAHandle = 0;
    EXPECT_EQ(suite->HandleToDescriptor(nullptr, &made), errHostBadArgument);
    EXPECT_EQ(suite->HandleToDescriptor(reinterpret_cast<HostHandle>(&notAHandle), &made), errHostBadArgument);
    HostHandle garbage = NewHandle({'n', 'o', 't', ' ', 'a', ' ', 'd', 'e', 's', 'c'});
    EXPECT_EQ(suite->HandleToDescriptor(garbage, &made), errHostBadHandle);
    // With both a null output and unreadable bytes, the null output decides the result.
    EXPECT_EQ(suite->HandleToDescriptor(garbage, nullptr), errHostBadArgument);
    // None of the refused calls has written to the output.
    EXPECT_EQ(made, nullptr);
    GetHandleProcs()->disposeProc(garbage);

    // An empty descriptor makes a proper handle, so the refusal below comes from the disposal and
    // not from the content.
    HostHandle disposed = NewDescriptorHandle(Descriptor());
    GetHandleProcs()->disposeProc(disposed);
    EXPECT_EQ(suite->HandleToDescriptor(disposed, &made), errHostBadArgument);
    // Disposing of a null, foreign or disposed handle changes nothing.
    GetHandleProcs()->disposeProc(nullptr);
    GetHandleProcs()->disposeProc(disposed);
    GetHandleProcs()->disposeProc(reinterpret_cast<HostHandle>(&notAHandle));
}

TEST_F(ActionDescriptorSuiteTest, FreedDescriptorsAreRefused)
{
    DescriptorRef made = nullptr;
    ASSERT_EQ(suite->Make(&made), noErr);
    // The descriptor of SetUp and the one just made.
    EXPECT_EQ(CountLiveObjects().descriptors, 2u);
    ASSERT_EQ(suite->Free(made), noErr);
    HostBoolean has = 0;
    EXPECT_EQ(suite->HasKey(made, kEnum, &has), errHostBadArgument);
    // Freeing twice is an error result; the old pointer is refused like any other that names no
    // live descriptor.
    EXPECT_EQ(suite->Free(made), errHostBadArgument);
    EXPECT_EQ(suite->Make(nullptr), errHostBadArgument);
}

} // namespace
} // namespace orv::Host
