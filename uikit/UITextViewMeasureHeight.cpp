/*
 * Measures the text in the width left after insets and padding, then adds the vertical insets
 * back; the measure with extra room builds on the exact one.
 */
#include "uikit/UITextViewMeasureHeight.h"

#include "platform/graphics/TextLayout.h"
#include "platform/ui/UITextView.h"

#include <cfloat>
#include <cmath>

double fittingHeightOfUITextView(const UITextView& textView)
{
    CGRect frame = textView.bounds();
    UIEdgeInsets container = textView.textContainerInset();
    UIEdgeInsets content = textView.contentInset();
    double padding = textView.lineFragmentPadding();
    // The line padding applies at both ends of a line, hence twice: container insets of 0, padding
    // 5 and content insets of 0 take 10 from the width.
    double horizontal = container.left + container.right + 2 * padding + content.left + content.right;
    double vertical = container.top + container.bottom + content.top + content.bottom;

    std::string text = textView.text();
    // A trailing empty line has no glyph of its own; give it one so it is counted.
    if (!text.empty() && text.back() == '\n')
        text += "-";
    TextStyle style { textView.font() };
    style.lineBreakMode = NSLineBreakByWordWrapping;
    CGSize size = TextLayout::sizeOfText(text, CGSizeMake(frame.size.width - horizontal, FLT_MAX), style);
    // Narrowing to float first drops tiny excesses, so 40.0000000001 gives 40 and not 41.
    return std::ceil(static_cast<float>(vertical + size.height));
}

double measureHeightOfUITextView(const UITextView& textView)
{
    // The factor comes after the rounding, so the result may be fractional: 41 gives 61.5.
    return fittingHeightOfUITextView(textView) * 1.5;
}
