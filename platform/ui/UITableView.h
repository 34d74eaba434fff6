#pragma once
// A vertical list of rows in sections, plain or grouped: section header and footer titles or views,
// a table header and footer view, per-row heights from the delegate, cells made by the data source and
// reused by identifier, selection by tap (will-select, deselecting the old row, did-select), deletion,
// insertion and moves, editing mode with delete and reorder controls. Only the visible rows have cells.
// Main thread only.
#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITableViewCell.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class UITableView;

enum class UITableViewStyle { Plain, Grouped };
enum class UITableViewScrollPosition { None, Top, Middle, Bottom };
enum class UITableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic = 100 };
enum class UITableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };

// A delegate height that means "use the table's own".
inline constexpr double UITableViewAutomaticDimension = -1;

class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(UITableView& tableView) { return 1; }
    virtual int numberOfRowsInSection(UITableView& tableView, int section) = 0;
    virtual std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) = 0;
    // Empty: no title.
    virtual std::string titleForHeaderInSection(UITableView& tableView, int section) { return {}; }
    virtual std::string titleForFooterInSection(UITableView& tableView, int section) { return {}; }
    virtual bool canEditRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) { return true; }
    virtual bool canMoveRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) { return false; }
    // The user confirmed a deletion (or an insertion); the data source updates its data and the table.
    virtual void commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle style, const NSIndexPath& indexPath) { }
    // Whether this data source implements commitEditingStyle (an override answers true with it): only then
    // does a swipe to the left over a row offer the delete button, as on the platform.
    virtual bool commitsEditingStyle() const { return false; }
    // The user dragged a row to a new place; the table already shows it there.
    virtual void moveRowAtIndexPath(UITableView& tableView, const NSIndexPath& from, const NSIndexPath& to) { }
};

class UITableViewDelegate : public UIScrollViewDelegate {
public:
    virtual double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) { return UITableViewAutomaticDimension; }
    virtual double heightForHeaderInSection(UITableView& tableView, int section) { return UITableViewAutomaticDimension; }
    virtual double heightForFooterInSection(UITableView& tableView, int section) { return UITableViewAutomaticDimension; }
    // Null: the title (if any) in the standard look.
    virtual std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, int section) { return nullptr; }
    virtual std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, int section) { return nullptr; }
    virtual void willDisplayCell(UITableView& tableView, UITableViewCell& cell, const NSIndexPath& indexPath) { }
    virtual bool shouldHighlightRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) { return true; }
    // Answers the row to select instead, or nothing to refuse the selection.
    virtual std::optional<NSIndexPath> willSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) { return indexPath; }
    virtual void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) { }
    virtual void didDeselectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) { }
    virtual void accessoryButtonTappedForRowWithIndexPath(UITableView& tableView, const NSIndexPath& indexPath) { }
    virtual UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
    {
        return UITableViewCellEditingStyle::Delete;
    }
    virtual std::string titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) { return "删除"; }
};

class UITableView : public UIScrollView {
public:
    explicit UITableView(const CGRect& frame = CGRectZero, UITableViewStyle style = UITableViewStyle::Plain);

    UITableViewStyle style() const { return m_style; }
    std::shared_ptr<UITableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<UITableViewDataSource> dataSource) { m_dataSource = std::move(dataSource); setNeedsReload(); }
    std::shared_ptr<UITableViewDelegate> tableDelegate() const { return m_tableDelegate.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<UITableViewDelegate> delegate);

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height) { m_rowHeight = height; setNeedsReload(); }
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double height) { m_sectionHeaderHeight = height; setNeedsReload(); }
    double sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(double height) { m_sectionFooterHeight = height; setNeedsReload(); }
    const std::shared_ptr<UIView>& tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& backgroundView() const { return m_backgroundView; }
    void setBackgroundView(std::shared_ptr<UIView> view);

    UITableViewCellSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(UITableViewCellSeparatorStyle style) { m_separatorStyle = style; refreshCells(); }
    const UIColor& separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const UIColor& color) { m_separatorColor = color; refreshCells(); }
    UIEdgeInsets separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const UIEdgeInsets& inset) { m_separatorInset = inset; refreshCells(); }

    // Forgets every cell and header and asks the data source again at once: the content size and the
    // rows' rectangles are current when it returns (also after an insert, a delete or endUpdates).
    void reloadData();
    void reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
    void reloadSections(const std::vector<int>& sections, UITableViewRowAnimation animation) { reloadData(); }
    // The data source has already changed; the rows go (or come) and the selection follows its row. Counts
    // that disagree with the rows shown before plus those inserted, less those deleted (checked at once, or
    // at the end of an update block) are an internal inconsistency naming the section and the counts.
    void deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
    void insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
    void beginUpdates() { ++m_updateDepth; }
    void endUpdates();

    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);

    int numberOfSections() const { return static_cast<int>(m_sections.size()); }
    int numberOfRowsInSection(int section) const;
    CGRect rectForRowAtIndexPath(const NSIndexPath& indexPath) const;
    CGRect rectForHeaderInSection(int section) const;
    CGRect rectForFooterInSection(int section) const;
    CGRect rectForSection(int section) const;
    std::optional<NSIndexPath> indexPathForRowAtPoint(CGPoint point) const;
    std::optional<NSIndexPath> indexPathForCell(const UITableViewCell* cell) const;
    // The cell of a visible row, or null.
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const NSIndexPath& indexPath);
    std::vector<std::shared_ptr<UITableViewCell>> visibleCells();
    std::vector<NSIndexPath> indexPathsForVisibleRows();
    // The header view made for a section (custom or standard), or null.
    std::shared_ptr<UIView> headerViewForSection(int section);
    void scrollToRowAtIndexPath(const NSIndexPath& indexPath, UITableViewScrollPosition position, bool animated);

    // Selection in code tells the delegate nothing, as on the platform.
    std::optional<NSIndexPath> indexPathForSelectedRow() const { return m_selected; }
    void selectRowAtIndexPath(std::optional<NSIndexPath> indexPath, bool animated, UITableViewScrollPosition position);
    void deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated);
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool allowsSelectionDuringEditing() const { return m_allowsSelectionDuringEditing; }
    void setAllowsSelectionDuringEditing(bool allows) { m_allowsSelectionDuringEditing = allows; }

    bool isEditing() const { return m_editing; }
    void setEditing(bool editing, bool animated = false);

    void layoutSubviews() override;
    bool touchesShouldCancelInContentView(const UIView* view) const override;

    // Called by the cells.
    bool cellShouldHighlight(UITableViewCell& cell);
    void cellTapped(UITableViewCell& cell);
    void cellAccessoryTapped(UITableViewCell& cell);
    void cellDeleteControlTapped(UITableViewCell& cell);
    void cellDeleteConfirmed(UITableViewCell& cell);
    void cellSwipedToDelete(UITableViewCell& cell);
    // A finger on a row's reorder control, at a point in the table's content: the row follows it within
    // its section while the others make room, and lands where it was let go (the data source hears of
    // the move then); a cancelled touch puts it back.
    void cellReorderBegan(UITableViewCell& cell, CGPoint point);
    void cellReorderMoved(UITableViewCell& cell, CGPoint point);
    void cellReorderEnded(UITableViewCell& cell, CGPoint point, bool cancelled);

