/*
 * Turns the answers of a data source and a delegate into a scrolling column of sections and rows,
 * with cell views kept just for rows that meet the bounds. computeGeometry asks for counts and
 * heights and stores the results in m_sections; layoutSubviews reads them, recycles cells that
 * left and requests cells that came in. Full reloads, inserts and deletes go through rebuild,
 * which drops cells and geometry, while m_shownCounts holds the row counts that updates are
 * checked against. Selection, delete confirmation and row dragging are remembered by index path
 * and driven by callbacks from the cells.
 */
#include "platform/ui/UITableView.h"

#include "platform/foundation/NSInternalInconsistencyException.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

// Automatic height of a grouped header or footer that has a title. Without a title the section
// height applies, which starts out as kGroupedGap in a grouped table.
constexpr double kGroupedTitledHeight = 38;
constexpr double kGroupedGap = 18;

}

UITableView::UITableView(const CGRect& frame, UITableViewStyle style) : UIScrollView(frame), m_style(style)
{
    setBackgroundColor(style == UITableViewStyle::Grouped ? UIColor::groupTableViewBackgroundColor() : UIColor::whiteColor());
    setAlwaysBounceVertical(true);
    if (style == UITableViewStyle::Grouped) {
        m_sectionHeaderHeight = kGroupedGap;
        m_sectionFooterHeight = kGroupedGap;
    }
}

void UITableView::setDelegate(std::weak_ptr<UITableViewDelegate> delegate)
{
    m_tableDelegate = delegate;
    // The same object also serves as scroll delegate. Locking gives a shared pointer that converts
    // to the base type; an expired delegate gives an empty one.
    UIScrollView::setDelegate(std::weak_ptr<UIScrollViewDelegate>(delegate.lock()));
    // Heights and section views came from the former delegate, so they have to be asked for again.
    setNeedsReload();
}

void UITableView::setTableHeaderView(std::shared_ptr<UIView> view)
{
    if (m_tableHeaderView)
        m_tableHeaderView->removeFromSuperview();
    m_tableHeaderView = std::move(view);
    if (m_tableHeaderView)
        addSubview(m_tableHeaderView);
    // The first section starts where this view ends, so the stored tops are stale. The height is
    // read in computeGeometry; resizing the view later moves the rows only once the geometry is
    // computed again.
    m_geometryValid = false;
    setNeedsLayout();
}

void UITableView::setTableFooterView(std::shared_ptr<UIView> view)
{
    if (m_tableFooterView)
        m_tableFooterView->removeFromSuperview();
    m_tableFooterView = std::move(view);
    if (m_tableFooterView)
        addSubview(m_tableFooterView);
    m_geometryValid = false;
    setNeedsLayout();
}

void UITableView::setBackgroundView(std::shared_ptr<UIView> view)
{
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    if (m_backgroundView) {
        m_backgroundView->setUserInteractionEnabled(false);
        // Index 0 puts it behind everything else; layoutSubviews counts on that when it inserts
        // cells at index 1.
        insertSubview(m_backgroundView, 0);
    }
    setNeedsLayout();
}

// Geometry -------------------------------------------------------------------------------------------

std::shared_ptr<UIView> UITableView::standardSectionView(const std::string& title) const
{
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, bounds().size.width, 22));
    auto label = std::make_shared<UILabel>();
    label->setText(title);
    if (m_style == UITableViewStyle::Plain) {
        view->setBackgroundColor(UIColor::colorWithWhite(0.97));
        label->setFont(UIFont::boldSystemFontOfSize(14));
        label->setTextColor(UIColor::darkGrayColor());
    } else {
        view->setBackgroundColor(std::nullopt);
        label->setFont(UIFont::systemFontOfSize(13));
        label->setTextColor(UIColor::rgb255(109, 109, 114));
        label->setNumberOfLines(0);
    }
    // layoutSubviews finds the label as the first subview, so nothing may be added ahead of it.
    view->addSubview(label);
    return view;
}

// Computes the geometry on the first read after a change. The const getters go through here, so
// even a plain query can call the data source and the delegate.
void UITableView::ensureGeometry() const
{
    if (!m_geometryValid)
        const_cast<UITableView*>(this)->computeGeometry();
}

