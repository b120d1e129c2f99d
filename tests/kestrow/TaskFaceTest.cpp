// Tasks and their status messages: a fresh collector per task, shared by copies, and the
// messages' finished texts.
#include "Kestrow/LocalizableStringFormattable.h"
#include "Kestrow/StringFormattable.h"
#include "Kestrow/TaskFace.h"

#include <gtest/gtest.h>

using orv::Kestrow::LocalizableStringFormattable;
using orv::Kestrow::LocalizationSetup;
using orv::Kestrow::StatusMessage;
using orv::Kestrow::StringFormattable;
using orv::Kestrow::TaskFace;

// Both tasks are alive at once, so a collector that belonged to one task alone cannot turn up in
// the other.
TEST(TaskFace, EachTaskStartsWithItsOwnEmptyCollector)
{
    const TaskFace first;
    const TaskFace second;
    // ASSERT ends the test here on a null collector, since the next line calls through it.
    ASSERT_NE(first.GetStatusMessageCollector(), nullptr);
    EXPECT_TRUE(first.GetStatusMessageCollector()->GetMessages().empty());
    // Compares the collectors' identities; both are empty, so comparing their contents would show
    // no difference.
    EXPECT_NE(first.GetStatusMessageCollector(), second.GetStatusMessageCollector());
}

TEST(TaskFace, CopiesReportIntoTheSameCollector)
{
    const TaskFace task;
    const TaskFace copy = task;
    // The task is const, yet its collector takes messages: constness of the task does not reach
    // what it reports into.
    copy.GetStatusMessageCollector()->AddMessage(
        StatusMessage(StatusMessage::Warning, "orv::test", std::make_shared<StringFormattable>(L"first")));
    task.GetStatusMessageCollector()->AddMessage(
        StatusMessage(StatusMessage::Fatal, "orv::test", std::make_shared<StringFormattable>(L"second")));
    const auto& messages = task.GetStatusMessageCollector()->GetMessages();
    // Must be an ASSERT, as the lines below index both messages, in the order in which they were
    // added.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].GetText(), L"first");
    EXPECT_EQ(messages[1].GetText(), L"second");
}

TEST(StatusMessage, KeepsSeveritySourceAndText)
{
    // Placeholders count from zero: %0 takes the first list entry, %1 the "12" and %2 the "4".
    const auto text = std::make_shared<LocalizableStringFormattable>(
        L"An XML Parsing Error occurred. %0 at line %1 - column %2",
        orv::Kestrow::FormattableList{std::make_shared<StringFormattable>(L"expected end of tag"),
                                      std::make_shared<StringFormattable>(L"12"),
                                      std::make_shared<StringFormattable>(L"4")},
        LocalizationSetup(L"Nimbrel", {}));
    const StatusMessage message(StatusMessage::Error, "orv::Nimbrel::IO::Xerces", text);
    // The plain numbers pin the severities' values: Fatal 1, Error 2, Warning 3, so a lower number
    // is graver.
    EXPECT_EQ(message.GetSeverity(), 2);
    EXPECT_EQ(message.GetSource(), "orv::Nimbrel::IO::Xerces");
    EXPECT_EQ(message.GetFormattable(), text);
    EXPECT_EQ(message.GetText(), L"An XML Parsing Error occurred. expected end of tag at line 12 - column 4");
    EXPECT_EQ(StatusMessage::Fatal, 1);
    EXPECT_EQ(StatusMessage::Warning, 3);
    // A message without a formattable has an empty text.
    EXPECT_EQ(StatusMessage(StatusMessage::Warning, "x", nullptr).GetText(), L"");
}
