/*
 * Walks the headers in arrival order, comparing lengths first because strncasecmp alone would
 * accept a prefix.
 */
#include "platform/net/HTTPResponse.h"

#include <strings.h>

std::optional<std::string> HTTPResponse::header(std::string_view name) const
{
    for (auto& [key, value] : headers)
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0)
            return value;
    return std::nullopt;
}
