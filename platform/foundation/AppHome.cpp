/*
 * Resolves the root folder once under a lock, creates it and keeps it for later calls. The named
 * folders are built on top of it, and each request asks for its folder to be created again.
 */
#include "platform/foundation/AppHome.h"

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/PathUtilities.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace {
std::mutex gLock;
std::optional<std::string> gRoot;

std::string folder(const char* relative)
{
    // root() takes gLock itself and the mutex is not recursive, so this must run without holding
    // it.
    std::string path = stringByAppendingPathComponent(AppHome::root(), relative);
    NSFileManager::defaultManager().createDirectoryAtPath(path);
    return path;
}
}

std::string AppHome::root()
{
    std::lock_guard lock(gLock);
    if (!gRoot) {
        const char* home = std::getenv("TALVEX_HOME");
        // An empty variable counts as unset, here and for HOME below.
        if (home && *home) {
            gRoot = home;
        } else {
            const char* user = std::getenv("HOME");
            gRoot = stringByAppendingPathComponent(user && *user ? user : "/tmp", ".local/share/talvex");
        }
        NSFileManager::defaultManager().createDirectoryAtPath(*gRoot);
    }
    return *gRoot;
}

std::string AppHome::documents() { return folder("Documents"); }
std::string AppHome::library() { return folder("Library"); }
std::string AppHome::caches() { return folder("Library/Caches"); }
std::string AppHome::preferences() { return folder("Library/Preferences"); }
std::string AppHome::temporary() { return folder("tmp"); }

void AppHome::resetForTesting()
{
    std::lock_guard lock(gLock);
    gRoot.reset();
}
