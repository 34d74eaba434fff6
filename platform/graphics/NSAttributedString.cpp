/*
 * Stores text together with attribute runs counted in UTF-16 units. Runs may overlap and stay in
 * the order they were added; attributesAtIndex() settles overlaps by reading them in that order.
 */
#include "platform/graphics/NSAttributedString.h"

#include "platform/foundation/TextEncoding.h"

#include <algorithm>

NSAttributedString::NSAttributedString(std::string text, TextAttributes attributes)
    : m_text(std::move(text))
{
    size_t n = length();
    if (n > 0 && (attributes.foregroundColor || attributes.font || attributes.lineSpacing))
        m_runs.push_back({ { 0, n }, std::move(attributes) });
}

size_t NSAttributedString::length() const
{
    return utf16Length(m_text);
}

void NSAttributedString::addAttributes(const TextAttributes& attributes, NSRange range)
{
    size_t n = length();
    if (range.location >= n)
        return;
    // On a text of 5 units the range {3, 10} becomes {3, 2}; the check above keeps the subtraction
    // from wrapping.
    range.length = std::min(range.length, n - range.location);
    if (range.length == 0)
        return;
    m_runs.push_back({ range, attributes });
}

void NSAttributedString::append(const NSAttributedString& other)
{
    // Taken before the text grows, as the appended runs move by the old length.
    size_t offset = length();
    m_text += other.m_text;
    for (auto run : other.m_runs) {
        run.range.location += offset;
        m_runs.push_back(run);
    }
}

TextAttributes NSAttributedString::attributesAtIndex(size_t index) const
{
    TextAttributes result;
    for (const auto& run : m_runs) {
        if (index < run.range.location || index >= run.range.location + run.range.length)
            continue;
        // Merged attribute by attribute: a later run with only a font leaves an earlier colour in
        // force.
        if (run.attributes.foregroundColor)
            result.foregroundColor = run.attributes.foregroundColor;
        if (run.attributes.font)
            result.font = run.attributes.font;
        if (run.attributes.lineSpacing)
            result.lineSpacing = run.attributes.lineSpacing;
    }
    return result;
}
