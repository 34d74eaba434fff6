#pragma once
// A pull-to-refresh strip that watches the scroll view it is added to: from the content offset it
// works out whether the content is pulled, released for a refresh, refreshing or ending; it sits above
// the content (pull down) or under it (pull up) and holds the inset open while refreshing. It draws
// nothing itself; subclasses show the state in refreshStateChanged. Main thread only.
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIView.h"

#include <optional>

class RMQTRefreshControl : public UIView, public UIScrollViewObserver {
public:
    enum RefreshState : unsigned { kIdle = 0, kPulled = 1, kRefreshing = 2, kEnding = 3 };

    // A strip 100 high.
    RMQTRefreshControl();
    ~RMQTRefreshControl() override;

    double viewHeight() const { return m_viewHeight; }
    unsigned refreshState() const { return m_refreshState; }
    void setRefreshState(unsigned state);
    // 0 above the content (pull down), 1 under it (pull up).
    unsigned refreshDirction() const { return m_refreshDirction; }
    void setRefreshDirction(unsigned direction);
    bool isRefreshing() const { return m_bRefresh; }
    bool bEnableRefresh() const { return m_bEnableRefresh; }
    double mLastOffset() const { return m_mLastOffset; }

    // The data is in: the ending state, and 0.1 seconds later the inset closes back to what the scroll view
    // had before the refresh opened it (a screen's own inset, such as room under a floating bar, stays).
    void endRefresh();

    void willMoveToSuperview(UIView* newSuperview) override;
    void didMoveToSuperview() override;
    void scrollViewContentOffsetChanged(UIScrollView& scrollView, CGPoint oldOffset) override;
    void scrollViewContentSizeChanged(UIScrollView& scrollView, CGSize oldSize) override;

    // The state the scroll view's offset gives.
    unsigned getState(UIScrollView& scrollView);
    void setContentInsetWhenRefreshing();
    // Places the strip above or under the content of its scroll view.
    void updateFrame();

protected:
    explicit RMQTRefreshControl(double height);
    // Runs on every change of the state.
    virtual void refreshStateChanged() { }
    void setcanRefresh(bool enable) { m_bEnableRefresh = enable; }

private:
    UIScrollView* scrollView() const;
    void stopObserving();

    double m_viewHeight { 100 };
    unsigned m_refreshState { kEnding };
    unsigned m_refreshDirction { 0 };
    bool m_bRefresh { false };
    bool m_bEnableRefresh { true };
    // The pull seen last while the finger dragged beyond the height + 10.
    double m_mLastOffset { 0 };
    std::weak_ptr<UIView> m_observed;
    // The scroll view's inset when the refresh opened its own; put back when it ends.
    std::optional<UIEdgeInsets> m_insetBeforeRefresh;
};
