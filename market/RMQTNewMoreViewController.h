#pragma once
// The full ranking of one market block (沪深 A shares, 港股 or 沪港通) by one quote field: the rise,
// fall, amplitude or turnover-rate list, top 100. Shows the rows cached from its last visit at once, asks
// the quote server for a fresh list, refreshes on the base screen's timer and by pull-to-refresh, keeps the
// last good reply per list kind in the configuration, and opens the stock detail on a tap or a firm press.
// Main thread only.
#include "market/MarketLists.h"
#include "market/RMQTNewTableViewCell.h"
#include "network/RMQTTCRS.h"
#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewControllerPreviewing.h"
#include "shell/KAVViewControllers.h"
#include "uikit/RMQTTableViewDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class RMQTMyRefreshControl;

class RMQTNewMoreViewController : public KAVViewControllers, public UITableViewDataSource, public UITableViewDelegate,
                                  public UIViewControllerPreviewingDelegate, public RMQTTableViewDelegate {
public:
    static constexpr int64_t kRows = 100;

    RMQTNewMoreViewController();

    // Set by the opener.
    void setM_iMarket(int64_t market) { m_iMarket = market; }
    int64_t m_iMarketValue() const { return m_iMarket; }
    void setM_hqDBFields(int64_t field) { m_hqDBFields = field; }
    int64_t m_hqDBFieldsValue() const { return m_hqDBFields; }
    void setM_bAscending(bool ascending) { m_bAscending = ascending; }
    bool m_bAscendingValue() const { return m_bAscending; }
    void setFrameStatus(int64_t status) { frameStatus = status; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void refresh();
    // Nothing while a stock peek covers the list (isCoveredByStockPeek).
    void makeRequest() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;
    // Titles and rows from reply bytes, live or cached; false when they hold no usable list.
    bool parsResponseData(const Bytes& data);
    void bExistsMoreHQData();
    void saveMoreHQData();
    void newHQIBAction(const NewHQRow& row);
    // "%.2f" for precision 2, "%.3f" otherwise.
    static std::string getFloatChangeStr(int64_t precision, double number);

    // The cache key of a market block ("lastMoreHSHQData", "lastHKMoreHQData", "lastHGTMoreHQData"); none for
    // other blocks.
    static std::optional<std::string> cacheKeyOfMarket(int64_t market);
    // The cache sub-key of a list kind: "hsl", "zfbonce", "zfb" or "dfb".
    static std::string cacheSubKey(int64_t field, bool ascending);
    // "涨幅", "跌幅", "振幅" or "换手率".
    static std::string rankingTitle(int64_t field, bool ascending);

    // Table.
    int numberOfRowsInSection(UITableView& tableView, int section) override { return int(m_dataInfoArray.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return RMQTNewTableViewCell::kRowHeight; }
    double heightForHeaderInSection(UITableView&, int) override { return 30; }
    double heightForFooterInSection(UITableView&, int) override { return 0.00001; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, int section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // Grid-delegate operations nothing sends to this screen (it has no report grid).
    void clickAtIndex(RMQTTableView& tableView, int index) override;
    void doubleClickAtIndex(RMQTTableView&, int) override { }

    // Peeks.
    std::shared_ptr<UIViewController> viewControllerForLocation(UIViewControllerPreviewing& context, CGPoint location) override;
    void commitViewController(UIViewControllerPreviewing& context, const std::shared_ptr<UIViewController>& screen) override;

    // State, for the screen's tests.
    const std::vector<NewHQRow>& rows() const { return m_dataInfoArray; }
    const std::vector<std::string>& titles() const { return m_titleArray; }
    const std::optional<std::string>& dataKey() const { return m_sDataKey; }
    const std::shared_ptr<UITableView>& tableView() const { return m_tableview; }
    const std::shared_ptr<RMQTMyRefreshControl>& refreshControl() const { return m_downRefresh; }

private:
    std::shared_ptr<RMQTNewMoreViewController> self() { return sharedAs<RMQTNewMoreViewController>(); }

    int64_t m_iMarket { 0 };
    int64_t m_hqDBFields { 21 };
    bool m_bAscending { true };
    std::optional<NSIndexPath> m_indexPathTemp;
    std::shared_ptr<UITableView> m_tableview;
    std::shared_ptr<RMQTMyRefreshControl> m_downRefresh;
    std::vector<NewHQRow> m_dataInfoArray;
    std::vector<std::string> m_titleArray;
    std::shared_ptr<RMQTTCRS> m_hqrs;
    std::optional<Bytes> m_data;
    std::optional<std::string> m_sDataKey;
    bool m_b3DTouch { false };
    PreviewSources m_previewSources;
};
