#pragma once
// A query-table list of orders that are ticked and cancelled together (the new-share and the pledge
// financing cancel lists): the answer's described fields in the report grid with tick boxes and "全选" in
// the corner, "撤单" under the grid, a double tap confirming what is ticked, and the cancel runner sending
// one cancel per ticked order, each after the previous answer, then the list again. A list names its
// list request, its cancel request for an order number, the grid's height and whether its titles show
// sort arrows. Main thread only.
#include "trade/StockTrade/CancelRunner.h"
#include "trade/StockTrade/KAVTradeQueryViewController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TickedCancelList : public KAVTradeQueryViewController {
public:
    static constexpr const char* kNothingChosen = CancelRunner::kNothingTicked;
    static constexpr const char* kNoRecord = CancelRunner::kNoRecord;
    static constexpr const char* kNoChosenRecord = CancelRunner::kNoChosenRecord;
    static constexpr const char* kSubmitted = CancelRunner::kSubmitted;
    static constexpr const char* kUnreadableLast = CancelRunner::kUnreadableLast;
    static constexpr const char* kSelectAll = CancelRunner::kSelectAll;

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    // The "撤单" button: the ticked rows go to the cancel runner, which asks for confirmation.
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

protected:
    // The list's request; nothing sends nothing.
    virtual std::optional<std::string> listRequest() = 0;
    // The cancel of one order (its number is safe in a request); nothing when it cannot be built.
    virtual std::optional<std::string> cancelRequest(const std::string& number) = 0;
    // The grid's height above "撤单".
    virtual double gridHeight() const = 0;
    // Whether the titles keep their sort arrows.
    virtual bool titleArrows() const { return false; }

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
