/*
 * Turns raw touches into row gestures. The start of a touch stores the start points, moves update
 * a transform and report progress, and an end or a cancel runs finishTouches, which updates once
 * more and then sorts the gesture into a tap, double tap, swipe or two-finger change. m_userPath
 * carries the fact that separates a tap from a swipe: whether a finger moved. Gestures are
 * measured in the superview's coordinates, while reported moves and the points behind Distance use
 * the row's own.
 */
#include "uikit/KAVResponse.h"

#include "platform/ui/UIDevice.h"
#include "platform/ui/UITouch.h"
#include "platform/ui/UIViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// A press this firm opens a preview elsewhere; it is not a tap.
constexpr double kFirmPressForce = 1.5;

// The touches of a set in address order (a set of shared pointers already iterates that way).
std::vector<std::shared_ptr<UITouch>> sortedTouches(const UITouchSet& touches)
{
    return std::vector<std::shared_ptr<UITouch>>(touches.begin(), touches.end());
}

bool anyFingerMoved(const UITouchSet& touches)
{
    // A null view means window coordinates, so a shift of the row under a resting finger is not
    // taken for a move of the finger.
    return std::any_of(touches.begin(), touches.end(), [](const auto& touch) {
        CGPoint before = touch->previousLocationInView(nullptr), now = touch->locationInView(nullptr);
        return before.x != now.x || before.y != now.y;
    });
}

bool isFirmPress(double force)
{
    // atof reads the leading number, so "9.3.1" gives 9.3 and "10.2" gives 10.2; compared as text,
    // "10" would come before "9".
    bool newSystem = std::atof(UIDevice::currentDevice().systemVersion().c_str()) >= 9;
    bool capable = UITraitCollection {}.forceTouchCapability == UIForceTouchCapability::Available;
    return newSystem && capable && force > kFirmPressForce;
}

}

NSComparisonResult compareAddress(const UITouch& touch, const UITouch& other)
{
    if (&touch == &other)
        return NSComparisonResult::OrderedSame;
    // std::less gives a total order even for unrelated objects, which a plain < on pointers does
    // not promise.
    return std::less<const UITouch*>()(&touch, &other) ? NSComparisonResult::OrderedAscending : NSComparisonResult::OrderedDescending;
}

KAVResponse::KAVResponse(const CGRect& frame)
    : KAVView(frame)
{
    setMultipleTouchEnabled(true);
    setExclusiveTouch(true);
    m_bottomLine = std::make_shared<UIView>(CGRectZero);
    m_bottomLine->setBackgroundColor(UIColor::rgb255(234, 234, 234));
    addSubview(m_bottomLine);
}

void KAVResponse::setMyFrame(const CGRect& frame)
{
    setFrame(frame);
    m_bottomLine->setFrame(CGRectMake(0, frame.size.height - 0.5, frame.size.width, 0.5));
}

double KAVResponse::Distance() const
{
    return std::hypot(m_touchEnd.x - m_touchBegin.x, m_touchEnd.y - m_touchBegin.y);
}

// Touches ------------------------------------------------------------------------------------------

void KAVResponse::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    m_userPath = 0;
    // Takes all touches of the event, so a second finger that lands later stores both start points
    // afresh and the gesture is measured from there.
    cacheBeginPointForTouches(event ? event->allTouches() : touches);
    m_peakForce = 0;
    if (auto touch = anyTouch(touches)) {
        m_touchBegin = touch->locationInView(this);
        m_peakForce = touch->force();
    }
}

void KAVResponse::touchesMoved(const UITouchSet& touches, UIEvent* event)
{
    // Only a finger that changed place moved; one pressing harder where it rests did not.
    if (anyFingerMoved(touches))
        m_userPath = 1;
    for (auto& touch : touches)
        m_peakForce = std::max(m_peakForce, touch->force());
    updateOriginalTransformForTouches(event ? event->allTouches() : touches);
}

void KAVResponse::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    finishTouches(touches, event);
    // Set only after finishTouches, which must still find the 1 that marks a move.
    m_userPath = 3;
}

// A touch the system takes away before it moved (a scroll view starting to drag) still counts as a tap.
void KAVResponse::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    finishTouches(touches, event);
    m_userPath = 4;
}

void KAVResponse::finishTouches(const UITouchSet& touches, UIEvent* event)
{
    // Keeps the row alive through the delegate calls below, which may drop the last other
    // reference.
    auto keep = sharedAs<KAVResponse>();
    // A finger that lifts elsewhere than it last was moved on the way, though no move was told.
    if (anyFingerMoved(touches))
        m_userPath = 1;
    auto ended = anyTouch(touches);
    if (ended) {
        m_touchEnd = ended->locationInView(this);
        m_peakForce = std::max(m_peakForce, ended->force());
    }
    const UITouchSet& all = event ? event->allTouches() : touches;
    updateOriginalTransformForTouches(all);
    // A firm press stops here, after the transform update but before it could be reported as a
    // tap.
    if (ended && isFirmPress(m_peakForce))
        return;
    incrementalActionWithTouches(all);
}

void KAVResponse::cacheBeginPointForTouches(const UITouchSet& touches)
{
    auto sorted = sortedTouches(touches);
    if (sorted.empty())
        return;
    // Start points are matched to fingers by address order: the later methods sort the same way,
    // so with the same touches down index 0 is the same finger. Touches beyond the second are
    // ignored.
    m_beginPoint[0] = sorted[0]->locationInView(superview());
    if (sorted.size() >= 2)
        m_beginPoint[1] = sorted[1]->locationInView(superview());
}

