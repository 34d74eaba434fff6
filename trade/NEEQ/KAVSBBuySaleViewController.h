#pragma once
// The fixed-price order form of the older share-transfer screens (type 0 buy, 1 sell): a six-digit code
// asks for the stock's name, price, maximum quantity and market (500/4 or 500/5), the user picks the
// shareholder account, price and quantity, confirms on a sheet, and one fixed-price order (500/104,
// "entrust_prop" b, with the trade password) goes out per confirmation and is never retried silently.
// The deal-confirmation form extends it. Main thread only.
#include "market/RMQTStockFinderViewControllerDelegate.h"
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVRZRQAccounts.h"
#include "trade/kit/KAVRZRQConfirm.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KAVKeyboardDoneKey;
class KAVTCRS;
class RMQTCustomLabel;
class UIButton;
class UILabel;
class UITapGestureRecognizer;

class KAVSBBuySaleViewController : public KAVViewControllers, public RMQTStockFinderViewControllerDelegate, public UIActionSheetDelegate,
                                   public UITextFieldDelegate, public UIGestureRecognizerDelegate {
public:
    static constexpr int kAccountSheetTag = 1;
    static constexpr const char* kNoStock = "请选择股票";
    static constexpr const char* kBadPrice = "价格输入错误";
    static constexpr const char* kNoQuantity = "请输入数量";
    static constexpr const char* kNoAccount = "无股东代码!";
    static constexpr const char* kSubmitted = "委托已提交，请进入当日委托查询!";
    static constexpr const char* kUnreadable = "返回结果异常，请进入当日委托查询";
    static constexpr const char* kUnconfirmed = "网络异常，委托结果未知，请进入当日委托查询";

    KAVSBBuySaleViewController();
    ~KAVSBBuySaleViewController() override;
    void initWithTradeType(int tradeType) { type = tradeType; }

    void viewWillDidLoad() override;
    void viewWillDisappear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    // Actions.
    void stockCodeFieldChange(UITextField* field);
    void showSearchController(UIButton* sender);
    void selectStock(const std::shared_ptr<KAVStock>& stock) override;
    void buyAllStock(UIButton* sender);
    void showUserAccountList(UIButton* sender);
    void changeTradeAccountType(int64_t index);
    void onCommandOK(UIButton* sender);
    void Done(UIButton* sender);
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;

    // The account picker: one row per usable account.
    int numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;
    void didSelectRow(UIPickerView& pickerView, int row, int component) override;

    void textFieldDidBeginEditing(UITextField& textField) override;
    void textFieldDidEndEditing(UITextField& textField) override;
    bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer* recognizer, UITouch* touch) override;

    // State and parts, for the hub and tests.
    int tradeType() const { return type; }
    bool isSureToTrade() const { return sureToTrade; }
    const std::shared_ptr<UITextField>& stockCode() const { return m_stockCode; }
    const std::shared_ptr<UITextField>& price() const { return m_price; }
    const std::shared_ptr<UITextField>& num() const { return m_num; }
    const std::shared_ptr<UILabel>& gdhLabel() const { return m_gdhLabel; }
    const std::shared_ptr<UILabel>& maxNum() const { return m_maxNum; }
    const std::shared_ptr<RMQTCustomLabel>& stockNameLabel() const { return m_stockNameLabel; }
    const std::string& gdhCode() const { return m_gdhCode; }
    const std::vector<std::string>& tradeAccountArray() const { return m_tradeAccountArray; }
    const std::shared_ptr<UIButton>& submitButton() const { return m_submitButton; }
    const std::shared_ptr<UIButton>& allButton() const { return m_allButton; }
    const std::shared_ptr<UIButton>& accountButton() const { return m_accountButton; }
    const std::shared_ptr<UIPickerView>& tradeAccountPicker() const { return m_tradeAccountPicker; }
    const std::shared_ptr<UIActionSheet>& sheet() const { return m_sheet; }
    const KAVKeyboardDoneKey& doneKey() const { return *m_doneInKeyboardButton; }

protected:
    bool buying() const { return type == 0; }
    std::string sideText() const { return buying() ? "买入" : "卖出"; }
    // The rows' places: the label tops and the field tops of code, name, account, price and quantity.
    struct Placement {
        double codeLabel, nameLabel, accountLabel, priceLabel, countLabel;
        double code, name, account, priceField, count;
        double maxWidth;
        double accountTextX;
    };
    virtual Placement placement() const;
    // The form's own rows below the common ones, and its submit button.
    virtual void buildOwnRows(double width);
    // A stock handed over in a message fills the form; whether the accounts are read all the same.
    virtual void takeStock(const KAVStock& stock);
    virtual bool readsAccountsWithStock() const { return false; }
    // Whether the code field has the stock finder's search button.
    virtual bool hasSearchButton() const { return true; }
    // After the info reply's "num": the text the maximum shows.
    virtual std::string maxText(const std::string& num) const;
    // "b" fixed price, "c" deal confirmation; and what follows the code in the order.
    virtual const char* entrustProp() const { return "b"; }
    virtual std::optional<std::string> orderTail() const { return std::string(); }
    virtual std::string confirmationTail() const { return {}; }
    // Every field the keyboard can be on.
    virtual std::vector<UITextField*> allFields() const;
    // Reads the stored accounts into the picker's entries and chooses the first.
    void readAccounts();
    void addSubmitButton(const CGRect& frame, const char* picture);
    std::shared_ptr<UILabel> makeRowLabel(const std::string& text, double y);
    void endEditingAll();

    int type { 0 };
    bool sureToTrade { false };
    std::shared_ptr<UITextField> m_stockCode;
    std::shared_ptr<UITextField> m_price;
    std::shared_ptr<UITextField> m_num;
    std::shared_ptr<RMQTCustomLabel> m_stockNameLabel;
    std::string stockName;
    std::shared_ptr<UILabel> m_gdhLabel;
    std::string m_gdhCode;
    std::vector<std::string> m_tradeAccountArray;
    // The request texts beside the entries.
    std::vector<std::string> m_accountRequests;
    int64_t enumRMQTTradeAccountType { 0 };
    int64_t m_selectedAccountTypeIndex { 0 };
    std::shared_ptr<UIPickerView> m_tradeAccountPicker;
    std::shared_ptr<UILabel> m_maxNum;
    int64_t currentMaxTradeCount { 0 };
    std::shared_ptr<UIButton> m_submitButton;
    std::shared_ptr<UIButton> m_allButton;
    std::shared_ptr<UIButton> m_accountButton;
    std::unique_ptr<KAVKeyboardDoneKey> m_doneInKeyboardButton;
    bool m_bAddDone { false };
    std::shared_ptr<UITapGestureRecognizer> hideKeyboardRecognizer;
    std::shared_ptr<UIActionSheet> m_sheet;

private:
    void infoAnswer(KAVTCRS& set);
    void orderAnswer(const Bytes& data);
    std::optional<std::string> orderRequest();
    void sendInfo();

    KAVRZRQConfirm::OrderLatch m_orderLatch;
};
