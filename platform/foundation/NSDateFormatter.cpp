/*
 * Splits a pattern into literal texts and runs of field letters, a token list that both writing
 * and reading walk from left to right. Writing takes its numbers from NSCalendar::components.
 * Reading fills an NSDateComponents, whose defaults stand for missing fields, and checks the
 * ranges itself before dateFromComponents, which would roll bad fields over instead of refusing
 * them.
 */
#include "platform/foundation/NSDateFormatter.h"

#include "platform/foundation/NSCalendar.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Token {
    char field { 0 };  // 0 for literal text
    size_t count { 0 };
    std::string literal;
};

bool isField(char c) { return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'm' || c == 's' || c == 'S'; }

std::vector<Token> tokenize(const std::string& pattern)
{
    std::vector<Token> tokens;
    // Neighbouring literal characters join one token, so "yyyy. M" gives a year, the text ". " and
    // a month.
    auto addLiteral = [&](char c) {
        if (tokens.empty() || tokens.back().field)
            tokens.push_back(Token {});
        tokens.back().literal += c;
    };
    for (size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        if (c == '\'') {
            size_t close = pattern.find('\'', i + 1);
            if (close == i + 1) {
                addLiteral('\'');  // '' is a quote
                i += 2;
                continue;
            }
            // An unclosed quote makes the rest of the pattern literal; i then lands past the end
            // and stops the loop.
            if (close == std::string::npos)
                close = pattern.size();
            for (size_t j = i + 1; j < close; ++j)
                addLiteral(pattern[j]);
            i = close + 1;
            continue;
        }
        if (isField(c)) {
            size_t j = i;
            // The length of the run becomes the width: "yyyyMMdd" gives y with 4, M with 2 and d
            // with 2.
            while (j < pattern.size() && pattern[j] == c)
                ++j;
            tokens.push_back(Token { c, j - i, {} });
            i = j;
            continue;
        }
        addLiteral(c);
        ++i;
    }
    return tokens;
}

std::string padNumber(int64_t value, size_t width)
{
    // The sign is not counted in the width, and longer numbers are not cut: -5 at width 3 is
    // "-005", 2026 at width 1 is "2026".
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

}

std::string NSDateFormatter::stringFromDate(const NSDate& date) const
{
    NSCalendar calendar(timeZone());
    NSDateComponents c = calendar.components(date);
    std::string out;
    for (const Token& t : tokenize(m_dateFormat)) {
        switch (t.field) {
        case 0: out += t.literal; break;
        case 'y': out += t.count == 2 ? padNumber(c.year % 100, 2) : padNumber(c.year, t.count); break;
        case 'M': out += padNumber(c.month, t.count); break;
        case 'd': out += padNumber(c.day, t.count); break;
        case 'H': out += padNumber(c.hour, t.count); break;
        case 'm': out += padNumber(c.minute, t.count); break;
        case 's': out += padNumber(c.second, t.count); break;
        case 'S': {
            // The fraction, truncated to the pattern's digits.
            std::string fraction = padNumber(c.nanosecond, 9);
            // Padding to nine digits first keeps the leading zeros: 5000000 nanoseconds is
            // "005000000", so "SSS" writes "005".
            out += t.count <= 9 ? fraction.substr(0, t.count) : fraction + std::string(t.count - 9, '0');
            break;
        }
        }
    }
    return out;
}

std::optional<NSDate> NSDateFormatter::dateFromString(const std::string& text) const
{
    std::vector<Token> tokens = tokenize(m_dateFormat);
    NSDateComponents c;
    size_t pos = 0;
    for (size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (!t.field) {
            if (text.compare(pos, t.literal.size(), t.literal) != 0)
                return std::nullopt;
            pos += t.literal.size();
            continue;
        }
        bool nextIsField = k + 1 < tokens.size() && tokens[k + 1].field;
        // With another field right behind it, a number has no separator to end it, so it takes
        // exactly its width: "20260308" under "yyyyMMdd" splits into 2026, 03 and 08. Otherwise it
        // runs to the first non-digit, up to 4 digits for a year and 2 for the rest, or more if
        // the pattern is wider.
        size_t maxDigits = nextIsField ? t.count : std::max<size_t>(t.count, t.field == 'y' ? 4 : 2);
        if (t.field == 'S' && !nextIsField)
            maxDigits = 9;
        maxDigits = std::min<size_t>(maxDigits, 18);  // stays within a 64-bit number
        size_t minDigits = std::min<size_t>(nextIsField ? t.count : 1, maxDigits);
        size_t start = pos;
        while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9')
            ++pos;
        size_t digits = pos - start;
        // The minimum is at least 1, so std::stoll does not get an empty text, for which it would
        // throw.
        if (digits < minDigits)
            return std::nullopt;
        int64_t value = std::stoll(text.substr(start, digits));
        switch (t.field) {
        // Under "yy", "26" is 2026, but a year read with more or fewer digits is taken as it
        // stands: "1999" stays 1999.
        case 'y': c.year = t.count == 2 && digits == 2 ? 2000 + value : value; break;
        case 'M': c.month = static_cast<int>(value); break;
        case 'd': c.day = static_cast<int>(value); break;
        case 'H': c.hour = static_cast<int>(value); break;
        case 'm': c.minute = static_cast<int>(value); break;
        case 's': c.second = static_cast<int>(value); break;
        // Scaled by the digits read, not by the pattern's width: "5" is 500000000 nanoseconds and
        // "25" is 250000000.
        case 'S': c.nanosecond = static_cast<int>(std::lround(value * std::pow(10.0, 9.0 - static_cast<double>(digits)))); break;
        }
    }
    if (pos != text.size())
        return std::nullopt;
    // The month is tested before daysInMonth is called with it. 31 April is refused here rather
    // than becoming 1 May.
    if (c.year > 999999 || c.month < 1 || c.month > 12 || c.day < 1 || c.day > NSCalendar::daysInMonth(c.year, c.month) || c.hour > 23
        || c.minute > 59 || c.second > 59)
        return std::nullopt;
    return NSCalendar(timeZone()).dateFromComponents(c);
}

std::string NSDateFormatter::localizedStringFromDate(const NSDate& date, NSDateFormatterStyle dateStyle, NSDateFormatterStyle timeStyle)
{
    std::string pattern;
    if (dateStyle == NSDateFormatterStyle::ShortStyle)
        pattern = "yyyy/M/d";
    // The joining space is added only after a date; with both styles off the pattern stays empty
    // and so does the result.
    if (timeStyle == NSDateFormatterStyle::ShortStyle)
        pattern += pattern.empty() ? "HH:mm" : " HH:mm";
    return pattern.empty() ? std::string() : NSDateFormatter(pattern).stringFromDate(date);
}
