/*
 * Keeps the switch at one fixed size, flips it when a touch ends on or near it, and paints track
 * and knob from the current state. The constructors and setFrame drop the size they are given, so
 * drawRect can place the knob from kWidth and kHeight alone.
 */
#include "platform/ui/UISwitch.h"

#include "platform/graphics/CGContext.h"

UISwitch::UISwitch()
    : UISwitch(CGRectMake(0, 0, kWidth, kHeight))
{
}

UISwitch::UISwitch(const CGRect& frame)
    : UIControl(CGRectMake(frame.origin.x, frame.origin.y, kWidth, kHeight))
{
}

void UISwitch::setFrame(const CGRect& frame)
{
    UIControl::setFrame(CGRectMake(frame.origin.x, frame.origin.y, kWidth, kHeight));
}

void UISwitch::setOn(bool on, bool)
{
    if (m_on == on)
        return;
    m_on = on;
    setNeedsDisplay();
}

void UISwitch::endTrackingWithTouch(UITouch* touch, UIEvent*)
{
    // CGRectInset with -20 grows the 51 x 31 bounds to 91 x 71, so a finger that lifts slightly
    // outside still flips the switch.
    if (!touch || !CGRectContainsPoint(CGRectInset(bounds(), -20, -20), touch->locationInView(this)))
        return;
    // An action may release the last owner of the switch; this reference keeps it alive until the
    // call returns.
    auto keep = weak_from_this().lock();
    setOn(!m_on, true);
    sendActionsForControlEvents(UIControlEventValueChanged);
}

void UISwitch::drawRect(CGContext& context)
{
    CGRect track = CGRectInset(bounds(), 0.5, 0.5);
    double radius = track.size.height / 2;
    double dim = isEnabled() ? 1 : 0.5;
    context.beginPath();
    context.addRoundedRect(track, radius);
    if (m_on) {
        context.setFillColor(m_onTintColor.value_or(UIColor::rgb255(76, 217, 100)).colorWithAlphaComponent(dim));
        context.fillPath();
    } else {
        context.setFillColor(UIColor::colorWithWhite(isHighlighted() ? 0.9 : 1, dim));
        context.fillPath();
        context.beginPath();
        context.addRoundedRect(CGRectInset(bounds(), 0.75, 0.75), radius);
        context.setStrokeColor(UIColor::colorWithWhite(0.9, dim));
        context.setLineWidth(1.5);
        context.strokePath();
    }
    double knob = kHeight - 4;
    // The knob is 31 - 4 = 27 points wide, so its left edge is at 51 - 2 - 27 = 22 when on.
    double x = m_on ? kWidth - 2 - knob : 2;
    CGRect knobRect = CGRectMake(x, 2, knob, knob);
    context.saveGState();
    context.setShadow(CGSizeMake(0, 2), 3, UIColor::colorWithWhite(0, 0.25));
    context.setFillColor(m_thumbTintColor.value_or(UIColor::whiteColor()));
    context.fillEllipseInRect(knobRect);
    context.restoreGState();
    context.setStrokeColor(UIColor::colorWithWhite(0, 0.08));
    context.setLineWidth(0.5);
    context.strokeEllipseInRect(knobRect);
}
