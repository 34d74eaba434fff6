/*
 * Accepts an address by splitting it at its one colon and checking host and port apart; the text
 * comes back unchanged.
 */
#include "network/ServerAddress.h"

namespace {
bool isHostCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}
}

std::optional<std::string> plainServerAddress(std::string_view address)
{
    size_t colon = address.find(':');
    // A second colon is refused, which also rules out IPv6 literals.
    if (colon == std::string_view::npos || address.find(':', colon + 1) != std::string_view::npos)
        return std::nullopt;
    std::string_view host = address.substr(0, colon);
    std::string_view port = address.substr(colon + 1);
    if (host.empty() || host.size() > 253 || host.front() == '-' || host.front() == '.')
        return std::nullopt;
    for (char c : host)
        if (!isHostCharacter(c))
            return std::nullopt;
    // Five digits at most keep the sum below 100000, so it cannot overflow; leading zeros count as
    // digits.
    if (port.empty() || port.size() > 5)
        return std::nullopt;
    long number = 0;
    for (char c : port) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    if (number < 1 || number > 65535)
        return std::nullopt;
    return std::string(address);
}
