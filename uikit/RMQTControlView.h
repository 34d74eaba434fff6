#pragma once
// A scroll view hosting a second, vertical scroll view of the same frame: each gesture is decided once,
// at its first moves, to be horizontal (the control scrolls) or vertical (the inner view gets it);
// the inner view's scrolling is reported to the target.
#include "platform/ui/UIScrollView.h"

#include <functional>

class RMQTControlViewTarget {
public:
    virtual ~RMQTControlViewTarget() = default;
    virtual void ScrollInVerticalDiection() { }
    virtual void ScrollViewDidEndDragging() { }
    virtual void ScrollViewDidEndDecelerating() { }
};

class RMQTControlView : public UIScrollView, public UIScrollViewDelegate {
public:
    explicit RMQTControlView(const CGRect& frame);

    const std::shared_ptr<UIScrollView>& m_verticalScrollView() const { return m_inner; }
    void setM_verticalScrollView(std::shared_ptr<UIScrollView> view) { m_inner = std::move(view); }
    std::shared_ptr<RMQTControlViewTarget> target() const { return m_target.lock(); }
    void setTarget(std::weak_ptr<RMQTControlViewTarget> target) { m_target = std::move(target); }
    // Whether the gesture under way scrolls the control itself.
    bool isHorizontal() const { return m_bHorizontal; }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    // The inner view's hit for a point inside it (control coordinates); null elsewhere.
    std::shared_ptr<UIView> honestHitTest(CGPoint point, UIEvent* event);

    // The inner view's scrolling, forwarded to the target.
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

private:
    void toInner(const std::function<void(UIScrollView&)>& send);

    std::shared_ptr<UIScrollView> m_inner;
    std::weak_ptr<RMQTControlViewTarget> m_target;
    bool m_bHorizontal { false };
    bool m_bMultitouch { false };
    CGPoint m_originalPoint;
    bool m_forwarding { false };
};