void UITableView::computeGeometry()
{
    // Set before anything is asked, so a data source or delegate that queries the table from its
    // callback does not start a second computation. It sees the sections finished so far.
    m_geometryValid = true;
    // The section views are about to be replaced by new ones. Without this the old ones would stay
    // on screen, as the table would no longer hold them in m_sections.
    for (auto& section : m_sections) {
        if (section.headerView)
            section.headerView->removeFromSuperview();
        if (section.footerView)
            section.footerView->removeFromSuperview();
    }
    m_sections.clear();
    auto source = dataSource();
    auto d = tableDelegate();
    double y = m_tableHeaderView ? m_tableHeaderView->frame().size.height : 0;
    int count = source ? std::max(0, source->numberOfSectionsInTableView(*this)) : 0;
    bool grouped = m_style == UITableViewStyle::Grouped;
    for (int s = 0; s < count; ++s) {
        Section section;
        section.headerTitle = source->titleForHeaderInSection(*this, s);
        section.footerTitle = source->titleForFooterInSection(*this, s);
        section.headerView = d ? d->viewForHeaderInSection(*this, s) : nullptr;
        section.footerView = d ? d->viewForFooterInSection(*this, s) : nullptr;
        double h = d ? d->heightForHeaderInSection(*this, s) : UITableViewAutomaticDimension;
        // A negative height means automatic. A grouped header gets 38 points with a title and the
        // section height without one; a plain header takes space only if there is a view or a
        // title. Footers below follow the same rule.
        if (h < 0) {
            if (grouped)
                h = section.headerTitle.empty() ? m_sectionHeaderHeight : kGroupedTitledHeight;
            else
                h = section.headerView || !section.headerTitle.empty() ? m_sectionHeaderHeight : 0;
        }
        section.headerHeight = h;
        double f = d ? d->heightForFooterInSection(*this, s) : UITableViewAutomaticDimension;
        if (f < 0) {
            if (grouped)
                f = section.footerTitle.empty() ? m_sectionFooterHeight : kGroupedTitledHeight;
            else
                f = section.footerView || !section.footerTitle.empty() ? m_sectionFooterHeight : 0;
        }
        section.footerHeight = f;
        // A view from the delegate wins over the title. The flag marks views built here, since
        // layoutSubviews positions the label of those and leaves the inside of the delegate's
        // views alone.
        section.standardHeader = !section.headerView && !section.headerTitle.empty();
        if (section.standardHeader)
            section.headerView = standardSectionView(section.headerTitle);
        section.standardFooter = !section.footerView && !section.footerTitle.empty();
        if (section.standardFooter)
            section.footerView = standardSectionView(section.footerTitle);

        // y runs down the content. With a table header of 30, a section header of 20 and two rows
        // of 44, the section top is 30, the row tops are 50 and 94, and the footer starts at 138.
        section.top = y;
        y += section.headerHeight;
        int rows = std::max(0, source->numberOfRowsInSection(*this, s));
        for (int r = 0; r < rows; ++r) {
            double rh = d ? d->heightForRowAtIndexPath(*this, { s, r }) : UITableViewAutomaticDimension;
            if (rh < 0)
                rh = m_rowHeight;
            section.rowTops.push_back(y);
            section.rowHeights.push_back(rh);
            y += rh;
        }
        y += section.footerHeight;
        m_sections.push_back(std::move(section));
    }
    if (m_tableFooterView)
        y += m_tableFooterView->frame().size.height;
    setContentSize(CGSizeMake(bounds().size.width, y));
    // Later inserts and deletes are checked against the counts as first read, not as re-read mid-change.
    if (!m_shownCounts) {
        m_shownCounts.emplace();
        for (auto& section : m_sections)
            m_shownCounts->push_back(int(section.rowHeights.size()));
    }
}

// Answers from the stored geometry, not from the data source directly. A section out of range has
// 0 rows, which lets callers use this as their range check for a whole index path.
int UITableView::numberOfRowsInSection(int section) const
{
    ensureGeometry();
    return section >= 0 && section < int(m_sections.size()) ? int(m_sections[section].rowHeights.size()) : 0;
}

CGRect UITableView::rectForRowAtIndexPath(const NSIndexPath& ip) const
{
    if (ip.row < 0 || ip.row >= numberOfRowsInSection(ip.section))
        return CGRectZero;
    auto& s = m_sections[ip.section];
    return CGRectMake(0, s.rowTops[ip.row], bounds().size.width, s.rowHeights[ip.row]);
}

CGRect UITableView::rectForHeaderInSection(int section) const
{
    ensureGeometry();
    if (section < 0 || section >= int(m_sections.size()))
        return CGRectZero;
    return CGRectMake(0, m_sections[section].top, bounds().size.width, m_sections[section].headerHeight);
}

CGRect UITableView::rectForFooterInSection(int section) const
{
    CGRect all = rectForSection(section);
    // rectForSection returns CGRectZero for a section out of range, so this test must stay ahead
    // of the m_sections lookup. A real section without height ends here too.
    if (CGRectIsEmpty(all) && all.size.height == 0)
        return CGRectZero;
    double h = m_sections[section].footerHeight;
    return CGRectMake(0, CGRectGetMaxY(all) - h, all.size.width, h);
}

CGRect UITableView::rectForSection(int section) const
{
    ensureGeometry();
    if (section < 0 || section >= int(m_sections.size()))
        return CGRectZero;
    auto& s = m_sections[section];
    double h = s.headerHeight + s.footerHeight;
    for (double rh : s.rowHeights)
        h += rh;
    return CGRectMake(0, s.top, bounds().size.width, h);
}

