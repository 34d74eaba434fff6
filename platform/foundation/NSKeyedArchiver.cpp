/*
 * Wraps an archive form in a small envelope, whose name and version let the reader recognise it,
 * and serialises that as a binary property list.
 */
#include "platform/foundation/NSKeyedArchiver.h"

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPropertyListSerialization.h"

std::optional<Bytes> NSKeyedArchiver::archive(const Value& form)
{
    Value root = ValueDictionary { { "$archiver", kArchiverName }, { "$version", kVersion }, { "$top", form } };
    return NSPropertyListSerialization::dataWithPropertyList(root, NSPropertyListSerialization::Format::Binary);
}

bool NSKeyedArchiver::archiveRootObject(const Value& root, const std::string& path)
{
    // When encoding fails, nothing is written and a file already at the path stays as it was.
    auto data = archivedDataWithRootObject(root);
    return data && NSFileManager::defaultManager().createFileAtPath(path, *data);
}
