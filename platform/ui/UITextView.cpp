/*
 * Stores a text, measures it to set the scroll view's content size, and draws it with a caret
 * while it is being edited. The setters that change the text or its font store the value and go
 * through textLayoutChanged, which resizes the content and asks for a redraw. Typing and deleting
 * meet in replace, which asks the delegate first and reports afterwards. m_text holds the plain
 * string even when an attributed text is set, so lengths and ranges are worked out from it.
 * m_editing is set and cleared by the two responder methods; it lets keys through and shows the
 * caret.
 */
#include "platform/ui/UITextView.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/CGContext.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UITextField.h"

#include <algorithm>
#include <cmath>

namespace {

// Text sits this far in from the container's sides, as on the platform.

void post(const char* name, UITextView& view)
{
    NSNotificationCenter::defaultCenter().postNotificationName(name, view.sharedAs<UITextView>());
}

}

UITextView::UITextView() : UITextView(CGRectZero) { }

UITextView::UITextView(const CGRect& frame) : UIScrollView(frame)
{
    setBackgroundColor(UIColor::whiteColor());
    setAlwaysBounceVertical(true);
}

void UITextView::setDelegate(std::weak_ptr<UITextViewDelegate> delegate)
{
    m_textDelegate = delegate;
    // The base class keeps its own reference to the same object, so scrolling callbacks and text
    // callbacks reach one delegate. A delegate that has already gone leaves both empty.
    UIScrollView::setDelegate(std::weak_ptr<UIScrollViewDelegate>(delegate.lock()));
}

// A text set from code is not an edit: shouldChangeTextInRange, textViewDidChange and the change
// notification stay silent. The delegate hears of it through moveSelection, and not even there
// when the caret ends up where it was, as when "abc" becomes "xyz" and the caret stays at 3.
void UITextView::setText(const std::string& text)
{
    m_text = text;
    m_attributedText.reset();
    textLayoutChanged();
    moveSelection(NSMakeRange(utf16Length(m_text), 0));
}

void UITextView::setAttributedText(std::optional<NSAttributedString> text)
{
    m_attributedText = std::move(text);
    // The plain copy must follow at once, because the caret, the selection limits and deleting all
    // read m_text. No attributed text means an empty text.
    m_text = m_attributedText ? m_attributedText->string() : std::string();
    textLayoutChanged();
    moveSelection(NSMakeRange(utf16Length(m_text), 0));
}

void UITextView::setFont(const UIFont& font)
{
    m_font = font;
    if (m_attributedText) {
        TextAttributes attributes;
        attributes.font = font;
        m_attributedText->addAttributes(attributes, NSMakeRange(0, m_attributedText->length()));
    }
    textLayoutChanged();
}

void UITextView::setSelectedRange(NSRange range)
{
    // Both ends are held inside the text. With 5 units, a range of 10 from 3 becomes 2 from 3, and
    // one starting at 9 becomes a caret at 5. The location is limited first, so the subtraction
    // below cannot go under zero.
    size_t length = utf16Length(m_text);
    range.location = std::min(range.location, length);
    range.length = std::min(range.length, length - range.location);
    moveSelection(range);
}

void UITextView::moveSelection(NSRange range)
{
    if (range == m_selectedRange)
        return;
    // Stored before the delegate is told, so a delegate that reads the range sees the new one, and
    // setting that same range again from the callback ends at the test above.
    m_selectedRange = range;
    auto keep = weak_from_this().lock();
    if (auto d = textViewDelegate())
        d->textViewDidChangeSelection(*this);
}

void UITextView::setEditable(bool editable)
{
    // Cleared before resigning, so canBecomeFirstResponder already answers false while the
    // end-of-editing callbacks run.
    m_editable = editable;
    if (!editable && isFirstResponder())
        resignFirstResponder();
}

TextStyle UITextView::style() const
{
    TextStyle s { m_font };
    s.color = m_textColor;
    s.alignment = m_alignment;
    s.numberOfLines = 0;
    s.lineBreakMode = NSLineBreakByWordWrapping;
    return s;
}

