#pragma once
// The device's IP address, which the trade login sends. Interfaces keep the machine's own names in
// getIPAddresses ("eth0/ipv4"); the preference order of VPN tunnel, Wi-Fi, then cellular maps onto them by
// kind: a tunnel is tun*, wg* or ppp*; Wi-Fi is wl* and, on a machine without it, wired en* / eth*;
// cellular is ww*. Within a kind the first interface in name order counts.
#include "platform/foundation/Value.h"

#include <optional>
#include <string>
#include <string_view>

class RMQTIPAdress {
public:
    // "<interface>/ipv4" or "/ipv6" -> address text, for every interface that is up; nothing when none.
    static std::optional<ValueDictionary> getIPAddresses();
    // Dotted IPv4, each part 0 to 255 (leading zeros allowed).
    static bool isValidatIP(std::string_view text);
    // The first valid IPv4 address among tunnel, Wi-Fi and cellular (in the flag's family order), else the
    // cellular address of the last family tried, else "127.0.0.1".
    static std::string getIPAddress(bool preferIPv4);
    // The same choice over a given address list.
    static std::string getIPAddress(bool preferIPv4, const std::optional<ValueDictionary>& addresses);
};
