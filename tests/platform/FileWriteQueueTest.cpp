#include "platform/foundation/FileWriteQueue.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/PathUtilities.h"
#include "TempHome.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

// A disk that keeps what lands on it in the order it landed, and refuses the paths it is told to.
class RecordingDisk {
public:
    FileWriteQueue::WriteFunction writer()
    {
        return [this](const std::string& path, const Bytes& contents, unsigned) {
            std::lock_guard lock(m_mutex);
            if (path == m_refused)
                return false;
            m_landed.push_back(path + "=" + stringFromBytes(contents));
            return true;
        };
    }
    void refuse(const std::string& path) { m_refused = path; }
    std::vector<std::string> landed()
    {
        std::lock_guard lock(m_mutex);
        return m_landed;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_landed;
    std::string m_refused;
};

// Failures told on the main loop, by the name the test gave each write.
struct FailuresTold {
    std::vector<std::string> names;
    FileWriteQueue::FailureHandler as(const std::string& name)
    {
        return [this, name] { names.push_back(name); };
    }
};

} // namespace

// Writes land one after another in the order asked; a file asked again while its write still waits is
// written once, with the newer contents, in the later place. A write that lands tells nobody; one that fails
// is told to everyone who asked for it, and readers no longer see its contents.
TEST(FileWriteQueue, WritesLandInOrderAndARepeatedWaitingFileIsWrittenOnceAtItsLaterPlace)
{
    NSRunLoop::resetForTesting();
    RecordingDisk disk;
    disk.refuse("full");
    FailuresTold failures;
    {
        FileWriteQueue queue(disk.writer());
        queue.setHeldForTesting(true);
        queue.write("a", bytesFromString("1"), 0644, failures.as("a1"));
        queue.write("full", bytesFromString("1"), 0644, failures.as("full1"));
        queue.write("b", bytesFromString("1"), 0644, failures.as("b1"));
        queue.write("a", bytesFromString("2"), 0644, failures.as("a2"));
        queue.write("full", bytesFromString("2"), 0644, failures.as("full2"));
        queue.write("c", bytesFromString("1"), 0644);
        EXPECT_EQ(queue.pendingCount(), 4u);
        // Readers see what the file will hold, before anything landed.
        EXPECT_EQ(queue.pendingContents("a"), bytesFromString("2"));
        EXPECT_FALSE(queue.pendingContents("d"));
        EXPECT_TRUE(queue.hasPendingWrite("b"));
        EXPECT_TRUE(disk.landed().empty());

        queue.setHeldForTesting(false);
        queue.drain();
        EXPECT_EQ(disk.landed(), (std::vector<std::string> { "b=1", "a=2", "c=1" }));
        EXPECT_EQ(queue.pendingCount(), 0u);
        EXPECT_FALSE(queue.pendingContents("a"));
        EXPECT_FALSE(queue.pendingContents("full"));
    }
    NSRunLoop::main().runUntilIdle();
    EXPECT_EQ(failures.names, (std::vector<std::string> { "full1", "full2" }));
}

// A queued file is pending for itself and for its folder; the folder itself has no contents waiting.
TEST(FileWriteQueue, PendingContentsMatchTheExactFileOnlyWhereAPendingWriteAlsoMatchesItsFolder)
{
    NSRunLoop::resetForTesting();
    RecordingDisk disk;
    FileWriteQueue queue(disk.writer());
    queue.setHeldForTesting(true);
    queue.write("docs/a", bytesFromString("1"), 0644);
    EXPECT_TRUE(queue.hasPendingContents("docs/a"));
    EXPECT_TRUE(queue.hasPendingWrite("docs"));
    EXPECT_FALSE(queue.hasPendingContents("docs"));
    EXPECT_FALSE(queue.hasPendingContents("docs/b"));
    queue.setHeldForTesting(false);
    queue.drain();
    EXPECT_FALSE(queue.hasPendingContents("docs/a"));
}