CGSize UITextView::sizeThatFits(CGSize size) const
{
    // The width left for the lines: with the default insets and padding, 320 gives 320 - 0 - 0 - 2
    // * 5 = 310. drawRect takes the same amounts off, so the drawn lines break where the measured
    // ones did. The height of 1e7 stands for no limit.
    double width = size.width - m_textContainerInset.left - m_textContainerInset.right - 2 * m_lineFragmentPadding;
    // An empty plain text is measured as a single space, so the view keeps the height of one line
    // for the caret.
    CGSize text = m_attributedText ? TextLayout::sizeOfText(*m_attributedText, CGSizeMake(width, 1e7), style())
                                   : TextLayout::sizeOfText(m_text.empty() ? std::string(" ") : m_text, CGSizeMake(width, 1e7), style());
    return CGSizeMake(size.width, std::ceil(text.height) + m_textContainerInset.top + m_textContainerInset.bottom);
}

CGSize UITextView::textContentSize() const
{
    CGSize b = bounds().size;
    return CGSizeMake(b.width, sizeThatFits(b).height);
}

void UITextView::textLayoutChanged()
{
    // Calls the base class directly: the override here would also mark the view for layout, whose
    // job is to undo a size set from outside.
    UIScrollView::setContentSize(textContentSize());
    setNeedsDisplay();
}

void UITextView::setContentSize(CGSize size)
{
    UIScrollView::setContentSize(size);
    setNeedsLayout();
}

void UITextView::layoutSubviews()
{
    UIScrollView::layoutSubviews();
    CGSize fitted = textContentSize();
    // When the size already fits, the offset is left alone too, so an ordinary layout pass does
    // not disturb a scroll position.
    if (contentSize() == fitted)
        return;
    UIScrollView::setContentSize(fitted);
    // Content at rest past the new end comes back to it; moving content springs back when it stops.
    if (isDragging() || isDecelerating())
        return;
    CGPoint low = minimumContentOffset(), high = maximumContentOffset(), offset = contentOffset();
    CGPoint kept = CGPointMake(std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y));
    if (!(kept == offset))
        setContentOffset(kept);
}

void UITextView::drawRect(CGContext& c)
{
    CGRect area = CGRectMake(m_textContainerInset.left + m_lineFragmentPadding, m_textContainerInset.top,
        bounds().size.width - m_textContainerInset.left - m_textContainerInset.right - 2 * m_lineFragmentPadding, 1e7);
    // The height returned by drawing places the caret below, so the text has to be drawn first.
    CGSize drawn = m_attributedText ? TextLayout::drawText(c, *m_attributedText, area, style()) : TextLayout::drawText(c, m_text, area, style());
    if (m_editing) {
        // The caret below the last line's end is good enough for a stand-in: at the end of the text.
        double lineHeight = m_font.lineHeight();
        double y = area.origin.y + std::max(0.0, drawn.height - lineHeight);
        // What follows the last line break, or the whole text without one: "ab\ncd" gives "cd".
        // Its width is measured unwrapped, hence the limit to the area's width in the next step.
        std::string lastLine = m_text.substr(m_text.rfind('\n') == std::string::npos ? 0 : m_text.rfind('\n') + 1);
        double x = area.origin.x + std::min(area.size.width, TextLayout::sizeOfText(lastLine, m_font).width);
        // A text ending in a line break puts the caret at the start of the line after it, which
        // has no characters to measure.
        if (!m_text.empty() && m_text.back() == '\n') {
            y = area.origin.y + drawn.height;
            x = area.origin.x;
        }
        c.setFillColor(tintColor());
        c.fillRect(CGRectMake(x, y, 2, lineHeight));
    }
}

