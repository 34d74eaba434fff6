/*
 * Measures and draws a label's text through TextLayout. setText and setAttributedText keep m_text
 * and m_attributedText in step and ask for a redraw; drawRect then takes the area from
 * textRectForBounds and hands it to drawTextInRect, which picks the font, measures the text and
 * centres it. m_text also holds the attributed text's string, so one test for empty text serves
 * both kinds.
 */
#include "platform/ui/UILabel.h"

#include "platform/graphics/CGContext.h"

#include <algorithm>
#include <cmath>

UILabel::UILabel()
    : UILabel(CGRectZero)
{
}

UILabel::UILabel(const CGRect& frame)
    : UIView(frame)
{
    setUserInteractionEnabled(false);
    setOpaque(false);
}

void UILabel::setText(const std::string& text)
{
    // A refresh that brings the same text draws nothing.
    if (text == m_text && !m_attributedText)
        return;
    m_text = text;
    m_attributedText.reset();
    setNeedsDisplay();
}

void UILabel::setFont(const UIFont& font)
{
    setDrawnValue(m_font, font);
}

void UILabel::setTextColor(const UIColor& color)
{
    setDrawnValue(m_textColor, color);
}

void UILabel::setAttributedText(std::optional<NSAttributedString> text)
{
    m_attributedText = std::move(text);
    m_text = m_attributedText ? m_attributedText->string() : std::string();
    setNeedsDisplay();
}

TextStyle UILabel::styleFor(const UIFont& font) const
{
    TextStyle style;
    style.font = font;
    style.color = m_textColor;
    if (m_highlighted && m_highlightedTextColor)
        style.color = *m_highlightedTextColor;
    // Tested last, so a disabled label drops its highlight colour; a text colour of alpha 0.5 is
    // drawn at 0.22.
    if (!m_enabled)
        style.color = m_textColor.colorWithAlphaComponent(m_textColor.alpha() * 0.44);
    style.alignment = m_alignment;
    style.lineBreakMode = m_lineBreakMode;
    style.numberOfLines = m_numberOfLines;
    return style;
}

UIFont UILabel::fontForDrawing() const
{
    // Shrinking applies to a single line of plain text; otherwise the font keeps its own size.
    if (!m_adjustsFontSizeToFitWidth || m_numberOfLines != 1 || m_text.empty() || m_attributedText)
        return m_font;
    double width = bounds().size.width;
    // The scale factor wins over the fixed size: 17 points at 0.5 may shrink to 8.5. With neither
    // set the floor is 4 points, or the font's own size if that is smaller.
    double minimum = m_minimumScaleFactor > 0 ? m_font.pointSize() * m_minimumScaleFactor : m_minimumFontSize;
    if (minimum <= 0)
        minimum = std::min(m_font.pointSize(), 4.0);
    return TextLayout::fontFittingWidth(m_text, m_font, minimum, width);
}

int UILabel::lineCountForWidth(double width) const
{
    return TextLayout::lineCount(m_text, width, styleFor(m_font));
}

CGSize UILabel::sizeThatFits(CGSize size) const
{
    if (m_text.empty())
        return CGSizeZero;
    // A width of zero or less means no limit, and a single line is measured without one whatever
    // the caller passes.
    CGSize limit = CGSizeMake(size.width > 0 ? size.width : 1e6, 1e6);
    if (m_numberOfLines == 1)
        limit.width = 1e6;
    TextStyle style = styleFor(m_font);
    CGSize fit = m_attributedText ? TextLayout::sizeOfText(*m_attributedText, limit, style)
                                  : TextLayout::sizeOfText(m_text, limit, style);
    return CGSizeMake(std::ceil(fit.width), std::ceil(fit.height));
}

CGRect UILabel::textRectForBounds(const CGRect& rect, int numberOfLines) const
{
    return rect;
}

void UILabel::drawRect(CGContext& context)
{
    drawTextInRect(context, textRectForBounds(bounds(), m_numberOfLines));
}

void UILabel::drawTextInRect(CGContext& context, const CGRect& rect)
{
    if (m_text.empty())
        return;
    TextStyle style = styleFor(fontForDrawing());
    CGSize used = m_attributedText ? TextLayout::sizeOfText(*m_attributedText, rect.size, style)
                                   : TextLayout::sizeOfText(m_text, rect.size, style);
    // Vertically centred; a text taller than the box starts at its top.
    double y = rect.origin.y + std::max(0.0, (rect.size.height - used.height) / 2);
    // A text 20 high in a rect 44 high starts 12 down in a box of 21. In a rect of 15 the minimum
    // gives 15, and the next step raises it to 20 so the box holds the whole text.
    CGRect box = CGRectMake(rect.origin.x, y, rect.size.width, std::min(rect.size.height, used.height + 1));
    if (box.size.height < used.height)
        box.size.height = used.height;
    context.saveGState();
    if (m_shadowColor)
        context.setShadow(m_shadowOffset, 0, *m_shadowColor);
    if (m_attributedText)
        TextLayout::drawText(context, *m_attributedText, box, style);
    else
        TextLayout::drawText(context, m_text, box, style);
    context.restoreGState();
}