protected:
    void boundsSizeDidChange(CGSize oldSize) override;

private:
    struct Section {
        double headerHeight { 0 };
        double footerHeight { 0 };
        std::string headerTitle;
        std::string footerTitle;
        std::vector<double> rowHeights;
        double top { 0 };
        std::vector<double> rowTops;
        std::shared_ptr<UIView> headerView;
        std::shared_ptr<UIView> footerView;
        bool standardHeader { false };
        bool standardFooter { false };
    };
    void computeGeometry();
    void ensureGeometry() const;
    // Settings and a new data source are asked for at the next layout, as on the phone.
    void setNeedsReload();
    void forgetShownRows();
    // Drops the cells; the geometry is worked out again at once unless `now` is false.
    void rebuild(bool now = true);
    std::shared_ptr<UIView> standardSectionView(const std::string& title) const;
    void recycle(const NSIndexPath& indexPath);
    void configureCell(UITableViewCell& cell, const NSIndexPath& indexPath);
    void refreshCells();
    bool canEdit(const NSIndexPath& indexPath);
    void cancelDeleteConfirmation();
    void noteRowUpdates(const std::vector<NSIndexPath>& indexPaths, bool inserted);
    void checkRowUpdates();
    // The held row under the finger and the rows it has passed moved aside by its height.
    void placeDraggedRows();
    bool holdsRow(const UITableViewCell& cell) const;

    UITableViewStyle m_style;
    std::weak_ptr<UITableViewDataSource> m_dataSource;
    std::weak_ptr<UITableViewDelegate> m_tableDelegate;
    double m_rowHeight { 44 };
    double m_sectionHeaderHeight { 22 };
    double m_sectionFooterHeight { 22 };
    std::shared_ptr<UIView> m_tableHeaderView;
    std::shared_ptr<UIView> m_tableFooterView;
    std::shared_ptr<UIView> m_backgroundView;
    UITableViewCellSeparatorStyle m_separatorStyle { UITableViewCellSeparatorStyle::SingleLine };
    UIColor m_separatorColor { UIColor::colorWithWhite(0.78) };
    UIEdgeInsets m_separatorInset { 0, 15, 0, 0 };

    mutable std::vector<Section> m_sections;
    mutable bool m_geometryValid { false };
    std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> m_visibleCells;
    std::map<std::string, std::vector<std::shared_ptr<UITableViewCell>>> m_reusable;
    std::optional<NSIndexPath> m_selected;
    std::optional<NSIndexPath> m_confirming;
    bool m_allowsSelection { true };
    bool m_allowsSelectionDuringEditing { false };
    bool m_editing { false };
    int m_updateDepth { 0 };
    // The row counts the table shows (unknown until first read after a reload), and the rows inserted and
    // deleted since, per section, waiting to be checked against the data source.
    std::optional<std::vector<int>> m_shownCounts;
    std::map<int, std::pair<int, int>> m_pendingRowUpdates;
    // A row held by its reorder control: the cell and its row, the row it would land on now, the held
    // row's top in the content and where on the row the finger holds it.
    struct RowDrag {
        std::weak_ptr<UITableViewCell> cell;
        NSIndexPath from;
        NSIndexPath to;
        double top { 0 };
        double grab { 0 };
    };
    std::optional<RowDrag> m_rowDrag;
};
