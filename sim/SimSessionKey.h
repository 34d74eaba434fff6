#pragma once
// The simulator's half of the session-key exchange: the private key matching resources/pubkey.bin,
// kept as text in sim/keys/, and the unwrapping of the client's wrapped session key.
#include "network/RsaKeyFile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The private key as the simulator keeps it: with the client's key size, and what its transform derives
// from it worked out once at load rather than for every block.
struct SimPrivateKey {
    RsaPrivateKey key;
    RsaPrivateTransformKey transform;
    int32_t keySize { 32 };
};
// nullopt when the key has no private transform.
std::optional<SimPrivateKey> makeSimPrivateKey(const RsaPrivateKey& key, int32_t keySize);

// Key text: lines "keySize <decimal>", "n <hex>", "e <hex>", "p <hex>", "q <hex>"; "#" starts a comment.
std::string encodePrivateKeyText(const RsaPrivateKey& key, int32_t keySize);
// nullopt when a line is missing or does not fit.
std::optional<SimPrivateKey> parsePrivateKeyText(std::string_view text);
// The private key file beside the simulator's sources.
std::string simPrivateKeyPath();
std::optional<SimPrivateKey> loadSimPrivateKey(const std::string& path = simPrivateKeyPath());

// The session key of a wrapped-key text: upper- or lower-case hexadecimal of the client's [16][16 key
// bytes] wrapped block by block, each block's result as little-endian words at the modulus's full width
// or with only the words it uses. Blocks are read in order, never gone back on, and no place and width is
// decrypted twice, so whatever a text holds it costs at most blocks + (blocks - 1) x width + 1 transforms
// (one with the simulator's own key, whose session key fits one block), counted into `transforms` when
// given. nullopt when it does not unwrap to a session key.
std::optional<std::string> unwrapSessionKey(const SimPrivateKey& key, std::string_view hex, size_t* transforms = nullptr);