std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(CGPoint point) const
{
    ensureGeometry();
    for (int s = 0; s < int(m_sections.size()); ++s) {
        auto& sec = m_sections[s];
        for (int r = 0; r < int(sec.rowTops.size()); ++r) {
            // A row owns its top edge but not its bottom edge: with 44-point rows from 0, y 44
            // gives row 1. Points in headers, footers or past the end match nothing, and x is not
            // looked at.
            if (point.y >= sec.rowTops[r] && point.y < sec.rowTops[r] + sec.rowHeights[r])
                return NSIndexPath { s, r };
        }
    }
    return std::nullopt;
}

// Compares addresses, so a cell that has been recycled has no path. The touch callbacks below rely
// on this to ignore cells that no longer stand for a row.
std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCell* cell) const
{
    for (auto& [ip, visible] : m_visibleCells) {
        if (visible.get() == cell)
            return ip;
    }
    return std::nullopt;
}

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(const NSIndexPath& ip)
{
    // Cells are made during layout, so a pending one is run first. A row without a visible cell
    // gives null.
    layoutIfNeeded();
    auto it = m_visibleCells.find(ip);
    return it == m_visibleCells.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells()
{
    layoutIfNeeded();
    std::vector<std::shared_ptr<UITableViewCell>> cells;
    for (auto& [ip, cell] : m_visibleCells)
        cells.push_back(cell);
    return cells;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows()
{
    layoutIfNeeded();
    std::vector<NSIndexPath> paths;
    for (auto& [ip, cell] : m_visibleCells)
        paths.push_back(ip);
    return paths;
}

std::shared_ptr<UIView> UITableView::headerViewForSection(int section)
{
    ensureGeometry();
    return section >= 0 && section < int(m_sections.size()) ? m_sections[section].headerView : nullptr;
}

// Cells ----------------------------------------------------------------------------------------------

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier)
{
    auto it = m_reusable.find(identifier);
    if (it == m_reusable.end() || it->second.empty())
        return nullptr;
    // The cell leaves the pool before it is handed out, so two rows cannot get the same one. The
    // data source must give it back from cellForRowAtIndexPath for it to be shown.
    auto cell = std::move(it->second.back());
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

// Takes the row's cell out of the map and the view tree and clears states that belong to the row,
// so they do not show up on the next one. A cell without a reuse identifier is not pooled and goes
// away with its last owner.
void UITableView::recycle(const NSIndexPath& ip)
{
    auto it = m_visibleCells.find(ip);
    if (it == m_visibleCells.end())
        return;
    auto cell = std::move(it->second);
    m_visibleCells.erase(it);
    cell->removeFromSuperview();
    cell->setSelected(false);
    cell->setHighlighted(false);
    cell->setDeleteConfirmation(false);
    if (!cell->reuseIdentifier().empty())
        m_reusable[cell->reuseIdentifier()].push_back(std::move(cell));
}

bool UITableView::canEdit(const NSIndexPath& ip)
{
    auto source = dataSource();
    return source && source->canEditRowAtIndexPath(*this, ip);
}

void UITableView::configureCell(UITableViewCell& cell, const NSIndexPath& ip)
{
    cell.setTableView(this);
    // An empty optional is not equal to any path, so with nothing selected this passes false. The
    // m_confirming comparison below works the same way.
    cell.setSelected(m_selected == ip);
    cell.setSeparatorInset(m_separatorInset);
    cell.setSeparatorShown(m_separatorStyle != UITableViewCellSeparatorStyle::None, m_separatorColor);
    auto d = tableDelegate();
    auto source = dataSource();
    bool editable = canEdit(ip);
    // A row the data source does not let be edited gets None without the delegate being asked. An
    // editable row without a delegate gets Delete.
    auto style = editable ? (d ? d->editingStyleForRowAtIndexPath(*this, ip) : UITableViewCellEditingStyle::Delete) : UITableViewCellEditingStyle::None;
    bool movable = source && source->canMoveRowAtIndexPath(*this, ip);
    std::string title = d ? d->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, ip) : "删除";
    cell.setEditingControls(style, movable, title);
    cell.setEditing(m_editing);
    cell.setDeleteConfirmation(m_confirming == ip);
}

// Brings the cells on screen up to date with the table's settings without asking the data source
// for new ones. Other rows pick the settings up when layoutSubviews creates their cells.
void UITableView::refreshCells()
{
    for (auto& [ip, cell] : m_visibleCells)
        configureCell(*cell, ip);
    setNeedsLayout();
}

// The order matters: geometry, then the rows wanted, then recycling, then new cells, then the
// dragged row and the section views. Recycling before requesting lets a cell that just scrolled
// out be dequeued for a row that scrolled in.
void UITableView::layoutSubviews()
{
    ensureGeometry();
    CGRect b = bounds();
    if (m_backgroundView)
        m_backgroundView->setFrame(b);
    if (m_tableHeaderView) {
        CGRect f = m_tableHeaderView->frame();
        m_tableHeaderView->setFrame(CGRectMake(0, 0, b.size.width, f.size.height));
    }
    if (m_tableFooterView) {
        CGRect f = m_tableFooterView->frame();
        // The content height already includes this view, so it starts its own height above the
        // end.
        m_tableFooterView->setFrame(CGRectMake(0, contentSize().height - f.size.height, b.size.width, f.size.height));
    }

    std::set<NSIndexPath> wanted;
    for (int s = 0; s < int(m_sections.size()); ++s) {
        auto& sec = m_sections[s];
        for (int r = 0; r < int(sec.rowTops.size()); ++r) {
            // The bounds origin is the scroll offset, so both sides are content coordinates. Rows
            // that merely touch an edge are left out: with 44-point rows from 0 and bounds from 88
            // to 568, rows 2 to 12 are wanted, while row 1 ends at 88 and row 13 starts at 572.
            if (sec.rowHeights[r] > 0 && sec.rowTops[r] < CGRectGetMaxY(b) && sec.rowTops[r] + sec.rowHeights[r] > b.origin.y)
                wanted.insert({ s, r });
        }
    }
    // Collected first because recycle erases from m_visibleCells, which would invalidate the
    // iterator of a loop over it.
    std::vector<NSIndexPath> gone;
    for (auto& [ip, cell] : m_visibleCells) {
        if (!wanted.count(ip))
            gone.push_back(ip);
    }
    for (auto& ip : gone)
        recycle(ip);

    auto source = dataSource();
    auto d = tableDelegate();
    // New cells go in directly above the background view, which keeps them beneath section views
    // that are already there.
    size_t base = m_backgroundView ? 1 : 0;
    for (auto& ip : wanted) {
        auto it = m_visibleCells.find(ip);
        std::shared_ptr<UITableViewCell> cell = it == m_visibleCells.end() ? nullptr : it->second;
        bool fresh = !cell;
        if (fresh) {
            cell = source ? source->cellForRowAtIndexPath(*this, ip) : nullptr;
            // A plain empty cell stands in when the data source is gone or returns null, so the
            // code below can rely on a cell for each wanted row.
            if (!cell)
                cell = std::make_shared<UITableViewCell>();
            // Stored before the delegate is called, so indexPathForCell already finds the cell
            // from within willDisplayCell.
            m_visibleCells[ip] = cell;
            configureCell(*cell, ip);
            cell->setFrame(rectForRowAtIndexPath(ip));
            if (d)
                d->willDisplayCell(*this, *cell, ip);
            insertSubview(cell, base);
        }
        // Applies to old cells as well, since their row may have moved, and it overrides a frame
        // set in willDisplayCell. It also undoes the shifts of a drag, which is why
        // placeDraggedRows must run after this loop.
        cell->setFrame(rectForRowAtIndexPath(ip));
    }
    placeDraggedRows();

    // Headers and footers sit above the cells.
    for (int s = 0; s < int(m_sections.size()); ++s) {
        auto& sec = m_sections[s];
        auto placeSectionView = [&](const std::shared_ptr<UIView>& view, CGRect rect, bool standard, bool header) {
            if (!view)
                return;
            if (view->superview() != this)
                addSubview(view);
            view->setFrame(rect);
            if (!standard || view->subviews().empty())
                return;
            // The standard look: a plain title centred in its bar; grouped titles over or under the rows.
            auto& label = view->subviews()[0];
            bool grouped = m_style == UITableViewStyle::Grouped;
            CGSize fit = label->sizeThatFits(CGSizeMake(rect.size.width - 30, rect.size.height));
            // A plain bar of 22 with a label of 16 puts the label at 3. A grouped header of 38
            // puts the same label at 38 - 16 - 7 = 15, close to the rows below; a grouped footer
            // starts it at 7.
            double top = !grouped ? (rect.size.height - fit.height) / 2 : header ? rect.size.height - fit.height - 7 : 7;
            label->setFrame(CGRectMake(15, std::max(0.0, top), rect.size.width - 30, fit.height));
        };
        double footerTop = sec.top + sec.headerHeight;
        for (double h : sec.rowHeights)
            footerTop += h;
        // A plain table keeps the header of the section at the top in view, until the next one pushes it up.
        double headerTop = sec.top;
        if (m_style == UITableViewStyle::Plain) {
            double visibleTop = b.origin.y + contentInset().top;
            // Take a section at 100 with a 22-point header, rows ending at 500 and no footer. A
            // visible top of 60 leaves the header at 100, 200 moves it to 200, and 490 stops it at
            // 478, so it leaves together with its section.
            headerTop = std::max(sec.top, std::min(visibleTop, footerTop + sec.footerHeight - sec.headerHeight));
        }
        placeSectionView(sec.headerView, CGRectMake(0, headerTop, b.size.width, sec.headerHeight), sec.standardHeader, true);
        placeSectionView(sec.footerView, CGRectMake(0, footerTop, b.size.width, sec.footerHeight), sec.standardFooter, false);
    }
}

void UITableView::boundsSizeDidChange(CGSize oldSize)
{
    // The delegate's heights may depend on the width, so a new width asks for them again. A new
    // height changes just which rows are in view, and a layout is enough for that.
    if (oldSize.width != bounds().size.width)
        m_geometryValid = false;
    setNeedsLayout();
}

// Starts afresh: selection and noted updates are dropped, and the new rows are read before the
// call returns, unless an update block is open.
void UITableView::reloadData()
{
    forgetShownRows();
    rebuild();
}

// Like reloadData, but reading the new rows is left to the next layout or geometry query.
void UITableView::setNeedsReload()
{
    forgetShownRows();
    rebuild(false);
}

void UITableView::forgetShownRows()
{
    // Without counts, checkRowUpdates accepts whatever the data source says, and the next
    // computeGeometry records its counts as the new starting point.
    m_shownCounts.reset();
    m_pendingRowUpdates.clear();
    m_selected.reset();
}

void UITableView::rebuild(bool now)
{
    // Inside an update block the data may be half changed, so cells and geometry stay as they are.
    // endUpdates calls rebuild again when the depth is back at 0.
    if (m_updateDepth > 0)
        return;
    m_confirming.reset();
    // Paths are copied out because recycle removes entries from the map being walked.
    std::vector<NSIndexPath> all;
    for (auto& [ip, cell] : m_visibleCells)
        all.push_back(ip);
    for (auto& ip : all)
        recycle(ip);
    m_geometryValid = false;
    setNeedsLayout();
    // What a screen places or scrolls to right after a reload or an update (a strip below the last row,
    // a row to show) reads the new rows, not those of the last layout.
    if (now)
        computeGeometry();
}

// Recycles the named rows so the next layout requests their cells again, and has the heights read
// anew. Nothing is noted for checkRowUpdates, as a reload must leave the number of rows unchanged.
void UITableView::reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation)
{
    for (auto& ip : indexPaths)
        recycle(ip);
    m_geometryValid = false;
    setNeedsLayout();
    if (m_updateDepth == 0)
        computeGeometry();
}

