/*
 * Keeps a list of segments, each with a label or an image view as subview, and computes their
 * rectangles afresh from the bounds whenever layout, hit testing or drawing needs them. Each edit
 * of the list ends in changed(), which asks for both layout and redraw, because text colours and
 * fonts are set in layoutSubviews while fills, border and dividers are painted in drawRect. Touch
 * tracking moves m_pressed as the finger slides and commits to m_selected only on release, where
 * the action is sent.
 */
#include "platform/ui/UISegmentedControl.h"

#include "platform/graphics/CGContext.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kCornerRadius = 4;
constexpr double kTitlePadding = 12;
}

UISegmentedControl::UISegmentedControl()
    : UISegmentedControl(CGRectMake(0, 0, 0, kDefaultHeight))
{
}

UISegmentedControl::UISegmentedControl(const CGRect& frame)
    : UIControl(frame)
{
}

// The segments go in before sizeToFit, because the fitting width depends on their number and the
// widest of them.
UISegmentedControl::UISegmentedControl(const std::vector<std::string>& items)
    : UISegmentedControl()
{
    for (auto& title : items)
        insertSegmentWithTitle(title, numberOfSegments());
    sizeToFit();
}

// An index out of range is clamped, not refused: -5 inserts at the front and 99 appends. A segment
// without an image gets a label, even when its title is empty.
void UISegmentedControl::insertSegment(Segment segment, int index)
{
    index = std::clamp(index, 0, numberOfSegments());
    if (!segment.image) {
        segment.label = std::make_shared<UILabel>();
        segment.label->setTextAlignment(NSTextAlignmentCenter);
        segment.label->setText(segment.title);
        addSubview(segment.label);
    } else {
        segment.imageView = std::make_shared<UIImageView>(segment.image);
        segment.imageView->setContentMode(UIViewContentMode::Center);
        addSubview(segment.imageView);
    }
    m_segments.insert(m_segments.begin() + index, std::move(segment));
    // Keeps the choice on the same segment: with 1 chosen, inserting at 0 or 1 makes it 2, and
    // inserting at 2 leaves it. No choice is -1, below every clamped index, so it stays as it is.
    if (m_selected >= index)
        ++m_selected;
    changed();
}

void UISegmentedControl::insertSegmentWithTitle(const std::string& title, int index, bool)
{
    Segment segment;
    segment.title = title;
    insertSegment(std::move(segment), index);
}

void UISegmentedControl::insertSegmentWithImage(std::shared_ptr<UIImage> image, int index, bool)
{
    Segment segment;
    segment.image = std::move(image);
    insertSegment(std::move(segment), index);
}

void UISegmentedControl::removeSegmentAtIndex(int index, bool)
{
    if (index < 0 || index >= numberOfSegments())
        return;
    auto& segment = m_segments[index];
    // The views must leave the superview before the erase, since the view hierarchy would
    // otherwise go on showing them without a segment.
    if (segment.label)
        segment.label->removeFromSuperview();
    if (segment.imageView)
        segment.imageView->removeFromSuperview();
    m_segments.erase(m_segments.begin() + index);
    // Removing the chosen segment clears the choice and does not pass it to a neighbour. With 2
    // chosen, removing 0 makes it 1. None of this sends an action.
    if (m_selected == index)
        m_selected = UISegmentedControlNoSegment;
    else if (m_selected > index)
        --m_selected;
    changed();
}

void UISegmentedControl::removeAllSegments()
{
    // Going through removeSegmentAtIndex takes the subviews out and clears the choice; starting
    // from the end means no remaining segment has to move.
    while (!m_segments.empty())
        removeSegmentAtIndex(numberOfSegments() - 1);
}

void UISegmentedControl::setSelectedSegmentIndex(int index)
{
    if (index != UISegmentedControlNoSegment && (index < 0 || index >= numberOfSegments()))
        return;
    m_selected = index;
    changed();
}

void UISegmentedControl::setTitle(const std::string& title, int segment)
{
    if (segment < 0 || segment >= numberOfSegments())
        return;
    auto& s = m_segments[segment];
    // A segment shows either a picture or a title, so the picture and its view go first. Width,
    // enabled state and selection carry over.
    if (s.imageView) {
        s.imageView->removeFromSuperview();
        s.imageView.reset();
        s.image.reset();
    }
    if (!s.label) {
        s.label = std::make_shared<UILabel>();
        s.label->setTextAlignment(NSTextAlignmentCenter);
        addSubview(s.label);
    }
    s.title = title;
    s.label->setText(title);
    changed();
}

