/*
 * Creates, places and removes the two strips and passes scroll events to those that stand in a
 * view. A strip counts as shown when it exists and has a superview, so one taken out of the list
 * gets no more events even if the pointer to it is kept. The footer does not follow the content by
 * itself: setFooterView has to be called again after the content size changes.
 */
#include "uikit/QXWRefreshStrips.h"

#include "platform/ui/UIScrollView.h"
#include "uikit/QXWRefreshTableFooterView.h"
#include "uikit/QXWRefreshTableHeaderView.h"

#include <algorithm>

void QXWRefreshStrips::createHeaderView(UIScrollView& list, std::weak_ptr<QXWRefreshTableDelegate> delegate)
{
    if (m_header)
        m_header->removeFromSuperview();
    const CGSize size = list.frame().size;
    // A list 400 points high puts the header at y = -400, so its bottom edge meets the top of the
    // content and it shows only when the list is pulled down.
    m_header = std::make_shared<QXWRefreshTableHeaderView>(CGRectMake(0, -size.height, size.width, size.height));
    m_header->setDelegate(std::move(delegate));
    list.addSubview(m_header);
    m_header->refreshLastUpdatedDate();
}

void QXWRefreshStrips::setFooterView(UIScrollView& list, std::weak_ptr<QXWRefreshTableDelegate> delegate, std::optional<double> height)
{
    const CGSize size = list.frame().size;
    // In a list 400 high, content of 1000 puts the footer at y = 1000, and content of 200 puts it
    // at 400.
    const CGRect frame = CGRectMake(0, std::max(list.contentSize().height, size.height), size.width, height.value_or(size.height));
    if (m_footer && m_footer->superview() == &list) {
        // A footer already in this list is only moved; it keeps its state and its old delegate,
        // and the one passed in goes unused.
        m_footer->setFrame(frame);
    } else {
        m_footer = std::make_shared<QXWRefreshTableFooterView>(frame);
        m_footer->setDelegate(std::move(delegate));
        list.addSubview(m_footer);
    }
    m_footer->refreshLastUpdatedDate();
}

void QXWRefreshStrips::removeFooterView()
{
    if (m_footer)
        m_footer->removeFromSuperview();
    m_footer = nullptr;
}

// The strips are kept but no longer count as shown. A later setFooterView then makes a new footer,
// as the old one has no superview.
void QXWRefreshStrips::removeHeaderAndFooterView()
{
    if (m_header)
        m_header->removeFromSuperview();
    if (m_footer)
        m_footer->removeFromSuperview();
}

// Does not ask whether a strip is shown, so one taken out during a load returns to normal too.
void QXWRefreshStrips::finishLoading(UIScrollView& list)
{
    if (m_header)
        m_header->qxwRefreshScrollViewDataSourceDidFinishedLoading(list);
    if (m_footer)
        m_footer->qxwRefreshScrollViewDataSourceDidFinishedLoading(list);
}

void QXWRefreshStrips::showPage(UIScrollView& list, bool fromLastRow)
{
    if (list.isTracking() || list.isDragging())
        return;
    // Only the vertical position changes; the sideways offset is kept.
    const double y = fromLastRow ? list.maximumContentOffset().y : list.minimumContentOffset().y;
    list.setContentOffset(CGPointMake(list.contentOffset().x, y), false);
}

void QXWRefreshStrips::didScroll(UIScrollView& list)
{
    if (headerShown())
        m_header->qxwRefreshScrollViewDidScroll(list);
    if (footerShown())
        m_footer->qxwRefreshScrollViewDidScroll(list);
}

void QXWRefreshStrips::didEndDragging(UIScrollView& list)
{
    if (headerShown())
        m_header->qxwRefreshScrollViewDidEndDragging(list);
    if (footerShown())
        m_footer->qxwRefreshScrollViewDidEndDragging(list);
}

bool QXWRefreshStrips::headerShown() const
{
    return m_header && m_header->superview();
}

bool QXWRefreshStrips::footerShown() const
{
    return m_footer && m_footer->superview();
}
