/*
 * Converts both UTF-8 texts to UTF-16 and walks them in step, turning each unit into a one-byte
 * sort letter and stopping at the first pair that differs.
 */
#include "network/chineseStrCompare.h"

#include "platform/foundation/TextEncoding.h"

#include <cstdint>
#include <string>

#include "network/PinyinInitials.inc"

char chineseStrCompare::sortLetter(char16_t unit)
{
    if (unit >= 0x4E00 && unit <= 0x9FA6) {
        // 重 and 长 sort under their reading "chong" / "chang".
        if (unit == 0x91CD || unit == 0x957F)
            return 'c';
        return kPinyinInitials[unit - 0x4E00];
    }
    return static_cast<char>(unit & 0xff);
}

int chineseStrCompare::ChStrCompare(std::string_view a, std::string_view b)
{
    const std::u16string left = utf8ToUtf16(a);
    const std::u16string right = utf8ToUtf16(b);
    for (size_t i = 0; i < left.size() && i < right.size(); ++i) {
        // The cast makes letters signed on every platform, so a low byte of 0x80 or more is
        // negative and sorts before ASCII.
        auto letterA = static_cast<int8_t>(sortLetter(left[i]));
        auto letterB = static_cast<int8_t>(sortLetter(right[i]));
        if (letterA > letterB)
            return 1;
        if (letterA < letterB)
            return -1;
        // Can only decide at i = 0; later characters that share an initial count as equal.
        if (left[0] != right[0])
            return left[0] < right[0] ? -1 : 1;
    }
    if (left.size() < right.size())
        return 1;
    if (left.size() > right.size())
        return -1;
    return 0;
}
