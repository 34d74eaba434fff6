/*
 * Runs a one-line text input from focus through typing to drawing. A touch or a call to
 * becomeFirstResponder sets m_editing and shows the keyboard. Keys then arrive through insertText
 * and deleteBackward, which turn them into a UTF-16 range for replace, where the delegate can
 * refuse, and an accepted change goes on to the control actions and the notification. m_editing
 * and m_text together decide which side views and clear button show, so code that changes them
 * asks for a new layout as well as a redraw. Delegates and actions run in the middle of these
 * methods and may change the field, so state is checked again after them.
 */
#include "platform/ui/UITextField.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/CGContext.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UITextView.h"

namespace {

// Width and height of the button. The constructor, textRectForBounds and layoutSubviews share it,
// so the space kept free of text follows the size of the button.
constexpr double kClearButtonSize = 19;

// The clear button: a grey disc with a cross. A button, as on the phone platform, so that it keeps its own
// tap from a one-tap recogniser of a view around the field (a panel whose tap ends editing).
class ClearButton : public UIButton {
public:
    explicit ClearButton(UITextField* field) : UIButton(CGRectMake(0, 0, kClearButtonSize, kClearButtonSize))
    {
        addTarget(field, &UITextField::clearButtonTapped, UIControlEventTouchUpInside);
    }
    void drawRect(CGContext& c) override
    {
        CGRect b = bounds();
        c.setFillColor(UIColor::colorWithWhite(0.7));
        c.fillEllipseInRect(b);
        c.setStrokeColor(UIColor::whiteColor());
        c.setLineWidth(1.5);
        // The cross scales with the width: at 19 points the inset is 6.08, so its strokes run
        // between 6.08 and 12.92.
        double inset = b.size.width * 0.32;
        c.strokeLineSegments({ CGPointMake(inset, inset), CGPointMake(b.size.width - inset, b.size.height - inset),
            CGPointMake(b.size.width - inset, inset), CGPointMake(inset, b.size.height - inset) });
    }
};

void post(const char* name, UITextField& field)
{
    NSNotificationCenter::defaultCenter().postNotificationName(name, field.sharedAs<UITextField>());
}

}

// Whether the responder brings up the keyboard (so a hand-over between two inputs keeps it up).
static bool takesKeyboard(UIResponder* responder)
{
    // A null responder fails both casts and gives false, so when nothing takes over the focus the
    // keyboard is hidden.
    return dynamic_cast<UITextField*>(responder) || dynamic_cast<UITextView*>(responder);
}

UITextField::UITextField() : UITextField(CGRectZero) { }

UITextField::UITextField(const CGRect& frame) : UIControl(frame)
{
    // Starting without a background lets setBorderStyle tell whether a colour has been chosen.
    setBackgroundColor(std::nullopt);
    setContentVerticalAlignment(UIControlContentVerticalAlignment::Center);
}

void UITextField::setText(const std::string& text)
{
    m_text = text;
    // The clear button depends on whether the text is empty, so new text can change the layout
    // too.
    setNeedsLayout();
    setNeedsDisplay();
}

void UITextField::setAttributedPlaceholder(std::optional<NSAttributedString> placeholder)
{
    m_attributedPlaceholder = std::move(placeholder);
    // drawRect tests m_placeholder before it looks at the attributed one, so the plain string has
    // to be filled for the attributed text to be drawn.
    if (m_attributedPlaceholder)
        m_placeholder = m_attributedPlaceholder->string();
    setNeedsDisplay();
}

void UITextField::setBorderStyle(UITextBorderStyle style)
{
    m_borderStyle = style;
    // Only a field without a background turns white; a colour set earlier is kept.
    if (style == UITextBorderStyle::RoundedRect && !backgroundColor())
        setBackgroundColor(UIColor::whiteColor());
    setNeedsDisplay();
}

void UITextField::setLeftView(std::shared_ptr<UIView> view)
{
    // The old view must leave the subviews before its pointer is replaced, or it would stay on
    // screen. Passing null just removes it.
    if (m_leftView)
        m_leftView->removeFromSuperview();
    m_leftView = std::move(view);
    if (m_leftView)
        addSubview(m_leftView);
    setNeedsLayout();
}

