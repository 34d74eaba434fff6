#pragma once
// A multi-line text that scrolls: plain or attributed, editable or read-only, laid out within the
// container insets; its content size follows the text. Editing works as for the text field (first
// responder, keyboard, delegate asked before each change). Main thread only.
#include "platform/graphics/NSAttributedString.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/UIScrollView.h"

#include <optional>
#include <string>

class UITextView;

inline constexpr const char* UITextViewTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
inline constexpr const char* UITextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";
inline constexpr const char* UITextViewTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";

class UITextViewDelegate : public UIScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(UITextView& textView) { return true; }
    virtual void textViewDidBeginEditing(UITextView& textView) { }
    virtual bool textViewShouldEndEditing(UITextView& textView) { return true; }
    virtual void textViewDidEndEditing(UITextView& textView) { }
    // The range counts UTF-16 units.
    virtual bool shouldChangeTextInRange(UITextView& textView, NSRange range, const std::string& replacement) { return true; }
    virtual void textViewDidChange(UITextView& textView) { }
    // The selection (or the caret) moved: by the user, by typing, or by setting the text or the range.
    virtual void textViewDidChangeSelection(UITextView& textView) { }
};

class UITextView : public UIScrollView {
public:
    UITextView();
    explicit UITextView(const CGRect& frame);

    std::shared_ptr<UITextViewDelegate> textViewDelegate() const { return m_textDelegate.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<UITextViewDelegate> delegate);

    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    // Setting attributed text replaces the plain text; setting plain text clears it.
    const std::optional<NSAttributedString>& attributedText() const { return m_attributedText; }
    void setAttributedText(std::optional<NSAttributedString> text);
    const UIFont& font() const { return m_font; }
    // Also the font of the whole attributed text, when one is set.
    void setFont(const UIFont& font);
    const UIColor& textColor() const { return m_textColor; }
    void setTextColor(const UIColor& color) { m_textColor = color; setNeedsDisplay(); }
    NSTextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(NSTextAlignment alignment) { m_alignment = alignment; setNeedsDisplay(); }
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    // The selected range in UTF-16 units; a caret is an empty range. Setting a text puts the caret at its
    // end; the delegate hears every change of the range.
    NSRange selectedRange() const { return m_selectedRange; }
    void setSelectedRange(NSRange range);
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable) { m_selectable = selectable; }
    UIEdgeInsets textContainerInset() const { return m_textContainerInset; }
    void setTextContainerInset(const UIEdgeInsets& inset) { m_textContainerInset = inset; textLayoutChanged(); }
    // The blank kept at each end of a line inside the container (the text container's padding).
    double lineFragmentPadding() const { return m_lineFragmentPadding; }
    void setLineFragmentPadding(double padding) { m_lineFragmentPadding = padding; textLayoutChanged(); }
    const std::shared_ptr<UIView>& inputView() const { return m_inputView; }
    void setInputView(std::shared_ptr<UIView> view) { m_inputView = std::move(view); }
    const std::shared_ptr<UIView>& inputAccessoryView() const { return m_inputAccessoryView; }
    void setInputAccessoryView(std::shared_ptr<UIView> view) { m_inputAccessoryView = std::move(view); }

    bool canBecomeFirstResponder() const override { return m_editable && isUserInteractionEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;

    // The text decides its content size: one set by hand holds only until the next layout pass, so the
    // content ends where the text does and a drag past it springs back to the last line.
    void setContentSize(CGSize size) override;
    CGSize sizeThatFits(CGSize size) const override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void drawRect(CGContext& context) override;

protected:
    void boundsSizeDidChange(CGSize oldSize) override { textLayoutChanged(); }
    void layoutSubviews() override;

private:
    TextStyle style() const;
    void textLayoutChanged();
    bool replace(NSRange range, const std::string& replacement);
    CGSize textContentSize() const;
    void moveSelection(NSRange range);

    std::weak_ptr<UITextViewDelegate> m_textDelegate;
    std::string m_text;
    std::optional<NSAttributedString> m_attributedText;
    UIFont m_font { UIFont::systemFontOfSize(12) };
    UIColor m_textColor { UIColor::blackColor() };
    NSTextAlignment m_alignment { NSTextAlignmentLeft };
    bool m_editable { true };
    bool m_selectable { true };
    bool m_editing { false };
    NSRange m_selectedRange;
    UIEdgeInsets m_textContainerInset { 8, 0, 8, 0 };
    double m_lineFragmentPadding { 5 };
    std::shared_ptr<UIView> m_inputView;
    std::shared_ptr<UIView> m_inputAccessoryView;
};
