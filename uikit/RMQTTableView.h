#pragma once
// The report grid of the list and query screens: a fixed first column (name and code, or one text), a
// fixed title row, and data columns that scroll sideways under the titles while all rows scroll up and
// down. A screen fills it in one pass (RemoveAllContents, appendTopTitles and appendRowItems for every
// row, SetcolumnArrayWidth, setappendTopTitles, SetSortedTitle, loadData) and reloads the same way; the
// grid never sorts, pages or filters data itself. Taps, sorting, paging and scrolling reach the screen
// through RMQTTableViewDelegate. Only the rows on screen, and a margin of kRowsMargin rows beyond each
// edge, have views: as the rows scroll, the views of a row that leaves are given the content, marks and
// taps of the row that comes in, as the platform's table view reuses its cells. Every row's texts,
// colours and marks stay in the grid's model (cellLook, firstColumnTexts, isRowSelected...), which is
// where screens and tests read rows; showRow brings a row's views on screen for a finger. A reload keeps
// the user's place. Main thread only.
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIView.h"
#include "uikit/GridTextStore.h"
#include "uikit/KAVResponse.h"
#include "uikit/RMQTTableViewDelegate.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UIButton;
class UIImageView;
class UILabel;
class RMQTTitleCell;

// 1 from the moment the user starts dragging any grid's rows until they come to rest, else 0. Read by the
// trade query table to place its button bar; the last grid to move wins.
inline int g_gridContentDragging = 0;
// The whole part of the rows' vertical offset when they last came to rest.
inline int g_gridContentRestOffsetY = 0;

class RMQTTableView : public UIView, public UIScrollViewDelegate, public KAVResponseDelegate {
public:
    static constexpr int kMaxColumns = 50;
    static constexpr int kArrowFlags = 30;
    static constexpr double kFirstColumnWidth = 95;
    static constexpr double kTitleHeight = 36;
    static constexpr double kRowHeight = 55;
    static constexpr int kCornerTag = 10;
    static constexpr int kAdvertTag = 200;
    static constexpr int kCheckableTag = 1000;
    static constexpr int kUnableTag = 2000;
    // Rows beyond either edge of the rows view that keep their views, so a slow scroll does not rebuild a row
    // at every step.
    static constexpr int kRowsMargin = 2;

    explicit RMQTTableView(const CGRect& frame);
    ~RMQTTableView() override;

