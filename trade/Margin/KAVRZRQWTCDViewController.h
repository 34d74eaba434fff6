#pragma once
// "委托撤单" of the margin home: the credit account's orders that can still be cancelled (500/8, the credit
// session twice), a tick box per row and "全选" in the corner; "撤单" confirms the ticked orders and cancels
// them one request after another (500/7), each after the previous answer, stopping at the first refusal;
// then the list reloads. Main thread only.
#include "platform/ui/UIActionSheet.h"
#include "trade/StockTrade/KAVTradeQueryViewController.h"

#include <cstdint>
#include <string>
#include <vector>

class KAVRZRQWTCDViewController : public KAVTradeQueryViewController, public UIActionSheetDelegate {
public:
    static constexpr const char* kNothingTicked = "请选择需要撤销的委托单";
    static constexpr const char* kNoRecord = "没有任何记录!";
    static constexpr const char* kNotSelected = "没有选中任何记录!";
    static constexpr const char* kSubmitted = "撤单已提交，请进入当日委托查询";
    static constexpr const char* kOddAnswer = "返回结果异常，请进入当日委托查询";

    void viewDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    void onCommandOK() override;
    void getOrderNum(const std::vector<int>& rows);
    void withdrawTrade();
    void sendcancelfirst();
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;
    void SortByTitle(int tag, bool des) override;
    // The list's rows are the grid's; a tap only ticks.
    void clickAtIndex(RMQTTableView&, int) override { }

    // State and parts, for tests.
    bool isReadyToCancel { false };
    const std::vector<std::string>& packer() const { return m_packer; }
    const std::shared_ptr<UIButton>& cancelButton() const { return m_cancelButton; }

private:
    void onCancelButton(UIButton*) { onCommandOK(); }
    void listAnswer(const Bytes& data);
    void cancelAnswer(const Bytes& data);
    void reloadList();

    std::string requestSt;
    std::vector<std::string> m_packer;
    std::vector<std::string> m_numarray;
    int64_t m_cancelnum { 0 };
    bool m_bounced { false };
    bool m_issuccessful { false };
    std::shared_ptr<UIButton> m_cancelButton;
    std::shared_ptr<UIActionSheet> m_sheet;
};
