#pragma once
// Writes values and NSCoding objects as a keyed archive: a binary property list
// {"$archiver": "TalvexKeyedArchiver", "$version": 1, "$top": archive form of the root} (forms in NSCoder.h).
#include "platform/foundation/NSCoder.h"

#include <optional>
#include <string>

class NSKeyedArchiver {
public:
    static constexpr const char* kArchiverName = "TalvexKeyedArchiver";
    static constexpr int kVersion = 1;

    // std::nullopt only when a date lies outside the property-list range or the tree is too deep.
    static std::optional<Bytes> archivedDataWithRootObject(const Value& root) { return archive(NSCoder::archivedForm(root)); }
    static std::optional<Bytes> archivedDataWithRootObject(const NSCoding& root) { return archive(NSCoder::archivedForm(root)); }
    template<typename T>
    static std::optional<Bytes> archivedDataWithRootObjects(const std::vector<std::shared_ptr<T>>& roots)
    {
        return archive(NSCoder::archivedForm(roots));
    }
    // Written atomically.
    static bool archiveRootObject(const Value& root, const std::string& path);

    // The archive around an archive form.
    static std::optional<Bytes> archive(const Value& form);
};
