// Pending files: renamed into place when committed, removed otherwise; temporary folders
// removed with all they hold; both removed when a signal ends the process, which then ends
// as the signal would have ended it, however many there are and while a folder is being
// removed; output locks, one writer at a time; what killed runs leave removed by the next,
// and only that.
#include "Host/OutputLock.h"
#include "Host/PendingFile.h"
#include "Host/TemporaryFolder.h"
#include "Host/TiffDocument.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"
#include "TextFiles.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace orv::Host {
namespace {

using orv::test::ScopedEnvironment;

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

// Once its temporary file is gone (a signal's handler removed it while another thread was
// about to write it), no write brings it back.
TEST(PendingFile, NeverMakesItsTemporaryFileAgain)
{
    orv::test::TemporaryFolder folder;
    PendingFile file(folder.File("out.tif"));
    std::filesystem::remove(file.TemporaryPath());
    EXPECT_THROW(file.Write("gone", 4), std::runtime_error);
    EXPECT_THROW(WriteTiffImage(Document(ColorMode::RGB, 8, 4, 3, 0), TiffFileForm(), file), std::runtime_error);
    EXPECT_EQ(Entries(folder), 0u);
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
    std::optional<ScopedEnvironment> temporaryFolders(std::in_place, "TMPDIR", folder.Path().c_str());
    {
        TemporaryFolder run("run-");
        temporaryFolders.reset();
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
                // As many more as the layers of a large document.
                std::vector<std::unique_ptr<PendingFile>> layers;
                for (int layer = 1; layer <= 300; ++layer)
                    layers.push_back(std::make_unique<PendingFile>(folder.File("out-" + std::to_string(layer) + ".tif")));
                const ScopedEnvironment temporaryFolders("TMPDIR", folder.Path().c_str());
                TemporaryFolder run("run-");
                Fill(run);
                raise(signal);
            },
            testing::KilledBySignal(signal), "");
        EXPECT_EQ(Entries(folder), 0u);
    }
}

// Threads that make pending files while one of them takes a signal: whatever each was
// doing, every file that any of them made is gone once the signal has ended the process.
TEST(PendingFileDeathTest, ASignalOnOneThreadRemovesTheFilesThatAllOfThemMake)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        orv::test::TemporaryFolder folder;
        EXPECT_EXIT(
            {
                RemovePendingFilesOnSignals();
                std::atomic<int> made{0};
                std::vector<std::thread> makers;
                for (int maker = 0; maker < 8; ++maker) {
                    makers.emplace_back([&, maker] {
                        std::vector<std::unique_ptr<PendingFile>> files;
                        try {
                            for (int file = 0;; ++file) {
                                auto pending = std::make_unique<PendingFile>(
                                    folder.File("out-" + std::to_string(maker) + "-" + std::to_string(file % 50)));
                                pending->Write("layer", 5);
                                files.push_back(std::move(pending));
                                if (files.size() > 20)
                                    files.erase(files.begin());
                                if (maker == 0 && ++made == 200)
                                    raise(SIGTERM);
                            }
                        } catch (const std::runtime_error&) {
                            // Making files is refused once the signal is being handled.
                        }
                        pause();
                    });
                }
                for (std::thread& thread : makers)
                    thread.join();
            },
            testing::KilledBySignal(SIGTERM), "");
        EXPECT_EQ(Entries(folder), 0u);
    }
}

// Folders, which a folder's link count shows going one by one.
constexpr int kManyFolders = 4000;

void FillWithFolders(const TemporaryFolder& run)
{
    for (int i = 0; i < kManyFolders; ++i)
        std::filesystem::create_directory(run.Path() + "/" + std::to_string(i));
}

// Returns once the removal of the folder of many folders has begun.
void AwaitRemoval(const std::string& path)
{
    for (struct stat status {}; stat(path.c_str(), &status) == 0 && status.st_nlink > kManyFolders - 100;)
        std::this_thread::yield();
}

TEST(PendingFileDeathTest, ASignalDuringAFoldersRemovalStillRemovesIt)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    orv::test::TemporaryFolder folder;
    EXPECT_EXIT(
        {
            RemovePendingFilesOnSignals();
            const ScopedEnvironment temporaryFolders("TMPDIR", folder.Path().c_str());
            auto run = std::make_unique<TemporaryFolder>("run-");
            FillWithFolders(*run);
            std::thread signaller([path = run->Path()] {
                AwaitRemoval(path);
                raise(SIGTERM);
            });
            run.reset();
            signaller.join();
            // Had the signal come after the removal, the process still ends by it.
            pause();
        },
        testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(Entries(folder), 0u);
}

// A second signal, delivered to another thread while the first one's handler removes a
// run folder, waits for the removal: the process ends by the first once all is gone.
TEST(PendingFileDeathTest, ASecondSignalOnAnotherThreadWaitsForTheRemoval)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    orv::test::TemporaryFolder folder;
    EXPECT_EXIT(
        {
            RemovePendingFilesOnSignals();
            const ScopedEnvironment temporaryFolders("TMPDIR", folder.Path().c_str());
            const TemporaryFolder run("run-");
            FillWithFolders(run);
            std::thread other([] {
                for (;;)
                    pause();
            });
            std::thread signaller([path = run.Path(), to = other.native_handle()] {
                AwaitRemoval(path);
                pthread_kill(to, SIGTERM);
            });
            raise(SIGTERM);
            pause();
        },
        testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(Entries(folder), 0u);
}

