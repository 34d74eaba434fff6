#pragma once
// Form bodies as browsers send them (application/x-www-form-urlencoded, UTF-8): letters, digits and
// "*-._" stay, a space becomes "+", every other byte "%XX". Decoding is the exact inverse and refuses
// malformed escapes.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr const char* kFormContentType = "application/x-www-form-urlencoded; charset=UTF-8";

using FormPairs = std::vector<std::pair<std::string, std::string>>;

std::string formURLEncode(std::string_view value);
// "name=value&name=value" with names and values encoded.
std::string formURLEncodedBody(const FormPairs& pairs);
// The text of one encoded name or value; nothing for a bad "%" escape.
std::optional<std::string> formURLDecode(std::string_view encoded);
// The pairs of a body, in order; empty pieces skipped; nothing when any piece is malformed.
std::optional<FormPairs> formURLDecodedBody(std::string_view body);