std::string UISegmentedControl::titleForSegmentAtIndex(int segment) const
{
    if (segment < 0 || segment >= numberOfSegments())
        return {};
    return m_segments[segment].title;
}

void UISegmentedControl::setImage(std::shared_ptr<UIImage> image, int segment)
{
    if (segment < 0 || segment >= numberOfSegments())
        return;
    auto& s = m_segments[segment];
    if (s.label) {
        s.label->removeFromSuperview();
        s.label.reset();
        s.title.clear();
    }
    // An existing image view is reused, so replacing one picture with another adds no second
    // subview.
    if (!s.imageView) {
        s.imageView = std::make_shared<UIImageView>();
        s.imageView->setContentMode(UIViewContentMode::Center);
        addSubview(s.imageView);
    }
    s.image = image;
    s.imageView->setImage(image);
    changed();
}

std::shared_ptr<UIImage> UISegmentedControl::imageForSegmentAtIndex(int segment) const
{
    if (segment < 0 || segment >= numberOfSegments())
        return nullptr;
    return m_segments[segment].image;
}

void UISegmentedControl::setEnabled(bool enabled, int segment)
{
    if (segment < 0 || segment >= numberOfSegments())
        return;
    m_segments[segment].enabled = enabled;
    changed();
}

// Gives false for an index out of range, UISegmentedControlNoSegment included, so the tracking
// methods can pass the result of segmentAtPoint straight in.
bool UISegmentedControl::isEnabledForSegmentAtIndex(int segment) const
{
    return segment >= 0 && segment < numberOfSegments() && m_segments[segment].enabled;
}

void UISegmentedControl::setWidth(double width, int segment)
{
    if (segment < 0 || segment >= numberOfSegments())
        return;
    // A negative width becomes 0, which makes the segment automatic again.
    m_segments[segment].width = std::max(0.0, width);
    changed();
}

double UISegmentedControl::widthForSegmentAtIndex(int segment) const
{
    if (segment < 0 || segment >= numberOfSegments())
        return 0;
    return m_segments[segment].width;
}

// A state with the selected bit set, alone or with others, replaces the selected attributes; any
// other state replaces the normal ones.
void UISegmentedControl::setTitleTextAttributes(const TextAttributes& attributes, unsigned state)
{
    (state & UIControlStateSelected ? m_selectedAttributes : m_normalAttributes) = attributes;
    changed();
}

void UISegmentedControl::changed()
{
    setNeedsLayout();
    setNeedsDisplay();
}

// Returns one rectangle per segment, in the same order as m_segments, which layout and drawing
// rely on when they index both. Fixed widths are taken first and the rest is split evenly: 300
// points with one segment fixed at 100 and two automatic gives 100 each. If the fixed widths
// exceed the total, automatic segments get 0 and the row runs past the bounds.
std::vector<CGRect> UISegmentedControl::segmentRects() const
{
    std::vector<CGRect> rects;
    double total = bounds().size.width, fixed = 0;
    int automatic = 0;
    for (auto& s : m_segments) {
        if (s.width > 0)
            fixed += s.width;
        else
            ++automatic;
    }
    double share = automatic ? std::max(0.0, (total - fixed) / automatic) : 0;
    double x = 0;
    for (auto& s : m_segments) {
        double w = s.width > 0 ? s.width : share;
        rects.push_back(CGRectMake(x, 0, w, bounds().size.height));
        x += w;
    }
    return rects;
}

int UISegmentedControl::segmentAtPoint(CGPoint point) const
{
    auto rects = segmentRects();
    for (size_t i = 0; i < rects.size(); ++i) {
        if (CGRectContainsPoint(rects[i], point))
            return static_cast<int>(i);
    }
    return UISegmentedControlNoSegment;
}

CGSize UISegmentedControl::sizeThatFits(CGSize) const
{
    // Equal segments as wide as the widest title needs.
    double widest = 0;
    for (auto& s : m_segments) {
        double w = s.width;
        if (w <= 0) {
            if (s.image)
                w = s.image->size().width + 2 * kTitlePadding;
            else
                w = TextLayout::sizeOfText(s.title, m_normalAttributes.font.value_or(UIFont::systemFontOfSize(13))).width + 2 * kTitlePadding;
        }
        widest = std::max(widest, w);
    }
    // The widest need is multiplied by the count before rounding up, so three segments needing
    // 40.3 give 121, not 123. The current height is kept if it is above the default.
    return CGSizeMake(std::ceil(widest * numberOfSegments()), std::max(bounds().size.height, kDefaultHeight));
}

