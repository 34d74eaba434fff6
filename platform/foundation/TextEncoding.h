#pragma once
// Text encodings: our texts are UTF-8; the platform counts lengths in UTF-16 units, the servers speak
// GB 18030 (a superset of GBK) and UTF-16LE. Every decoder reads only its input; invalid units or
// sequences become U+FFFD unless the function answers std::nullopt.
#include "platform/foundation/Bytes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Number of UTF-16 units the text takes (an invalid UTF-8 byte counts as one replacement unit).
size_t utf16Length(std::string_view utf8);

std::u16string utf8ToUtf16(std::string_view utf8);
// Lone surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);

// UTF-16 little-endian bytes <-> UTF-8. An odd trailing byte is dropped.
std::string utf16LEToUtf8(const uint8_t* bytes, size_t size);
inline std::string utf16LEToUtf8(const Bytes& bytes) { return utf16LEToUtf8(bytes.data(), bytes.size()); }
Bytes utf8ToUtf16LE(std::string_view utf8);

// GB 18030 <-> UTF-8 through iconv; std::nullopt when the input is not valid in its encoding.
std::optional<std::string> gb18030ToUtf8(const uint8_t* bytes, size_t size);
inline std::optional<std::string> gb18030ToUtf8(const Bytes& bytes) { return gb18030ToUtf8(bytes.data(), bytes.size()); }
inline std::optional<std::string> gb18030ToUtf8(std::string_view bytes)
{
    return gb18030ToUtf8(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
std::optional<Bytes> utf8ToGb18030(std::string_view utf8);
// As utf8ToGb18030, but what cannot be converted becomes "?" instead of failing the whole text.
Bytes utf8ToGb18030Lossy(std::string_view utf8);
// Decodes GB 18030, turning each undecodable byte into U+FFFD.
std::string gb18030ToUtf8Lossy(const uint8_t* bytes, size_t size);
inline std::string gb18030ToUtf8Lossy(const Bytes& bytes) { return gb18030ToUtf8Lossy(bytes.data(), bytes.size()); }

// Replaces every invalid UTF-8 sequence by U+FFFD.
std::string sanitizeUtf8(std::string_view text);

// The UTF-16 range [location, location + length) of a text, clamped to the text; a surrogate pair cut in
// half becomes U+FFFD (the platform's substringWithRange, without its out-of-range exception).
std::string utf16Substring(std::string_view utf8, size_t location, size_t length = std::u16string::npos);
// Byte offset in the UTF-8 text where UTF-16 unit `index` begins (the text's size when past the end).
size_t utf8OffsetOfUtf16Index(std::string_view utf8, size_t index);
// The text with the UTF-16 range [location, location + length) replaced; nothing when the range is not
// within the text.
std::optional<std::string> utf16Replace(std::string_view utf8, size_t location, size_t length, std::string_view replacement);
// How many UTF-16 units the text's last character takes (0 for an empty text).
size_t utf16LengthOfLastCharacter(std::string_view utf8);
