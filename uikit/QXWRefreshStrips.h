#pragma once
// The pair of page-turning strips a paged list keeps in its scroll view: the header above the content
// and the footer below its end, each as tall as the list, with the list's screen as their delegate. A
// screen keeps one and forwards the scroll view's events to it. Main thread only.
#include "uikit/QXWRefreshTableDelegate.h"

#include <memory>
#include <optional>

class QXWRefreshTableFooterView;
class QXWRefreshTableHeaderView;
class UIScrollView;

class QXWRefreshStrips {
public:
    // Makes the header anew (an old one is taken out) above the content, its date shown.
    void createHeaderView(UIScrollView& list, std::weak_ptr<QXWRefreshTableDelegate> delegate);
    // Places the footer at the end of the content (never above the list's bottom), making it when the
    // list does not hold it; its date shown. It is as tall as the list unless a height is given (a grid
    // whose rows scroll under a fixed title row keeps the whole grid's height).
    void setFooterView(UIScrollView& list, std::weak_ptr<QXWRefreshTableDelegate> delegate, std::optional<double> height = std::nullopt);
    void removeFooterView();
    void removeHeaderAndFooterView();
    // A page arrived: both strips leave their loading state.
    void finishLoading(UIScrollView& list);
    // Shows the rows of a new page (or a new search) from the first, or from the last where the list turned
    // back to the page before, so reading goes on from where the strip was pulled; a list under a finger
    // is left to it. Call it once the rows are in and the strips have finished loading.
    static void showPage(UIScrollView& list, bool fromLastRow);
    void didScroll(UIScrollView& list);
    void didEndDragging(UIScrollView& list);

    const std::shared_ptr<QXWRefreshTableHeaderView>& header() const { return m_header; }
    const std::shared_ptr<QXWRefreshTableFooterView>& footer() const { return m_footer; }
    // Whether the strip stands in the list now.
    bool headerShown() const;
    bool footerShown() const;

private:
    std::shared_ptr<QXWRefreshTableHeaderView> m_header;
    std::shared_ptr<QXWRefreshTableFooterView> m_footer;
};