CGAffineTransform KAVResponse::incrementalTransformWithTouches(const UITouchSet& touches) const
{
    auto sorted = sortedTouches(touches);
    if (sorted.empty())
        return CGAffineTransformIdentity;
    if (sorted.size() == 1) {
        CGPoint now = sorted[0]->locationInView(superview());
        return CGAffineTransformMakeTranslation(now.x - m_beginPoint[0].x, now.y - m_beginPoint[0].y);
    }
    // Points are taken relative to the centre because a view's transform works around it.
    CGPoint c = center();
    CGPoint A { m_beginPoint[0].x - c.x, m_beginPoint[0].y - c.y };
    CGPoint B { m_beginPoint[1].x - c.x, m_beginPoint[1].y - c.y };
    CGPoint a = sorted[0]->locationInView(superview());
    CGPoint b = sorted[1]->locationInView(superview());
    a = { a.x - c.x, a.y - c.y };
    b = { b.x - c.x, b.y - c.y };
    double ex = B.x - A.x, ey = B.y - A.y;
    double startDistance = ex * ex + ey * ey;
    // startDistance is squared. Fingers that began on nearly the same spot would mean dividing by
    // almost zero, so only the first finger's shift is used.
    if (startDistance < 0.1)
        return CGAffineTransformMakeTranslation(a.x - A.x, a.y - A.y);
    // The complex factor k = (b - a) / (B - A) is the scale and rotation; the rest is translation.
    double fx = b.x - a.x, fy = b.y - a.y;
    // With A = (-10, 0) and B = (10, 0), startDistance is 400. Fingers now at (-20, 0) and (20, 0)
    // give kr = 800 / 400 = 2 and ki = 0, a doubling; at (0, -10) and (0, 10) they give kr = 0 and
    // ki = 1, a quarter turn. The translation is 0 in both cases.
    double kr = (fx * ex + fy * ey) / startDistance;
    double ki = (fy * ex - fx * ey) / startDistance;
    double tx = a.x - (kr * A.x - ki * A.y);
    double ty = a.y - (ki * A.x + kr * A.y);
    return CGAffineTransformMake(kr, ki, -ki, kr, tx, ty);
}

void KAVResponse::updateOriginalTransformForTouches(const UITouchSet& touches)
{
    auto any = anyTouch(touches);
    if (!any || any->tapCount() == 2)
        return;
    CGAffineTransform incremental = incrementalTransformWithTouches(touches);
    // Applies the original transform first and the change after it; this has to happen before the
    // next line overwrites the original.
    m_becomingTransform = CGAffineTransformConcat(m_originalTransform, incremental);
    m_originalTransform = transform();
    auto d = responseDelegate();
    if (!d)
        return;
    if (touches.size() == 1) {
        CGPoint previous = any->previousLocationInView(this);
        CGPoint now = any->locationInView(this);
        if (previous.x != now.x || previous.y != now.y)
            d->moveFromPoint(*this, previous, now);
    } else {
        d->mutiTouchAnimation(*this, m_becomingTransform);
    }
}

// Sorts a finished gesture into a tap, a double tap, a swipe (types 0-3) or a two-finger change of
// distance (types 4-7) and reports it.
void KAVResponse::incrementalActionWithTouches(const UITouchSet& touches)
{
    auto sorted = sortedTouches(touches);
    if (sorted.empty())
        return;
    auto d = responseDelegate();
    auto any = anyTouch(touches);
    // The first tap of a pair has already been reported as a click, since nothing here waits for a
    // second one.
    if (any->tapCount() == 2) {
        if (d)
            d->doubleClickAtPoint(*this, any->locationInView(superview()));
        return;
    }
    if (sorted.size() == 1) {
        CGPoint now = sorted[0]->locationInView(superview());
        if (m_userPath != 1) {
            if (d)
                d->clickAtPoint(*this, now);
            return;
        }
        double dx = now.x - m_beginPoint[0].x, dy = now.y - m_beginPoint[0].y;
        // The longer axis wins: dx = 30, dy = -10 gives 1; dx = -5, dy = -20 gives 2. Equal
        // lengths count as vertical.
        int type = std::fabs(dx) > std::fabs(dy) ? (dx > 0 ? 1 : 0) : (dy > 0 ? 3 : 2);
        if (d)
            d->actionWithType(*this, type);
        return;
    }
    CGPoint a = sorted[0]->locationInView(superview());
    CGPoint b = sorted[1]->locationInView(superview());
    // The first finger's travel alone picks the axis; equal travel along both leaves type at -1
    // and nothing is reported.
    double d0x = std::fabs(a.x - m_beginPoint[0].x), d0y = std::fabs(a.y - m_beginPoint[0].y);
    int type = -1;
    if (d0x > d0y) {
        double start = std::fabs(m_beginPoint[0].x - m_beginPoint[1].x), current = std::fabs(a.x - b.x);
        // Fingers 100 apart at the start and 160 now give 4, and 60 now gives 5. An unchanged
        // distance also gives 5, while the vertical branch reports nothing for it.
        type = start >= current ? 5 : 4;
    } else if (d0x < d0y) {
        double start = std::fabs(m_beginPoint[0].y - m_beginPoint[1].y), current = std::fabs(a.y - b.y);
        if (start > current)
            type = 7;
        else if (start < current)
            type = 6;
    }
    if (type >= 0 && d)
        d->actionWithType(*this, type);
}
