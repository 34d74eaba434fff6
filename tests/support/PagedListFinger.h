#pragma once
// A finger on a list paged by pull strips (the stock and fund searches): drags that scroll it to either end
// without pulling a strip, a pull past the end that turns the page, and whether a row is wholly in view
// and clear of the strips.
#include "platform/ui/UITableView.h"
#include "tests/support/AppHarness.h"
#include "uikit/QXWRefreshStrips.h"
#include "uikit/QXWRefreshTableFooterView.h"
#include "uikit/QXWRefreshTableHeaderView.h"

// Drags of 100 points (the content follows at half speed past an end, so 50 at most: short of a strip's
// 65) until the list rests at its end or, `toEnd` false, at its top.
inline void scrollListToEnd(AppHarness& harness, UIScrollView& list, bool toEnd = true)
{
    for (int i = 0; i < 20; ++i) {
        const double goal = toEnd ? list.maximumContentOffset().y : list.minimumContentOffset().y;
        if (list.contentOffset().y == goal)
            return;
        harness.dragBy(list, 0, toEnd ? -100 : 100, false);
    }
}

// Pulls the list 100 points past its end (or, `atEnd` false, its top) and lets go, as a finger turns a page.
inline void pullPastEnd(AppHarness& harness, UIScrollView& list, bool atEnd = true)
{
    scrollListToEnd(harness, list, atEnd);
    harness.dragBy(list, 0, atEnd ? -200 : 200, false);
}

// Whether the row is wholly on screen, its cell there, and neither strip over it.
inline bool rowWhollyShown(UITableView& table, int row, const QXWRefreshStrips& strips)
{
    table.layoutIfNeeded();
    const CGRect rect = table.rectForRowAtIndexPath(NSIndexPath { 0, row });
    const CGRect shown = AppHarness::shownPart(table, rect);
    auto cell = table.cellForRowAtIndexPath(NSIndexPath { 0, row });
    const bool clearOfFooter = !strips.footerShown() || strips.footer()->frame().origin.y >= CGRectGetMaxY(rect);
    const bool clearOfHeader = !strips.headerShown() || CGRectGetMaxY(strips.header()->frame()) <= rect.origin.y;
    return rect.size.height > 0 && shown.size.height == rect.size.height && cell && AppHarness::isOnScreen(*cell) && clearOfFooter
        && clearOfHeader;
}
