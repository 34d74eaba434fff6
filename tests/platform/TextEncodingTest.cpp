/*
 * Checks the conversions between UTF-8 text and UTF-16, GB 18030, Base64 and hex bytes. Text is
 * held as UTF-8 while positions and lengths are counted in UTF-16 units, so an emoji counts as
 * two. Malformed input is handled in two ways: the UTF-16 conversions and the Lossy functions put
 * a replacement in its place, while the strict GB 18030 functions and the Base64 and hex decoders
 * return no value.
 */
#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/TextEncoding.h"

#include <gtest/gtest.h>

TEST(TextEncoding, Utf16LengthsAndRanges)
{
    struct Case { std::string text; size_t units; };
    Case cases[] = {
        { "", 0 },
        { "abc", 3 },
        { "浦发银行", 4 },
        { "A股😀", 4 },              // outside the basic plane: a surrogate pair
        { "\xff" "a", 2 },            // invalid byte counts as one replacement
        { "\xe6\xb5", 2 },            // truncated sequence: each byte replaced
        { "\xc0\xaf", 2 },            // overlong "/" is invalid
        { "\xed\xa0\x80", 3 },        // encoded surrogate is invalid
    };
    for (auto& c : cases) {
        EXPECT_EQ(utf16Length(c.text), c.units) << c.text;
        EXPECT_EQ(utf8ToUtf16(c.text).size(), c.units) << c.text;
    }
    EXPECT_EQ(utf16Substring("A股😀x", 1, 3), "股😀");
    // The units are A 0, 股 1, the emoji 2 and 3, x 4, so starting at 3 keeps only its low
    // surrogate, which becomes U+FFFD.
    EXPECT_EQ(utf16Substring("A股😀x", 3), "\xEF\xBF\xBDx");  // half a pair
    EXPECT_EQ(utf16Substring("abc", 5, 2), "");
    EXPECT_EQ(utf16Substring("abc", 1, 100), "bc");
    // A takes one byte and 股 three, so unit 2 starts at byte 4; an index past the end gives the
    // byte length, 5.
    EXPECT_EQ(utf8OffsetOfUtf16Index("A股b", 2), 4u);
    EXPECT_EQ(utf8OffsetOfUtf16Index("A股b", 9), 5u);
    EXPECT_EQ(sanitizeUtf8("a\xff"), "a\xEF\xBF\xBD");
}

TEST(TextEncoding, Utf16LittleEndian)
{
    EXPECT_EQ(utf8ToUtf16LE("A股"), (Bytes { 0x41, 0x00, 0xA1, 0x80 }));
    EXPECT_EQ(utf16LEToUtf8(Bytes { 0x41, 0x00, 0xA1, 0x80, 0x42 }), "A股");             // odd byte dropped
    EXPECT_EQ(utf16LEToUtf8(Bytes { 0x3D, 0xD8, 0x00, 0xDE }), "😀");
    // The unit D83D needs a low surrogate after it; 0041 is none, so only the first unit is
    // replaced and A is still read.
    EXPECT_EQ(utf16LEToUtf8(Bytes { 0x3D, 0xD8, 0x41, 0x00 }), "\xEF\xBF\xBD" "A");       // lone high surrogate
    EXPECT_EQ(utf16LEToUtf8(Bytes { 0x00, 0xDC }), "\xEF\xBF\xBD");                       // lone low surrogate
    EXPECT_EQ(utf16LEToUtf8(Bytes {}), "");
    EXPECT_EQ(utf16ToUtf8(utf8ToUtf16("混合 text 😀")), "混合 text 😀");
}

