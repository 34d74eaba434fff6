#pragma once
// A stable 64-bit number of a text (FNV-1a, its start mixed with `salt`): the simulator draws what it
// invents about a code from it, so that the same code gets the same facts in every run.
#include <cstdint>
#include <string_view>

inline uint64_t simTextHash(std::string_view text, uint64_t salt = 0)
{
    uint64_t hash = 1469598103934665603ULL ^ salt;
    for (unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ULL;
    return hash;
}
