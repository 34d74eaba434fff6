#pragma once
// "委托撤单" of the margin home: the credit account's orders that can still be cancelled (500/8, the credit
// session twice), a tick box per row and "全选" in the corner; "撤单" hands the ticked orders to the cancel
// runner, which cancels them one request after another (500/7), stopping at the first refusal; then the
// list reloads. Main thread only.
#include "trade/StockTrade/CancelRunner.h"
#include "trade/StockTrade/KAVTradeQueryViewController.h"

#include <cstdint>
#include <string>
#include <vector>

class KAVRZRQWTCDViewController : public KAVTradeQueryViewController {
public:
    static constexpr const char* kNothingTicked = CancelRunner::kNothingTicked;
    static constexpr const char* kNoRecord = "没有任何记录!";
    static constexpr const char* kNotSelected = "没有选中任何记录!";
    static constexpr const char* kSubmitted = CancelRunner::kSubmitted;
    static constexpr const char* kOddAnswer = CancelRunner::kUnreadableLast;

    void viewDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    void onCommandOK() override;
    // The ticked row's order, with its cancel request when its code can be cancelled.
    std::optional<CancelRunner::Order> getOrderNum(int row);
    void SortByTitle(int tag, bool des) override;
    // The list's rows are the grid's; a tap only ticks.
    void clickAtIndex(RMQTTableView&, int) override { }

private:
    // Declared before the state below that reads it.
    std::shared_ptr<CancelRunner> m_cancelRun { std::make_shared<CancelRunner>(CancelRunner::Screen {
        .orderAt = [this](int row) { return getOrderNum(row); },
        .makeRequest = [this] { makeRequest(); },
        .sheetView = [this] { return static_cast<UIView*>(contentView.get()); },
        .sheetTitle = "您是要撤销单号为:",
        .sheetStyle = UIActionSheetStyle::Default }) };

public:
    // State and parts, for tests.
    const bool& isReadyToCancel { m_cancelRun->readyToCancelFlag() };
    const std::vector<std::string>& packer() const { return m_cancelRun->requests(); }
    const std::shared_ptr<UIButton>& cancelButton() const { return m_cancelButton; }

private:
    void onCancelButton(UIButton*) { onCommandOK(); }
    void listAnswer(const Bytes& data);

    std::shared_ptr<UIButton> m_cancelButton;
};
