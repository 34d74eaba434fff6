#pragma once
// A view whose bounds origin (the content offset) moves over a larger content: dragged by a finger with
// rubber-banding at the edges, decelerating on the main run loop's clock afterwards, paging, directional
// lock, insets, and the delegate callbacks in the platform's order. Main thread only.
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIView.h"

#include <memory>

class NSTimer;
class UIScrollView;

// Every operation has the platform's default answer.
class UIScrollViewDelegate {
public:
    virtual ~UIScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(UIScrollView& scrollView) { }
    virtual void scrollViewWillBeginDragging(UIScrollView& scrollView) { }
    // Velocity in points per millisecond; the delegate may move the target offset.
    virtual void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint* targetContentOffset) { }
    virtual void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) { }
    virtual void scrollViewWillBeginDecelerating(UIScrollView& scrollView) { }
    virtual void scrollViewDidEndDecelerating(UIScrollView& scrollView) { }
    virtual void scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) { }
    virtual bool scrollViewShouldScrollToTop(UIScrollView& scrollView) { return true; }
    virtual void scrollViewDidScrollToTop(UIScrollView& scrollView) { }
};

// Told of every change of a scroll view's content offset or content size, with the old value (what
// key-value observing of the two properties reports). Main thread only.
class UIScrollViewObserver {
public:
    virtual ~UIScrollViewObserver() = default;
    virtual void scrollViewContentOffsetChanged(UIScrollView& scrollView, CGPoint oldOffset) { }
    virtual void scrollViewContentSizeChanged(UIScrollView& scrollView, CGSize oldSize) { }
};

class UIScrollView : public UIView {
public:
    UIScrollView();
    explicit UIScrollView(const CGRect& frame);
    ~UIScrollView() override;

    std::shared_ptr<UIScrollViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<UIScrollViewDelegate> delegate) { m_delegate = std::move(delegate); }

    CGSize contentSize() const { return m_contentSize; }
    // Content that shrinks under the offset takes the offset back within it at once, unless a finger holds it.
    virtual void setContentSize(CGSize size);
    CGPoint contentOffset() const { return bounds().origin; }
    void setContentOffset(CGPoint offset);
    // Animated: the offset applies at once (reporting did-scroll) and did-end-scrolling-animation follows
    // after 0.3 seconds.
    void setContentOffset(CGPoint offset, bool animated);
    UIEdgeInsets contentInset() const { return m_contentInset; }
    // At rest, an offset the new insets no longer allow moves to the nearest allowed one; content that
    // is springing back comes to rest at the edge the new insets give.
    void setContentInset(const UIEdgeInsets& inset);
    UIEdgeInsets scrollIndicatorInsets() const { return m_scrollIndicatorInsets; }
    void setScrollIndicatorInsets(const UIEdgeInsets& insets) { m_scrollIndicatorInsets = insets; }
    // Scrolls the least distance that shows the rectangle (in content coordinates).
    void scrollRectToVisible(const CGRect& rect, bool animated);
    // The smallest and largest offsets the content may rest at.
    CGPoint minimumContentOffset() const;
    CGPoint maximumContentOffset() const;

    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool on) { m_pagingEnabled = on; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool on) { m_bounces = on; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool on) { m_alwaysBounceVertical = on; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool on) { m_alwaysBounceHorizontal = on; }
    bool isDirectionalLockEnabled() const { return m_directionalLock; }
    void setDirectionalLockEnabled(bool on) { m_directionalLock = on; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool on) { m_showsHorizontalIndicator = on; setNeedsDisplay(); }
    bool showsVerticalScrollIndicator() const { return m_showsVerticalIndicator; }
    void setShowsVerticalScrollIndicator(bool on) { m_showsVerticalIndicator = on; setNeedsDisplay(); }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool on) { m_scrollEnabled = on; }
    bool scrollsToTop() const { return m_scrollsToTop; }
    void setScrollsToTop(bool on) { m_scrollsToTop = on; }
    // With delaysContentTouches on, a touch that begins over content reaches it only after a short
    // hold (or when the finger lifts first); a touch that starts a scroll in that time never reaches it.
    // A drag that starts later cancels the content's touch when canCancelContentTouches is on. A touch
    // that lands while the content glides only stops it and never reaches the content.
    bool delaysContentTouches() const { return m_delaysContentTouches; }
    void setDelaysContentTouches(bool on) { m_delaysContentTouches = on; }
    bool canCancelContentTouches() const { return m_canCancelContentTouches; }
    void setCanCancelContentTouches(bool on);
    double decelerationRate() const { return m_decelerationRate; }
    void setDecelerationRate(double rate) { m_decelerationRate = rate; }

    bool isTracking() const { return m_tracking; }
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }

    // What a tap on the status bar does: scrolls to the top when allowed (scrollsToTop and the delegate).
    bool scrollToTopFromStatusBar();
    // Stops a deceleration or scrolling animation where it is.
    void stopScrolling();

    // Observers are not owned; each is told after the delegate.
    void addObserver(std::weak_ptr<UIScrollViewObserver> observer);
    void removeObserver(const UIScrollViewObserver* observer);

    // Whether a drag that starts over this content view scrolls (and so cancels the view's touch).
    virtual bool touchesShouldCancelInContentView(const UIView* view) const { return true; }

    // Driven by the scroll view's own pan recogniser, with the finger in the view's own frame (its
    // coordinates less the content offset), so the content follows the finger however an ancestor is turned.
    void panBegan(CGPoint location);
    void panMoved(CGPoint location, double timestamp);
    void panEnded(CGPoint location, double timestamp, bool cancelled);
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

    // The indicator bars while the content moves under a finger or by itself (in bounds coordinates);
    // empty rectangles when not shown.
    CGRect verticalIndicatorRect() const;
    CGRect horizontalIndicatorRect() const;
    void drawAboveSubviews(CGContext& context) override;

