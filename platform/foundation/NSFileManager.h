#pragma once
// Files and folders, as the platform's file manager offers them. Every operation answers failure as a value
// (false, std::nullopt, an empty list); none throws. Writes go to a temporary file that is then renamed
// over the target, so a reader sees the old or the new content, never a part. Every file the app keeps is
// written through createFileAtPath (SQLite stores open through SqliteDatabase, which honours the same
// read-only fault).
#include "platform/foundation/Bytes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class NSFileManager {
public:
    static NSFileManager& defaultManager();

    bool fileExistsAtPath(const std::string& path, bool* isDirectory = nullptr) const;
    bool createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories = true) const;
    // Removes a file or a whole folder; false when nothing was there or it could not be removed.
    bool removeItemAtPath(const std::string& path) const;
    // False when the target exists already, as on the platform.
    bool copyItemAtPath(const std::string& from, const std::string& to) const;
    bool moveItemAtPath(const std::string& from, const std::string& to) const;
    // Names in the folder, sorted; std::nullopt when it is no readable folder.
    std::optional<std::vector<std::string>> contentsOfDirectoryAtPath(const std::string& path) const;
    // Paths relative to the folder of everything beneath it at every level, sorted.
    std::vector<std::string> subpathsAtPath(const std::string& path) const;

    // The whole file; std::nullopt when it is missing, a folder or unreadable.
    std::optional<Bytes> contentsAtPath(const std::string& path) const;
    // Atomic, synced write with the given permission bits; the folder must exist. A file that holds these
    // bytes under these bits already is left as it is (nothing written, no flush). Waits for its turn
    // behind the background writes asked for before it.
    bool createFileAtPath(const std::string& path, const Bytes& contents, unsigned mode = 0644) const;
    bool createFileAtPath(const std::string& path, std::string_view contents, unsigned mode = 0644) const;
    // The same write made by the one file writer thread, in the order asked, for a change nothing shows
    // success for; `failed` runs on the main loop if it fails. Until it lands, this manager's reads and
    // existence checks answer with these contents, and its other operations on the path wait for it.
    void writeFileInBackground(const std::string& path, Bytes contents, unsigned mode = 0644,
        std::function<void()> failed = {}) const;
    // Waits until every background write asked for so far has landed or failed (the app's end, a test that
    // looks at the disk itself).
    static void waitForPendingWrites();
    // Background writes waiting or under way.
    static size_t pendingWriteCount();
    // Holds the writer before its next write, or lets it go on.
    static void holdWritesForTesting(bool held);

    // Makes every write beneath the folder fail as on a read-only disk, which permission bits cannot
    // do for a test run as root; the empty text ends it. Background writes asked for before land first.
    static void setReadOnlyFolderForTesting(const std::string& folder);
    // Whether a write to the path fails for that reason.
    static bool isReadOnlyForTesting(const std::string& path);
    // Synced writes createFileAtPath made since the process started, of every file or of the one given:
    // the disk flushes a test or a bench counts.
    static uint64_t syncedWriteCount(const std::string& path = {});

private:
    // Lets the background writes of the path, or of anything beneath the folder, land first.
    void landWritesBeneath(const std::string& path) const;
};