void UITextField::setRightView(std::shared_ptr<UIView> view)
{
    if (m_rightView)
        m_rightView->removeFromSuperview();
    m_rightView = std::move(view);
    if (m_rightView)
        addSubview(m_rightView);
    setNeedsLayout();
}

void UITextField::setEnabled(bool enabled)
{
    // Resigns while the field is still enabled, so the end-of-editing callbacks run before the
    // state changes.
    if (!enabled && isFirstResponder())
        resignFirstResponder();
    UIControl::setEnabled(enabled);
}

bool UITextField::showsFor(UITextFieldViewMode mode) const
{
    switch (mode) {
    case UITextFieldViewMode::Never: return false;
    case UITextFieldViewMode::WhileEditing: return m_editing;
    case UITextFieldViewMode::UnlessEditing: return !m_editing;
    case UITextFieldViewMode::Always: return true;
    }
    return false;
}

bool UITextField::clearButtonShows() const
{
    // An empty field has nothing to clear, so the button stays away whatever its mode, even
    // Always.
    return !m_text.empty() && showsFor(m_clearButtonMode);
}

// Editing ---------------------------------------------------------------------------------------------

bool UITextField::canBecomeFirstResponder() const
{
    return isEnabled() && isUserInteractionEnabled();
}

bool UITextField::becomeFirstResponder()
{
    // Already focused: succeeds without asking the delegate or announcing a second beginning.
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    // Holds a reference for the whole call, as the delegate or an action may drop the last other
    // one.
    auto keep = sharedAs<UITextField>();
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this))
        return false;
    if (!UIControl::becomeFirstResponder())
        return false;
    m_editing = true;
    if (m_clearsOnBeginEditing)
        m_text.clear();
    // Decided after the optional clearing above: a secure field that was just emptied has nothing
    // left to replace.
    m_replaceOnNextKey = m_secure && !m_text.empty();
    setNeedsLayout();
    setNeedsDisplay();
    if (auto d = delegate())
        d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(UIControlEventEditingDidBegin);
    post(UITextFieldTextDidBeginEditingNotification, *this);
    // The delegate, an action or an observer may have resigned the focus by now; showing the
    // keyboard then would leave it up with no field editing.
    if (isFirstResponder())
        UIKeyboard::shared().show(m_inputView, m_inputAccessoryView, m_keyboardType, m_returnKeyType);
    return true;
}

bool UITextField::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    auto keep = sharedAs<UITextField>();
    // A forced end skips the question, so the delegate cannot hold on to the focus.
    if (!UIView::isEndingEditingByForce()) {
        if (auto d = delegate(); d && !d->textFieldShouldEndEditing(*this))
            return false;
    }
    // Read before the base class resigns and the callbacks run. At the end it decides whether the
    // keyboard stays up for another text input.
    UIResponder* next = UIResponder::responderTakingOver();
    if (!UIControl::resignFirstResponder())
        return false;
    // Cleared before the delegate is told, so that isEditing already answers false in its callback
    // and further keys are ignored.
    m_editing = false;
    m_replaceOnNextKey = false;
    setNeedsLayout();
    setNeedsDisplay();
    if (auto d = delegate())
        d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(UIControlEventEditingDidEnd);
    post(UITextFieldTextDidEndEditingNotification, *this);
    if (!takesKeyboard(next))
        UIKeyboard::shared().hide();
    return true;
}

// Filters by byte against a list of ASCII characters: on a number pad "1a2" becomes "12". The
// bytes of a multi-byte UTF-8 character match nothing in the list, so such a character is dropped
// whole. Other keyboard types pass the text unchanged.
std::string UITextField::accepted(const std::string& typed) const
{
    const char* allowed = nullptr;
    switch (m_keyboardType) {
    case UIKeyboardType::NumberPad: allowed = "0123456789"; break;
    case UIKeyboardType::DecimalPad: allowed = "0123456789."; break;
    case UIKeyboardType::PhonePad: allowed = "0123456789+*#"; break;
    default: return typed;
    }
    std::string kept;
    for (char c : typed) {
        if (std::string_view(allowed).find(c) != std::string_view::npos)
            kept += c;
    }
    return kept;
}

