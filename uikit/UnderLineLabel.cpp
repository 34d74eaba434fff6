/*
 * Lays a clear control over the label to catch touches, and draws the line itself after the
 * label's own text. Press and release events only swap the label's background colour, while
 * callers' actions are attached to the same control. Underlining therefore has to be switched on
 * before any action is added.
 */
#include "uikit/UnderLineLabel.h"

#include "platform/graphics/CGContext.h"

#include <algorithm>

namespace {

// Drag-outside, touch-up inside, touch-up outside and cancel end the pressed look.
constexpr unsigned kReleaseEvents = UIControlEventTouchDragOutside | UIControlEventTouchUpInside
    | UIControlEventTouchUpOutside | UIControlEventTouchCancel;

// Measures as a single line cut off at the tail, so the result never counts a second line.
TextStyle truncatingStyle(const UIFont& font)
{
    TextStyle style;
    style.font = font;
    style.numberOfLines = 1;
    style.lineBreakMode = NSLineBreakByTruncatingTail;
    return style;
}

}

void UnderLineLabel::setShouldUnderline(bool underline)
{
    m_shouldUnderline = underline;
    if (underline)
        setup();
    setNeedsDisplay();
}

void UnderLineLabel::setup()
{
    // Labels ignore touches by default, and a view that does so also keeps them from its subviews,
    // so the control would get none.
    setUserInteractionEnabled(true);
    // The control takes the label's bounds as they are at this moment, so the label should have
    // its size first.
    m_actionView = std::make_shared<UIControl>(bounds());
    m_actionView->setBackgroundColor(UIColor::clearColor());
    m_actionView->addTarget(this, &UnderLineLabel::appendHighlightedColor, UIControlEventTouchDown);
    m_actionView->addTarget(this, &UnderLineLabel::removeHighlightedColor, kReleaseEvents);
    insertSubview(m_actionView, 0);
}

void UnderLineLabel::setText(const std::string& text, CGPoint center)
{
    UILabel::setText(text);
    CGSize size = TextLayout::sizeOfText(text, CGSizeMake(200, 1e6), truncatingStyle(font()));
    setNumberOfLines(0);
    setFrame(CGRectMake(0, 0, size.width, size.height));
    // The centre is set after the frame, because setting the frame at origin 0, 0 would move the
    // label away again.
    setCenter(center);
}

void UnderLineLabel::addTarget(UIControl::Action action)
{
    if (m_actionView)
        m_actionView->addTarget(std::move(action), UIControlEventTouchUpInside);
}

void UnderLineLabel::addTarget(UIControl::Action action, int tag)
{
    // Without a tap area both the action and the tag are dropped, not kept for later.
    if (!m_actionView)
        return;
    m_actionView->addTarget(std::move(action), UIControlEventTouchUpInside);
    m_actionView->setTag(tag);
}

void UnderLineLabel::appendHighlightedColor()
{
    setBackgroundColor(m_highlightedColor);
}

void UnderLineLabel::removeHighlightedColor()
{
    // The background goes back to clear, not to an earlier colour, so a background set by a caller
    // is lost after the first press.
    setBackgroundColor(UIColor::clearColor());
}

void UnderLineLabel::drawRect(CGContext& context)
{
    UILabel::drawRect(context);
    if (!m_shouldUnderline)
        return;
    // The line is as long as the text but stays within the label: a text 80 wide in a label 120
    // wide gets a line of 80.
    double width = std::min(bounds().size.width, TextLayout::sizeOfText(text(), CGSizeMake(bounds().size.width, 1e6), truncatingStyle(font())).width);
    double y = frame().size.height;
    context.setStrokeColor(textColor());
    context.setLineWidth(2);
    context.strokeLineSegments({ { 0, y }, { width, y } });
}
