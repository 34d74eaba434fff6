#pragma once
// The push service's token for this device. Each home folder is one phone: its token is made once (32
// random bytes) and kept in the home as hex text, so every start of a home registers the same token and
// two homes never share one. A home whose file is missing or damaged gets a new token; whatever the
// server kept under the old one stays with it. Main thread only.
#include "platform/foundation/Bytes.h"

#include <string>

class DeviceToken {
public:
    static constexpr size_t kLength = 32;

    // The current home's token, made and kept there when it has none that reads.
    static Bytes current();
    // Where the current home keeps it.
    static std::string filePath();
};