bool UITextView::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    // The delegate and the observers may drop their last reference to this view; it has to outlive
    // the calls below.
    auto keep = sharedAs<UITextView>();
    if (auto d = textViewDelegate(); d && !d->textViewShouldBeginEditing(*this))
        return false;
    if (!UIScrollView::becomeFirstResponder())
        return false;
    // Set before textViewDidBeginEditing, so text inserted from that callback is accepted by
    // insertText.
    m_editing = true;
    setNeedsDisplay();
    if (auto d = textViewDelegate())
        d->textViewDidBeginEditing(*this);
    post(UITextViewTextDidBeginEditingNotification, *this);
    // The callbacks above may have ended the editing again; the keyboard must not come up for a
    // view that has already resigned.
    if (isFirstResponder())
        UIKeyboard::shared().show(m_inputView, m_inputAccessoryView);
    return true;
}

bool UITextView::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    auto keep = sharedAs<UITextView>();
    // A forced end, requested through UIView::endEditing, skips the delegate's veto but still
    // sends the callbacks that follow the end.
    if (!UIView::isEndingEditingByForce()) {
        if (auto d = textViewDelegate(); d && !d->textViewShouldEndEditing(*this))
            return false;
    }
    // Read before the base class gives up the status; the answer is needed further down to decide
    // about the keyboard.
    UIResponder* next = UIResponder::responderTakingOver();
    if (!UIScrollView::resignFirstResponder())
        return false;
    m_editing = false;
    setNeedsDisplay();
    if (auto d = textViewDelegate())
        d->textViewDidEndEditing(*this);
    post(UITextViewTextDidEndEditingNotification, *this);
    // When another text field or text view takes over, the keyboard stays up instead of closing
    // and reopening. With no successor both casts give null and it hides.
    if (!dynamic_cast<UITextField*>(next) && !dynamic_cast<UITextView*>(next))
        UIKeyboard::shared().hide();
    return true;
}

bool UITextView::replace(NSRange range, const std::string& replacement)
{
    // Nothing has been touched yet, so a refusal leaves text, style and selection as they were. A
    // range that utf16Replace cannot apply ends the same way.
    if (auto d = textViewDelegate(); d && !d->shouldChangeTextInRange(*this, range, replacement))
        return false;
    auto changed = utf16Replace(m_text, range.location, range.length, replacement);
    if (!changed)
        return false;
    m_text = std::move(*changed);
    // Typing goes in the plain style.
    m_attributedText.reset();
    textLayoutChanged();
    // Keep the end of the text in view while typing.
    if (contentSize().height > bounds().size.height)
        setContentOffset(CGPointMake(0, contentSize().height - bounds().size.height));
    // By now the text, content size and offset agree, so a delegate reading them from either
    // callback sees the finished edit.
    moveSelection(NSMakeRange(utf16Length(m_text), 0));
    if (auto d = textViewDelegate())
        d->textViewDidChange(*this);
    post(UITextViewTextDidChangeNotification, *this);
    return true;
}

void UITextView::insertText(const std::string& text)
{
    if (!m_editing || text.empty())
        return;
    auto keep = sharedAs<UITextView>();
    // Typed text is appended at the end of the text, the place where drawRect shows the caret.
    replace(NSMakeRange(utf16Length(m_text), 0), text);
}

void UITextView::deleteBackward()
{
    if (!m_editing || m_text.empty())
        return;
    auto keep = sharedAs<UITextView>();
    // The last character, which may be two UTF-16 units.
    size_t length = utf16LengthOfLastCharacter(m_text);
    // For "a" followed by an emoji of two units the total is 3 and the last character 2, so the
    // range is 2 units from 1 and no half character is left.
    replace(NSMakeRange(utf16Length(m_text) - length, length), {});
}

void UITextView::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    // A touch on an editable view starts editing and is not passed to the scroll view; a read-only
    // view leaves the touch to the scroll view's own handling.
    if (m_editable && !isFirstResponder())
        becomeFirstResponder();
    else if (!m_editable)
        UIScrollView::touchesEnded(touches, event);
}
