#pragma once
// The report grid's measure of its item texts in the bold system font of 17: exactly what the text engine
// measures, without the engine for texts of prices, volumes and percentages (digits, signs and the units
// 万 and 亿), which a load has by the thousand and which miss any memo because they are fresh each
// time. Main thread only, as the grid.
#include "platform/graphics/Geometry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class GridTextMeasure {
public:
    // The one every grid shares (its tables are measured once per process).
    static GridTextMeasure& shared();

    GridTextMeasure();
    // The text's size wrapped to the width, at most 1000 high.
    CGSize sizeOf(const std::string& text, CGFloat wrapWidth);
    // The width alone of sizeOf.
    CGFloat widthOf(std::string_view text, CGFloat wrapWidth);
    // A width the text cannot exceed, on one line or wrapped (each line is a part of it), far cheaper than
    // widthOf: a text whose bound cannot widen a column need not be measured. Far above any width for a
    // text of other letters than the alphabet's.
    CGFloat upperBound(std::string_view text) const { return upperBound(text, weigh(text)); }
    // The same, given the text's weight.
    CGFloat upperBound(std::string_view text, int64_t weight) const
    {
        // Only a text with the units weighs as much as an unbounded letter.
        if (weight >= kUnbounded)
            return boundWithUnits(text);
        return static_cast<CGFloat>(weight) / kStepsPerPoint;
    }
    // Per byte, what it adds to the weight of a text: a single-byte letter its advance and the largest
    // widening pair it can begin, any other byte far more than any text's width.
    const std::array<int64_t, 256>& byteBounds() const { return m_boundOfByte; }
    // The sum of its bytes' bounds.
    int64_t weigh(std::string_view text) const
    {
        int64_t weight = 0;
        for (char c : text)
            weight += m_boundOfByte[static_cast<unsigned char>(c)];
        return weight;
    }

private:
    // The text engine measures in whole steps of 1/1024 point.
    static constexpr CGFloat kStepsPerPoint = 1024;
    static constexpr size_t kLetters = 20;
    static constexpr int64_t kUnbounded = int64_t(1) << 40;

    int64_t steps(CGFloat width);
    static size_t letterAt(std::string_view text, size_t& at);
    CGFloat lineHeight(uint32_t letters);
    CGFloat boundWithUnits(std::string_view text) const;
    std::optional<CGFloat> numericWidth(std::string_view text, uint32_t* letters) const;

    // False when the engine measured a letter in finer steps: then the sums would not be exact, and
    // every text goes to the engine.
    bool m_exact { true };
    std::array<int64_t, kLetters> m_advances {};
    std::array<std::array<int64_t, kLetters>, kLetters> m_pairs {};
    std::array<int64_t, 256> m_boundOfByte {};
    // What a letter adds at most: its advance and the largest widening pair it can begin.
    std::array<int64_t, kLetters> m_boundOfLetter {};
    std::unordered_map<uint32_t, CGFloat> m_lineHeights;
    uint32_t m_lastLetters { 0 };
    CGFloat m_lastLineHeight { 0 };
};