    std::shared_ptr<RMQTTableViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<RMQTTableViewDelegate> delegate) { m_delegate = std::move(delegate); }
    // The vertical scroller of all rows.
    const std::shared_ptr<UIScrollView>& contentView() const { return m_contentView; }
    const std::shared_ptr<UIScrollView>& topTitleView() const { return m_topTitleView; }
    const std::shared_ptr<UIScrollView>& dataTableView() const { return m_dataTableView; }
    const std::shared_ptr<UIImageView>& topLeftTitleLabel() const { return m_topLeftTitleLabel; }

    // Filling -------------------------------------------------------------------------------------
    void RemoveAllContents();
    // Restarts the column widths and measures the titles into them.
    void appendTopTitles(const std::vector<std::string>& titles);
    // The column width rule: widens the measured columns to their texts and spreads few columns.
    void getContenWide(const std::vector<std::string>& texts);
    // The text's size in the bold system font of 17, wrapped to the grid's width - 20.
    CGSize getSringHeightAndWide(const std::string& text) const;
    // Leading measured columns (at most 50).
    int getColumnCount() const;
    void SetcolumnArrayWidth();
    // 75 for short texts, else the text's width in Helvetica-Bold 17 + 33.
    double caculateCellWidth(const std::string& text) const;
    // One row: one item and one colour per data column; the first row fixes the number of columns.
    void appendRowItems(const std::vector<std::string>& items, int marketID, const std::string& name,
        const std::string& code, const std::vector<UIColor>& colors);
    // Builds the title cells; takes the widths of SetcolumnArrayWidth.
    void setappendTopTitles(const std::vector<std::string>& titles);
    // Lays out everything appended.
    void loadData();
    void layoutSubviews() override;
    void appendTitlesInFirstRow();
    void appendTitlesInFirstCol();

    // Configuration ---------------------------------------------------------------------------------
    const std::string& titleName() const { return m_titleName; }
    void setTitleName(const std::string& name) { m_titleName = name; }
    int myTableFirstColType() const { return m_myTableFirstColType; }
    void setMyTableFirstColType(int type) { m_myTableFirstColType = type; }
    void showTitleArrow(bool show);
    void showTitleArrowArray(const std::vector<bool>& flags);
    void setSecondeColBackGround(bool on) { m_bSetSecondeColColor = on; }
    void setTileAligmentCenter(bool on) { m_bTopTitleAligmentCenter = on; }
    void setM_flagForAllTitleAliment(int flag) { m_flagForAllTitleAliment = flag; }
    void setM_flagForGudong(int flag) { m_flagForGudong = flag; }
    void setHoskarnModify() { m_flagForHoskarn = 1; }
    // Watch-list mode: the rows can always be pulled, and a list shorter than the view rests at its top.
    void setFlagForZiXuan();
    // Blank room the rows scroll through below the last row, kept across loads.
    double rowsRoomBelow() const { return m_rowsRoomBelow; }
    void setRowsRoomBelow(double points);
    void setFFirstColLblStockNameFontSize(double size) { m_fFirstColLblStockNameFontSize = size; }
    void setM_markrtType(int type) { m_markrtType = type; }
    // The corner's background picture and title colour; also turns on the first column's check boxes.
    void setTitleNameBackgroundImage(const std::string& imageName, const UIEdgeInsets& insets, std::optional<UIColor> titleColor);
    void setBZXFlag(bool on) { m_bZXFlag = on; }
    void resetAdsState() { m_bClickAds = false; }
    // The stock advert's action: opens the advert page once.
    void gotoOpenAccount();
    void setM_flagForJJshangcheng(int flag) { m_flagForJJshangcheng = flag; }

    // Selection -------------------------------------------------------------------------------------
    void clickAtPoint(KAVResponse& response, CGPoint point) override;
    void doubleClickAtPoint(KAVResponse& response, CGPoint point) override { }
    void setRowToHighligntWithIndex(int index);
    void setAllRowToHightligt();
    // The corner's select-all switch: with the corner titled `selectTitle`, ticks every row `checkable`
    // allows and retitles the corner `deselectTitle`; otherwise unticks them and titles it back.
    void flipSelectAll(const std::function<bool(int)>& checkable, const char* selectTitle, const char* deselectTitle);
    void setRowToNormalWithIndex(int index);
    // Rows whose first-column row view is marked, ascending.
    std::vector<int> getAllSelectedRowNum() const;
    void setBSurportMultiChoice(bool on) { m_bSurportMultiChoice = on; }
    void flagOfSelectedColorChanged() { m_flagOfSelectedColorChangedState = 1; }
    void setEmChooseBox(int value) { m_emChooseBox = value; }
    void setEmChooseType(int value) { m_emChooseType = value; }
    void setM_table_flag_for_collection(int flag) { m_table_flag_for_collection = flag; }
    void setM_row_for_main_collection(int row) { m_row_for_main_collection = row; }

    // Sorting ---------------------------------------------------------------------------------------
    void ClickedTopTitle(UIButton* sender);
    // Shows the arrow of title tag (1 ... n) in the direction of the last title tap.
    void SetSortedTitle(int tag);

    // Scroll positions ------------------------------------------------------------------------------
    void SetPrePosition();
    // The next load shows its rows from the top, the columns kept sideways (a page step, a new order).
    void startNextLoadAtTop() { m_bNewPage = true; }
    // The next load answers a new query: rows from the top and columns from the left.
    void startNewQuery();
    // A screen's query, named by what it asks (a date range): another query than the last one named
    // starts the next load at the top-left corner; the same one again refreshes the rows in place.
    void startQuery(const std::string& query);
    void restoreSlidePoint();
    void resetDataTableViewOfset();
    void resetDataTableViewOfsetForZiXuan();
    // Turns drag paging on.
    void resetFinancing() { m_flag_canFinancing = 1; }
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
    void scrollViewWillBeginDecelerating(UIScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    // A finger came down on the grid (its scroll views have seen it): stops the columns gliding sideways
    // and answers whether they glided, so that the finger only stops them.
    bool fingerLanded();
    void ScrollViewDidEndDragging() { }
    void ScrollViewDidEndDecelerating() { }

    // State, for screens and tests ------------------------------------------------------------------
    int rows() const { return m_rows; }
    // The views that show one row: its first-column row view and the cell in it, the views over the
    // data columns, and one label per laid-out data column.
    struct RowViews {
        std::shared_ptr<KAVResponse> title;
        std::shared_ptr<KAVResponse> titleShadow;
        std::shared_ptr<KAVResponse> body;
        std::shared_ptr<KAVResponse> bodyShadow;
        std::shared_ptr<UIView> firstColumn;
        std::vector<std::shared_ptr<UILabel>> labels;
    };
    // Scrolls the rows just far enough to show row `row` whole, and answers its views (for a finger to
    // tap); none for a row the last layout does not hold.
    RowViews showRow(int row);

    // The rows' model: what every row of the last layout shows, whether or not views show it now. Screens
    // and tests read rows here; the labels exist only for the rows on screen.
    struct CellLook {
        std::string text;
        UIColor textColor { UIColor::blackColor() };
        UIColor backgroundColor { UIColor::clearColor() };
    };
    // Data columns the last layout shows.
    int dataColumnCount() const { return m_hasBodies ? static_cast<int>(m_columnX.size()) : 0; }
    // What data cell (row, column) shows (the profit and deal-price columns with two decimals); nothing
    // outside the layout.
    std::optional<CellLook> cellLook(int row, int column) const;
    std::string cellText(int row, int column) const;
    // The texts of a data column, one per row.
    std::vector<std::string> columnTexts(int column) const;
    // The first column's texts: its one text, or the name then the code.
    std::vector<std::string> firstColumnTexts(int row) const;
    // The colour a one-text first column gives its text, when the row chose one.
    std::optional<UIColor> firstColumnTextColor(int row) const;
    // The name of the row's check-box picture; empty for a row without a check box.
    std::string checkImageOfRow(int row) const;
    // Both marks of the row are set (getAllSelectedRowNum lists it).
    bool isRowSelected(int row) const { return isLaidOutRow(row) && m_marks[static_cast<size_t>(row)].selected; }
    // The row's body shows the selected colour.
    bool isRowHighlighted(int row) const { return isLaidOutRow(row) && m_marks[static_cast<size_t>(row)].lit; }
    // The first row that has views; the arrays below hold the rows that have views, from this one on.
    int firstShownRow() const { return m_firstShownRow; }
    const std::vector<std::shared_ptr<RMQTTitleCell>>& topTitlesArray() const { return m_topTitlesArray; }
    const std::vector<std::string>& titleArray() const { return m_titleArray; }
    const std::vector<std::shared_ptr<UIView>>& stockNameAndCodeArray() const { return m_stockNameAndCodeArray; }
    // Column-major: one array per laid-out data column with that column's label of every row with views.
    const std::vector<std::vector<std::shared_ptr<UILabel>>>& contents() const { return m_contents; }
    const std::vector<std::shared_ptr<KAVResponse>>& rowTitleCells() const { return m_rowTitleCells; }
    const std::vector<std::shared_ptr<KAVResponse>>& rowTitleShadowCells() const { return m_rowTitleShadowCells; }
    const std::vector<std::shared_ptr<KAVResponse>>& bodyCells() const { return m_bodyCells; }
    const std::vector<std::shared_ptr<KAVResponse>>& bodyShadowCells() const { return m_bodyShadowCells; }
    const std::vector<double>& columnArrayWidth() const { return m_columnArrayWidth; }
    double wide(int column) const { return column >= 0 && column < kMaxColumns ? m_wide[column] : 0; }
    double totalDataTableWidth() const { return m_totalDataTableWidth; }
    int selectIndex() const { return m_selectIndex; }
    bool bDes() const { return m_bDes; }
    int lastSelectedButtonTag() const { return m_iLastSelectedButtonTag; }
    bool bNewPage() const { return m_bNewPage; }
    CGPoint prePosition() const { return m_prePosition; }
    double flagForPianYi() const { return m_flagForPianYi; }
    double flagForPianYiy() const { return m_flagForPianYiy; }
    bool bClickAds() const { return m_bClickAds; }
    UIColor selectedColor() const { return m_selectedColor; }
    UIColor unSelectedColor() const { return m_unSelectedColor; }

private:
    std::weak_ptr<KAVResponseDelegate> selfAsRowDelegate();
    bool showsArrow(int column) const { return column >= 0 && column < kArrowFlags && m_bShowTitleArrow[column]; }
    bool checkBoxesOn() const { return !m_firstColumnSelectedImage.empty(); }
    // The column width rule for one text that cannot be wider than `bound`, and for the n columns of a list.
    void widenColumn(int column, std::string_view text, double bound);
    void spreadOverRoom(int n);
    // Which check-box picture a row shows.
    enum class CheckImage : uint8_t { Unable, Unselected, Selected };
    // One appended row: what its cells show, kept whether or not views show it. Its texts lie in the
    // load's text store (its items, then its name and code) and its colours in the load's colour sets,
    // so appending a row allocates nothing of its own.
    struct GridRow {
        uint32_t firstText { 0 };
        uint16_t itemCount { 0 };
        uint32_t colours { 0 };
        // The second data column drawn white on its colour (the switch as it stood when the row came).
        bool secondColumnFilled { false };
        // The first column: one text (with a check box when the grid offers them), or name above code.
        bool single { false };
        // The one text takes the row's colour 1.
        bool textInColourOne { false };
        int checkTag { 0 };
        CheckImage checkImage { CheckImage::Unselected };
        bool badge { false };
        int badgeKind { 0 };
        double nameFontSize { 17 };
    };
    std::string_view rowItem(const GridRow& row, size_t column) const { return m_texts.text(row.firstText + static_cast<uint32_t>(column)); }
    std::string_view rowName(const GridRow& row) const { return m_texts.text(row.firstText + row.itemCount); }
    std::string_view rowCode(const GridRow& row) const { return m_texts.text(row.firstText + row.itemCount + 1); }
    const std::vector<UIColor>& rowColours(const GridRow& row) const { return m_colourSets[row.colours]; }
    // The one text of a one-text first column: the name when it has two characters or more, then the code.
    std::string singleText(const GridRow& row) const;
    const std::string& checkImageName(CheckImage image) const;
    uint32_t storeColours(const std::vector<UIColor>& colours);
    // The marks of a laid-out row; a new layout starts them unmarked.
    struct RowMarks {
        bool selected { false };
        bool lit { false };
    };
    // The views of one row on screen.
    struct RowSlot {
        int row { 0 };
        RowViews views;
    };
    std::shared_ptr<UIView> makeFirstColumnCell(int row) const;
    void showCheckImage(int row, CheckImage image);
    // Gives views to the rows the rows view shows and takes them from the rows it no longer shows.
    void showRowsOnScreen();
    RowSlot takeSlot(int row);
    void fillSlot(RowSlot& slot);
    void applyMarks(int row);
    void applyMarksTo(RowSlot& slot);
    RowSlot* slotOfRow(int row);
    void rebuildShownArrays();
    // Adds data column `col` to the row width and the rows' content size.
    void placeColumn(int col);
    // The rows' content height (and the data columns' height) for the rows of this load.
    void setRowsContentHeight();
    bool isLaidOutRow(int row) const { return row >= 0 && static_cast<size_t>(row) < m_marks.size(); }
    bool isTwoDecimalColumn(int col) const { return col >= 0 && (col == m_flag_for_cankaoyinkui || col == m_flag_for_dealPrice); }
    void restoreSavedPosition();
    void removeLaidOutViews();
    void placeStockAdvert();
    void noteRowsAtRest(UIScrollView& rows);
    bool isUserScrolling() const;
    void noteStoppedGlides();
    // The row a lifted finger rests on, for a tap whose row view a reload took away meanwhile.
    RowSlot* slotUnderFinger(const KAVResponse& response, CGPoint point, bool& firstColumn);

    std::weak_ptr<RMQTTableViewDelegate> m_delegate;
    std::shared_ptr<UIImageView> m_topLeftTitleLabel;
    std::shared_ptr<UIScrollView> m_topTitleView;
    std::shared_ptr<UIScrollView> m_contentView;
    std::shared_ptr<UIScrollView> m_dataTableView;

    // Content of the current load.
    int m_rows { 0 };
    std::vector<GridRow> m_gridRows;
    // The texts of the load's rows: each row's items, then its name and code.
    GridTextStore m_texts;
    // The load's distinct colour lists; rows that pass equal colours share one.
    std::vector<std::vector<UIColor>> m_colourSets;
    uint32_t m_lastColourSet { 0 };
    // Data columns of the load (fixed by the first row with items).
    size_t m_columnCount { 0 };
    std::vector<std::shared_ptr<RMQTTitleCell>> m_topTitlesArray;
    std::vector<std::string> m_titleArray;
    std::vector<std::shared_ptr<UIView>> m_stockNameAndCodeArray;
    std::vector<std::vector<std::shared_ptr<UILabel>>> m_contents;
    std::vector<std::shared_ptr<KAVResponse>> m_rowTitleCells;
    std::vector<std::shared_ptr<KAVResponse>> m_rowTitleShadowCells;
    std::vector<std::shared_ptr<KAVResponse>> m_bodyCells;
    std::vector<std::shared_ptr<KAVResponse>> m_bodyShadowCells;
    std::vector<double> m_columnArrayWidth;
    double m_totalDataTableWidth { 0 };
    int m_oldWidth { 0 };

    // The last layout: marks per row, where each laid-out column's labels go, and the rows on screen.
    bool m_laidOut { false };
    bool m_hasBodies { false };
    int m_layoutGeneration { 0 };
    std::vector<RowMarks> m_marks;
    std::vector<double> m_columnX;
    double m_bodyWidth { 75 };
    std::array<int, 2> m_shownTwoDecimalColumns { -1, -1 };
    int m_firstShownRow { 0 };
    std::deque<RowSlot> m_slots;
    std::vector<RowSlot> m_reusableSlots;
    // The rows' views of the layout before this one.
    std::vector<RowSlot> m_retiredSlots;

    // Kept across loads: a grid's columns only grow.
    std::array<double, kMaxColumns> m_wide {};
    // The number of leading columns whose widths were last found to fill the room they spread over, and that room.
    int m_roomFilledByColumns { 0 };
    double m_filledRoom { -1 };
    std::array<bool, kArrowFlags> m_bShowTitleArrow {};
    int m_flag_for_cankaoyinkui { -1 };
    int m_flag_for_dealPrice { -1 };

    // Configuration.
    std::string m_titleName;
    int m_myTableFirstColType { 0 };
    double m_fFirstColLblStockNameFontSize { 17 };
    int m_flagForGudong { 0 };
    int m_flagForAllTitleAliment { 0 };
    bool m_bTopTitleAligmentCenter { false };
    bool m_bSetSecondeColColor { false };
    int m_flagForHoskarn { 0 };
    int m_FlagForZiXuanFresh { 0 };
    double m_rowsRoomBelow { 0 };
    int m_markrtType { 0 };
    std::string m_titleNameBackgroundImage;
    UIEdgeInsets m_titleImageUIEdgeInsets;
    std::optional<UIColor> m_titleColor;
    std::string m_firstColumnSelectedImage;
    std::string m_firstColumnUnSelectedImage;
    std::string m_firstColumnUnableImage;
    UIColor m_selectedColor { UIColor::rgb255(246, 246, 246) };
    UIColor m_unSelectedColor { UIColor::whiteColor() };
    bool m_bZXFlag { false };
    bool m_bClickAds { false };
    int m_flagForJJshangcheng { 0 };

    // Selection.
    int m_selectIndex { 0 };
    // The row whose body was last lit by a single-choice tap.
    int m_selectedRow { -1 };
    bool m_bSurportMultiChoice { false };
    int m_flagOfSelectedColorChangedState { 0 };
    int m_emChooseBox { 0 };
    int m_emChooseType { 0 };
    int m_table_flag_for_collection { 0 };
    int m_row_for_main_collection { 0 };

    // Sorting and scrolling.
    bool m_bDes { true };
    int m_iLastSelectedButtonTag { 0 };
    bool m_bNewPage { false };
    CGPoint m_prePosition;
    int m_flag_canFinancing { 0 };
    double m_flagForPianYi { 0 };
    double m_flagForPianYiy { 0 };
    UIScrollView* m_currentDraggingScrollView { nullptr };
    // Glides under way (the titles and the data columns glide as one); one that stops short of its end
    // came to rest where a finger caught it.
    bool m_rowsGliding { false };
    bool m_columnsGliding { false };
    std::optional<std::string> m_lastQuery;
};
