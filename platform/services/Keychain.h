#pragma once
// The keychain stand-in: small secret items by service and key, kept in $TALVEX_HOME/keychain.plist with
// owner-only permissions (0600), outside Documents, so they survive the app's data being wiped.
// Safe to use from any thread.
#include "platform/foundation/Bytes.h"

#include <optional>
#include <string>

class Keychain {
public:
    static Keychain& shared();

    std::optional<Bytes> dataForKey(const std::string& service, const std::string& key) const;
    std::optional<std::string> stringForKey(const std::string& service, const std::string& key) const;
    bool setData(const Bytes& value, const std::string& service, const std::string& key);
    bool setString(const std::string& value, const std::string& service, const std::string& key);
    // True when the item existed and is gone.
    bool removeItem(const std::string& service, const std::string& key);

    std::string filePath() const;
    // Nothing is cached; kept so tests can treat every singleton alike.
    static void resetForTesting() { }
};
