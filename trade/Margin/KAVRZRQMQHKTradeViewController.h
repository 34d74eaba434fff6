#pragma once
// "卖券还款": the sell-to-repay form for one holding of the credit account, pushed by the holdings list.
// It shows the amount still to repay (500/132, which also names the shareholder account of the holding's
// market), takes price and quantity, confirms, and sends the sale (500/123, "bsflag=2", "entrust_type=6").
// The "完成" key lies over the number pad while the code or quantity is edited. `identifer` switches to
// the order at the first confirmation and stays. Main thread only.
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVRZRQConfirm.h"
#include "uikit/RMQTView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KAVKeyboardDoneKey;
class UIButton;
class UILabel;

class KAVRZRQMQHKTradeViewController : public KAVViewControllers, public UIActionSheetDelegate, public UITextFieldDelegate,
                                       public RMQTViewDelegate {
public:
    static constexpr const char* kAmounts = "KAVGetStockBalancyRequest";
    static constexpr const char* kOrder = "KAVDoMQHKRequest";

    KAVRZRQMQHKTradeViewController();
    ~KAVRZRQMQHKTradeViewController() override;

    void viewWillDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The six texts of the holding (account, code, name, last price, sellable with "股", market): fills the
    // form and asks the amount to repay.
    void settextdata(const std::vector<std::string>& data);

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void onCommandOK(UIButton* sender);
    void Reset(UIButton* sender);
    void Done(UIButton* sender);
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;

    void textFieldDidBeginEditing(UITextField& textField) override;
    void textFieldDidEndEditing(UITextField& textField) override;
    bool textFieldShouldReturn(UITextField& textField) override;
    void TouchBegin() override;

    // State and parts, for tests.
    std::string identifer;
    const std::string& secuid() const { return m_secuid; }
    const std::string& matketEx() const { return m_matketEx; }
    const std::shared_ptr<UITextField>& bossstock() const { return m_bossstock; }
    const std::shared_ptr<UITextField>& stockcode() const { return m_stockcode; }
    const std::shared_ptr<UITextField>& stockname() const { return m_stockname; }
    const std::shared_ptr<UITextField>& sellprice() const { return m_sellprice; }
    const std::shared_ptr<UITextField>& sellnum() const { return m_sellnum; }
    const std::shared_ptr<UILabel>& maxselllable() const { return m_maxselllable; }
    const std::shared_ptr<UILabel>& repayLabel() const { return m_repayLabel; }
    const KAVKeyboardDoneKey& doneKey() const { return *m_doneInKeyboardButton; }

private:
    void keyboardWillShow();
    void endFieldEditing();

    std::shared_ptr<UITextField> m_bossstock;
    std::shared_ptr<UITextField> m_stockcode;
    std::shared_ptr<UITextField> m_stockname;
    std::shared_ptr<UITextField> m_sellprice;
    std::shared_ptr<UITextField> m_sellnum;
    std::shared_ptr<UILabel> m_maxselllable;
    std::shared_ptr<UILabel> m_repayLabel;
    std::string m_matketEx;
    std::string m_secuid;
    std::unique_ptr<KAVKeyboardDoneKey> m_doneInKeyboardButton;
    bool m_bAddDone { false };
    std::shared_ptr<UIActionSheet> m_sheet;
    KAVRZRQConfirm::OrderLatch m_orderLatch;
};
