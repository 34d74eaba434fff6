/*
 * Derives salted password hashes through OpenSSL and checks typed passwords against them. A hash
 * comes either from a password with a fresh random salt or from stored parts that pass a check of
 * count and sizes. Checking derives again with the kept salt and count, then compares the bytes.
 */
#include "sim/SimPasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <limits>

std::optional<Bytes> SimPasswordHash::derive(std::string_view password, const Bytes& salt, int64_t iterations)
{
    // OpenSSL takes the length as an int, so a longer password is refused before the cast.
    if (password.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    Bytes hash(kHashSize);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
            static_cast<int>(iterations), EVP_sha256(), static_cast<int>(hash.size()), hash.data())
        != 1)
        return std::nullopt;
    return hash;
}

std::optional<SimPasswordHash> SimPasswordHash::of(std::string_view password)
{
    SimPasswordHash made;
    made.m_salt.resize(kSaltSize);
    if (RAND_bytes(made.m_salt.data(), static_cast<int>(made.m_salt.size())) != 1)
        return std::nullopt;
    auto hash = derive(password, made.m_salt, made.m_iterations);
    if (!hash)
        return std::nullopt;
    made.m_hash = std::move(*hash);
    return made;
}

std::optional<SimPasswordHash> SimPasswordHash::kept(int64_t iterations, Bytes salt, Bytes hash)
{
    // These bounds also let derive cast the count to int without loss, and let matches compare
    // kHashSize bytes.
    if (iterations < kFewestIterations || iterations > kMostIterations || salt.size() != kSaltSize || hash.size() != kHashSize)
        return std::nullopt;
    SimPasswordHash read;
    read.m_iterations = iterations;
    read.m_salt = std::move(salt);
    read.m_hash = std::move(hash);
    return read;
}

bool SimPasswordHash::matches(std::string_view password) const
{
    auto typed = derive(password, m_salt, m_iterations);
    // A failed derivation counts as no match.
    return typed && CRYPTO_memcmp(typed->data(), m_hash.data(), kHashSize) == 0;
}

bool SimPasswordHash::sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}
