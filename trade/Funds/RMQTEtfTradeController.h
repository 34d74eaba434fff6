#pragma once
// The money-market fund order form, shown as the subscription (认购, type 0), purchase (申购, 1) and
// redemption (赎回, 2) page of the money-fund screen: a shareholder account, a six-digit fund code (typed
// or picked in the stock finder) and a quantity in units. Its three steps: the fund's information
// (500/4, which also names the main account of the fund's market), the available funds (500/2) and, after
// the confirmation sheet, the order (900, 200 or 201), never retried; an accepted order empties the
// form, a refused one leaves what the user typed for correcting. The listed-fund form is the same form with its own requests (see the hooks). Main thread only.
#include "market/RMQTStockFinderViewControllerDelegate.h"
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVRZRQConfirm.h"
#include "trade/kit/NewShareFormParts.h"

#include <memory>
#include <optional>
#include <string>

class KAVTCRS;
class RMQTCustomLabel;
class UIButton;
class UILabel;

class RMQTEtfTradeController : public KAVViewControllers, public UIActionSheetDelegate, public UITextFieldDelegate,
                               public RMQTStockFinderViewControllerDelegate {
public:
    static constexpr const char* kEnterCode = "请输入基金代码";
    // An order with no shareholder account chosen or named by the fund's information is not sent.
    static constexpr const char* kNoAccount = "股东代码不能为空!";
    // An order answer that decodes to nothing: whether the order stands is not known.
    static constexpr const char* kOddAnswer = "返回结果异常，请进入当日委托查询";
    static constexpr const char* kUnconfirmed = "网络异常，委托结果未知，请进入当日委托查询";
    static constexpr const char* kQuantityPattern = "\\d+|\\d+\\.\\d+?";
    enum Step { Information = 0, Funds = 1, Order = 2 };

    ~RMQTEtfTradeController() override;

    void setM_etfTradeType(int type) { m_etfTradeType = type; }
    int getM_etfTradeType() const { return m_etfTradeType; }
    void viewWillDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    void selectStock(const std::shared_ptr<KAVStock>& stock) override;
    void showUserAccountList(UIButton* sender);
    void changeTradeAccountType(int index);
    void choicePickViewContent(int slot) override;
    void stockCodeFieldChange(UITextField* field);
    void showSearchController(UIButton* sender);
    void onCommandOK();
    void Reset();
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;
    // Ends the editing of the code and quantity and takes the "完成" key away.
    void Done();

    int numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;
    bool textFieldShouldReturn(UITextField& textField) override;
    void textFieldDidBeginEditing(UITextField& textField) override;
    void textFieldDidEndEditing(UITextField& textField) override;

    // Whether a quantity text passes: a number text matching the pattern as a whole, untrimmed.
    static bool isValidQuantity(const std::string& text);

    // Parts, for tests.
    const std::shared_ptr<UITextField>& stockCode() const { return m_stockCode; }
    const std::shared_ptr<UITextField>& volume() const { return m_volume; }
    const std::shared_ptr<RMQTCustomLabel>& fundNameLabel() const { return m_fundNameLabel; }
    const std::shared_ptr<RMQTCustomLabel>& availableFund() const { return m_availableFund; }
    const std::shared_ptr<UILabel>& gdhLabel() const { return m_gdhLabel; }
    const std::shared_ptr<UILabel>& quantityLabel() const { return m_quantityLabel; }
    const std::shared_ptr<UILabel>& fourthRowLabel() const { return m_fourthLabel; }
    std::string gdhCode() const { return m_account.code().value_or(""); }
    std::string secuid() const { return m_account.secuid(); }
    const std::shared_ptr<UIActionSheet>& sheet() const { return m_sheet; }
    const NewShareFormKeys* keys() const { return m_keys.get(); }
    const std::string& stockName() const { return m_stockName; }

protected:
    // What differs between the money-fund and the listed-fund form, by type.
    virtual std::string quantityTitle() const;
    virtual std::string fourthRowTitle() const { return "可用资金"; }
    // The kind of fund the confirmation names before the fund's name.
    virtual std::string fundKindTitle() const { return "货币基金"; }
    virtual std::string successText() const;
    virtual std::string badQuantityText() const;
    // The step's request (the code already checked); nothing sends nothing.
    virtual std::optional<std::string> informationRequest(const std::string& code);
    virtual std::optional<std::string> fundsRequest(const std::string& code);
    // The order's parameters from the prefix on, with the account part, the fund id piece, the code and quantity.
    virtual std::optional<std::string> orderRequest(const std::string& code, const std::string& amount);
    // The fund's market from the information answer.
    virtual void takeMarket(const std::string& market) { _strMarket = market; }
    // The fourth row from an answer's first record.
    virtual void showFourthRow(KAVTCRS& set);

    // The order's tail every form shares: the password, code, account, shareholder code and quantity.
    std::string orderTail(const std::string& code, const std::string& amount) const;
    int m_etfTradeType { 0 };
    std::string _strMarket;

private:
    void buildForm();
    std::shared_ptr<UITextField> makeField(double y, const char* placeholder);
    void observeKeyboard();
    void keyboardWillShow();
    void keyboardWillHide();
    void takeInformation(KAVTCRS& set);
    void orderAnswered(const Bytes& data);

    void onCodeChanged(UIButton*) { stockCodeFieldChange(m_stockCode.get()); }
    void onSearch(UIButton* sender) { showSearchController(sender); }
    void onAccount(UIButton* sender) { showUserAccountList(sender); }
    void onReset(UIButton*) { Reset(); }
    void onConfirm(UIButton*) { onCommandOK(); }

    std::shared_ptr<UITextField> m_stockCode;
    std::shared_ptr<UITextField> m_volume;
    std::shared_ptr<RMQTCustomLabel> m_fundNameLabel;
    std::shared_ptr<RMQTCustomLabel> m_availableFund;
    std::shared_ptr<UILabel> m_gdhLabel;
    std::shared_ptr<UILabel> m_quantityLabel;
    std::shared_ptr<UILabel> m_fourthLabel;
    std::shared_ptr<UIActionSheet> m_sheet;
    NewShareAccountChoice m_account;
    std::unique_ptr<NewShareFormKeys> m_keys;
    // The field whose keyboard shows.
    UITextField* m_editing { nullptr };
    std::string m_stockName;
    // One confirmation sends one order, even when the request core asks for the request again.
    KAVRZRQConfirm::OrderLatch m_orderLatch;
};
