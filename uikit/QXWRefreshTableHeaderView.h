#pragma once
// The strip above a paged list: pulling the list down past it and letting go asks the delegate for the
// previous page; while that loads the strip stays in view. The screen forwards the scroll view's
// events. Main thread only.
#include "uikit/QXWRefreshStripView.h"

class QXWRefreshTableHeaderView : public QXWRefreshStripView {
public:
    explicit QXWRefreshTableHeaderView(const CGRect& frame);
    // The arrow picture's name is accepted for the callers' sake.
    QXWRefreshTableHeaderView(const CGRect& frame, const std::string& arrowImageName, const UIColor& textColor);

    void setState(int state) override;
    void qxwRefreshScrollViewDidScroll(UIScrollView& scrollView);
    void qxwRefreshScrollViewDidEndDragging(UIScrollView& scrollView);

    // The normal-state text, shown from the next return to normal.
    const std::string& m_downRefreshNormalNoticeText() const { return m_normalText; }
    void setM_downRefreshNormalNoticeText(const std::string& text) { m_normalText = text; }

private:
    std::string m_normalText { "下拉可翻到上一页" };
};
