#pragma once
// A failure reported by a platform facility: a domain text (the message shown to the user),
// an integer code, and a detail text for diagnostics.
#include <cstdint>
#include <string>

struct NSError {
    std::string domain;
    int64_t code { 0 };
    std::string detail;

    bool operator==(const NSError&) const = default;
};
