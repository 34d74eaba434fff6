#pragma once
// The market ranking: every stock of one market and one class (沪市A股, 创业板, 沪深基金, ...) in the report
// grid, 30 rows a page, sorted on the server by the tapped column, with pull-down for the previous page and
// pull-up for the next. Refreshes on the base screen's timer and opens the stock detail on a tap or a firm
// press. The board-member list (RMQTBoardMoreViewController) shares its grid filling, taps, presses and
// refresh strips, and overrides the paging. Main thread only.
#include "network/RMQTTCRS.h"
#include "platform/ui/UIViewControllerPreviewing.h"
#include "shell/KAVViewControllers.h"
#include "shell/ShellNeighbours.h"
#include "uikit/QXWRefreshStrips.h"
#include "uikit/QXWRefreshTableDelegate.h"
#include "uikit/RMQTTableView.h"
#include "uikit/RMQTTableViewDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QXWRefreshTableFooterView;
class QXWRefreshTableHeaderView;

class RMQTBKHQViewController : public KAVViewControllers, public RMQTBKHQViewControllerServices, public UIViewControllerPreviewingDelegate,
                               public QXWRefreshTableDelegate, public RMQTTableViewDelegate {
public:
    static constexpr int64_t kPageRows = 30;
    static constexpr double kPageDelay = 2.0;
    static constexpr const char* kPageCall = "pageStep";

    // Set by the opener.
    void setM_selectedMarket(const std::string& market) override { m_selectedMarket = market; }
    void setM_selectedType(const std::string& type) override { m_selectedType = type; }
    void setM_subBlockId(const std::string& id) { m_subBlockId = id; }
    void setFrameStatus(int64_t status) { frameStatus = status; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Nothing while a stock peek covers the list (isCoveredByStockPeek).
    void makeRequest() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    // Grid.
    void clickAtIndex(RMQTTableView& tableView, int index) override;
    void doubleClickAtIndex(RMQTTableView&, int) override { }
    void SortByTitle(int tag, bool des) override;
    void tableViewscrollViewDidScroll(UIScrollView& contentView) override;
    void tableViewscrollViewDidEndDragging(UIScrollView& contentView, bool decelerate) override;

    // Page steps.
    virtual void upRefreshHQTableView();
    virtual void downRefreshHQTableView();
    void beginToReloadData(int position);
    void finishReloadingData();
    void finishedLoadData();
    void upRefreshFinished() { finishedLoadData(); }
    void downRefreshFinished();
    void createHeaderView();
    void setFooterView();
    void removeFooterView();
    void qxwRefreshTableDidTriggerRefresh(int position) override { beginToReloadData(position); }
    bool qxwRefreshTableDataSourceIsLoading(UIView&) override { return _reloading; }
    std::optional<NSDate> qxwRefreshTableDataSourceLastUpdated(UIView&) override;

    // Peeks.
    std::shared_ptr<UIViewController> viewControllerForLocation(UIViewControllerPreviewing& context, CGPoint location) override;
    void commitViewController(UIViewControllerPreviewing& context, const std::shared_ptr<UIViewController>& screen) override;

    // The field text of a column list: each id as "%d|", then "1|2".
    static std::string fieldTextOfIds(const std::vector<int64_t>& ids);
    // The integer ids of a configuration column list ("quote", "hotBlocks").
    static std::vector<int64_t> columnIds(std::string_view group);

    // State, for the screen's tests.
    const std::shared_ptr<RMQTTableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<RMQTTCRS>& hqrs() const { return m_hqrs; }
    const std::string& selectedMarket() const { return m_selectedMarket; }
    const std::string& selectedType() const { return m_selectedType; }
    const std::string& sortType() const { return m_sortType; }
    const std::string& stockCode() const { return m_stockCode; }
    int64_t offset() const { return m_offset; }
    int64_t pageNum() const { return m_pageNum; }
    int64_t step() const { return frameStatus; }
    bool reloading() const { return _reloading; }
    const std::shared_ptr<QXWRefreshTableHeaderView>& headerView() const { return m_strips.header(); }
    const std::shared_ptr<QXWRefreshTableFooterView>& footerView() const { return m_strips.footer(); }

protected:
    // The values set-up starts from; the member list starts sorted by the latest price.
    virtual void setUpSortState();
    // The first record the grid shows and how many rows it may show.
    virtual int64_t firstShownRecord() const { return 0; }
    virtual int64_t shownRowLimit() const;
    // The end of a page step after a filled grid.
    virtual void endPageStep();
    // An empty member list tells the user.
    virtual void showEmptyMembers() { }
    // Fills the grid with the shown rows of `m_hqrs`, titles from the "quote" list; `m_shownRows` counts them.
    void fillGrid();
    // The stock of a record of `m_hqrs`.
    std::shared_ptr<KAVStock> stockAtRecord(int64_t record);

    std::shared_ptr<RMQTTableView> m_tableView;
    std::string m_selectedMarket;
    std::string m_selectedType;
    std::string m_selectedSort;
    std::string m_sortType;
    std::string m_subBlockId;
    std::string m_stockCode;
    int64_t m_index { -1 };
    int64_t m_offset { 0 };
    bool m_bDes { true };
    int64_t m_pageNum { 0 };
    std::shared_ptr<RMQTTCRS> m_hqrs;
    int64_t m_selectedIndex { -1 };
    int64_t eRefreshDirect { 0 };
    QXWRefreshStrips m_strips;
    bool _reloading { false };
    int64_t m_shownRows { 0 };

private:
    std::shared_ptr<RMQTBKHQViewController> self() { return sharedAs<RMQTBKHQViewController>(); }
    // A reply that brought no page: the page state goes back to the last page shown.
    void keepLastGoodPage();

    // The page the grid shows now; a failed step returns to it.
    int64_t m_goodPageNum { 0 };
    int64_t m_goodOffset { 0 };
    std::shared_ptr<UIViewControllerPreviewing> m_previewing;
};