void UITableView::deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation)
{
    // Keeps the selection on the same item. With row 5 selected and rows 1, 3 and 7 deleted, two
    // rows above it go, so it becomes row 3. Deleting the selected row clears the selection
    // without telling the delegate.
    if (m_selected) {
        NSIndexPath selected = *m_selected;
        int shift = 0;
        for (auto& ip : indexPaths) {
            if (ip == *m_selected) {
                m_selected.reset();
                break;
            }
            if (ip.section == selected.section && ip.row < selected.row)
                ++shift;
        }
        if (m_selected)
            m_selected->row -= shift;
    }
    noteRowUpdates(indexPaths, false);
    rebuild();
}

void UITableView::insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation)
{
    if (m_selected) {
        auto sorted = indexPaths;
        // The paths name rows as they are after the insertion, so they are applied in rising
        // order. With row 2 selected and inserts at 2 and 3, the selection goes to 3 and then 4;
        // taking 3 first would skip it and end at 3.
        std::sort(sorted.begin(), sorted.end());
        for (auto& ip : sorted) {
            if (ip.section == m_selected->section && ip.row <= m_selected->row)
                ++m_selected->row;
        }
    }
    // Noted before the rebuild, so outside an update block a wrong count is raised before the
    // geometry is read again.
    noteRowUpdates(indexPaths, true);
    rebuild();
}

