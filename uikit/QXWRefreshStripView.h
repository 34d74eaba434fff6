#pragma once
// What the page-turning header and footer share: the background, the last-refresh and state lines, the
// arrow, the spinner, the delegate, and the way back from loading. The two strips differ in layout,
// texts and thresholds. Main thread only.
#include "platform/graphics/UIColor.h"
#include "platform/ui/UIView.h"
#include "uikit/QXWRefreshTableDelegate.h"

#include <memory>
#include <string>

class UIActivityIndicatorView;
class UIImageView;
class UILabel;
class UIScrollView;

class QXWRefreshStripView : public UIView {
public:
    // The states: released now it would trigger, normal, loading.
    enum { kPulling = 0, kNormal = 1, kLoading = 2 };

    std::shared_ptr<QXWRefreshTableDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<QXWRefreshTableDelegate> delegate) { m_delegate = std::move(delegate); }
    int state() const { return _state; }
    virtual void setState(int state) = 0;

    // The delegate's date as "上次刷新: …", also kept under QXWRefreshTableView_LastRefresh.
    void refreshLastUpdatedDate();
    // The new page is shown: the inset closes and the strip returns to normal.
    void qxwRefreshScrollViewDataSourceDidFinishedLoading(UIScrollView& scrollView);

    const std::shared_ptr<UILabel>& lastUpdatedLabel() const { return _lastUpdatedLabel; }
    const std::shared_ptr<UILabel>& statusLabel() const { return _statusLabel; }
    const std::shared_ptr<UIImageView>& arrowImage() const { return _arrowImage; }
    const std::shared_ptr<UIActivityIndicatorView>& activityView() const { return _activityView; }

    static constexpr const char* kLastRefreshKey = "QXWRefreshTableView_LastRefresh";

protected:
    // Lays the parts out in the strip's frame; the rows differ between header and footer.
    QXWRefreshStripView(const CGRect& frame, const std::string& arrowImageName, const UIColor& textColor, double lastUpdatedY,
        double statusY, double arrowY, double activityY);
    bool isLoading();
    // Turns the arrow by half a turn or back, over the duration (0: at once).
    void turnArrow(bool turned, double duration);
    // The normal look: the text, the arrow shown (turned or not) and the last-refresh line renewed.
    void showNormal(const std::string& text, bool arrowTurned);
    void showLoading();

    int _state { kNormal };
    std::shared_ptr<UILabel> _lastUpdatedLabel;
    std::shared_ptr<UILabel> _statusLabel;
    std::shared_ptr<UIImageView> _arrowImage;
    std::shared_ptr<UIActivityIndicatorView> _activityView;

private:
    std::weak_ptr<QXWRefreshTableDelegate> m_delegate;
};
