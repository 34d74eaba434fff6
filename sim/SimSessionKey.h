#pragma once
// The simulator's half of the session-key exchange: the private key matching resources/pubkey.bin,
// kept as text in sim/keys/, and the unwrapping of the client's wrapped session key.
#include "network/RsaKeyFile.h"

#include <optional>
#include <string>
#include <string_view>

// Key text: lines "keySize <decimal>", "n <hex>", "e <hex>", "p <hex>", "q <hex>"; "#" starts a comment.
std::string encodePrivateKeyText(const RsaPrivateKey& key, int32_t keySize);
// A holder with the private key and its key size; nullopt when a line is missing or does not fit.
std::optional<RsaKeyHolder> parsePrivateKeyText(std::string_view text);
// The private key file beside the simulator's sources.
std::string simPrivateKeyPath();
std::optional<RsaKeyHolder> loadSimPrivateKey(const std::string& path = simPrivateKeyPath());

// The session key of a wrapped-key text (upper- or lower-case hexadecimal, each block's result as
// little-endian words, at the modulus's full width or only as many as it uses); nullopt when it does
// not unwrap to a consistent [length][bytes] sequence or is longer than the client's 128-byte output.
std::optional<std::string> unwrapSessionKey(const RsaKeyHolder& holder, std::string_view hex);
