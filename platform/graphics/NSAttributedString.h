#pragma once
// Text with attributes over ranges: colour, font and line spacing, enough for labels and text views.
// Ranges count UTF-16 units, as the platform's text lengths do.
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"

#include <optional>
#include <string>
#include <vector>

struct NSRange {
    size_t location { 0 };
    size_t length { 0 };
    bool operator==(const NSRange&) const = default;
};
inline NSRange NSMakeRange(size_t location, size_t length) { return { location, length }; }

// Each attribute is optional, and a designated initialiser names only those it sets (every member has a
// default).
struct TextAttributes {
    std::optional<UIColor> foregroundColor {};
    std::optional<UIFont> font {};
    // Extra space between lines in points (a paragraph style's line spacing).
    std::optional<CGFloat> lineSpacing {};
};

class NSAttributedString {
public:
    struct Run {
        NSRange range;
        TextAttributes attributes;
    };

    NSAttributedString() = default;
    explicit NSAttributedString(std::string text, TextAttributes attributes = {});

    const std::string& string() const { return m_text; }
    // In UTF-16 units.
    size_t length() const;
    // Later runs win where they overlap earlier ones; the range is cut to the text.
    void addAttributes(const TextAttributes& attributes, NSRange range);
    void append(const NSAttributedString& other);
    const std::vector<Run>& runs() const { return m_runs; }
    // The attributes in force at a UTF-16 index (later runs over earlier ones).
    TextAttributes attributesAtIndex(size_t index) const;

    bool operator==(const NSAttributedString&) const = default;

private:
    std::string m_text;
    std::vector<Run> m_runs;
};

inline bool operator==(const TextAttributes& a, const TextAttributes& b)
{
    return a.foregroundColor == b.foregroundColor && a.font == b.font && a.lineSpacing == b.lineSpacing;
}