// A write that waits for its outcome comes after those queued before it, and hears its own failure.
TEST(FileWriteQueue, AWaitedWriteKeepsItsTurnAndHearsItsOutcome)
{
    RecordingDisk disk;
    disk.refuse("full");
    FileWriteQueue queue(disk.writer());
    queue.setHeldForTesting(true);
    queue.write("first", bytesFromString("1"), 0644);
    queue.setHeldForTesting(false);
    EXPECT_TRUE(queue.writeAndWait("second", bytesFromString("2"), 0644));
    EXPECT_FALSE(queue.writeAndWait("full", bytesFromString("y"), 0644));
    EXPECT_EQ(disk.landed(), (std::vector<std::string> { "first=1", "second=2" }));
}

// The queue's end, as the process's, writes everything still waiting before it goes.
TEST(FileWriteQueue, EndingTheQueueWritesWhatStillWaits)
{
    NSRunLoop::resetForTesting();
    RecordingDisk disk;
    {
        FileWriteQueue queue(disk.writer());
        queue.setHeldForTesting(true);
        queue.write("a", bytesFromString("1"), 0644);
        queue.write("b", bytesFromString("1"), 0644);
    }
    EXPECT_EQ(disk.landed(), (std::vector<std::string> { "a=1", "b=1" }));
}

// Through the file manager: a background write is what the app reads and finds at once, reaches the disk
// atomically with its bits when it lands, and a later synced write of the same file wins; folder
// operations let the writes beneath land first.
TEST(NSFileManager, ABackgroundWriteIsReadAtOnceAndLandsBeforeFolderOperations)
{
    TempHome home;
    NSRunLoop::resetForTesting();
    auto& files = NSFileManager::defaultManager();
    const std::string docs = AppHome::documents();
    const std::string file = stringByAppendingPathComponent(docs, "later.plist");
    auto onDisk = [&] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? std::optional<unsigned>(st.st_mode & 0777) : std::nullopt;
    };

    NSFileManager::holdWritesForTesting(true);
    bool failed = false;
    files.writeFileInBackground(file, bytesFromString("queued"), 0600, [&] { failed = true; });
    EXPECT_EQ(files.contentsAtPath(file), bytesFromString("queued"));
    bool isDirectory = true;
    EXPECT_TRUE(files.fileExistsAtPath(file, &isDirectory));
    EXPECT_FALSE(isDirectory);
    EXPECT_FALSE(onDisk());
    EXPECT_EQ(NSFileManager::pendingWriteCount(), 1u);
    NSFileManager::holdWritesForTesting(false);

    NSFileManager::waitForPendingWrites();
    EXPECT_EQ(onDisk(), std::optional<unsigned>(0600));
    NSRunLoop::main().runUntilIdle();
    EXPECT_FALSE(failed);

    files.writeFileInBackground(file, bytesFromString("background"));
    ASSERT_TRUE(files.createFileAtPath(file, "synced", 0600));
    NSFileManager::waitForPendingWrites();
    EXPECT_EQ(files.contentsAtPath(file), bytesFromString("synced"));

    files.writeFileInBackground(stringByAppendingPathComponent(docs, "listed"), bytesFromString("x"));
    EXPECT_EQ(*files.contentsOfDirectoryAtPath(docs), (std::vector<std::string> { "later.plist", "listed" }));
    files.writeFileInBackground(stringByAppendingPathComponent(docs, "removed"), bytesFromString("x"));
    EXPECT_TRUE(files.removeItemAtPath(docs));
    EXPECT_FALSE(files.fileExistsAtPath(docs));
}

// On a read-only disk a background write fails as a synced one does: the old contents stay, and the one
// who asked hears of it on the main loop.
TEST(NSFileManager, ABackgroundWriteOnAReadOnlyDiskIsToldAsFailed)
{
    TempHome home;
    NSRunLoop::resetForTesting();
    auto& files = NSFileManager::defaultManager();
    const std::string file = stringByAppendingPathComponent(AppHome::documents(), "a.plist");
    ASSERT_TRUE(files.createFileAtPath(file, "kept"));
    NSFileManager::setReadOnlyFolderForTesting(home.path());
    bool failed = false;
    files.writeFileInBackground(file, bytesFromString("lost"), 0644, [&] { failed = true; });
    NSFileManager::setReadOnlyFolderForTesting("");
    NSFileManager::waitForPendingWrites();
    NSRunLoop::main().runUntilIdle();
    EXPECT_TRUE(failed);
    EXPECT_EQ(files.contentsAtPath(file), bytesFromString("kept"));
}
