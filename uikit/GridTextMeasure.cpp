#include "uikit/GridTextMeasure.h"

#include "platform/graphics/TextLayout.h"

#include <algorithm>
#include <cmath>

// On one line the font sets a text of the alphabet as its characters' advances plus an adjustment for
// each neighbouring pair (kerning: "11" is set closer than two lone "1"s), and its line is as tall as the
// fonts of the characters it holds make it (万 and 亿 come from a taller fallback font). Advances, pair
// adjustments and line heights are each measured by the text engine once; summed in the engine's own
// steps they give exactly what the engine measures for the whole text.
namespace {

constexpr size_t kAlphabetSize = 20;
constexpr std::array<std::string_view, kAlphabetSize> kAlphabet { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "+", "-",
    ".", ",", "%", ":", "/", " ", "万", "亿" };
constexpr size_t kBlank = 17;
constexpr size_t kWan = 18;
constexpr size_t kYi = 19;
static_assert(kAlphabet[kBlank] == " " && kAlphabet[kWan] == "万" && kAlphabet[kYi] == "亿");
constexpr uint32_t kSpace = uint32_t(1) << kBlank;
constexpr uint32_t kUnits = uint32_t(1) << kWan | uint32_t(1) << kYi;

TextStyle gridTextStyle()
{
    TextStyle style;
    style.font = UIFont::boldSystemFontOfSize(17);
    return style;
}

CGSize measureOneLine(const std::string& text)
{
    return TextLayout::sizeOfText(text, CGSizeMake(1000, 1000), gridTextStyle());
}

} // namespace

GridTextMeasure& GridTextMeasure::shared()
{
    static GridTextMeasure measure;
    return measure;
}

GridTextMeasure::GridTextMeasure()
{
    static_assert(kLetters == kAlphabetSize);
    for (size_t letter = 0; letter < kLetters; ++letter)
        m_advances[letter] = steps(measureOneLine(std::string(kAlphabet[letter])).width);
    for (size_t first = 0; first < kLetters; ++first) {
        for (size_t second = 0; second < kLetters; ++second) {
            CGFloat pair = measureOneLine(std::string(kAlphabet[first]) + std::string(kAlphabet[second])).width;
            m_pairs[first][second] = steps(pair) - m_advances[first] - m_advances[second];
        }
    }
    m_boundOfByte.fill(kUnbounded);
    m_boundOfLetter.fill(kUnbounded);
    if (!m_exact)
        return;
    for (size_t letter = 0; letter < kLetters; ++letter) {
        int64_t widening = 0;
        for (size_t second = 0; second < kLetters; ++second)
            widening = std::max(widening, m_pairs[letter][second]);
        m_boundOfLetter[letter] = m_advances[letter] + widening;
        if (kAlphabet[letter].size() == 1)
            m_boundOfByte[static_cast<unsigned char>(kAlphabet[letter][0])] = m_boundOfLetter[letter];
    }
}

// The bound of a text with bytes of more than one-byte letters: a volume or an amount in 万 or 亿 has
// one in every row of its column, so the units are looked for byte by byte.
CGFloat GridTextMeasure::boundWithUnits(std::string_view text) const
{
    auto isUnit = [&](size_t at, size_t letter) {
        std::string_view unit = kAlphabet[letter];
        return text.size() - at >= 3 && text[at] == unit[0] && text[at + 1] == unit[1] && text[at + 2] == unit[2];
    };
    static_assert(kAlphabet[kWan].size() == 3 && kAlphabet[kYi].size() == 3);
    int64_t bound = 0;
    for (size_t at = 0; at < text.size();) {
        auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            bound += m_boundOfByte[byte];
            ++at;
        } else if (isUnit(at, kWan)) {
            bound += m_boundOfLetter[kWan];
            at += 3;
        } else if (isUnit(at, kYi)) {
            bound += m_boundOfLetter[kYi];
            at += 3;
        } else {
            return static_cast<CGFloat>(kUnbounded);
        }
    }
    return static_cast<CGFloat>(bound) / kStepsPerPoint;
}

int64_t GridTextMeasure::steps(CGFloat width)
{
    CGFloat scaled = width * kStepsPerPoint;
    if (scaled != std::round(scaled))
        m_exact = false;
    return static_cast<int64_t>(std::llround(scaled));
}

CGSize GridTextMeasure::sizeOf(const std::string& text, CGFloat wrapWidth)
{
    uint32_t letters = 0;
    if (auto width = numericWidth(text, &letters); width && *width <= wrapWidth)
        return CGSizeMake(*width, lineHeight(letters));
    return TextLayout::sizeOfText(text, CGSizeMake(wrapWidth, 1000), gridTextStyle());
}

CGFloat GridTextMeasure::widthOf(std::string_view text, CGFloat wrapWidth)
{
    if (auto width = numericWidth(text, nullptr); width && *width <= wrapWidth)
        return *width;
    return TextLayout::sizeOfText(std::string(text), CGSizeMake(wrapWidth, 1000), gridTextStyle()).width;
}

// The letter at `at` (advanced past it), or kLetters when the text has none of the alphabet there. Every
// character of every price passes here: one table look-up for the single-byte letters.
size_t GridTextMeasure::letterAt(std::string_view text, size_t& at)
{
    static constexpr auto kSingleByte = [] {
        std::array<uint8_t, 128> table {};
        table.fill(kLetters);
        for (size_t letter = 0; letter < kLetters; ++letter) {
            if (kAlphabet[letter].size() == 1)
                table[static_cast<unsigned char>(kAlphabet[letter][0])] = static_cast<uint8_t>(letter);
        }
        return table;
    }();
    auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
        size_t letter = kSingleByte[byte];
        at += letter < kLetters;
        return letter;
    }
    for (size_t letter : { kWan, kYi }) {
        if (text.substr(at, kAlphabet[letter].size()) == kAlphabet[letter]) {
            at += kAlphabet[letter].size();
            return letter;
        }
    }
    return kLetters;
}

// The line height of a text holding exactly the letters of the set: that of the letters side by side.
CGFloat GridTextMeasure::lineHeight(uint32_t letters)
{
    // A column's prices mostly hold the same letters in turn.
    if (letters == m_lastLetters)
        return m_lastLineHeight;
    m_lastLetters = letters;
    auto found = m_lineHeights.find(letters);
    if (found != m_lineHeights.end())
        return m_lastLineHeight = found->second;
    std::string sample;
    for (size_t letter = 0; letter < kLetters; ++letter) {
        if (letters & (uint32_t(1) << letter))
            sample += kAlphabet[letter];
    }
    return m_lastLineHeight = m_lineHeights[letters] = measureOneLine(sample).height;
}

// The one-line width of a text of the alphabet; nothing for other texts.
std::optional<CGFloat> GridTextMeasure::numericWidth(std::string_view text, uint32_t* lettersOut) const
{
    if (text.empty() || !m_exact)
        return std::nullopt;
    int64_t width = 0;
    uint32_t letters = 0;
    size_t previous = kLetters;
    for (size_t at = 0; at < text.size();) {
        size_t letter = letterAt(text, at);
        if (letter == kLetters)
            return std::nullopt;
        width += m_advances[letter];
        if (previous != kLetters)
            width += m_pairs[previous][letter];
        letters |= uint32_t(1) << letter;
        previous = letter;
    }
    // A space takes the font of what stands around it, so beside 万 or 亿 its advance is not its own.
    if ((letters & kSpace) && (letters & kUnits))
        return std::nullopt;
    if (lettersOut)
        *lettersOut = letters;
    return static_cast<CGFloat>(width) / kStepsPerPoint;
}
