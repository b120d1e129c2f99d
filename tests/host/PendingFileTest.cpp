// Pending files: renamed into place when committed, removed otherwise, and removed when a
// signal ends the process, which then ends as the signal would have ended it.
#include "Host/PendingFile.h"
#include "TemporaryFolder.h"
#include "TextFiles.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>

namespace orv::Host {
namespace {

size_t Entries(const orv::test::TemporaryFolder& folder)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder.Path()),
                                             std::filesystem::directory_iterator()));
}

TEST(PendingFile, TakesItsPlaceOnlyWhenCommitted)
{
    orv::test::TemporaryFolder folder;
    const std::string target = folder.File("out.txt");
    {
        PendingFile file(target);
        EXPECT_EQ(std::filesystem::path(file.TemporaryPath()).parent_path(), folder.Path());
        orv::test::WriteText(file.TemporaryPath(), "complete");
        EXPECT_FALSE(std::filesystem::exists(target));
        file.Commit();
    }
    EXPECT_EQ(orv::test::ReadText(target), "complete");
    {
        PendingFile file(target);
        orv::test::WriteText(file.TemporaryPath(), "half");
    }
    EXPECT_EQ(orv::test::ReadText(target), "complete");
    EXPECT_EQ(Entries(folder), 1u);
    EXPECT_THROW(PendingFile(folder.File("missing/out.txt")), std::runtime_error);
}

TEST(PendingFileDeathTest, ASignalRemovesItAndEndsTheProcess)
{
    // Forked, not run anew: the child's files and folders are made in this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        orv::test::TemporaryFolder folder;
        const std::string target = folder.File("out.txt");
        EXPECT_EXIT(
            {
                RemovePendingFilesOnSignals();
                PendingFile first(target);
                PendingFile second(folder.File("other.txt"));
                raise(signal);
            },
            testing::KilledBySignal(signal), "");
        EXPECT_EQ(Entries(folder), 0u);
    }
}

} // namespace
} // namespace orv::Host