void UITableView::endUpdates()
{
    // Only the outermost call does the work, and a call with no open block is ignored, so the
    // depth cannot go below zero.
    if (m_updateDepth > 0 && --m_updateDepth == 0) {
        checkRowUpdates();
        rebuild();
    }
}

void UITableView::noteRowUpdates(const std::vector<NSIndexPath>& indexPaths, bool inserted)
{
    for (auto& ip : indexPaths) {
        // A section seen for the first time starts with both counts at 0. Within an update block
        // they add up over several calls and are checked together at the end.
        auto& [insertedCount, deletedCount] = m_pendingRowUpdates[ip.section];
        ++(inserted ? insertedCount : deletedCount);
    }
    if (m_updateDepth == 0)
        checkRowUpdates();
}

// Checks that the data source changed by exactly the rows announced. With 5 rows shown, 2 inserted
// and 1 deleted, it must now report 6. Sections nobody announced are checked with 0 and 0, so an
// unannounced change is caught as well.
void UITableView::checkRowUpdates()
{
    // Emptied up front, so a failed check leaves no counts behind to be added to the next update.
    auto pending = std::exchange(m_pendingRowUpdates, {});
    auto source = dataSource();
    if (!m_shownCounts || !source)
        return;
    auto& before = *m_shownCounts;
    int sections = std::max(0, source->numberOfSectionsInTableView(*this));
    if (sections != int(before.size())) {
        NSInternalInconsistencyException::raise("Invalid update: the number of sections after the update ("
            + std::to_string(sections) + ") must be equal to the number before the update (" + std::to_string(before.size()) + ")");
        // If raise returns, the old counts no longer fit the sections. Dropping them lets the next
        // computeGeometry record new ones.
        m_shownCounts.reset();
        return;
    }
    for (auto& [s, counts] : pending) {
        if (s < 0 || s >= sections)
            NSInternalInconsistencyException::raise("Invalid update: rows inserted or deleted in section " + std::to_string(s)
                + ", but there are only " + std::to_string(sections) + " sections");
    }
    for (int s = 0; s < sections; ++s) {
        int now = std::max(0, source->numberOfRowsInSection(*this, s));
        auto [inserted, deleted] = pending.count(s) ? pending[s] : std::pair { 0, 0 };
        if (now != before[s] + inserted - deleted) {
            NSInternalInconsistencyException::raise("Invalid update: invalid number of rows in section " + std::to_string(s)
                + ". The number of rows after the update (" + std::to_string(now) + ") must be equal to the number before the update ("
                + std::to_string(before[s]) + "), plus " + std::to_string(inserted) + " inserted, minus " + std::to_string(deleted) + " deleted");
        }
        // computeGeometry leaves existing counts alone, so the new number has to be stored here
        // for the next update to start from.
        before[s] = now;
    }
}

