/*
 * Measures, copies, compares and converts zero-terminated text in caller-owned buffers, and
 * formats numbers for display. formatNumberWithUnit builds its text as bytes, adds the percent
 * sign with strCatN and converts the result with cStringToWide.
 */
#include "engine/PhText.h"

#include "platform/foundation/TextEncoding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

int32_t wideStrLen(const char16_t* text)
{
    if (!text)
        return 0;
    int32_t n = 0;
    while (text[n])
        ++n;
    return n;
}

void wideStrCopyN(char16_t* dst, int32_t n, const char16_t* src)
{
    if (!dst || n < 1)
        return;
    int32_t i = 0;
    if (src) {
        for (; i < n - 1 && src[i]; ++i)
            dst[i] = src[i];
    }
    dst[i] = 0;
}

int32_t wideStrCmp(const char16_t* a, const char16_t* b)
{
    // Null pointers are redirected to this empty text, so null and "" compare as equal.
    static const char16_t empty[1] = { 0 };
    a = a ? a : empty;
    b = b ? b : empty;
    for (;; ++a, ++b) {
        if (*a != *b)
            return *a < *b ? -1 : 1;
        if (!*a)
            return 0;
    }
}

int32_t cStringToWide(const char* src, char16_t* dst, int32_t n)
{
    if (!dst)
        return 1;
    std::u16string text;
    if (src && n >= 0) {
        std::string_view bytes(src);
        // Input that sanitizing would change is not valid UTF-8; the text then stays empty and dst
        // receives only the terminator.
        if (sanitizeUtf8(bytes) == bytes)
            text = utf8ToUtf16(bytes);
    }
    size_t count = std::min<size_t>(text.size(), static_cast<size_t>(std::max(n, 0)));
    // Never leave half of a surrogate pair at the cut.
    if (count > 0 && count < text.size() && text[count - 1] >= 0xd800 && text[count - 1] <= 0xdbff)
        --count;
    std::copy_n(text.data(), count, dst);
    dst[count] = 0;
    return 1;
}

void strCatN(char* dst, int32_t n, const char* src)
{
    if (!dst || n < 1)
        return;
    int32_t len = 0;
    while (len < n && dst[len])
        ++len;
    if (len >= n) { // no terminator inside the buffer: end it at the last byte
        dst[n - 1] = 0;
        return;
    }
    if (src) {
        // Stops one byte early for the terminator: appending "wxyz" to "ab" in a buffer of 5 gives
        // "abwx".
        while (len < n - 1 && *src)
            dst[len++] = *src++;
    }
    dst[len] = 0;
}

void* fillBytes(void* buffer, int value, int32_t count)
{
    if (buffer && count > 0)
        std::memset(buffer, value, static_cast<size_t>(count));
    return buffer;
}

bool isDecimalDigit(int code)
{
    return code >= '0' && code <= '9';
}

void formatNumberWithUnit(unsigned decimals, char16_t* dst, bool useUnits, bool dashForEmpty,
    bool appendPercent, float value)
{
    if (!dst)
        return;
    // The longest text is a negative 39-digit float with five decimals, 46 characters, so a
    // percent sign and the terminator just fit.
    char buffer[48] = { 0 };
    // A value that is not a number has nothing to show; never print "nan" or "inf".
    if ((dashForEmpty && (value == 0 || value == kPhNoValue)) || !std::isfinite(value)) {
        cStringToWide("-", dst, 16);
        return;
    }
    // Decimals outside 1 to 5 mean none. The setting applies only to values shown without a unit,
    // since the unit branches fix their own precision.
    int d = decimals >= 1 && decimals <= 5 ? static_cast<int>(decimals) : 0;
    double v = value;
    // The larger unit is tested first. 250000000 gives "2.50亿" and 123456 gives "12.3万", while
    // 99999 is still written in full.
    if (useUnits && (v >= 100000000.0 || v <= -100000000.0)) {
        std::snprintf(buffer, sizeof buffer, "%.2f亿", v / 100000000.0);
    } else if (useUnits && (v >= 100000.0 || v <= -100000.0)) {
        std::snprintf(buffer, sizeof buffer, "%.1f万", v / 10000.0);
    } else if (d == 0) {
        // Truncated toward zero; kept inside the 64-bit range so a huge value cannot overflow the cast.
        double t = std::trunc(v);
        long whole = t >= 9.2e18 ? INT64_MAX : t <= -9.2e18 ? INT64_MIN : static_cast<long>(t);
        std::snprintf(buffer, sizeof buffer, "%ld", whole);
    } else {
        char format[16];
        std::snprintf(format, sizeof format, "%%.%df", d);
        std::snprintf(buffer, sizeof buffer, format, v);
    }
    if (appendPercent)
        strCatN(buffer, sizeof buffer, "%");
    cStringToWide(buffer, dst, 16);
}
