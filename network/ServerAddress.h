#pragma once
// The one check for a server address that comes from outside (a reply, a configuration file): only a plain
// "host:port" is taken, so such a text can never carry a scheme, a path or a user part into a request URL.
#include <optional>
#include <string>
#include <string_view>

// The address when it is a host name or IPv4 address (letters, digits, "." and "-") followed by ":" and a
// port of 1-65535 in digits; nothing otherwise.
std::optional<std::string> plainServerAddress(std::string_view address);
