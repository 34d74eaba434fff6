#pragma once
// The RSA key that wraps the session key, read from a "KAVKEY" key file, and the block transform that
// wraps (public key) or unwraps (private key) a byte string with it.
//
// Key file, integers little-endian: "KAVKEY", key size in bytes (int32), 4 unread bytes, MD5 of the body
// as stored, then the body: 32-bit words in groups [count c][c words, least significant first] holding
// e and then n. The body is stored rotated right by one bit as one big-endian bit string. At most the
// first 256 bytes of a file are read.
#include "network/BigInt.h"
#include "platform/foundation/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct RsaPublicKey {
    BigInt n;
    BigInt e;
};

struct RsaPrivateKey {
    BigInt n;
    BigInt e;
    BigInt p;
    BigInt q;
};

// Made for one wrapping and discarded after it.
struct RsaKeyHolder {
    std::optional<RsaPrivateKey> privateKey;
    std::optional<RsaPublicKey> publicKey;
    int32_t keySize { 32 };
};

// The reader object a key file is read through.
class keyfile {
public:
    virtual ~keyfile() = default;
};

constexpr size_t kKeyFileReadLimit = 256;
// The wrapped output fits in this many bytes; a key whose results would not is refused.
constexpr size_t kRsaOutputCapacity = 128;

// Checks and decodes key-file bytes (already cut to the read limit). true when exactly two integers
// were filled; `keySize` is set whenever the header and digest were good.
bool parseKeyFile(const uint8_t* bytes, size_t size, BigInt* e, BigInt* n, int32_t* keySize);
bool readKeyFile(keyfile& reader, const std::string& path, BigInt* e, BigInt* n, int32_t* keySize);
// Clears both keys of the holder, then loads the public key and the key size from the file.
bool loadRsaKeyFile(RsaKeyHolder& holder, const std::string& path);

// [input length][input bytes as little-endian words, zero-filled] cut into blocks of keySize / 4 - 1
// words, each transformed with the private key when the holder has one, else the public key. Each
// result is written as the modulus's word count of little-endian words. false when the holder has no
// key, a buffer is missing, a block does not fit below the modulus, or the output would exceed
// `capacity`.
bool rsaTransformBuffer(const RsaKeyHolder& holder, const uint8_t* input, size_t inputLength, uint8_t* output,
    size_t capacity, size_t* outputLength);

// m^e mod n; nullopt for a modulus the transform cannot use (even, or 1 and below).
std::optional<BigInt> rsaPublicTransform(const RsaPublicKey& key, const BigInt& m);
// m^d mod n with d = e^-1 mod (p - 1)(q - 1), through the Chinese remainder theorem.
std::optional<BigInt> rsaPrivateTransform(const RsaPrivateKey& key, const BigInt& m);

// What the private transform derives from a key before it starts (d mod (p - 1), d mod (q - 1) and
// p^-1 mod q), worked out once for a key that transforms many blocks.
struct RsaPrivateTransformKey {
    BigInt p;
    BigInt q;
    BigInt dp;
    BigInt dq;
    BigInt pInverse;
};
// nullopt when e has no inverse mod (p - 1)(q - 1) or p none mod q.
std::optional<RsaPrivateTransformKey> rsaPrivateTransformKey(const RsaPrivateKey& key);
std::optional<BigInt> rsaPrivateTransform(const RsaPrivateTransformKey& key, const BigInt& m);
