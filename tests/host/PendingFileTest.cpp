// Pending files: renamed into place when committed, removed otherwise; temporary folders
// removed with all they hold; both removed when a signal ends the process, which then ends
// as the signal would have ended it.
#include "Host/PendingFile.h"
#include "Host/TemporaryFolder.h"
#include "TemporaryFolder.h"
#include "TextFiles.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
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

// A folder as a run leaves it: deep, and with more entries than one read of a folder returns.
void Fill(const TemporaryFolder& run)
{
    std::filesystem::create_directories(run.Path() + "/a/b/c");
    orv::test::WriteText(run.Path() + "/a/b/c/deep.txt", "deep");
    for (int i = 0; i < 200; ++i)
        orv::test::WriteText(run.Path() + "/a/an-entry-with-a-long-name-" + std::to_string(i), "");
}

TEST(TemporaryFolder, GoesWithAllItHolds)
{
    orv::test::TemporaryFolder folder;
    setenv("TMPDIR", folder.Path().c_str(), 1);
    {
        TemporaryFolder run("run-");
        unsetenv("TMPDIR");
        EXPECT_EQ(std::filesystem::path(run.Path()).parent_path(), folder.Path());
        EXPECT_EQ(std::filesystem::path(run.Path()).filename().string().rfind("run-", 0), 0u);
        Fill(run);
    }
    EXPECT_EQ(Entries(folder), 0u);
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
                setenv("TMPDIR", folder.Path().c_str(), 1);
                TemporaryFolder run("run-");
                Fill(run);
                raise(signal);
            },
            testing::KilledBySignal(signal), "");
        EXPECT_EQ(Entries(folder), 0u);
    }
}

} // namespace
} // namespace orv::Host
