#pragma once
// The broker server the user chooses on the settings screens: the stored name and the address the
// request channel talks to from the next request on. Main thread only.
#include <optional>
#include <string>

class KAVServerChoice {
public:
    static constexpr const char* kServerNameKey = "the server you are using";
    static constexpr const char* kAllServerKey = "all server";
    // The entry the settings pages select for a stored name that is none of the six servers (or none).
    static constexpr const char* kOtherNamesEntry = "电信服务器深圳二";

    // Stores the name (nothing stored for nil), then gives the request channel the address of the stored
    // name from the settings' server table, or the built-in default server's when the name, the table or
    // the name's address is missing: the channel is never left without a server. Answers the address.
    static std::string useServerNamed(const std::optional<std::string>& name);
    // The address of the stored name: the address given for the run when the name stands for the entry it
    // was given for (talvex --server), else the address from the settings' server table, or the built-in
    // default server's when the name, the table or the name's address is missing.
    static std::string addressOfStoredServer();
    // The server entry a stored name stands for: the name itself when it is one of the six servers, else
    // the entry the settings pages select for any other name.
    static std::string entryOfName(const std::optional<std::string>& name);
    // The stored server name; nil when none.
    static std::optional<std::string> storedServerName();
};
