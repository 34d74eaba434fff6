#pragma once
// Reads the settings archive straight from disk, as a next start of the app would find it.
#include "platform/foundation/Value.h"

#include <optional>
#include <string>

// The archive at the path as a dictionary; nothing when the file is missing or holds no dictionary.
std::optional<ValueDictionary> settingsArchiveOnDisk(const std::string& path);
