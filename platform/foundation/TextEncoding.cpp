/*
 * Converts text between UTF-8, UTF-16 and GB 18030, and measures and cuts UTF-8 text by UTF-16
 * positions. UTF-8 input is walked by nextCodePoint, which moves on by at least one byte per call,
 * so the loops built on it end even on broken input. UTF-16 is decoded by utf16UnitsToUtf8, and GB
 * 18030 goes through convert, whose error callback makes a caller strict or lossy. No state is
 * kept between calls; each conversion opens and closes its own iconv descriptor.
 */
#include "platform/foundation/TextEncoding.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `pos`, advancing it; an invalid sequence answers U+FFFD and skips one byte.
char32_t nextCodePoint(std::string_view s, size_t& pos, bool* valid = nullptr)
{
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    // The caller guarantees pos < s.size(); the subtraction in the length check below relies on it
    // too.
    unsigned char lead = byte(pos);
    if (valid)
        *valid = true;
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    size_t extra = 0;
    char32_t cp = 0, minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        extra = SIZE_MAX;
    }
    // All continuation bytes must be present: a three-byte lead (extra = 2) with two bytes left
    // fails, as 2 < 2 is false. SIZE_MAX marks a byte that cannot start a sequence.
    bool ok = extra != SIZE_MAX && extra < s.size() - pos;
    for (size_t i = 1; ok && i <= extra; ++i) {
        unsigned char c = byte(pos + i);
        if ((c & 0xC0) != 0x80)
            ok = false;
        else
            cp = (cp << 6) | (c & 0x3F);
    }
    // The minimum rejects overlong forms such as C0 80, which would decode to 0 although two bytes
    // are meant for 0x80 and up. Surrogates and values above U+10FFFF are not valid in UTF-8
    // either.
    if (ok && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
        ok = false;
    if (!ok) {
        // Bytes after the bad one are read afresh, so E4 41 gives U+FFFD and then "A".
        ++pos;
        if (valid)
            *valid = false;
        return kReplacement;
    }
    pos += extra + 1;
    return cp;
}

// Writes the code point's UTF-8 bytes at `out` and answers the byte after them.
inline char* putUtf8(char* out, char32_t cp)
{
    // Needs room for up to four bytes at `out`. U+4E2D takes the three-byte branch and becomes E4
    // B8 AD.
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp)
{
    char bytes[4];
    out.append(bytes, static_cast<size_t>(putUtf8(bytes, cp) - bytes));
}

void appendUtf16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// Decodes UTF-16 units fetched by `unit(i)` for i < count. Texts decoded from replies come through here
// cell by cell, so the output is sized once for the worst case (3 bytes a unit; a surrogate pair takes
// 4 for its 2 units) and cut to length: a short name stays within the string's own buffer.
template<typename UnitAt>
std::string utf16UnitsToUtf8(size_t count, UnitAt unit)
{
    std::string out(count * 3, '\0');
    char* end = out.data();
    for (size_t i = 0; i < count; ++i) {
        char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
            char32_t low = unit(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                end = putUtf8(end, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // A surrogate without its partner becomes U+FFFD by itself; the unit after it is not
        // consumed and gets decoded on its own turn.
        end = putUtf8(end, u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
    }
    out.resize(static_cast<size_t>(end - out.data()));
    return out;
}

// Runs iconv over the whole input. On an invalid or incomplete sequence `onError` is given the output so
// far and answers how many input bytes to skip (0 aborts the conversion, answering false).
template<typename OnError>
bool convert(const char* to, const char* from, const char* in, size_t inSize, std::string& out, OnError onError)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    out.clear();
    char buffer[1024];
    char* inPtr = const_cast<char*>(in);
    size_t inLeft = inSize;
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // errno is saved at once, because the append may allocate and change it.
        int error = errno;
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        // A full buffer (E2BIG) is no error: its output was just saved and the next round goes on
        // from the advanced inPtr. On success inLeft is 0 and the loop ends.
        if (r != static_cast<size_t>(-1) || error == E2BIG)
            continue;
        size_t skip = onError(out, inPtr, inLeft);
        if (skip == 0 || skip > inLeft) {
            ok = false;
            break;
        }
        inPtr += skip;
        inLeft -= skip;
        // Puts the descriptor back in its initial state before reading on past the skipped bytes.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    if (ok) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        // A null input makes iconv write out whatever closing bytes a stateful target still owes.
        iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
    }
    iconv_close(cd);
    return ok;
}

}

size_t utf16Length(std::string_view utf8)
{
    size_t length = 0;
    for (size_t pos = 0; pos < utf8.size();)
        length += nextCodePoint(utf8, pos) >= 0x10000 ? 2 : 1;
    return length;
}

std::u16string utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();)
        appendUtf16(out, nextCodePoint(utf8, pos));
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16)
{
    return utf16UnitsToUtf8(utf16.size(), [&](size_t i) { return static_cast<char32_t>(utf16[i]); });
}

