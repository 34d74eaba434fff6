/*
 * Offers file operations on top of std::filesystem, while new file contents go through one
 * FileWriteQueue that calls writeFileAtomically. Single-file reads and existence checks look at
 * contents still queued before they look at the disk. Listing, removing, copying and moving first
 * let queued writes on their paths land. The read-only folder and the write counts are used by the
 * writer as well as by callers, so each has its own mutex.
 */
#include "platform/foundation/NSFileManager.h"

#include "platform/foundation/FileWriteQueue.h"
#include "platform/foundation/NSRunLoop.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
std::mutex gReadOnlyLock;
std::string gReadOnlyFolder;
std::mutex gCountLock;
uint64_t gSyncedWrites = 0;
std::map<std::string, uint64_t, std::less<>> gSyncedWritesByPath;

void countSyncedWrite(const std::string& path)
{
    std::lock_guard lock(gCountLock);
    ++gSyncedWrites;
    ++gSyncedWritesByPath[path];
}

std::optional<Bytes> readFileFromDisk(const std::string& path)
{
    std::error_code ec;
    // Tested before opening, since on some systems a folder opens for reading and a pipe would
    // block.
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return data;
}

bool holdsAlready(const std::string& path, const Bytes& contents, unsigned mode)
{
    struct stat status {};
    // The cheap checks come first, so the file is read whole only when type, permission bits and
    // size all match. The same bytes under 0600 when 0644 is asked for do not count as held, so
    // the new mode still gets applied.
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)
        || (status.st_mode & 07777) != static_cast<mode_t>(mode) || static_cast<uint64_t>(status.st_size) != contents.size())
        return false;
    auto present = readFileFromDisk(path);
    return present && *present == contents;
}

// The one place a file is written: beside the target, synced, renamed over it.
bool writeFileAtomically(const std::string& path, const Bytes& contents, unsigned mode)
{
    static std::atomic<unsigned> counter { 0 };
    // Comes before the comparison with the present file, so under the read-only folder even a
    // write that would change nothing fails.
    if (NSFileManager::isReadOnlyForTesting(path)) {
        errno = EROFS;
        return false;
    }
    // A store saves whole after each change, mostly with nothing changed: when the file holds these bytes
    // under these bits already, a new synced copy would cost a disk flush for the same file.
    if (holdsAlready(path, contents, mode))
        return true;
    // The temporary file lies in the target's own folder because rename cannot cross file systems.
    // Process id and counter keep the names of parallel writes apart, and O_EXCL refuses a
    // leftover file instead of writing into it.
    std::string temporary = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0)
        return false;
    ::fchmod(fd, static_cast<mode_t>(mode));  // the umask must not widen or narrow what was asked
    const uint8_t* p = contents.data();
    size_t left = contents.size();
    bool ok = true;
    while (left > 0) {
        // One call may take only part of the bytes: if 4096 of 10000 are taken, the loop goes on
        // with the other 5904. An interrupted call is simply repeated.
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The bytes must be on disk before the rename, or a power cut could leave the new name on an
    // empty file. fsync and close stand left of the && so that they run even after a failed write;
    // otherwise the descriptor would leak.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) {
        // Counted after the rename, so skipped and failed writes do not show in the numbers.
        countSyncedWrite(path);
        return true;
    }
    ::unlink(temporary.c_str());
    return false;
}

FileWriteQueue& fileWriter()
{
    static FileWriteQueue writer(writeFileAtomically);
    return writer;
}

} // namespace

uint64_t NSFileManager::syncedWriteCount(const std::string& path)
{
    std::lock_guard lock(gCountLock);
    if (path.empty())
        return gSyncedWrites;
    auto found = gSyncedWritesByPath.find(path);
    return found == gSyncedWritesByPath.end() ? 0 : found->second;
}

void NSFileManager::setReadOnlyFolderForTesting(const std::string& folder)
{
    // The disk changes from now on: the writes asked for before land as they would have.
    fileWriter().drain();
    // Taken only after the drain: the queued writes call isReadOnlyForTesting, which needs this
    // same lock, so holding it while waiting would deadlock.
    std::lock_guard lock(gReadOnlyLock);
    gReadOnlyFolder = folder;
    // Trailing slashes go because isReadOnlyForTesting expects the separator right behind the
    // folder's text.
    while (gReadOnlyFolder.size() > 1 && gReadOnlyFolder.back() == '/')
        gReadOnlyFolder.pop_back();
}

bool NSFileManager::isReadOnlyForTesting(const std::string& path)
{
    std::lock_guard lock(gReadOnlyLock);
    if (gReadOnlyFolder.empty() || path.compare(0, gReadOnlyFolder.size(), gReadOnlyFolder) != 0)
        return false;
    // A shared beginning is not enough: "/data/app" covers "/data/app/x" but not "/data/apple".
    return path.size() == gReadOnlyFolder.size() || path[gReadOnlyFolder.size()] == '/';
}

