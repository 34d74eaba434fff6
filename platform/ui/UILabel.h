#pragma once
// A read-only text: plain (one font and colour) or attributed (colours, fonts and line spacing over
// ranges), aligned, on one or more lines with the line-break mode's wrapping or truncation, optionally
// shrunk to fit its width. The text sits vertically centred in the bounds, as on the platform.
#include "platform/graphics/NSAttributedString.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/UIView.h"

#include <optional>
#include <string>

class UILabel : public UIView {
public:
    UILabel();
    explicit UILabel(const CGRect& frame);

    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    const UIFont& font() const { return m_font; }
    void setFont(const UIFont& font);
    const UIColor& textColor() const { return m_textColor; }
    void setTextColor(const UIColor& color);
    const std::optional<UIColor>& highlightedTextColor() const { return m_highlightedTextColor; }
    void setHighlightedTextColor(std::optional<UIColor> color) { setDrawnValue(m_highlightedTextColor, std::move(color)); }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { setDrawnValue(m_highlighted, highlighted); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { setDrawnValue(m_enabled, enabled); }
    // A shadow is drawn when its colour is set.
    const std::optional<UIColor>& shadowColor() const { return m_shadowColor; }
    void setShadowColor(std::optional<UIColor> color) { setDrawnValue(m_shadowColor, std::move(color)); }
    CGSize shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(CGSize offset) { setDrawnValue(m_shadowOffset, offset); }
    NSTextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(NSTextAlignment alignment) { setDrawnValue(m_alignment, alignment); }
    // 1 by default; 0 means as many as fit.
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines) { setDrawnValue(m_numberOfLines, lines); }
    NSLineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(NSLineBreakMode mode) { setDrawnValue(m_lineBreakMode, mode); }
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSizeToFitWidth; }
    void setAdjustsFontSizeToFitWidth(bool on) { setDrawnValue(m_adjustsFontSizeToFitWidth, on); }
    double minimumScaleFactor() const { return m_minimumScaleFactor; }
    void setMinimumScaleFactor(double factor) { setDrawnValue(m_minimumScaleFactor, factor); }
    double minimumFontSize() const { return m_minimumFontSize; }
    void setMinimumFontSize(double size) { setDrawnValue(m_minimumFontSize, size); }
    double preferredMaxLayoutWidth() const { return m_preferredMaxLayoutWidth; }
    void setPreferredMaxLayoutWidth(double width) { m_preferredMaxLayoutWidth = width; }

    // Attributed text; setting it replaces the plain text (whose string it becomes), setting plain text
    // clears it.
    const std::optional<NSAttributedString>& attributedText() const { return m_attributedText; }
    void setAttributedText(std::optional<NSAttributedString> text);

    // The font the text is drawn with now (smaller than font() when shrunk to fit).
    UIFont fontForDrawing() const;
    // The lines the text takes at the current width (without the line limit).
    int lineCountForWidth(double width) const;

    CGSize sizeThatFits(CGSize size) const override;
    void drawRect(CGContext& context) override;
    // Where the text goes within the bounds; subclasses may inset it.
    virtual CGRect textRectForBounds(const CGRect& bounds, int numberOfLines) const;
    virtual void drawTextInRect(CGContext& context, const CGRect& rect);

private:
    TextStyle styleFor(const UIFont& font) const;

    std::string m_text;
    std::optional<NSAttributedString> m_attributedText;
    UIFont m_font { UIFont::systemFontOfSize(17) };
    UIColor m_textColor { UIColor::blackColor() };
    std::optional<UIColor> m_highlightedTextColor;
    bool m_highlighted { false };
    bool m_enabled { true };
    std::optional<UIColor> m_shadowColor;
    CGSize m_shadowOffset { 0, -1 };
    NSTextAlignment m_alignment { NSTextAlignmentLeft };
    int m_numberOfLines { 1 };
    NSLineBreakMode m_lineBreakMode { NSLineBreakByTruncatingTail };
    bool m_adjustsFontSizeToFitWidth { false };
    double m_minimumScaleFactor { 0 };
    double m_minimumFontSize { 0 };
    double m_preferredMaxLayoutWidth { 0 };
};