std::string utf16LEToUtf8(const uint8_t* bytes, size_t size)
{
    if (!bytes)
        return {};
    return utf16UnitsToUtf8(size / 2, [&](size_t i) {
        return static_cast<char32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    });
}

Bytes utf8ToUtf16LE(std::string_view utf8)
{
    std::u16string units = utf8ToUtf16(utf8);
    Bytes out;
    out.reserve(units.size() * 2);
    for (char16_t u : units) {
        out.push_back(static_cast<uint8_t>(u & 0xFF));
        out.push_back(static_cast<uint8_t>(u >> 8));
    }
    return out;
}

std::optional<std::string> gb18030ToUtf8(const uint8_t* bytes, size_t size)
{
    std::string out;
    if (size == 0)
        return out;
    // Skipping 0 makes convert stop at the first bad sequence; the answer is also nullopt when
    // iconv offers no such converter.
    if (!convert("UTF-8", "GB18030", reinterpret_cast<const char*>(bytes), size, out,
            [](std::string&, const char*, size_t) { return size_t(0); }))
        return std::nullopt;
    return out;
}

std::string gb18030ToUtf8Lossy(const uint8_t* bytes, size_t size)
{
    std::string out;
    if (size == 0)
        return out;
    bool ok = convert("UTF-8", "GB18030", reinterpret_cast<const char*>(bytes), size, out,
        [](std::string& produced, const char*, size_t) {
            // Dropping a single byte lets the next one be tried as the start of a new sequence.
            appendUtf8(produced, kReplacement);
            return size_t(1);
        });
    // With a skip of 1, convert fails only when the descriptor cannot be opened, which ends as an
    // empty text.
    return ok ? out : std::string();
}

std::string sanitizeUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        size_t start = pos;
        bool valid = true;
        // The flag, not the code point, tells an error from a U+FFFD that the text really
        // contains.
        char32_t cp = nextCodePoint(text, pos, &valid);
        if (valid)
            out.append(text.substr(start, pos - start));
        else
            appendUtf8(out, cp);
    }
    return out;
}

std::optional<Bytes> utf8ToGb18030(std::string_view utf8)
{
    for (size_t pos = 0; pos < utf8.size();) {
        bool valid = true;
        nextCodePoint(utf8, pos, &valid);
        if (!valid)
            return std::nullopt;
    }
    std::string out;
    if (!utf8.empty()
        && !convert("GB18030", "UTF-8", utf8.data(), utf8.size(), out,
            [](std::string&, const char*, size_t) { return size_t(0); }))
        return std::nullopt;
    return bytesFromString(out);
}

Bytes utf8ToGb18030Lossy(std::string_view utf8)
{
    // Invalid UTF-8 first becomes "?", so iconv sees only whole characters.
    std::string clean;
    clean.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        size_t start = pos;
        bool valid = true;
        nextCodePoint(utf8, pos, &valid);
        if (valid)
            clean.append(utf8.substr(start, pos - start));
        else
            clean += '?';
    }
    std::string out;
    if (clean.empty())
        return {};
    bool ok = convert("GB18030", "UTF-8", clean.data(), clean.size(), out,
        [](std::string& produced, const char* at, size_t left) {
            // `clean` holds whole characters and iconv stops at the start of one, so decoding from
            // there gives the full length to skip. Skipping one byte would leave continuation
            // bytes behind, each adding another "?".
            produced += '?';
            size_t pos = 0;
            nextCodePoint(std::string_view(at, left), pos);
            return pos;
        });
    return ok ? bytesFromString(out) : Bytes {};
}

std::string utf16Substring(std::string_view utf8, size_t location, size_t length)
{
    std::u16string units = utf8ToUtf16(utf8);
    // substr throws for a location past the end, so that case is answered first; the length it
    // clamps itself.
    if (location >= units.size())
        return {};
    return utf16ToUtf8(std::u16string_view(units).substr(location, length));
}

size_t utf8OffsetOfUtf16Index(std::string_view utf8, size_t index)
{
    // An index inside a surrogate pair answers the byte after the pair: for a single four-byte
    // character, index 1 gives 4.
    size_t units = 0, pos = 0;
    while (pos < utf8.size() && units < index)
        units += nextCodePoint(utf8, pos) >= 0x10000 ? 2 : 1;
    return pos;
}

std::optional<std::string> utf16Replace(std::string_view utf8, size_t location, size_t length, std::string_view replacement)
{
    size_t total = utf16Length(utf8);
    // Comparing with total - location avoids the overflow that location + length could have with
    // huge values.
    if (location > total || length > total - location)
        return std::nullopt;
    size_t from = utf8OffsetOfUtf16Index(utf8, location);
    size_t to = utf8OffsetOfUtf16Index(utf8, location + length);
    std::string result(utf8.substr(0, from));
    result += replacement;
    result += utf8.substr(to);
    return result;
}

size_t utf16LengthOfLastCharacter(std::string_view utf8)
{
    if (utf8.empty())
        return 0;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte. Only the last code point
    // counts, so a trailing combining mark is measured without its base letter.
    size_t start = utf8.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80)
        --start;
    return utf16Length(utf8.substr(start));
}