NSFileManager& NSFileManager::defaultManager()
{
    static NSFileManager manager;
    return manager;
}

bool NSFileManager::fileExistsAtPath(const std::string& path, bool* isDirectory) const
{
    // A file still to be written exists for the app already.
    if (fileWriter().hasPendingContents(path)) {
        if (isDirectory)
            *isDirectory = false;
        return true;
    }
    std::error_code ec;
    auto status = fs::status(path, ec);
    // A path whose status cannot be read counts as missing, and isDirectory is then set to false.
    bool exists = !ec && fs::exists(status);
    if (isDirectory)
        *isDirectory = exists && fs::is_directory(status);
    return exists;
}

bool NSFileManager::createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories) const
{
    std::error_code ec;
    // An existing folder is a success, so callers can ask for it again without checking first.
    if (fs::is_directory(path, ec))
        return true;
    if (withIntermediateDirectories)
        fs::create_directories(path, ec);
    else
        fs::create_directory(path, ec);
    return !ec && fs::is_directory(path, ec);
}

bool NSFileManager::removeItemAtPath(const std::string& path) const
{
    // A write still queued would otherwise bring the file back after its removal.
    landWritesBeneath(path);
    std::error_code ec;
    // On an error remove_all returns the largest unsigned value, which is above 0, so ec has to be
    // checked as well.
    return fs::remove_all(path, ec) > 0 && !ec;
}

bool NSFileManager::copyItemAtPath(const std::string& from, const std::string& to) const
{
    landWritesBeneath(from);
    landWritesBeneath(to);
    std::error_code ec;
    // The link itself is looked at, not what it points to, so a dangling link also counts as an
    // existing target.
    if (fs::exists(fs::symlink_status(to, ec)))
        return false;
    fs::copy(from, to, fs::copy_options::recursive, ec);
    return !ec;
}

bool NSFileManager::moveItemAtPath(const std::string& from, const std::string& to) const
{
    landWritesBeneath(from);
    landWritesBeneath(to);
    std::error_code ec;
    // rename would silently replace an existing file, so the target is checked first.
    if (fs::exists(fs::symlink_status(to, ec)))
        return false;
    fs::rename(from, to, ec);
    return !ec;
}

std::optional<std::vector<std::string>> NSFileManager::contentsOfDirectoryAtPath(const std::string& path) const
{
    landWritesBeneath(path);
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec)
        return std::nullopt;
    std::vector<std::string> names;
    // An error while stepping ends the loop, and the names found until then are returned.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> NSFileManager::subpathsAtPath(const std::string& path) const
{
    landWritesBeneath(path);
    std::vector<std::string> paths;
    std::error_code ec;
    // A subfolder that may not be opened is still listed, but nothing beneath it is.
    fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec);
    if (ec)
        return paths;
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        // Worked out from the text alone: "/a/b/c" beneath "/a" becomes "b/c".
        paths.push_back(it->path().lexically_relative(path).string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::optional<Bytes> NSFileManager::contentsAtPath(const std::string& path) const
{
    if (auto pending = fileWriter().pendingContents(path))
        return pending;
    return readFileFromDisk(path);
}

bool NSFileManager::createFileAtPath(const std::string& path, const Bytes& contents, unsigned mode) const
{
    // In its turn behind the writes queued before it, so the file ends with the newest contents asked for.
    return fileWriter().writeAndWait(path, contents, mode);
}

void NSFileManager::writeFileInBackground(const std::string& path, Bytes contents, unsigned mode, std::function<void()> failed) const
{
    // A read-only disk refuses at once, whatever the test makes of the folder before the writer's turn.
    if (isReadOnlyForTesting(path)) {
        // Posted rather than called here, so a refusal reaches the caller through the main loop
        // like a failed write. Without a callback the failure goes unreported.
        if (failed)
            NSRunLoop::main().post(std::move(failed));
        return;
    }
    fileWriter().write(path, std::move(contents), mode, std::move(failed));
}

void NSFileManager::waitForPendingWrites()
{
    fileWriter().drain();
}

size_t NSFileManager::pendingWriteCount()
{
    return fileWriter().pendingCount();
}

void NSFileManager::holdWritesForTesting(bool held)
{
    fileWriter().setHeldForTesting(held);
}

void NSFileManager::landWritesBeneath(const std::string& path) const
{
    // drain waits for the whole queue, so one pending write on this path makes the caller wait for
    // unrelated files too.
    if (fileWriter().hasPendingWrite(path))
        fileWriter().drain();
}

bool NSFileManager::createFileAtPath(const std::string& path, std::string_view contents, unsigned mode) const
{
    return createFileAtPath(path, Bytes(contents.begin(), contents.end()), mode);
}
