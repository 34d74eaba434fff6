#pragma once
// Orders texts by the pinyin initials of their Chinese characters (other characters by their own code),
// as stock and branch lists sort names.
#include <string_view>

class chineseStrCompare {
public:
    // 1 when a sorts after b, -1 before, 0 equal. Positions compare by initial letter; equal letters are
    // told apart by the texts' first characters; a shorter text that matched all the way sorts after.
    static int ChStrCompare(std::string_view a, std::string_view b);
    // The letter a UTF-16 unit sorts by: the pinyin initial for U+4E00..U+9FA6, else its low 8 bits.
    static char sortLetter(char16_t unit);
};
