#pragma once
// "担保品划转交易": one collateral transfer order for the security picked on the transfer list. It looks the
// security up on the credit account (500/4), which names the credit shareholder account of its market; the
// user types the quantity, confirms, and the order goes out (500/140) naming the normal account as the
// counter-account from the collateral session. An order whose accounts cannot be found is refused here.
// Main thread only.
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIAlertView.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVRZRQConfirm.h"
#include "uikit/KAVTextFieldDelegate.h"

#include <memory>
#include <optional>
#include <string>

class KAVTextField;
class UIButton;
class UILabel;

class KAVRZRQDBPHZOperateViewController : public KAVViewControllers, public UIActionSheetDelegate, public KAVTextFieldDelegate {
public:
    static constexpr const char* kLookup = "KAVGetDealNumRequest";
    static constexpr const char* kOrder = "KAVDoDBPHZRequest";
    static constexpr const char* kNoAccount = "未找到对应的股东账户，委托未发送";
    static constexpr const char* kSent = "委托已提交,请务必在当日委托中查询确认";
    static constexpr int kSentTag = 200;

    KAVRZRQDBPHZOperateViewController(std::string dirDesc, std::string dirValue, std::string mayCount);

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void onCommandOK(UIButton* sender);
    void Cancel(UIButton* sender);
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override;
    // The form rises 100 points while the quantity is typed, so the number pad leaves the buttons in sight.
    bool myTextFieldWillShowKeyboard(KAVTextField& field) override;
    void myTextFieldDidHideKeyboard(KAVTextField& field) override;

    // State and parts, for tests.
    std::string identifer { kLookup };
    const std::shared_ptr<UILabel>& bossNumLabel() const { return m_bossNumLabel; }
    const std::shared_ptr<UILabel>& stkNameLabel() const { return m_stkNameLabel; }
    const std::shared_ptr<UILabel>& dirLabel() const { return m_dirLabel; }
    const std::shared_ptr<UILabel>& maxCountLabel() const { return m_maxCountLabel; }
    const std::shared_ptr<KAVTextField>& countTxt() const { return m_countTxt; }
    const std::shared_ptr<UIButton>& confirmButton() const { return m_confirm; }

private:
    // The counter-account part of the order ("&branch_no_df=..." to "&password_df=..."), or nothing when the
    // collateral session has no account of the market.
    std::optional<std::string> counterAccount() const;
    void popupNavgatior();

    std::string strDirDesc;
    std::string strDirValue;
    std::string strMayCount;
    std::string strMarket;
    std::string seatNO;
    std::string m_accountPair;
    std::shared_ptr<UILabel> m_bossNumLabel;
    std::shared_ptr<UILabel> m_stkCodeLabel;
    std::shared_ptr<UILabel> m_stkNameLabel;
    std::shared_ptr<UILabel> m_dirLabel;
    std::shared_ptr<UILabel> m_maxCountLabel;
    std::shared_ptr<KAVTextField> m_countTxt;
    std::shared_ptr<UIButton> m_confirm;
    std::shared_ptr<UIActionSheet> m_sheet;
    KAVRZRQConfirm::OrderLatch m_orderLatch;
};
