#pragma once
// Measuring and drawing text with Pango: one line, or wrapped within a width by word or by character,
// with truncation at the head, middle or tail, or clipping. Measuring needs no drawing context.
#include "platform/graphics/NSAttributedString.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"

#include <string>

class CGContext;

enum NSTextAlignment {
    NSTextAlignmentLeft = 0,
    NSTextAlignmentCenter = 1,
    NSTextAlignmentRight = 2,
    NSTextAlignmentJustified = 3,
    NSTextAlignmentNatural = 4,
};

enum NSLineBreakMode {
    NSLineBreakByWordWrapping = 0,
    NSLineBreakByCharWrapping = 1,
    NSLineBreakByClipping = 2,
    NSLineBreakByTruncatingHead = 3,
    NSLineBreakByTruncatingTail = 4,
    NSLineBreakByTruncatingMiddle = 5,
};

// How a text is to be laid out.
struct TextStyle {
    UIFont font;
    UIColor color { UIColor::blackColor() };
    NSTextAlignment alignment { NSTextAlignmentLeft };
    NSLineBreakMode lineBreakMode { NSLineBreakByWordWrapping };
    // 0 = as many lines as fit; 1 = a single line that is clipped or truncated by the mode.
    int numberOfLines { 0 };
    CGFloat lineSpacing { 0 };
};

class TextLayout {
public:
    // The one-line size of the text (sizeWithFont:); a text with line ends gives several lines.
    static CGSize sizeOfText(const std::string& text, const UIFont& font);
    // The size of the text laid out within the width (wrapping by word, or by character for
    // NSLineBreakByCharWrapping), as many whole lines as fit in the height (at least one), and at most
    // numberOfLines lines when that is above 0. The width is that of the widest line, never above maxSize.
    static CGSize sizeOfText(const std::string& text, CGSize maxSize, const TextStyle& style);
    static CGSize sizeOfText(const NSAttributedString& text, CGSize maxSize, const TextStyle& style);
    // The font shrunk in half-point steps from its size until the text fits the width on one line, but
    // never below the minimum size (the font itself when it fits or is no larger than the minimum).
    static UIFont fontFittingWidth(const std::string& text, const UIFont& font, CGFloat minimumSize, CGFloat width);
    // How many lines the text takes within the width, without a limit.
    static int lineCount(const std::string& text, CGFloat width, const TextStyle& style);
    // What a truncated line shows ("abc…"); the text itself when it fits in the width.
    static std::string visibleText(const std::string& text, CGFloat width, const TextStyle& style);

    // Draws the text from the top of the rectangle, within its width, and only the lines that fit in
    // its height (at least one). Answers the size drawn.
    static CGSize drawText(CGContext& context, const std::string& text, CGRect rect, const TextStyle& style);
    static CGSize drawText(CGContext& context, const NSAttributedString& text, CGRect rect, const TextStyle& style);
    // One line from the point (its top-left), not wrapped.
    static CGSize drawText(CGContext& context, const std::string& text, CGPoint point, const UIFont& font, const UIColor& color);
};