TEST(TextEncoding, Gb18030BothWays)
{
    Bytes gbk { 0xC6, 0xD6, 0xB7, 0xA2, 0xD2, 0xF8, 0xD0, 0xD0 };  // 浦发银行 in GBK
    EXPECT_EQ(utf8ToGb18030("浦发银行"), gbk);
    EXPECT_EQ(gb18030ToUtf8(gbk), "浦发银行");
    Bytes emoji { 0x94, 0x39, 0xFC, 0x36 };  // four-byte GB 18030 form of U+1F600
    EXPECT_EQ(utf8ToGb18030("😀"), emoji);
    EXPECT_EQ(gb18030ToUtf8(emoji), "😀");
    EXPECT_EQ(gb18030ToUtf8(Bytes {}), "");

    EXPECT_EQ(gb18030ToUtf8(Bytes { 0xC6 }), std::nullopt);         // truncated
    EXPECT_EQ(gb18030ToUtf8(Bytes { 0x41, 0xFF, 0x42 }), std::nullopt);
    EXPECT_EQ(gb18030ToUtf8Lossy(Bytes { 0x41, 0xFF, 0x42 }), "A\xEF\xBF\xBD" "B");
    EXPECT_EQ(gb18030ToUtf8Lossy(Bytes { 0x41, 0xC6 }), "A\xEF\xBF\xBD");
    EXPECT_EQ(utf8ToGb18030("a\xff"), std::nullopt);
    EXPECT_EQ(utf8ToGb18030Lossy("a\xff浦"), (Bytes { 'a', '?', 0xC6, 0xD6 }));
}

TEST(Base64, EncodeAndDecode)
{
    struct Case { std::string plain, encoded; };
    Case cases[] = { { "", "" }, { "f", "Zg==" }, { "fo", "Zm8=" }, { "foo", "Zm9v" }, { "foob", "Zm9vYg==" },
        { "\xff\xfe\xfd", "//79" } };
    for (auto& c : cases) {
        EXPECT_EQ(base64Encode(c.plain), c.encoded);
        EXPECT_EQ(base64Decode(c.encoded), bytesFromString(c.plain));
    }
    EXPECT_EQ(base64Decode(" Zm9v\r\nYg==\n"), bytesFromString("foob"));
    EXPECT_EQ(base64Decode("Zm8"), bytesFromString("fo"));
    // Refused in turn: a foreign character, a lone digit that cannot fill a byte, data after
    // padding, too much padding, padding first, and five digits, which leave one over.
    for (const char* bad : { "Zm9v!", "Z", "Zg=a", "Zg===", "=Zg=", "Zm9vY" })
        EXPECT_EQ(base64Decode(bad), std::nullopt) << bad;
}

TEST(Hex, EncodeAndDecode)
{
    Bytes bytes { 0x00, 0xAB, 0x7F };
    EXPECT_EQ(hexEncode(bytes), "00ab7f");
    EXPECT_EQ(hexEncode(bytes, true), "00AB7F");
    EXPECT_EQ(hexDecode("00aB7f"), bytes);
    EXPECT_EQ(hexDecode("abc"), std::nullopt);
    EXPECT_EQ(hexDecode("zz"), std::nullopt);
}

TEST(TextEncoding, Utf16RangesReplaceWholeCharactersAndRefuseRangesPastTheEnd)
{
    // "a😀中": the emoji takes two UTF-16 units.
    std::string text = "a\xF0\x9F\x98\x80\xE4\xB8\xAD";
    EXPECT_EQ(utf16Replace(text, 1, 2, "b"), std::optional<std::string>("ab\xE4\xB8\xAD"));
    // The text has 1 + 2 + 1 = 4 units: an empty range at 4 appends, but 3 + 2 = 5 runs past the
    // end and is refused, as is a start at 5.
    EXPECT_EQ(utf16Replace(text, 4, 0, "!"), std::optional<std::string>(text + "!"));
    EXPECT_FALSE(utf16Replace(text, 3, 2, ""));
    EXPECT_FALSE(utf16Replace(text, 5, 0, "x"));
    EXPECT_EQ(utf16LengthOfLastCharacter(text), 1u);
    EXPECT_EQ(utf16LengthOfLastCharacter("a\xF0\x9F\x98\x80"), 2u);
    EXPECT_EQ(utf16LengthOfLastCharacter(""), 0u);
}
