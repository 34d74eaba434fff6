/*
 * Loads the file's bytes, decodes them as one archive and hands back the root dictionary by value;
 * any failed step gives nullopt.
 */
#include "tests/support/SettingsArchiveOnDisk.h"

#include "network/KAVCoder.h"
#include "platform/foundation/NSFileManager.h"

std::optional<ValueDictionary> settingsArchiveOnDisk(const std::string& path)
{
    auto data = NSFileManager::defaultManager().contentsAtPath(path);
    if (!data)
        return std::nullopt;
    auto root = KAVCoder::decodeData(*data);
    if (!root || !root->isDictionary())
        return std::nullopt;
    return *root->dictionaryValue();
}
