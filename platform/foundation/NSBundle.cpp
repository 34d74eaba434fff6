#include "platform/foundation/NSBundle.h"

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/PathUtilities.h"

#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace {
std::mutex gLock;
std::optional<std::string> gResourcePath;

std::string findResourcePath()
{
    auto& files = NSFileManager::defaultManager();
    bool isDirectory = false;
    if (const char* env = std::getenv("TALVEX_RESOURCES"); env && *env)
        return env;
#ifdef TALVEX_RESOURCE_DIR
    if (files.fileExistsAtPath(TALVEX_RESOURCE_DIR, &isDirectory) && isDirectory)
        return TALVEX_RESOURCE_DIR;
#endif
    char exe[4096];
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string dir = n > 0 ? stringByDeletingLastPathComponent(std::string(exe, static_cast<size_t>(n))) : ".";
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
    gResourcePath.reset();
}
