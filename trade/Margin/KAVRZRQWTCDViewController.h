#pragma once
// "委托撤单" of the margin home: the credit account's orders that can still be cancelled (500/8, the credit
// session twice), a tick box per row and "全选" in the corner; "撤单" hands the ticked orders to the cancel
// runner, which cancels them one request after another (500/7), stopping at the first refusal; then the
// list reloads. Main thread only.
#include "trade/StockTrade/KAVTickCancelList.h"

#include <cstdint>
#include <string>
#include <vector>

class KAVRZRQWTCDViewController : public KAVTickCancelList {
public:
    static constexpr const char* kNothingTicked = CancelRunner::kNothingTicked;
    static constexpr const char* kNotSelected = "没有选中任何记录!";
    static constexpr const char* kSubmitted = CancelRunner::kSubmitted;
    static constexpr const char* kOddAnswer = CancelRunner::kUnreadableLast;

    KAVRZRQWTCDViewController() : KAVTickCancelList({ .sheetTitle = "您是要撤销单号为:", .sheetStyle = UIActionSheetStyle::Default }) { }

    void viewDidLoad() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void onCommandOK() override { confirmTicked(); }
    // The ticked row's order, with its cancel request when its code can be cancelled.
    std::optional<CancelRunner::Order> getOrderNum(int row) override;
    // The list's rows are the grid's; a tap only ticks.
    void clickAtIndex(RMQTTableView&, int) override { }

    // State, for tests.
    const bool& isReadyToCancel { m_cancelRun->readyToCancelFlag() };
    const std::vector<std::string>& packer() const { return m_cancelRun->requests(); }

protected:
    std::optional<std::string> listRequest() override;
    void listAnswer(const Bytes& data) override;
};
