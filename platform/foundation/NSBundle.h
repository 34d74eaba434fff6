#pragma once
// The application bundle: its identifier, version and read-only resources. The resource folder is
// $TALVEX_RESOURCES, else the source tree's resources/ named at build time, else resources/ beside the program.
#include "platform/foundation/Value.h"

#include <optional>
#include <string>

class NSBundle {
public:
    static NSBundle& mainBundle();

    static constexpr const char* kBundleIdentifier = "com.talvex.app";
    static constexpr const char* kShortVersionString = "4.0";

    std::string bundleIdentifier() const { return kBundleIdentifier; }
    std::string resourcePath() const;
    // Path of an existing resource "name.type" (type may be empty when the name has its extension).
    std::optional<std::string> pathForResource(const std::string& name, const std::string& type) const;
    // "CFBundleIdentifier", "CFBundleShortVersionString", "CFBundleVersion", "CFBundleName"; null otherwise.
    Value objectForInfoDictionaryKey(const std::string& key) const;

    static void resetForTesting();
};
