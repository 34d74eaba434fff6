/*
 * Expands a printf-style format and its arguments into a caller's fixed buffer, with one template
 * serving byte and 16-bit text. The four entry points hand over to formatCore, which walks the
 * format once, copying plain units and parsing each % sequence into a Directive before it fetches
 * the argument. Integer conversions build their digits as a string and leave sign, prefix and
 * padding to putPadded. The buffer is written through Output alone, which refuses units once it is
 * full; that ends the walk and turns the result into -1.
 */
#include "engine/PhFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Widths and precisions beyond this cannot fit any buffer the engine formats into.
constexpr int kMaxField = 4096;

// Bounded writer over the destination buffer. It needs a non-null dst and n of at least 1, which
// formatCore checks before building one, because the overflow path writes to m_dst[m_n - 1].
template<typename U>
class Output {
public:
    Output(U* dst, int32_t n) : m_dst(dst), m_n(n) { }

    // Stores one unit when a slot for the terminator remains behind it.
    bool put(U unit)
    {
        if (m_full)
            return false;
        // With n = 4, "abc" fits and finish() ends it at index 3; a fourth unit is refused here,
        // the text is terminated at index 3 and the writer stays full from then on.
        if (m_count + 1 >= m_n) {
            m_full = true;
            m_dst[m_n - 1] = 0;
            return false;
        }
        m_dst[m_count++] = unit;
        return true;
    }
    // Stops at the first refused unit, so a large width costs no more than the space left in the
    // buffer.
    void putRepeated(U unit, int times)
    {
        for (int i = 0; i < times && put(unit); ++i) { }
    }
    template<typename Text>
    void putText(const Text& text)
    {
        // Going through unsigned char keeps a byte of 0x80 or above from being sign-extended into
        // a 16-bit unit such as 0xFF80.
        for (auto c : text)
            if (!put(static_cast<U>(static_cast<unsigned char>(c))))
                return;
    }
    int32_t finish()
    {
        if (m_full)
            return -1;
        m_dst[m_count] = 0;
        return m_count;
    }
    int32_t count() const { return m_count; }
    bool full() const { return m_full; }

private:
    U* m_dst;
    int32_t m_n;
    int32_t m_count { 0 };
    bool m_full { false };
};

// One parsed % sequence. A width or precision of -1 means it was not given, which differs from an
// explicit 0.
struct Directive {
    bool left { false };
    bool plus { false };
    bool space { false };
    bool alternate { false };
    bool zero { false };
    int width { -1 };
    int precision { -1 };
    char length { 0 };
};

// Space padding goes before the prefix but zero padding goes after it, so the sign stays in front:
// "%05d" with -42 has a body of 3 and a pad of 2 and gives "-0042".
template<typename U>
void putPadded(Output<U>& out, const Directive& directive, const std::string& prefix, const std::string& digits)
{
    int body = static_cast<int>(prefix.size() + digits.size());
    int pad = std::max(directive.width - body, 0);
    if (!directive.left && !directive.zero)
        out.putRepeated(U(' '), pad);
    out.putText(prefix);
    if (!directive.left && directive.zero)
        out.putRepeated(U('0'), pad);
    out.putText(digits);
    if (directive.left)
        out.putRepeated(U(' '), pad);
}

std::string digitsOf(uint64_t value, unsigned base, bool upper)
{
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string digits;
    // The loop body runs before the test so that 0 yields "0" rather than no digits.
    do {
        digits.insert(digits.begin(), set[value % base]);
        value /= base;
    } while (value);
    return digits;
}