protected:
    // Called after every change of the offset, before the delegate hears of it.
    virtual void contentOffsetDidChange() { }

private:
    void applyOffset(CGPoint offset);
    // After a change of content size or insets (the old bounds given): at rest, an offset that the old
    // bounds held and the new ones no longer do moves to the nearest allowed one.
    void restWithinContent(CGPoint oldLow, CGPoint oldHigh);
    CGPoint withinShrunkContent(CGPoint offset, CGPoint oldLow, CGPoint oldHigh) const;
    CGPoint clampedOffset(CGPoint offset) const;
    CGPoint targetForRelease(CGPoint velocity) const;
    void startDeceleration(CGPoint target);
    void decelerationStep();
    void finishDeceleration();
    void retargetDeceleration();
    template<typename Notify> void notifyObservers(Notify notify);
    void updateRunLoopMode();

    std::weak_ptr<UIScrollViewDelegate> m_delegate;
    CGSize m_contentSize;
    UIEdgeInsets m_contentInset;
    UIEdgeInsets m_scrollIndicatorInsets;
    bool m_pagingEnabled { false };
    bool m_bounces { true };
    bool m_alwaysBounceVertical { false };
    bool m_alwaysBounceHorizontal { false };
    bool m_directionalLock { false };
    bool m_showsHorizontalIndicator { true };
    bool m_showsVerticalIndicator { true };
    bool m_scrollEnabled { true };
    bool m_scrollsToTop { true };
    bool m_delaysContentTouches { true };
    bool m_canCancelContentTouches { true };
    double m_decelerationRate { 0.998 };

    bool m_tracking { false };
    bool m_dragging { false };
    bool m_decelerating { false };
    // Whether this view keeps the main loop in the tracking mode.
    bool m_holdsTrackingMode { false };
    std::shared_ptr<UIGestureRecognizer> m_pan;
    // Dragging state.
    CGPoint m_dragStartOffset;
    CGPoint m_dragStartLocation;
    int m_lockedAxis { 0 }; // 0 none, 1 horizontal, 2 vertical
    CGPoint m_velocity;
    // Where and when the finger's speed was last measured, and where it is now.
    CGPoint m_lastLocation;
    double m_lastTime { 0 };
    CGPoint m_fingerLocation;
    // Deceleration.
    CGPoint m_decelerationFrom;
    CGPoint m_decelerationTarget;
    // The deceleration brings content back from beyond an edge.
    bool m_bouncingBack { false };
    // The finger now down came while the content glided.
    bool m_caughtGliding { false };
    // The content shrank under the finger now down; its release brings the offset back within.
    bool m_shrankUnderFinger { false };
    // Between the end of a drag and the start of its deceleration.
    bool m_releasing { false };
    std::vector<std::weak_ptr<UIScrollViewObserver>> m_observers;
    double m_decelerationStart { 0 };
    double m_decelerationDuration { 0 };
    std::shared_ptr<NSTimer> m_timer;
    std::shared_ptr<NSTimer> m_animationTimer;
};
