/*
 * Builds paths below the Documents folder and creates subfolders on demand.
 */
#include "network/DocumentsPath.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/PathUtilities.h"

std::string appendToDocumentsPath(const std::string& name)
{
    return stringByAppendingPathComponent(AppHome::documents(), name);
}

std::string ensureDocumentsSubdirectory(const std::string& name)
{
    std::string path = appendToDocumentsPath(name);
    auto& files = NSFileManager::defaultManager();
    bool isDirectory = false;
    // A plain file at this path also counts as no folder, so creation is attempted then too. The
    // path is returned whatever the outcome of the creation.
    if (!files.fileExistsAtPath(path, &isDirectory) || !isDirectory)
        files.createDirectoryAtPath(path, true);
    return path;
}

std::string applicationDataFolder()
{
    return ensureDocumentsSubdirectory(NSBundle::mainBundle().bundleIdentifier());
}
