#pragma once
// Makes RSA key pairs and writes them in the forms the client and the simulator read: the public
// "KAVKEY" file the client ships as "pubkey.bin", and the simulator's private key text. Key material
// made here is test material for the loopback simulator.
#include "network/RsaKeyFile.h"
#include "platform/foundation/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Fills a buffer with random bytes.
using RandomSource = std::function<void(uint8_t*, size_t)>;
// The operating system's random source.
void systemRandom(uint8_t* bytes, size_t size);

// Miller-Rabin with `rounds` random bases, after trial division by small primes.
bool isProbablePrime(const BigInt& candidate, int rounds, const RandomSource& random);
// A prime of exactly `bits` bits with its top two bits set, so two of them make a modulus of twice the size.
BigInt randomPrime(size_t bits, const RandomSource& random);
// A key with a modulus of `modulusBits` bits (even, at least 32) and public exponent e.
RsaPrivateKey generateRsaKey(size_t modulusBits, const RandomSource& random = systemRandom, uint32_t e = 65537);

// The key-file bytes of a public key.
Bytes encodeKeyFile(const BigInt& e, const BigInt& n, int32_t keySize);
// The key-file bytes around any decoded body (rotated, digested, with the header).
Bytes encodeKeyFileBody(const Bytes& body, int32_t keySize);

// Big-endian hexadecimal text of a non-negative integer ("0" for zero), and back.
std::string bigIntToHex(const BigInt& value);
std::optional<BigInt> bigIntFromHex(std::string_view text);
