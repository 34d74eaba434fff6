#pragma once
// The "撤单" page of a trade pager (the Hong Kong connect and NEEQ pagers): the day's orders that can still
// be cancelled in the slidable report grid, rows ticked (all at once by the corner "全选") and cancelled
// through the cancel runner, one cancel per order, each sent only after the previous answer. A market's
// list names its list request, the cancel's sub-function, its columns and which orders it offers for
// cancelling. A pull on the rows asks for the list again (a failed list keeps what the grid showed).
// Main thread only.
#include "shell/KAVViewControllers.h"
#include "trade/kit/CancelRunner.h"
#include "uikit/RMQTTableViewDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RMQTMyRefreshControl;
class RMQTTCRS;
class RMQTTableView;
class UIButton;
struct QueryColumnRules;

class PagerCancelList : public KAVViewControllers, public RMQTTableViewDelegate {
public:
    static constexpr const char* kNoRecord = "没有任何记录!";
    static constexpr const char* kSelectAll = "全选";

    ~PagerCancelList() override;

    void init();
    void viewWillDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    // The "撤单" button: the ticked rows go to the cancel runner, which asks for confirmation.
    void Confirm();
    // The order of the row `m_selectedRowIndex` with its cancel request; nothing for a row past the list.
    std::optional<CancelRunner::Order> getOrderNum();

    void clickAtIndex(RMQTTableView& tableView, int index) override;
    void doubleClickAtIndex(RMQTTableView& tableView, int index) override;
    void SortByTitle(int tag, bool des) override;
    // The pull on the rows: the list again.
    void pullToRefresh();

    bool isReadyToCancel() const { return m_cancelRun->isReadyToCancel(); }
    const std::vector<std::string>& entrustNoArray() const { return m_entrustNoArray; }
    const std::shared_ptr<RMQTTableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<UIButton>& cancelButton() const { return m_cancelButton; }
    const std::shared_ptr<CancelRunner>& cancelRun() const { return m_cancelRun; }
    const std::shared_ptr<RMQTMyRefreshControl>& pullControl() const { return m_pull; }

protected:
    // A market's list with its cancel-runner settings (the screen's hooks are set here).
    explicit PagerCancelList(CancelRunner::Screen settings);

    // What each market's list names: its list request, the cancel's sub-function, its columns and which
    // orders it offers for cancelling.
    virtual std::string listRequest() const = 0;
    virtual int64_t cancelFunction() const = 0;
    virtual QueryColumnRules listRules() const = 0;
    virtual bool cancellableRow(RMQTTCRS& set) const = 0;

private:
    void loadTable();
    void endPull();

    std::shared_ptr<RMQTTableView> m_tableView;
    std::shared_ptr<UIButton> m_cancelButton;
    std::shared_ptr<RMQTTCRS> m_tableData;
    // The order number of each row shown, in row order.
    std::vector<std::string> m_entrustNoArray;
    int64_t m_selectedRowIndex { -1 };
    std::shared_ptr<CancelRunner> m_cancelRun;
    std::shared_ptr<RMQTMyRefreshControl> m_pull;
};