// What a run killed outright leaves: its run folder, its pending files and its lock file.
// The next run of that prefix, or that writes into that folder, removes them, but for what
// a living run holds and what is not of their naming pattern.
TEST(PendingFileDeathTest, TheNextRunRemovesWhatAKilledRunLeft)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    orv::test::TemporaryFolder folder;
    const ScopedEnvironment temporaryFolders("TMPDIR", folder.Path().c_str());
    const TemporaryFolder living("run-");
    EXPECT_EXIT(
        {
            const TemporaryFolder run("run-");
            Fill(run);
            const OutputLock lock(folder.File("out.json"));
            PendingFile manifest(folder.File("out.json"));
            PendingFile layer(folder.File("out-07.tif"));
            raise(SIGKILL);
        },
        testing::KilledBySignal(SIGKILL), "");
    const std::set<std::string> kept = {std::filesystem::path(living.Path()).filename().string(),
                                        // Not of the patterns: names of the user's, and a folder of
                                        // the name that a program which does not lock its folders made.
                                        "run-backup", ".out.json.backup", "run-Ab12Cd", "out.json"};
    for (const char* name : {"run-backup", ".out.json.backup", "out.json"})
        orv::test::WriteText(folder.File(name), "");
    std::filesystem::create_directory(folder.File("run-Ab12Cd"));
    std::filesystem::permissions(folder.File("run-Ab12Cd"), std::filesystem::perms::owner_all);
    // Another target's pending file, which a run holding its lock may still be writing: a
    // layer image that the document locked does not name.
    PendingFile other(folder.File("out-99.tif"));
    // The killed run's folder, lock file and two pending files, and the other pending file.
    EXPECT_EQ(Entries(folder), kept.size() + 5);

    {
        const TemporaryFolder next("run-");
        const OutputLock lock(folder.File("out.json"), 7);
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.insert(entry.path().filename().string());
        std::set<std::string> expected = kept;
        expected.insert({std::filesystem::path(next.Path()).filename().string(), ".out.json.lock",
                         std::filesystem::path(other.TemporaryPath()).filename().string()});
        EXPECT_EQ(names, expected);
    }
}

TEST(OutputLock, HoldsOneWriterOfATargetAtATime)
{
    orv::test::TemporaryFolder folder;
    {
        const OutputLock first(folder.File("out.tif"));
        EXPECT_TRUE(std::filesystem::exists(first.Path()));
        try {
            const OutputLock second(folder.File("out.tif"));
            ADD_FAILURE() << "two writers of one target";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "cannot write " + folder.File("out.tif") +
                                                     ": another run is writing it (it holds " + first.Path() +
                                                     "); try again once that run has ended");
        }
        const OutputLock other(folder.File("other.tif"));
    }
    EXPECT_EQ(Entries(folder), 0u);
    // A lock file that is a link is not followed.
    std::filesystem::create_symlink(folder.File("elsewhere"), folder.File(".out.tif.lock"));
    EXPECT_THROW(OutputLock(folder.File("out.tif")), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(folder.File("elsewhere")));
}

// Outputs that would write a common file exclude each other; outputs that share none do
// not. A manifest is told by its extension in any letter case and writes its profile and
// the images of its layers beside it.
TEST(OutputLock, ExcludesTheOutputsThatWouldWriteACommonFile)
{
    struct Row {
        const char* held;
        int heldLayers;
        const char* taken;
        int takenLayers;
        bool excluded;
    };
    const Row rows[] = {
        {"o.json", 4, "o.json", 1, true},
        {"o.json", 4, "o.JSON", 1, true},
        {"o.json", 4, "o.icc", 0, true},
        {"o.json", 4, "o-04.tif", 0, true},
        {"o.json", 4, "o-05.tif", 0, false},
        {"o.json", 4, "o-99.tif", 0, false},
        {"o.json", 0, "o-01.tif", 0, false},
        {"o-01.tif", 0, "o.Json", 1, true},
        {"o-01.tif", 0, "o-01.tif", 0, true},
        {"o-01.tif", 0, "o-02.tif", 0, false},
        {"o-01.tif", 0, "o-1.tif", 0, false},
        {"o.icc", 0, "o-01.tif", 0, false},
        {"o.json", 4, "p.json", 4, false},
        {"out.tif", 0, "out.tif", 0, true},
        {"out.tif", 0, "out.tiff", 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.held) + " (" + std::to_string(row.heldLayers) + " layers) and " + row.taken + " (" +
                     std::to_string(row.takenLayers) + ")");
        orv::test::TemporaryFolder folder;
        {
            const OutputLock held(folder.File(row.held), row.heldLayers);
            try {
                const OutputLock taken(folder.File(row.taken), row.takenLayers);
                EXPECT_FALSE(row.excluded) << "both taken";
            } catch (const std::runtime_error& error) {
                EXPECT_TRUE(row.excluded) << error.what();
                EXPECT_NE(std::string(error.what()).find("another run is writing it"), std::string::npos) << error.what();
            }
        }
        // The last holder of a shared lock file removes it.
        EXPECT_EQ(Entries(folder), 0u);
    }
}

} // namespace
} // namespace orv::Host