template<typename U>
int32_t formatCore(U* dst, int32_t n, const U* format, va_list args)
{
    if (!dst || n <= 0)
        return -1;
    Output<U> out(dst, n);
    // A null format counts as empty text: the buffer is terminated and the answer is 0.
    if (!format)
        return out.finish();
    const U* p = format;
    while (*p && !out.full()) {
        if (*p != U('%')) {
            out.put(*p++);
            continue;
        }
        const U* start = p++;
        Directive directive;
        // Flags may come in any order and repeat. Zeros are taken here first, so in "%05d" the 0
        // is a flag and only the 5 reaches the width.
        for (;; ++p) {
            if (*p == U('-'))
                directive.left = true;
            else if (*p == U('+'))
                directive.plus = true;
            else if (*p == U(' '))
                directive.space = true;
            else if (*p == U('#'))
                directive.alternate = true;
            else if (*p == U('0'))
                directive.zero = true;
            else
                break;
        }
        if (*p == U('*')) {
            int w = va_arg(args, int);
            // A negative width argument means left alignment with its absolute value. INT32_MIN
            // has no positive counterpart, so it is replaced before the negation could overflow.
            if (w < 0) {
                directive.left = true;
                w = w == INT32_MIN ? INT32_MAX : -w;
            }
            directive.width = std::min(w, kMaxField);
            ++p;
        } else if (*p >= U('0') && *p <= U('9')) {
            directive.width = 0;
            // Capping after each digit keeps the multiplication from overflowing however many
            // digits the format holds.
            for (; *p >= U('0') && *p <= U('9'); ++p)
                directive.width = std::min(directive.width * 10 + (*p - U('0')), kMaxField);
        }
        if (*p == U('.')) {
            ++p;
            directive.precision = 0;
            if (*p == U('*')) {
                directive.precision = std::clamp(va_arg(args, int), 0, kMaxField);
                ++p;
            } else {
                for (; *p >= U('0') && *p <= U('9'); ++p)
                    directive.precision = std::min(directive.precision * 10 + (*p - U('0')), kMaxField);
            }
        }
        // Only the last h or l is remembered, so "ll" acts like "l" and "hh" like "h".
        for (; *p == U('h') || *p == U('l') || *p == U('L'); ++p)
            if (*p != U('L'))
                directive.length = static_cast<char>(*p);
        // Zeros appended on the right would change the number, so left alignment cancels zero
        // padding.
        if (directive.left)
            directive.zero = false;

        U conv = *p;
        // p stands on the terminator here and must not be advanced past it, hence the break ahead
        // of the increment below.
        if (!conv) { // the format ends inside a conversion: keep its text as it is
            for (const U* q = start; q < p; ++q)
                out.put(*q);
            break;
        }
        ++p;
        switch (conv) {
        case U('d'):
        case U('i'): {
            int64_t v = directive.length == 'l' ? va_arg(args, long)
                : directive.length == 'h'       ? static_cast<short>(va_arg(args, int))
                                           : va_arg(args, int);
            // Negating as unsigned gives the right magnitude even for the lowest 64-bit value,
            // whose signed negation would overflow.
            uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
            std::string digits = digitsOf(magnitude, 10, false);
            // Precision is a minimum digit count, and the sign is kept apart so it is not counted:
            // "%.5d" with -42 gives "-00042".
            if (directive.precision > static_cast<int>(digits.size()))
                digits.insert(0, directive.precision - digits.size(), '0');
            std::string sign = v < 0 ? "-" : directive.plus ? "+" : directive.space ? " " : "";
            putPadded(out, directive, sign, digits);
            break;
        }
        case U('u'):
        case U('o'):
        case U('x'):
        case U('X'):
        case U('p'): {
            uint64_t v;
            if (conv == U('p'))
                v = reinterpret_cast<uintptr_t>(va_arg(args, void*));
            else if (directive.length == 'l')
                v = va_arg(args, unsigned long);
            else if (directive.length == 'h')
                v = static_cast<unsigned short>(va_arg(args, unsigned));
            else
                v = va_arg(args, unsigned);
            unsigned base = conv == U('u') ? 10 : conv == U('o') ? 8 : 16;
            std::string digits = digitsOf(v, base, conv == U('X'));
            int precision = directive.precision;
            // A pointer printed without a width is filled with zeros to at least 16 digits; an
            // explicit width turns that off.
            if (conv == U('p') && directive.width < 0)
                precision = std::max(precision, 16);
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, precision - digits.size(), '0');
            std::string prefix;
            // The octal prefix is itself a digit, so it is left out when the digits already start
            // with 0: 8 gives "010", while 0 stays "0".
            if (directive.alternate && base == 8 && digits[0] != '0')
                prefix = "0";
            else if (directive.alternate && base == 16)
                prefix = "0x";
            putPadded(out, directive, prefix, digits);
            break;
        }
        case U('c'): {
            std::string one(1, static_cast<char>(va_arg(args, int) & 0xff));
            // Only alignment and width are passed on, so the zero flag and precision have no
            // effect on a character.
            putPadded(out, Directive { directive.left, false, false, false, false, directive.width }, "", one);
            break;
        }
        case U('s'): {
            // The argument must point to text of the same unit type as the format, so the wide
            // formatter expects char16_t text here. Null prints as empty text but is still padded
            // to the width.
            const U* s = va_arg(args, const U*);
            std::basic_string<U> text;
            for (; s && *s && (directive.precision < 0 || static_cast<int>(text.size()) < directive.precision); ++s)
                text += *s;
            int pad = std::max(directive.width - static_cast<int>(text.size()), 0);
            if (!directive.left)
                out.putRepeated(U(' '), pad);
            for (U c : text)
                if (!out.put(c))
                    break;
            if (directive.left)
                out.putRepeated(U(' '), pad);
            break;
        }
        // Produces no text; it stores the number of units written so far through the caller's
        // pointer.
        case U('n'):
            if (directive.length == 'l') {
                if (auto* place = va_arg(args, long*))
                    *place = out.count();
            } else if (auto* place = va_arg(args, int*)) {
                *place = out.count();
            }
            break;
        case U('%'):
            out.put(U('%'));
            break;
        case U('f'):
        case U('F'): {
            double v = va_arg(args, double);
            std::string text;
            if (!std::isfinite(v)) {
                // A number that is not one shows as a dash, never as "nan" or "inf".
                text = "-";
                // The dash takes one column of the width and spaces before it fill the rest, so
                // columns stay aligned.
                text.insert(0, std::max(directive.width - 1, 0), ' ');
            } else {
                char conversion[32];
                if (directive.precision >= 0 && directive.width >= 0)
                    std::snprintf(conversion, sizeof conversion, "%%%d.%dlf", directive.width, directive.precision);
                else if (directive.precision >= 0)
                    std::snprintf(conversion, sizeof conversion, "%%.%dlf", directive.precision);
                else
                    std::snprintf(conversion, sizeof conversion, "%%%dlf", std::max(directive.width, 0));
                // The first call only measures. The string then gets one extra byte for the
                // terminator that the second call writes, and that byte is dropped again
                // afterwards.
                int size = std::snprintf(nullptr, 0, conversion, v);
                text.resize(static_cast<size_t>(std::max(size, 0)) + 1);
                std::snprintf(text.data(), text.size(), conversion, v);
                text.resize(text.size() - 1);
            }
            out.putText(text);
            break;
        }
        // An unknown conversion is shown as % and its letter and takes no argument, so the
        // arguments after it still match their conversions.
        default:
            out.put(U('%'));
            out.put(conv);
            break;
        }
    }
    return out.finish();
}

}

// Takes the capacity before the buffer, the reverse of the other three entry points.
int32_t vformatText(int32_t n, char* dst, const char* format, va_list args)
{
    return formatCore<char>(dst, n, format, args);
}

int32_t formatText(char* dst, int32_t n, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int32_t count = formatCore<char>(dst, n, format, args);
    va_end(args);
    return count;
}

int32_t vformatWideText(char16_t* dst, int32_t n, const char16_t* format, va_list args)
{
    return formatCore<char16_t>(dst, n, format, args);
}

int32_t formatWideText(char16_t* dst, int32_t n, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    int32_t count = formatCore<char16_t>(dst, n, format, args);
    va_end(args);
    return count;
}