void UITableView::scrollToRowAtIndexPath(const NSIndexPath& ip, UITableViewScrollPosition position, bool animated)
{
    CGRect rect = rectForRowAtIndexPath(ip);
    // A missing row gives CGRectZero, but a real first row without height can look the same; the
    // row count tells them apart.
    if (rect.size.height == 0 && rect.origin.y == 0 && numberOfRowsInSection(ip.section) <= ip.row)
        return;
    // The rows are placed within what the insets leave of the bounds.
    double height = bounds().size.height;
    UIEdgeInsets inset = contentInset();
    double visible = height - inset.top - inset.bottom;
    CGPoint offset = contentOffset();
    // None scrolls no further than needed: a row above the visible part is brought to the top, one
    // below it to the bottom, and a row already in view leaves the offset alone.
    if (position == UITableViewScrollPosition::None) {
        if (rect.origin.y < offset.y + inset.top)
            position = UITableViewScrollPosition::Top;
        else if (CGRectGetMaxY(rect) > offset.y + height - inset.bottom)
            position = UITableViewScrollPosition::Bottom;
        else
            return;
    }
    // With a height of 480, a top inset of 64 and a row from 600 to 644, Top gives 536, Middle
    // gives 622 - 64 - 208 = 350 and Bottom gives 164.
    switch (position) {
    case UITableViewScrollPosition::None: return;
    case UITableViewScrollPosition::Top: offset.y = rect.origin.y - inset.top; break;
    case UITableViewScrollPosition::Middle: offset.y = CGRectGetMidY(rect) - inset.top - visible / 2; break;
    case UITableViewScrollPosition::Bottom: offset.y = CGRectGetMaxY(rect) - height + inset.bottom; break;
    }
    // Rows near either end cannot reach the wanted place, so the offset stops at the limit.
    // std::clamp requires the minimum not to exceed the maximum.
    offset.y = std::clamp(offset.y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset(offset, animated);
}

// Selection and editing ---------------------------------------------------------------------------------

void UITableView::selectRowAtIndexPath(std::optional<NSIndexPath> ip, bool animated, UITableViewScrollPosition position)
{
    // The old selection goes even if the new path is empty or out of range, so passing nullopt
    // simply clears it. Selecting from code does not call the delegate's select or deselect
    // methods, unlike cellTapped.
    if (m_selected && m_selected != ip)
        deselectRowAtIndexPath(*m_selected, animated);
    if (!ip || ip->row < 0 || ip->row >= numberOfRowsInSection(ip->section))
        return;
    m_selected = ip;
    if (auto it = m_visibleCells.find(*ip); it != m_visibleCells.end())
        it->second->setSelected(true, animated);
    if (position != UITableViewScrollPosition::None)
        scrollToRowAtIndexPath(*ip, position, animated);
}

void UITableView::deselectRowAtIndexPath(const NSIndexPath& ip, bool animated)
{
    if (m_selected == ip)
        m_selected.reset();
    // A row that is off screen needs nothing here, as configureCell reads m_selected when its cell
    // is made.
    if (auto it = m_visibleCells.find(ip); it != m_visibleCells.end())
        it->second->setSelected(false, animated);
}

void UITableView::setEditing(bool editing, bool)
{
    if (m_editing == editing)
        return;
    m_editing = editing;
    // Cleared before refreshCells, which then takes the delete button off the cell that showed it.
    m_confirming.reset();
    refreshCells();
}

bool UITableView::touchesShouldCancelInContentView(const UIView* view) const
{
    // Walks up from the touched view to its cell. A touch on the reorder control must stay with
    // the cell, or scrolling would take the drag over; touches elsewhere may be cancelled for
    // scrolling.
    for (const UIView* v = view; v && v != this; v = v->superview()) {
        if (auto* cell = dynamic_cast<const UITableViewCell*>(v))
            return !cell->isReorderControl(view);
    }
    return true;
}

bool UITableView::cellShouldHighlight(UITableViewCell& cell)
{
    // Matches the conditions in cellTapped, so a row does not light up when a tap would not select
    // it or would just dismiss the delete button.
    if (!m_allowsSelection || (m_editing && !m_allowsSelectionDuringEditing) || m_confirming)
        return false;
    auto ip = indexPathForCell(&cell);
    auto d = tableDelegate();
    return ip && (!d || d->shouldHighlightRowAtIndexPath(*this, *ip));
}

void UITableView::cancelDeleteConfirmation()
{
    if (!m_confirming)
        return;
    if (auto it = m_visibleCells.find(*m_confirming); it != m_visibleCells.end())
        it->second->setDeleteConfirmation(false);
    m_confirming.reset();
}

void UITableView::cellTapped(UITableViewCell& cell)
{
    // The delegate's callbacks may release the table; this keeps it alive to the end of the
    // method.
    auto keep = sharedAs<UITableView>();
    // A tap anywhere while the delete button shows only takes the button away.
    if (m_confirming) {
        cancelDeleteConfirmation();
        return;
    }
    if (!m_allowsSelection || (m_editing && !m_allowsSelectionDuringEditing))
        return;
    auto ip = indexPathForCell(&cell);
    if (!ip)
        return;
    auto d = tableDelegate();
    // The delegate may refuse with nullopt or name a different row. Its answer is range-checked
    // before the old selection is touched, so a refusal changes nothing.
    std::optional<NSIndexPath> target = d ? d->willSelectRowAtIndexPath(*this, *ip) : ip;
    if (!target || target->row < 0 || target->row >= numberOfRowsInSection(target->section))
        return;
    if (m_selected && *m_selected != *target) {
        NSIndexPath old = *m_selected;
        deselectRowAtIndexPath(old, false);
        // Fetched again because the earlier callback may have replaced the delegate. The same goes
        // for the call after the new selection is stored.
        if (auto after = tableDelegate())
            after->didDeselectRowAtIndexPath(*this, old);
    }
    m_selected = target;
    if (auto it = m_visibleCells.find(*target); it != m_visibleCells.end())
        it->second->setSelected(true);
    if (auto after = tableDelegate())
        after->didSelectRowAtIndexPath(*this, *target);
}

void UITableView::cellAccessoryTapped(UITableViewCell& cell)
{
    auto ip = indexPathForCell(&cell);
    if (auto d = tableDelegate(); d && ip)
        d->accessoryButtonTappedForRowWithIndexPath(*this, *ip);
}

void UITableView::cellDeleteControlTapped(UITableViewCell& cell)
{
    auto ip = indexPathForCell(&cell);
    if (!ip)
        return;
    // Must be read before the cancel clears m_confirming. A second tap on the same row's control
    // hides the button; a tap on another row's control moves it there.
    bool same = m_confirming == ip;
    cancelDeleteConfirmation();
    if (same)
        return;
    m_confirming = ip;
    cell.setDeleteConfirmation(true);
}

void UITableView::cellSwipedToDelete(UITableViewCell& cell)
{
    auto ip = indexPathForCell(&cell);
    auto d = tableDelegate();
    auto source = dataSource();
    // A list whose data source takes no deletions offers none: its button would delete nothing.
    if (!ip || m_editing || !source || !source->commitsEditingStyle() || !canEdit(*ip)
        || (d && d->editingStyleForRowAtIndexPath(*this, *ip) != UITableViewCellEditingStyle::Delete))
        return;
    // One row at most awaits confirmation, so the button of an earlier row is removed first.
    cancelDeleteConfirmation();
    m_confirming = ip;
    cell.setDeleteConfirmation(true);
}

void UITableView::cellDeleteConfirmed(UITableViewCell& cell)
{
    auto keep = sharedAs<UITableView>();
    // The path is looked up before the data source acts, since its change may recycle the cell.
    // The table removes no row itself: the data source changes its data and then reports the
    // deletion or reloads.
    auto ip = indexPathForCell(&cell);
    cancelDeleteConfirmation();
    if (auto source = dataSource(); source && ip)
        source->commitEditingStyle(*this, UITableViewCellEditingStyle::Delete, *ip);
}

// Reordering -----------------------------------------------------------------------------------------

bool UITableView::holdsRow(const UITableViewCell& cell) const
{
    // The drag holds only while the very same cell still stands for the row it started on. A
    // rebuild or scrolling may have recycled it or given it to another row.
    if (!m_rowDrag || m_rowDrag->cell.lock().get() != &cell || indexPathForCell(&cell) != m_rowDrag->from)
        return false;
    // The rows may have been read anew with fewer of them, and callers index m_sections with this
    // path right after.
    ensureGeometry();
    const NSIndexPath& from = m_rowDrag->from;
    return from.section < int(m_sections.size()) && from.row < int(m_sections[from.section].rowHeights.size());
}

void UITableView::cellReorderBegan(UITableViewCell& cell, CGPoint point)
{
    auto from = indexPathForCell(&cell);
    if (!from || !m_editing || m_rowDrag)
        return;
    CGRect rect = rectForRowAtIndexPath(*from);
    // The last value is how far below the row's top the finger took hold. A touch at 110 in a row
    // starting at 88 gives 22, so a finger at 200 later puts the top at 178.
    m_rowDrag = RowDrag { cell.sharedAs<UITableViewCell>(), *from, *from, rect.origin.y, point.y - rect.origin.y };
    setNeedsLayout();
    layoutIfNeeded();
}

void UITableView::cellReorderMoved(UITableViewCell& cell, CGPoint point)
{
    if (!holdsRow(cell)) {
        // The rows were reloaded under the finger: the held row is gone, and so is the drag.
        if (m_rowDrag && !indexPathForCell(m_rowDrag->cell.lock().get()))
            m_rowDrag.reset();
        return;
    }
    auto& drag = *m_rowDrag;
    const auto& section = m_sections[drag.from.section];
    const double height = section.rowHeights[drag.from.row];
    // The row stays within its section's rows, however far past either end the finger goes.
    const double first = section.rowTops.front();
    // The lowest top at which the held row still ends with the section's last row. Three 44-point
    // rows from 0 give 88. The std::max below keeps the limits in the order std::clamp requires.
    const double last = section.rowTops.back() + section.rowHeights.back() - height;
    drag.top = std::clamp(point.y - drag.grab, first, std::max(first, last));
    // A row gives way once the held row covers half of it: a row below once the held row's bottom edge
    // reaches its middle, a row above once the top edge does. The gap they leave is where the held row
    // is drawn, and where it lands when let go.
    const int rows = int(section.rowTops.size());
    int to = drag.from.row;
    for (int r = 0; r < rows; ++r) {
        // With 44-point rows from 0 and row 1 held, a top of 66 puts its bottom at 110, the middle
        // of row 2, so it goes to 2; a top of 22 reaches the middle of row 0. Going down, the last
        // row reached wins; going up, the first match is the topmost and the test on "to" keeps
        // it.
        const double middle = section.rowTops[r] + section.rowHeights[r] / 2;
        if (r > drag.from.row && drag.top + height >= middle)
            to = r;
        else if (r < drag.from.row && drag.top <= middle && to == drag.from.row)
            to = r;
    }
    drag.to = NSIndexPath { drag.from.section, to };
    setNeedsLayout();
    layoutIfNeeded();
}

void UITableView::cellReorderEnded(UITableViewCell& cell, CGPoint point, bool cancelled)
{
    auto keep = sharedAs<UITableView>();
    if (!holdsRow(cell)) {
        if (m_rowDrag && !indexPathForCell(m_rowDrag->cell.lock().get()))
            m_rowDrag.reset();
        return;
    }
    // Takes in the release point, so the row lands where the finger let go and not at the last
    // reported move.
    if (!cancelled)
        cellReorderMoved(cell, point);
    // Copied and cleared before the data source is called, so a layout during that call no longer
    // shifts rows for a finished drag.
    RowDrag drag = *m_rowDrag;
    m_rowDrag.reset();
    if (cancelled || drag.to == drag.from) {
        setNeedsLayout();
        return;
    }
    // The target is the row's index after the move. The data source must reorder its own data
    // here, because the rebuild below reads the rows back from it.
    if (auto source = dataSource())
        source->moveRowAtIndexPath(*this, drag.from, drag.to);
    rebuild();
}

void UITableView::placeDraggedRows()
{
    if (!m_rowDrag)
        return;
    auto held = m_rowDrag->cell.lock();
    // If the held cell was recycled, by a rebuild or by scrolling out of the bounds, the drag ends
    // and the rows keep their normal places.
    if (!held || !holdsRow(*held)) {
        m_rowDrag.reset();
        return;
    }
    const NSIndexPath from = m_rowDrag->from, to = m_rowDrag->to;
    const double height = m_sections[from.section].rowHeights[from.row];
    // Rows between start and target close the old gap and open the new one. Dragging row 1 to 3
    // moves rows 2 and 3 up by the held row's height; dragging 3 to 1 moves rows 1 and 2 down. The
    // stored geometry stays unchanged.
    for (auto& [ip, cell] : m_visibleCells) {
        if (ip.section != from.section || ip == from)
            continue;
        CGRect rect = rectForRowAtIndexPath(ip);
        if (from.row < ip.row && ip.row <= to.row)
            rect.origin.y -= height;
        else if (to.row <= ip.row && ip.row < from.row)
            rect.origin.y += height;
        cell->setFrame(rect);
    }
    CGRect rect = rectForRowAtIndexPath(from);
    // The held row follows the finger instead of snapping to the gap, and is brought to the front
    // so its neighbours do not cover it.
    rect.origin.y = m_rowDrag->top;
    held->setFrame(rect);
    bringSubviewToFront(held.get());
}
