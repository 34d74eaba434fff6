#pragma once
// "担保品划转撤单": the credit account's collateral transfers that can still be cancelled (500/134, the
// credit session twice); a tapped row is cancelled after a confirmation (500/135), then the list reloads.
// Main thread only.
#include "platform/ui/UIActionSheet.h"
#include "trade/kit/KAVTradeQueryViewController.h"

#include <string>

class KAVRZRQDPPCDQureryViewController : public KAVTradeQueryViewController, public UIActionSheetDelegate {
public:
    static constexpr const char* kNoRecord = "没有任何记录!";
    static constexpr const char* kNotSelected = "没有选中任何记录!";
    static constexpr const char* kSubmitted = "撤单已提交，请进入当日委托查询";
    static constexpr const char* kOddAnswer = "返回结果异常，请进入当日委托查询";

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;
    void clickAtIndex(RMQTTableView& tableView, int index) override;
    using KAVTradeQueryViewController::onCommandOK;
    void onCommandOK(int index);
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;

    bool isReadyToCancel { false };
    const std::string& preparedCancel() const { return requestSt; }

private:
    std::string requestSt;
    std::shared_ptr<UIActionSheet> m_sheet;
};
