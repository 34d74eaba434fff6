/*
 * Finds the resource folder on first use and caches it under a lock; resource lookups then join a
 * file name to it and check the disk on each call. The information keys are answered from
 * constants and touch neither the cache nor the disk.
 */
#include "platform/foundation/NSBundle.h"

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/PathUtilities.h"

#include <cstdlib>
#include <mutex>

namespace {
std::mutex gLock;
std::optional<std::string> gResourcePath;

std::string findResourcePath()
{
    auto& files = NSFileManager::defaultManager();
    bool isDirectory = false;
    // A non-empty override is taken as it stands, without checking that the folder exists.
    if (const char* env = std::getenv("TALVEX_RESOURCES"); env && *env)
        return env;
#ifdef TALVEX_RESOURCE_DIR
    // The path was fixed at build time, so it counts only if it is a directory on this machine.
    if (files.fileExistsAtPath(TALVEX_RESOURCE_DIR, &isDirectory) && isDirectory)
        return TALVEX_RESOURCE_DIR;
#endif
    std::string exe = executablePath();
    // With no known program path, the folder is looked for relative to the working directory.
    std::string dir = exe.empty() ? "." : stringByDeletingLastPathComponent(exe);
    return stringByAppendingPathComponent(dir, "resources");
}
}

NSBundle& NSBundle::mainBundle()
{
    static NSBundle bundle;
    return bundle;
}

std::string NSBundle::resourcePath() const
{
    std::lock_guard lock(gLock);
    if (!gResourcePath)
        gResourcePath = findResourcePath();
    return *gResourcePath;
}

std::optional<std::string> NSBundle::pathForResource(const std::string& name, const std::string& type) const
{
    if (name.empty())
        return std::nullopt;
    std::string file = type.empty() ? name : name + "." + type;
    std::string path = stringByAppendingPathComponent(resourcePath(), file);
    bool isDirectory = false;
    // A directory of that name does not count as a resource.
    if (!NSFileManager::defaultManager().fileExistsAtPath(path, &isDirectory) || isDirectory)
        return std::nullopt;
    return path;
}

Value NSBundle::objectForInfoDictionaryKey(const std::string& key) const
{
    if (key == "CFBundleIdentifier")
        return kBundleIdentifier;
    if (key == "CFBundleShortVersionString" || key == "CFBundleVersion")
        return kShortVersionString;
    if (key == "CFBundleName")
        return "talvex";
    return {};
}

void NSBundle::resetForTesting()
{
    std::lock_guard lock(gLock);
    // The next resourcePath() searches again and so sees a changed environment variable.
    gResourcePath.reset();
}
