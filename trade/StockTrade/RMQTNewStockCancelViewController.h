#pragma once
// Today's new-share subscription orders (500/15) in the report grid of the query table, chosen with
// check images (all at once by the corner "全选"), and cancelled through the cancel runner: one 500/625
// request per order, each sent only after the previous answer. Main thread only.
#include "trade/StockTrade/CancelRunner.h"
#include "trade/StockTrade/KAVTradeQueryViewController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RMQTNewStockCancelViewController : public KAVTradeQueryViewController {
public:
    static constexpr const char* kNothingChosen = CancelRunner::kNothingTicked;
    static constexpr const char* kNoRecord = "没有任何记录!";
    static constexpr const char* kNoChosenRecord = "没有选中任何记录!";
    static constexpr const char* kSubmitted = CancelRunner::kSubmitted;
    static constexpr const char* kUnreadableLast = CancelRunner::kUnreadableLast;
    static constexpr const char* kSelectAll = "全选";

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    // The "撤单" button: the chosen rows go to the cancel runner, which asks for confirmation.
    void Confirm();
    // The order of the row `m_selectedRowIndex`, with its cancel request when its code can be cancelled.
    std::optional<CancelRunner::Order> getOrderNum();

    void clickAtIndex(RMQTTableView& tableView, int index) override;
    void doubleClickAtIndex(RMQTTableView& tableView, int index) override;
    void SortByTitle(int tag, bool des) override;
    void resetSlidePoint();

    bool isReadyToCancel() const { return m_cancelRun->isReadyToCancel(); }
    const std::vector<std::string>& numarray() const { return m_cancelRun->numbers(); }
    const std::vector<std::string>& packer() const { return m_cancelRun->requests(); }
    int64_t cancelnum() const { return m_cancelRun->answers(); }
    const std::shared_ptr<UIButton>& cancelButton() const { return m_cancelButton; }
    const std::shared_ptr<UIActionSheet>& confirmationSheet() const { return m_cancelRun->sheet(); }
    // The cell texts of the rows shown, one vector per row.
    const std::vector<std::vector<std::string>>& gridRows() const { return m_gridRows; }

private:
    void readList(const Bytes& data);

    std::shared_ptr<CancelRunner> m_cancelRun { std::make_shared<CancelRunner>(CancelRunner::Screen {
        .orderAt = [this](int row) {
            m_selectedRowIndex = row;
            return getOrderNum();
        },
        .makeRequest = [this] { makeRequest(); },
        .sheetView = [this] { return static_cast<UIView*>(contentView.get()); } }) };
    std::shared_ptr<UIButton> m_cancelButton;
    std::vector<std::vector<std::string>> m_gridRows;
};
