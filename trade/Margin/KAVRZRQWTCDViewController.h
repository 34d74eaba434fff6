#pragma once
// "委托撤单" of the margin home: the credit account's orders that can still be cancelled (500/8, the credit
// session twice), a tick box per row and "全选" in the corner; "撤单" hands the ticked orders to the cancel
// runner, which cancels them one request after another (500/7), stopping at the first refusal; then the
// list reloads. Main thread only.
#include "trade/kit/TickedCancelList.h"

#include <optional>
#include <string>

class KAVRZRQWTCDViewController : public TickedCancelList {
public:
    static constexpr const char* kNothingTicked = CancelRunner::kNothingTicked;
    static constexpr const char* kNotSelected = CancelRunner::kNoChosenRecord;
    static constexpr const char* kSubmitted = CancelRunner::kSubmitted;
    static constexpr const char* kOddAnswer = CancelRunner::kUnreadableLast;

    KAVRZRQWTCDViewController() : TickedCancelList({ .sheetTitle = "您是要撤销单号为:", .sheetStyle = UIActionSheetStyle::Default }) { }

    void parsResponseWithData(const Bytes& data, int status) override;
    // A double tap only ticks.
    void doubleClickAtIndex(RMQTTableView&, int) override { }

    // State, for tests.
    const bool& isReadyToCancel { cancelRun()->readyToCancelFlag() };

protected:
    std::optional<std::string> listRequest() override;
    std::optional<std::string> cancelRequest(const std::string& number) override;
    void layCancelList() override;
    bool titleArrows() const override { return true; }
};
