#pragma once
// A row view of the report grid: it turns touches into a tap, a double tap, one-finger swipes and
// two-finger spreads and pinches, and reports them to its delegate; it carries the row's selection mark
// and a thin line along its bottom edge. Main thread only.
#include "platform/graphics/Geometry.h"
#include "uikit/KAVView.h"

#include <memory>

class KAVResponse;
class UITouch;

// Everything a row view reports to its KAVView delegate; every operation does nothing unless overridden.
class KAVResponseDelegate : public KAVViewDelegate {
public:
    virtual void clickAtPoint(KAVResponse& response, CGPoint point) { }
    virtual void doubleClickAtPoint(KAVResponse& response, CGPoint point) { }
    // Type 0-3: one finger left, right, up, down; 4-7: two fingers spreading or pinching (see the .cpp).
    virtual void actionWithType(KAVResponse& response, int type) { }
    virtual void moveFromPoint(KAVResponse& response, CGPoint from, CGPoint to) { }
    virtual void mutiTouchAnimation(KAVResponse& response, const CGAffineTransform& transform) { }
};

enum class NSComparisonResult { OrderedAscending = -1, OrderedSame = 0, OrderedDescending = 1 };
// Orders two touches by their address, which stays fixed for a touch's life.
NSComparisonResult compareAddress(const UITouch& touch, const UITouch& other);

class KAVResponse : public KAVView {
public:
    KAVResponse() : KAVResponse(CGRectZero) { }
    explicit KAVResponse(const CGRect& frame);

    // The view's delegate, when it hears row events.
    std::shared_ptr<KAVResponseDelegate> responseDelegate() const { return std::dynamic_pointer_cast<KAVResponseDelegate>(delegate()); }

    // Sets the frame and keeps the bottom line along the new bottom edge.
    void setMyFrame(const CGRect& frame);

    bool bSelected() const { return m_bSelected; }
    void setBSelected(bool selected) { m_bSelected = selected; }
    const std::shared_ptr<UIView>& bottomLine() const { return m_bottomLine; }
    CGAffineTransform originalTransform() const { return m_originalTransform; }
    void setOriginalTransform(const CGAffineTransform& t) { m_originalTransform = t; }
    CGAffineTransform becomingTransform() const { return m_becomingTransform; }
    CGPoint touchBegin() const { return m_touchBegin; }
    CGPoint touchEnd() const { return m_touchEnd; }
    int userPath() const { return m_userPath; }

    // Distance from where the last touch began to where it ended.
    double Distance() const;
    bool judgeDistance() const { return true; }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

    void cacheBeginPointForTouches(const UITouchSet& touches);
    void removeTouchesFromCache(const UITouchSet&) { }
    void updateOriginalTransformForTouches(const UITouchSet& touches);
    CGAffineTransform incrementalTransformWithTouches(const UITouchSet& touches) const;
    void incrementalActionWithTouches(const UITouchSet& touches);

private:
    void finishTouches(const UITouchSet& touches, UIEvent* event);

    CGAffineTransform m_originalTransform { CGAffineTransformIdentity };
    CGAffineTransform m_becomingTransform { CGAffineTransformIdentity };
    // Start points of the first two touches, in the superview's coordinates.
    CGPoint m_beginPoint[2];
    // 0 began, 1 moved, 3 ended, 4 cancelled.
    int m_userPath { 0 };
    std::shared_ptr<UIView> m_bottomLine;
    bool m_bSelected { false };
    CGPoint m_touchBegin;
    CGPoint m_touchEnd;
    // The firmest pressure of the current touch; a lift reports none, so the press is judged by its peak.
    double m_peakForce { 0 };
};
