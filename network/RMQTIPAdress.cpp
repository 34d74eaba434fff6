/*
 * Finds an address of this device by listing its network interfaces and choosing among them.
 * getIPAddresses builds a dictionary from "name/family" to address text, with keys such as
 * "eth0/ipv4". getIPAddress walks through roles and families in order of preference, addressFor
 * looks up the matching interface, and isValidatIP decides whether its address is taken. With no
 * match the answer is 127.0.0.1.
 */
#include "network/RMQTIPAdress.h"

#include "platform/foundation/RegexPredicate.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <initializer_list>
#include <map>
#include <vector>

namespace {
struct Role {
    const char* name; // the name the preference order is written in
    std::initializer_list<const char*> prefixes; // the kinds of real interface that play it, best first
};
const Role kTunnel { "utun0", { "tun", "wg", "ppp" } };
const Role kWifi { "en0", { "wl", "en", "eth" } };
const Role kCellular { "pdp_ip0", { "ww" } };

// The address of the first real interface that plays the role in that family.
std::optional<std::string> addressFor(const ValueDictionary& addresses, const Role& role, const char* family)
{
    const std::string suffix = std::string("/") + family;
    // An earlier prefix beats name order: "wlan0" is chosen before "eth0" for kWifi, and sorting
    // decides only among names with the same prefix.
    for (const char* prefix : role.prefixes) {
        // Names in order, so "eth0" comes before "eth1" whatever order the system listed them in.
        std::map<std::string, std::string> matching;
        for (auto& [key, value] : addresses) {
            if (key.starts_with(prefix) && key.ends_with(suffix) && value.text())
                matching.emplace(key, *value.text());
        }
        if (!matching.empty())
            return matching.begin()->second;
    }
    return std::nullopt;
}
}

std::optional<ValueDictionary> RMQTIPAdress::getIPAddresses()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return std::nullopt;
    ValueDictionary addresses;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // An interface can be listed without an address, so the pointer is tested before its
        // family is read.
        if (!entry->ifa_addr || !(entry->ifa_flags & IFF_UP))
            continue;
        char text[INET6_ADDRSTRLEN] = {};
        const char* family = nullptr;
        if (entry->ifa_addr->sa_family == AF_INET) {
            auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            // When inet_ntop fails, family stays null and the entry is left out.
            if (inet_ntop(AF_INET, &in->sin_addr, text, INET_ADDRSTRLEN))
                family = "ipv4";
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            auto* in6 = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            if (inet_ntop(AF_INET6, &in6->sin6_addr, text, INET6_ADDRSTRLEN))
                family = "ipv6";
        }
        // An interface with several addresses of one family keeps the last one listed, as they
        // share a key.
        if (family)
            addresses.set(std::string(entry->ifa_name) + "/" + family, Value(std::string(text)));
    }
    // Released before the empty check, so both returns below leave no list behind.
    freeifaddrs(list);
    if (addresses.empty())
        return std::nullopt;
    return addresses;
}

bool RMQTIPAdress::isValidatIP(std::string_view text)
{
    if (text.empty())
        return false;
    // Matches 0 to 255, leading zeros included: "007" passes, "256" does not.
    static constexpr const char* kOctet = "([01]?\\d\\d?|2[0-4]\\d|25[0-5])";
    static const std::string pattern = std::string("^") + kOctet + "\\." + kOctet + "\\." + kOctet + "\\." + kOctet + "$";
    return RegexPredicate::matches(text, pattern);
}

std::string RMQTIPAdress::getIPAddress(bool preferIPv4)
{
    return getIPAddress(preferIPv4, getIPAddresses());
}

std::string RMQTIPAdress::getIPAddress(bool preferIPv4, const std::optional<ValueDictionary>& addresses)
{
    const char* first = preferIPv4 ? "ipv4" : "ipv6";
    const char* second = preferIPv4 ? "ipv6" : "ipv4";
    struct Candidate {
        const Role* role;
        const char* family;
    };
    const std::vector<Candidate> candidates {
        { &kTunnel, first }, { &kTunnel, second }, { &kWifi, first }, { &kWifi, second }, { &kCellular, first }, { &kCellular, second },
    };
    if (!addresses)
        return "127.0.0.1";
    // The role outranks the family: both families of a tunnel are tried before Wi-Fi, and cellular
    // comes last.
    for (auto& candidate : candidates) {
        auto address = addressFor(*addresses, *candidate.role, candidate.family);
        if (address && isValidatIP(*address))
            return *address;
    }
    // This lookup skips isValidatIP, so with preferIPv4 set a cellular IPv6 address can be
    // returned here.
    return addressFor(*addresses, kCellular, second).value_or("127.0.0.1");
}
