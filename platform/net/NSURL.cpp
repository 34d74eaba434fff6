/*
 * Checks link text byte by byte and cuts it into scheme and host without decoding anything.
 * URLWithString and stringByAddingPercentEscapes share one set of permitted bytes, so escaped text
 * passes the parser's character check. The scheme comes from schemeOf, and isWebAddress builds on
 * the parsed result.
 */
#include "platform/net/NSURL.h"

#include <cctype>
#include <cstring>

namespace {

bool allowed(unsigned char c)
{
    // strchr also finds the terminating zero, so a zero byte counts as allowed here and both
    // callers test for it themselves.
    return std::isalnum(c) || std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr;
}

bool hexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

} // namespace

std::optional<NSURL> NSURL::URLWithString(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == 0 || !allowed(c))
            return std::nullopt;
        // In "a%4" the percent sign is at 1, and 1 + 2 reaches the size 3, so the text is refused.
        if (c == '%' && (i + 2 >= text.size() || !hexDigit(text[i + 1]) || !hexDigit(text[i + 2])))
            return std::nullopt;
    }
    NSURL url;
    url.scheme = schemeOf(text);
    if (url.scheme.empty())
        return std::nullopt;
    url.absoluteString = std::string(text);
    std::string_view rest = text.substr(url.scheme.size() + 1);
    if (rest.substr(0, 2) == "//") {
        size_t end = rest.find_first_of("/?#", 2);
        std::string_view authority = rest.substr(2, end == std::string_view::npos ? std::string_view::npos : end - 2);
        if (size_t at = authority.rfind('@'); at != std::string_view::npos)
            authority.remove_prefix(at + 1);
        // A bracketed IPv6 address contains colons itself, so it is cut at the bracket: "[::1]:80"
        // gives "[::1]".
        if (!authority.empty() && authority.front() == '[') {
            size_t close = authority.find(']');
            if (close == std::string_view::npos)
                return std::nullopt;
            authority = authority.substr(0, close + 1);
        } else if (size_t port = authority.find(':'); port != std::string_view::npos) {
            authority = authority.substr(0, port);
        }
        url.host = std::string(authority);
    }
    return url;
}

bool NSURL::isWebAddress(std::string_view text)
{
    auto url = URLWithString(text);
    return url && (url->scheme == "http" || url->scheme == "https") && !url->host.empty();
}

std::string NSURL::stringByAddingPercentEscapes(std::string_view text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // A stray percent sign is escaped itself: "100%" becomes "100%25", while "%20" stays.
        const bool completeEscape = c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) && hexDigit(text[i + 2]);
        if (c != 0 && allowed(c) && (c != '%' || completeEscape)) {
            escaped.push_back(static_cast<char>(c));
            continue;
        }
        escaped.push_back('%');
        escaped.push_back(kHex[c >> 4]);
        escaped.push_back(kHex[c & 15]);
    }
    return escaped;
}

std::string NSURL::schemeOf(std::string_view text)
{
    size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return {};
    std::string scheme;
    // A slash before the colon ends the attempt, so "a/b:c" has no scheme.
    for (size_t i = 0; i < colon; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return {};
        scheme.push_back(static_cast<char>(std::tolower(c)));
    }
    return scheme;
}
