#pragma once
// The subscription form for one new share of the day on the normal trade account: the share (from the
// new-share list's notification, its own chooser or the stock finder), the shareholder account that
// subscribes, the price and limits, the quota of the share's exchange and the most the server allows;
// the user types a quantity, confirms, and the form sends the subscription (500/900). Steps: 0 the
// share's information (500/4), 1 the quota (500/901), 3 the order. An order whose shareholder account
// was neither matched nor picked is refused before anything is sent. Main thread only.
#include "market/RMQTStockFinderViewControllerDelegate.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/FormKeyboardRoom.h"
#include "trade/kit/KAVTradeQueryViewController.h"
#include "trade/kit/NewShareFormParts.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIButton;
class UILabel;
class UIPickerView;

class KAVNewStockTradeController : public KAVViewControllers, public KAVTradeQueryDelegate, public RMQTStockFinderViewControllerDelegate,
                                   public UIActionSheetDelegate, public UITextFieldDelegate {
public:
    static constexpr const char* kCheckPrice = kNewShareCheckPrice;
    static constexpr const char* kChooseStock = kNewShareChooseStock;
    static constexpr const char* kWrongPrice = kNewShareWrongPrice;
    static constexpr const char* kEnterQuantity = kNewShareEnterQuantity;
    static constexpr const char* kChooseAccount = "请选择股东代码";

    ~KAVNewStockTradeController() override;

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    // The share of a new-share row ("stock_name", "stkcode", "market", "last_price", "high_amount",
    // "low_amount", "buy_unit").
    bool selectStockForNew(const ValueDictionary& stock) override;
    void selectStock(const std::shared_ptr<KAVStock>& stock) override;
    void SelectedStock(const std::shared_ptr<KAVStock>& stock);
    // The code field's search button: the day's new shares as a chooser.
    void showSearchController(UIButton* sender);
    // Pushes the day's new shares as a chooser whose pick goes to the delegate.
    static void pushNewShareChooser(UIViewController& from, std::weak_ptr<KAVTradeQueryDelegate> delegate);
    void showUserAccountList(UIButton* sender);
    void delayUserAccountList();
    void choicePickViewContent(int slot) override;
    void changeTradeAccountType(int index);
    // "全部", "重置", "申购".
    void buyAllStock();
    void ResetInputValue();
    void IsDelist();
    void onCommandOK();
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;

    int numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;

    bool textFieldShouldBeginEditing(UITextField& textField) override;
    void textFieldDidBeginEditing(UITextField& textField) override;
    void textFieldDidEndEditing(UITextField& textField) override;


    const std::shared_ptr<UITextField>& stockCode() const { return m_stockCode; }
    const std::shared_ptr<UILabel>& stockNameTextLabel() const { return m_stockNameTextLabel; }
    const std::shared_ptr<UILabel>& gdhLabel() const { return m_gdhLabel; }
    const std::optional<std::string>& gdhCode() const { return m_account.code(); }
    const std::shared_ptr<UITextField>& price() const { return m_price; }
    const std::shared_ptr<UILabel>& labelBuyLimitUp() const { return m_labelBuyLimitUp; }
    const std::shared_ptr<UILabel>& labelBuyLimitDown() const { return m_labelBuyLimitDown; }
    const std::shared_ptr<UILabel>& labelBuyUnit() const { return m_labelBuyUnit; }
    const std::shared_ptr<UILabel>& marketValueLabel() const { return m_marketValueLabel; }
    const std::shared_ptr<UITextField>& num() const { return m_num; }
    const std::shared_ptr<UILabel>& maxNum() const { return m_maxNum; }
    const std::shared_ptr<UIButton>& accountButton() const { return m_accountButton; }
    const std::shared_ptr<UIPickerView>& tradeAccountPicker() const { return m_account.picker(); }
    const std::vector<std::string>& tradeAccountArray() const { return m_account.accountTexts(); }
    const NewShareFormKeys* keys() const { return m_keys.get(); }
    int64_t currentMaxTradeCount() const { return m_currentMaxTradeCount; }
    int64_t marketID() const { return m_marketID; }
    int64_t step() const { return frameStatus; }

private:
    void buildForm();
    void takePendingTradeStock();
    void endFieldEditing();
    void onSearch(UIButton* sender) { showSearchController(sender); }
    void onAccount(UIButton* sender) { showUserAccountList(sender); }
    void onAll(UIButton*) { buyAllStock(); }
    void onReset(UIButton*) { ResetInputValue(); }
    void resetAfterOrder();
    void onSubscribe(UIButton*) { IsDelist(); }

    std::shared_ptr<UITextField> m_stockCode;
    std::shared_ptr<UILabel> m_stockNameTextLabel;
    std::shared_ptr<UILabel> m_gdhLabel;
    NewShareAccountChoice m_account;
    std::shared_ptr<UITextField> m_price;
    std::shared_ptr<UILabel> m_labelBuyLimitUp;
    std::shared_ptr<UILabel> m_labelBuyLimitDown;
    std::shared_ptr<UILabel> m_labelBuyUnit;
    std::shared_ptr<UILabel> m_marketValueLabel;
    std::shared_ptr<UITextField> m_num;
    std::shared_ptr<UILabel> m_maxNum;
    std::shared_ptr<UIButton> m_accountButton;
    std::unique_ptr<NewShareFormKeys> m_keys;
    FormKeyboardRoom m_keyboardRoom;
    std::string m_stockName;
    int64_t m_currentMaxTradeCount { 0 };
    int64_t m_marketID { 0 };
};
