/*
 * Draws a wheel of spokes whose brightest one moves on with each timer tick. Starting, stopping
 * and changing window all go through turnWhileInWindow, which creates or ends the repeating timer
 * so that it exists only while the wheel is animating in a window. A tick advances m_phase and
 * asks for a redraw; drawRect turns each spoke's distance behind that phase into a fade. The wheel
 * begins stopped and hidden.
 */
#include "platform/ui/UIActivityIndicatorView.h"

#include "platform/foundation/NSTimer.h"
#include "platform/graphics/CGContext.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kSpokes = 12;
// One turn a second, a spoke at a time.
constexpr double kStep = 1.0 / kSpokes;
}

UIActivityIndicatorView::UIActivityIndicatorView(UIActivityIndicatorViewStyle style)
    : UIView(CGRectZero)
{
    setUserInteractionEnabled(false);
    setActivityIndicatorViewStyle(style);
    setHidden(true);
}

UIActivityIndicatorView::UIActivityIndicatorView(const CGRect& frame)
    : UIView(frame)
{
    setUserInteractionEnabled(false);
    setHidden(true);
}

UIActivityIndicatorView::~UIActivityIndicatorView()
{
    if (m_timer)
        m_timer->invalidate();
}

void UIActivityIndicatorView::setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle style)
{
    m_style = style;
    // The style decides the size, so the centre is saved and put back to resize the wheel in
    // place.
    CGPoint keep = center();
    sizeToFit();
    setCenter(keep);
    setNeedsDisplay();
}

CGSize UIActivityIndicatorView::sizeThatFits(CGSize) const
{
    double side = m_style == UIActivityIndicatorViewStyle::WhiteLarge ? 37 : 20;
    return CGSizeMake(side, side);
}

void UIActivityIndicatorView::setHidesWhenStopped(bool on)
{
    m_hidesWhenStopped = on;
    // While the wheel turns, the setting waits for stopAnimating; when stopped it applies at once,
    // so switching it off shows a still wheel.
    if (!m_animating)
        setHidden(on);
}

void UIActivityIndicatorView::startAnimating()
{
    if (m_animating)
        return;
    m_animating = true;
    setHidden(false);
    turnWhileInWindow();
}

void UIActivityIndicatorView::stopAnimating()
{
    if (!m_animating)
        return;
    m_animating = false;
    turnWhileInWindow();
    if (m_hidesWhenStopped)
        setHidden(true);
    setNeedsDisplay();
}

void UIActivityIndicatorView::didMoveToWindow()
{
    turnWhileInWindow();
}

void UIActivityIndicatorView::turnWhileInWindow()
{
    // Out of a window the wheel cannot be seen: its timer would only wake the run loop for nothing.
    bool turning = m_animating && window();
    if (turning && !m_timer) {
        m_timer = NSTimer::scheduledTimerInCommonModes(kStep, lifetimeToken(), [this](NSTimer&) {
            m_phase = (m_phase + 1) % kSpokes;
            setNeedsDisplay();
        }, true);
    } else if (!turning && m_timer) {
        m_timer->invalidate();
        // m_phase is kept, so the next start goes on from the same spoke.
        m_timer.reset();
    }
}

void UIActivityIndicatorView::drawRect(CGContext& context)
{
    UIColor colour = m_color.value_or(m_style == UIActivityIndicatorViewStyle::Gray ? UIColor::grayColor() : UIColor::whiteColor());
    CGSize size = bounds().size;
    double radius = std::min(size.width, size.height) / 2;
    // A side of 20 gives radius 10, inner end 4.5 and width 1.7; the floor of 1.5 matters only for
    // smaller wheels.
    double inner = radius * 0.45, width = std::max(1.5, radius * 0.17);
    CGPoint c = CGPointMake(size.width / 2, size.height / 2);
    context.setLineWidth(width);
    context.setLineCap(kCGLineCapRound);
    for (int i = 0; i < kSpokes; ++i) {
        // The brightest spoke leads, the others fade behind it.
        int behind = (m_phase - i + kSpokes) % kSpokes;
        // At phase 2, spoke 2 is 0 behind and has alpha 1, while spoke 3 is (2 - 3 + 12) % 12 = 11
        // behind: 0.23, raised to 0.25 when animating, or 0.34 when stopped.
        double alpha = m_animating ? std::max(0.25, 1 - behind * 0.07) : 1 - behind * 0.06;
        // Spoke 0 lies at -90 degrees and each next one 30 degrees further, so spoke 3 lies at 0.
        double angle = -M_PI / 2 + i * 2 * M_PI / kSpokes;
        context.setStrokeColor(colour.colorWithAlphaComponent(alpha));
        context.beginPath();
        context.moveToPoint(c.x + std::cos(angle) * inner, c.y + std::sin(angle) * inner);
        // The round cap reaches half the line width past the end point, so the line stops that
        // much short of the radius to stay inside the bounds.
        context.addLineToPoint(c.x + std::cos(angle) * (radius - width / 2), c.y + std::sin(angle) * (radius - width / 2));
        context.strokePath();
    }
}