void UISegmentedControl::layoutSubviews()
{
    auto rects = segmentRects();
    UIColor tint = tintColor();
    for (size_t i = 0; i < m_segments.size(); ++i) {
        auto& s = m_segments[i];
        bool lit = shown(static_cast<int>(i));
        const TextAttributes& attributes = lit ? m_selectedAttributes : m_normalAttributes;
        if (s.label) {
            s.label->setFrame(CGRectInset(rects[i], 4, 0));
            // A selected title without its own font takes the normal one, then the 13 point system
            // font. Colour does not fall back this way: without a selected colour the title is
            // white, whatever the normal colour is.
            s.label->setFont(attributes.font.value_or(m_normalAttributes.font.value_or(UIFont::systemFontOfSize(13))));
            s.label->setTextColor(attributes.foregroundColor.value_or(lit ? UIColor::whiteColor() : tint));
            s.label->setAlpha(s.enabled && isEnabled() ? 1 : 0.4);
        }
        if (s.imageView) {
            s.imageView->setFrame(rects[i]);
            s.imageView->setAlpha(s.enabled && isEnabled() ? 1 : 0.4);
        }
    }
}

void UISegmentedControl::drawRect(CGContext& context)
{
    UIColor tint = tintColor();
    // Half a point in from the bounds, so the one point border lies wholly inside them.
    CGRect outline = CGRectInset(bounds(), 0.5, 0.5);
    auto rects = segmentRects();
    for (size_t i = 0; i < rects.size(); ++i) {
        int index = static_cast<int>(i);
        if (!shown(index) && index != m_pressed)
            continue;
        // Fill the segment, keeping the outer corners round.
        context.saveGState();
        context.beginPath();
        context.addRoundedRect(outline, kCornerRadius);
        context.clip();
        context.setFillColor(shown(index) ? tint : tint.colorWithAlphaComponent(0.2));
        context.fillRect(rects[i]);
        context.restoreGState();
    }
    context.setStrokeColor(tint);
    context.setLineWidth(1);
    context.beginPath();
    context.addRoundedRect(outline, kCornerRadius);
    context.strokePath();
    std::vector<CGPoint> dividers;
    for (size_t i = 1; i < rects.size(); ++i) {
        // A line one point wide centred on a half point fills exactly one column: a segment
        // starting at 99.67 gets its divider at 100.5, covering 100 to 101. The loop starts at 1
        // because the first segment's left edge is the border.
        double x = std::round(rects[i].origin.x) + 0.5;
        dividers.push_back(CGPointMake(x, 0));
        dividers.push_back(CGPointMake(x, bounds().size.height));
    }
    if (!dividers.empty())
        context.strokeLineSegments(dividers);
}

bool UISegmentedControl::beginTrackingWithTouch(UITouch& touch, UIEvent*)
{
    int index = segmentAtPoint(touch.locationInView(this));
    m_pressed = isEnabledForSegmentAtIndex(index) && !shown(index) ? index : UISegmentedControlNoSegment;
    changed();
    // Tracking goes on even when the touch lands on a disabled or already chosen segment, so the
    // finger can still slide to another one.
    return true;
}

bool UISegmentedControl::continueTrackingWithTouch(UITouch& touch, UIEvent*)
{
    int index = segmentAtPoint(touch.locationInView(this));
    int pressed = isEnabledForSegmentAtIndex(index) && !shown(index) ? index : UISegmentedControlNoSegment;
    // Asks for a redraw only when the finger crosses to a different segment, not on each move.
    if (pressed != m_pressed) {
        m_pressed = pressed;
        changed();
    }
    return true;
}

void UISegmentedControl::endTrackingWithTouch(UITouch* touch, UIEvent*)
{
    int index = touch ? segmentAtPoint(touch->locationInView(this)) : UISegmentedControlNoSegment;
    m_pressed = UISegmentedControlNoSegment;
    changed();
    // A release outside the segments, on a disabled one or without a touch chooses nothing.
    // Tapping the chosen segment again is silent, except in a momentary control, where every tap
    // must count.
    if (!isEnabledForSegmentAtIndex(index) || (index == m_selected && !m_momentary))
        return;
    // The action may drop the last outside reference to this control; the local one keeps it alive
    // until the method returns.
    auto keep = weak_from_this().lock();
    m_selected = index;
    sendActionsForControlEvents(UIControlEventValueChanged);
}

void UISegmentedControl::cancelTrackingWithEvent(UIEvent*)
{
    m_pressed = UISegmentedControlNoSegment;
    changed();
}
