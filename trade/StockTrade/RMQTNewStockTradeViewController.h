#pragma once
// The one-tap new-share order form "一键打新": a code typed (six digits) or handed in starts the chain
// available funds (500/2) -> stock information (500/4, or 5 to sell) -> quota (500/901); a fraction of the
// maximum or a typed quantity; "申购" (or "卖出") checks the price, asks the delisting check (500/26),
// confirms and sends the order (500/403). A caller may give it a menu whose link is the refresh request.
// The market-price text goes to the server as Base64 of its GB 18030 bytes ("|" for "+"), since a request
// carries ASCII only. Main thread only.
#include "market/RMQTStockFinderViewControllerDelegate.h"
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"
#include "trade/StockTrade/KAVNewStockTradeController.h"
#include "trade/kit/NewShareFormParts.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIButton;
class UILabel;
class UIPickerView;

class RMQTNewStockTradeViewController : public KAVViewControllers, public UIActionSheetDelegate, public UITextFieldDelegate,
                                        public RMQTStockFinderViewControllerDelegate {
public:
    static constexpr int kRefreshStep = 1;
    static constexpr int kFundsStep = 100;
    static constexpr int kQuotaStep = 20000;
    static constexpr int kFirstFractionTag = 100;
    static constexpr const char* kMarketPrice = "市价委托";

    ~RMQTNewStockTradeViewController() override;
    // 0 buy, any other value sell.
    void initWithType(int64_t orderType) { type = orderType; }
    void viewWillDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    void stockCodeFieldChange(UITextField* field);
    // The refresh request of the menu's link (nothing is sent without a menu).
    void onCommandRefresh();
    void selectStock(const std::shared_ptr<KAVStock>& stock) override;
    void buyAllStock();
    void buttonUpdown(UIButton* sender);
    void ResetInputValue();
    void IsDelist();
    void onCommandOK();
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override;
    void showUserAccountList(UIButton* sender);
    void choicePickViewContent(int slot) override;
    void changeTradeAccountType(int index);

    int numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;
    bool textFieldShouldReturn(UITextField& textField) override;
    void textFieldDidBeginEditing(UITextField& textField) override;
    void textFieldDidEndEditing(UITextField& textField) override;
    // Ends the editing of the code, price and quantity and takes the "完成" key away.
    void Done();

    // The quantity a fraction button gives for the maximum's text.
    static std::string fractionQuantity(int tag, const std::string& maximum, bool sell);

    const std::shared_ptr<UITextField>& stockCode() const { return m_stockCode; }
    const std::shared_ptr<UILabel>& stockNameTextLabel() const { return m_stockNameTextLabel; }
    const std::shared_ptr<UILabel>& gdhLabel() const { return m_gdhLabel; }
    const std::shared_ptr<UITextField>& price() const { return m_price; }
    const std::shared_ptr<UILabel>& canUsedValueLabel() const { return m_canUsedValueLabel; }
    const std::shared_ptr<UILabel>& marketValueLabel() const { return m_marketValueLabel; }
    const std::shared_ptr<UITextField>& num() const { return m_num; }
    const std::shared_ptr<UILabel>& maxNum() const { return m_maxNum; }
    const std::optional<std::string>& gdhCode() const { return m_account.code(); }
    const NewShareFormKeys* keys() const { return m_keys.get(); }
    UIButton* fractionButton(int tag) const;
    UIButton* selectedFraction() const { return m_lastHightLightedBtn; }
    int64_t marketID() const { return m_marketID; }
    int64_t orderType() const { return type; }

private:
    void buildForm();
    void onCodeChanged(UIButton*) { stockCodeFieldChange(m_stockCode.get()); }
    void onAll(UIButton*) { buyAllStock(); }
    void onReset(UIButton*) { ResetInputValue(); }
    void onSubmit(UIButton*) { IsDelist(); }
    void onAccount(UIButton* sender) { showUserAccountList(sender); }
    // The day's new shares; this form takes no pick, so a row only closes the list.
    void onSearch(UIButton*) { KAVNewStockTradeController::pushNewShareChooser(*this, {}); }
    void selectFraction(UIButton* button);
    void takeStockInformation(class KAVTCRS& set);
    void observeNotifications();
    void PreKeyboardWillShow();
    void keyboardWillHide();
    std::string refreshRequest() const;
    // The price as it travels: a number as it is, the market-price text encoded; nothing for a text
    // that would break the request.
    std::optional<std::string> priceParameter() const;

    int64_t type { 0 };
    std::shared_ptr<UITextField> m_stockCode;
    std::shared_ptr<UILabel> m_stockNameTextLabel;
    std::shared_ptr<UILabel> m_gdhLabel;
    NewShareAccountChoice m_account;
    std::unique_ptr<NewShareFormKeys> m_keys;
    // The field whose keyboard shows: the "完成" key is wanted for the code and the quantity.
    UITextField* m_editing { nullptr };
    std::shared_ptr<UITextField> m_price;
    std::shared_ptr<UILabel> m_canUsedValueLabel;
    std::shared_ptr<UILabel> m_marketValueLabel;
    std::shared_ptr<UITextField> m_num;
    std::shared_ptr<UILabel> m_maxNum;
    std::vector<std::shared_ptr<UIButton>> m_fractionButtons;
    UIButton* m_lastHightLightedBtn { nullptr };
    int64_t currentMaxTradeCount { 0 };
    std::string currentPrice;
    std::string _strMarket;
    std::string m_stockName;
    int64_t m_marketID { 0 };
    double _quickPrice { 0 };
};
