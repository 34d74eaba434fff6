#pragma once
// What the report grid tells its screen: taps on rows, title taps for sorting, page requests from a long
// drag past either end, and the rows' scrolling. Every operation does nothing unless overridden.
class RMQTTableView;
class UIScrollView;

class RMQTTableViewDelegate {
public:
    virtual ~RMQTTableViewDelegate() = default;
    // The finger left the rows after dragging them.
    virtual void tableViewscrollViewDidEndDragging(UIScrollView& contentView, bool decelerate) { }
    virtual void tableViewscrollViewDidScroll(UIScrollView& contentView) { }
    virtual void clickAtIndex(RMQTTableView& tableView, int index) { }
    // Tag 1 ... n for the data columns, 10 for the corner; des: descending.
    virtual void SortByTitle(int tag, bool des) { }
    // Never sent: the grid ignores double taps.
    virtual void doubleClickAtIndex(RMQTTableView& tableView, int index) { }
    virtual void PageDown() { }
    virtual void PageUp() { }
    // Never sent.
    virtual void TouchEnd() { }
};
