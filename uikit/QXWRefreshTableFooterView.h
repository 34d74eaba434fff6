#pragma once
// The strip under a paged list: pulling the list up past it and letting go asks the delegate for the
// next page; while that loads the strip stays in view. The screen forwards the scroll view's events
// and puts the strip under the new content once the page is in. Main thread only.
#include "uikit/QXWRefreshStripView.h"

class QXWRefreshTableFooterView : public QXWRefreshStripView {
public:
    explicit QXWRefreshTableFooterView(const CGRect& frame);
    // The arrow picture's name is accepted for the callers' sake.
    QXWRefreshTableFooterView(const CGRect& frame, const std::string& arrowImageName, const UIColor& textColor);

    void setState(int state) override;
    void qxwRefreshScrollViewDidScroll(UIScrollView& scrollView);
    void qxwRefreshScrollViewDidEndDragging(UIScrollView& scrollView);

    // The normal-state text, shown from the next return to normal.
    const std::string& m_upRefreshNormalNoticeText() const { return m_normalText; }
    void setM_upRefreshNormalNoticeText(const std::string& text) { m_normalText = text; }

private:
    std::string m_normalText { "上拉可翻到下一页" };
};
