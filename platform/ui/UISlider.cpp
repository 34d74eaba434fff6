/*
 * Maps a value to a knob position and back: thumbRect turns the value into a rectangle, and moveTo
 * reverses the same arithmetic for a finger. Both use the travel, the width left once the knob's
 * own width is taken off, so they must change together. A drag records its grip in
 * beginTrackingWithTouch, and later touches go through moveTo to setValue, which keeps the value
 * in range.
 */
#include "platform/ui/UISlider.h"

#include "platform/graphics/CGContext.h"

#include <algorithm>
#include <cmath>

namespace {
// A finger this close to the knob takes it.
constexpr double kGrabSlop = 12;
}

UISlider::UISlider()
    : UISlider(CGRectMake(0, 0, 118, kHeight))
{
}

UISlider::UISlider(const CGRect& frame)
    : UIControl(frame)
{
}

void UISlider::setValue(float value, bool)
{
    // The upper bound is never allowed below the lower one, as std::clamp requires.
    value = std::clamp(value, m_minimumValue, std::max(m_minimumValue, m_maximumValue));
    if (value == m_value)
        return;
    m_value = value;
    setNeedsDisplay();
}

void UISlider::setMinimumValue(float value)
{
    m_minimumValue = value;
    // A minimum above the maximum pushes the maximum up: with a range of 0 to 1, setting 5 makes
    // both 5, and the value follows.
    m_maximumValue = std::max(m_maximumValue, value);
    setValue(m_value);
    // Needed even when the value stays the same, since the knob's place depends on the range too.
    setNeedsDisplay();
}

void UISlider::setMaximumValue(float value)
{
    m_maximumValue = value;
    m_minimumValue = std::min(m_minimumValue, value);
    setValue(m_value);
    setNeedsDisplay();
}

void UISlider::setThumbImage(std::shared_ptr<UIImage> image, unsigned state)
{
    if (state == UIControlStateNormal) {
        m_thumbImage = std::move(image);
        setNeedsDisplay();
    }
}

CGSize UISlider::thumbSize() const
{
    return m_thumbImage ? m_thumbImage->size() : CGSizeMake(kThumbSize, kThumbSize);
}

CGRect UISlider::thumbRect() const
{
    CGSize size = thumbSize();
    double range = m_maximumValue - m_minimumValue;
    // An empty range puts the knob at the left and avoids dividing by zero. With a width of 118
    // and a 28 point knob, the value 0.5 in 0 to 1 gives x = 45.
    double fraction = range > 0 ? (m_value - m_minimumValue) / range : 0;
    double x = fraction * std::max(0.0, bounds().size.width - size.width);
    return CGRectMake(x, (bounds().size.height - size.height) / 2, size.width, size.height);
}

bool UISlider::beginTrackingWithTouch(UITouch& touch, UIEvent*)
{
    CGPoint p = touch.locationInView(this);
    CGRect thumb = thumbRect();
    m_dragging = CGRectContainsPoint(CGRectInset(thumb, -kGrabSlop, -kGrabSlop), p);
    // Remembering how far from the knob's centre it was taken stops the knob from jumping under
    // the finger.
    m_grabOffset = p.x - CGRectGetMidX(thumb);
    m_valueAtGrab = m_value;
    setNeedsDisplay();
    return m_dragging;
}

bool UISlider::continueTrackingWithTouch(UITouch& touch, UIEvent*)
{
    if (!m_dragging)
        return false;
    float before = m_value;
    moveTo(touch.locationInView(this));
    if (m_continuous && m_value != before) {
        auto keep = weak_from_this().lock();
        sendActionsForControlEvents(UIControlEventValueChanged);
    }
    return true;
}

void UISlider::endTrackingWithTouch(UITouch* touch, UIEvent*)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (touch)
        moveTo(touch->locationInView(this));
    setNeedsDisplay();
    if (!m_continuous && m_value != m_valueAtGrab) {
        auto keep = weak_from_this().lock();
        sendActionsForControlEvents(UIControlEventValueChanged);
    }
}

void UISlider::moveTo(CGPoint point)
{
    double width = thumbSize().width;
    double travel = bounds().size.width - width;
    if (travel <= 0)
        return;
    // With 90 points of travel and a 28 point knob, a finger at 80 that took it 3 right of centre
    // gives (80 - 3 - 14) / 90 = 0.7.
    double fraction = std::clamp((point.x - m_grabOffset - width / 2) / travel, 0.0, 1.0);
    setValue(static_cast<float>(m_minimumValue + fraction * (m_maximumValue - m_minimumValue)));
}

void UISlider::drawRect(CGContext& context)
{
    CGRect thumb = thumbRect();
    double y = std::round(bounds().size.height / 2) - 1;
    double half = thumb.size.width / 2;
    double dim = isEnabled() ? 1 : 0.5;
    // The track runs under the knob's centre at both ends.
    context.setFillColor(m_minimumTrackTint.value_or(tintColor()).colorWithAlphaComponent(dim));
    context.beginPath();
    context.addRoundedRect(CGRectMake(half - 1, y, CGRectGetMidX(thumb) - half + 1, 2), 1);
    context.fillPath();
    context.setFillColor(m_maximumTrackTint.value_or(UIColor::rgb255(183, 183, 183)).colorWithAlphaComponent(dim));
    context.beginPath();
    context.addRoundedRect(CGRectMake(CGRectGetMidX(thumb), y, bounds().size.width - half + 1 - CGRectGetMidX(thumb), 2), 1);
    context.fillPath();
    // A custom picture replaces the drawn knob, shadow and rim included.
    if (m_thumbImage) {
        m_thumbImage->drawInRect(context, thumb);
        return;
    }
    context.saveGState();
    context.setShadow(CGSizeMake(0, 3), 4, UIColor::colorWithWhite(0, 0.2));
    context.setFillColor(m_thumbTint.value_or(UIColor::whiteColor()));
    context.fillEllipseInRect(CGRectInset(thumb, 0.5, 0.5));
    // Drops the shadow before the rim is stroked, so only the fill casts one.
    context.restoreGState();
    context.setStrokeColor(UIColor::colorWithWhite(0, 0.1));
    context.setLineWidth(0.5);
    context.strokeEllipseInRect(CGRectInset(thumb, 0.5, 0.5));
}
