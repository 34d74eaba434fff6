/*
 * Checks that bytes are a property list carrying the envelope NSKeyedArchiver writes, then has
 * NSCoder rebuild the value from the form under "$top". An unreadable file, a foreign envelope and
 * a refused form all end alike in std::nullopt.
 */
#include "platform/foundation/NSKeyedUnarchiver.h"

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/foundation/NSPropertyListSerialization.h"

std::optional<Value> NSKeyedUnarchiver::topForm(const Bytes& data)
{
    auto root = NSPropertyListSerialization::propertyListWithData(data);
    // The order matters: dictionaryValue() is dereferenced unchecked, and only a root with the
    // right "$archiver" entry gets that far.
    if (!root || (*root)["$archiver"] != Value(NSKeyedArchiver::kArchiverName) || (*root)["$version"].toInt() != NSKeyedArchiver::kVersion
        || !root->dictionaryValue()->contains("$top"))
        return std::nullopt;
    return (*root)["$top"];
}

std::optional<Value> NSKeyedUnarchiver::unarchiveObjectWithData(const Bytes& data)
{
    auto form = topForm(data);
    return form ? NSCoder::valueFromArchivedForm(*form) : std::nullopt;
}

std::optional<Value> NSKeyedUnarchiver::unarchiveObjectWithFile(const std::string& path)
{
    auto data = NSFileManager::defaultManager().contentsAtPath(path);
    return data ? unarchiveObjectWithData(*data) : std::nullopt;
}