bool UITextField::replace(NSRange range, const std::string& replacement)
{
    if (auto d = delegate(); d && !d->shouldChangeCharactersInRange(*this, range, replacement))
        return false;
    // A delegate that ended editing while answering took the text into its own hands; the keyboard's
    // pending change goes nowhere.
    if (!m_editing)
        return false;
    // An empty result means the range could not be replaced; the text then stays as it was and
    // nobody is told of a change.
    auto changed = utf16Replace(m_text, range.location, range.length, replacement);
    if (!changed)
        return false;
    m_text = std::move(*changed);
    textChangedByUser();
    return true;
}

void UITextField::textChangedByUser()
{
    setNeedsLayout();
    setNeedsDisplay();
    sendActionsForControlEvents(UIControlEventEditingChanged);
    post(UITextFieldTextDidChangeNotification, *this);
}

void UITextField::insertText(const std::string& text)
{
    if (!m_editing)
        return;
    auto keep = sharedAs<UITextField>();
    if (text == "\n") {
        auto d = delegate();
        if (d && !d->textFieldShouldReturn(*this))
            return;
        // A field with did-end-on-exit actions closes the keyboard on return.
        if (hasActionsForControlEvents(UIControlEventEditingDidEndOnExit)) {
            // The exit actions run while the field is still first responder; only then does it
            // resign.
            sendActionsForControlEvents(UIControlEventEditingDidEndOnExit);
            resignFirstResponder();
        }
        return;
    }
    std::string typed = accepted(text);
    // Nothing is left after filtering, so the delegate is not asked about an empty change.
    if (typed.empty())
        return;
    if (m_replaceOnNextKey) {
        // The flag falls only when the change went through; after a refusal the next key tries to
        // replace the whole text again. With "abc" in the field, typing "x" replaces range 0 to 3
        // and leaves "x".
        if (replace(NSMakeRange(0, utf16Length(m_text)), typed))
            m_replaceOnNextKey = false;
        return;
    }
    replace(NSMakeRange(utf16Length(m_text), 0), typed);
}

void UITextField::deleteBackward()
{
    if (!m_editing || m_text.empty())
        return;
    auto keep = sharedAs<UITextField>();
    if (m_replaceOnNextKey) {
        if (replace(NSMakeRange(0, utf16Length(m_text)), {}))
            m_replaceOnNextKey = false;
        return;
    }
    // The last character, which may be two UTF-16 units.
    size_t length = utf16LengthOfLastCharacter(m_text);
    // For "a" followed by an emoji of two units the total is 3 and the last character 2, so the
    // range starts at 1 and "a" remains.
    replace(NSMakeRange(utf16Length(m_text) - length, length), {});
}

void UITextField::clearButtonTapped()
{
    auto keep = sharedAs<UITextField>();
    // Clearing from outside editing starts editing first; if that is refused, the text is kept.
    if (!m_editing && !becomeFirstResponder())
        return;
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this))
        return;
    // Beginning to edit may already have emptied the text through m_clearsOnBeginEditing, and then
    // there is no change to report.
    if (m_text.empty())
        return;
    m_text.clear();
    textChangedByUser();
}

void UITextField::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    // Read before the base class handles the end of the touch, which may reset the tracking state.
    bool inside = isTracking() && isTouchInside();
    UIControl::touchesEnded(touches, event);
    if (inside && !isFirstResponder())
        becomeFirstResponder();
}

// Layout and drawing ---------------------------------------------------------------------------------

CGRect UITextField::textRectForBounds(const CGRect& bounds) const
{
    double left = m_borderStyle == UITextBorderStyle::None ? 0 : 7;
    double right = left;
    if (shows(m_leftView, m_leftViewMode))
        left = m_leftView->bounds().size.width;
    if (shows(m_rightView, m_rightViewMode))
        right = m_rightView->bounds().size.width;
    // A rounded field 200 wide with no side views keeps 7 at the left and 27 at the right for the
    // button, leaving 166 for text. A wider right view keeps its own larger margin.
    if (clearButtonShows())
        right = std::max(right, kClearButtonSize + 8);
    return CGRectMake(bounds.origin.x + left, bounds.origin.y, std::max(0.0, bounds.size.width - left - right), bounds.size.height);
}

