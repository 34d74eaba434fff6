#pragma once
// A password kept as its salted slow hash (PBKDF2-HMAC-SHA256 under a random salt of its own, with the
// iteration count it was made with), never as its text: enough to check a password typed later, nothing
// to read it back from. Any thread.
#include "platform/foundation/Bytes.h"

#include <cstdint>
#include <optional>
#include <string_view>

class SimPasswordHash {
public:
    // The count a new hash is made with: dear for a guesser, yet a check stays near ten milliseconds even
    // in the tests' sanitizer build, where every login and order after a change makes one.
    static constexpr int64_t kIterations = 10000;
    // The counts a kept hash may name: fewer would make it cheap to guess, more would stall every login.
    static constexpr int64_t kFewestIterations = 1000;
    static constexpr int64_t kMostIterations = 1000000;
    static constexpr size_t kSaltSize = 16;
    static constexpr size_t kHashSize = 32;

    // The hash of a password under a new random salt; nothing when no salt or hash could be had.
    static std::optional<SimPasswordHash> of(std::string_view password);
    // A hash as it was kept; nothing when its count or sizes are none a hash of ours has.
    static std::optional<SimPasswordHash> kept(int64_t iterations, Bytes salt, Bytes hash);
    // Whether the password hashes to this one; the comparison takes the same time wherever they differ.
    bool matches(std::string_view password) const;
    // Two texts compared in a time that does not tell where they differ.
    static bool sameText(std::string_view a, std::string_view b);

    int64_t iterations() const { return m_iterations; }
    const Bytes& salt() const { return m_salt; }
    const Bytes& hash() const { return m_hash; }

private:
    static std::optional<Bytes> derive(std::string_view password, const Bytes& salt, int64_t iterations);

    int64_t m_iterations { kIterations };
    Bytes m_salt;
    Bytes m_hash;
};