void UITextField::layoutSubviews()
{
    CGRect b = bounds();
    if (m_leftView) {
        m_leftView->setHidden(!showsFor(m_leftViewMode));
        CGSize s = m_leftView->bounds().size;
        m_leftView->setFrame(CGRectMake(0, (b.size.height - s.height) / 2, s.width, s.height));
    }
    if (m_rightView) {
        // The clear button takes the right view's place while it shows.
        m_rightView->setHidden(!showsFor(m_rightViewMode) || clearButtonShows());
        CGSize s = m_rightView->bounds().size;
        m_rightView->setFrame(CGRectMake(b.size.width - s.width, (b.size.height - s.height) / 2, s.width, s.height));
    }
    if (clearButtonShows()) {
        // Made on first need and afterwards only hidden, so the field keeps one button and its
        // target is registered once.
        if (!m_clearButton) {
            m_clearButton = std::make_shared<ClearButton>(this);
            addSubview(m_clearButton);
        }
        m_clearButton->setHidden(false);
        m_clearButton->setFrame(CGRectMake(b.size.width - kClearButtonSize - 6, (b.size.height - kClearButtonSize) / 2, kClearButtonSize, kClearButtonSize));
    } else if (m_clearButton) {
        m_clearButton->setHidden(true);
    }
}

void UITextField::drawRect(CGContext& c)
{
    CGRect b = bounds();
    switch (m_borderStyle) {
    case UITextBorderStyle::None: break;
    case UITextBorderStyle::Line:
        c.setStrokeColor(UIColor::blackColor());
        c.strokeRectWithWidth(CGRectInset(b, 0.5, 0.5), 1);
        break;
    case UITextBorderStyle::Bezel:
        c.setStrokeColor(UIColor::grayColor());
        c.strokeRectWithWidth(CGRectInset(b, 0.5, 0.5), 1);
        break;
    case UITextBorderStyle::RoundedRect:
        c.setStrokeColor(UIColor::colorWithWhite(0.8));
        c.setLineWidth(1);
        c.addRoundedRect(CGRectInset(b, 0.5, 0.5), 5);
        c.strokePath();
        break;
    }
    CGRect rect = m_editing ? editingRectForBounds(b) : textRectForBounds(b);
    TextStyle style { m_font };
    style.alignment = m_alignment;
    style.numberOfLines = 1;
    style.lineBreakMode = NSLineBreakByTruncatingTail;
    std::string shown = m_text;
    if (m_secure) {
        shown.clear();
        // One bullet per UTF-16 unit; the real characters never reach the drawing call.
        for (size_t i = 0, n = utf16Length(m_text); i < n; ++i)
            shown += "•";
    }
    double lineHeight = m_font.lineHeight();
    CGRect line = CGRectMake(rect.origin.x, rect.origin.y + (rect.size.height - lineHeight) / 2, rect.size.width, lineHeight);
    // Stays zero while the placeholder is drawn, so the caret of an empty left-aligned field
    // stands at the start, not after the placeholder.
    CGSize drawn = CGSizeZero;
    if (!shown.empty()) {
        style.color = isEnabled() ? m_textColor : m_textColor.colorWithAlphaComponent(0.5);
        drawn = c.drawText(shown, line, style);
    } else if (!m_placeholder.empty()) {
        style.color = UIColor::colorWithWhite(0.7);
        if (m_attributedPlaceholder)
            TextLayout::drawText(c, *m_attributedPlaceholder, line, style);
        else
            c.drawText(m_placeholder, line, style);
    }
    if (m_editing) {
        // The caret after the text.
        double x = line.origin.x + std::min(drawn.width, line.size.width);
        // Centred text grows both ways, so the caret sits half the drawn width right of the
        // middle: with a line from 7 to 173 and text 40 wide, at 90 + 20 = 110. Left-aligned text
        // too long for the line keeps the caret at the line's end.
        if (m_alignment == NSTextAlignmentCenter)
            x = CGRectGetMidX(line) + drawn.width / 2;
        else if (m_alignment == NSTextAlignmentRight)
            x = CGRectGetMaxX(line);
        c.setFillColor(tintColor());
        c.fillRect(CGRectMake(x, line.origin.y, 2, lineHeight));
    }
}
