#pragma once
// The A-share buy or sell page of the stock trade container (initWithType 0 buy, 1 sell): the order form
// (code, price and quantity with their steps, shareholder account and price type pickers, limit prices,
// the five-level quote or the holdings below) and the road of an order: holdings (500/629), stock lookup
// with the maximum quantity (500/4, on the sell page also 500/5), limit prices and five-level quote
// (31000/4, refreshed by timer), pre-check (500/26), confirmation, order (500/900, never retried).
// Main thread only.
#include "market/RMQTStockFinderViewControllerDelegate.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVRZRQConfirm.h"
#include "trade/kit/StockTradeNeighbours.h"
#include "uikit/RMQTTableViewDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KAVKeyboardDoneKey;
class NSTimer;
class RMQTTableView;
class RMQTTCRS;
class UIButton;
class UILabel;

class KAVTradeController : public KAVViewControllers, public KAVTradeControllerServices, public UITextFieldDelegate,
                           public RMQTTableViewDelegate, public RMQTStockFinderViewControllerDelegate {
public:
    // Request steps.
    static constexpr int64_t kHoldingsStep = 0;
    static constexpr int64_t kLookupStep = 1;
    static constexpr int64_t kSellableStep = 102;
    static constexpr int64_t kQuoteStep = 2;
    static constexpr int64_t kCheckStep = 3;
    static constexpr int64_t kOrderStep = 100;
    static constexpr int kAccountSlot = 1;
    static constexpr int kPriceTypeSlot = 2;
    static constexpr int kPanelTagBase = 3000;
    static constexpr const char* kMarketPrice = "市价委托";
    static constexpr const char* kNoAccount = " 无股东代码";
    static constexpr const char* kNoStock = "请选择股票！";
    static constexpr const char* kBadPrice = "价格输入错误！";
    static constexpr const char* kNoQuantity = "请输入数量！";
    static constexpr const char* kNoNEEQ = "当前页面无法交易新三板股票！";
    // A confirmed order whose connection broke is not sent again: it may already stand.
    static constexpr const char* kUnconfirmed = "网络异常，委托结果未知，请到当日委托中查询";

    KAVTradeController();
    ~KAVTradeController() override;

    // KAVTradeControllerServices
    void initWithType(int64_t type) override;
    void tradeMakeRequest() override;
    void stopTimer() override;
    void SelectedStockForFourButton(std::shared_ptr<KAVStock> stock) override;
    void startTimer();
    void onTimerRefresh();

    void viewWillDidLoad() override;

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void choicePickViewContent(int slot) override;

    // Form actions.
    void textFieldChange(UITextField* field);
    void searchStock(UIButton* sender);
    void priceChange(UIButton* sender);
    void countChange(UIButton* sender);
    void showUserTradeAccountList(UIButton* sender);
    void showStockTradeTypeList(UIButton* sender);
    void tradeCommit(UIButton* sender);
    void onCommandClear(UIButton* sender);
    void buttonSelected(UIButton* sender);
    void choiceWuDangPrice(CGPoint point);
    void dismissCustomKeyboard(UIButton* sender);
    void onCommandOK();
    void resetInputValue();
    void setPrecision(int64_t precision);
    void changeTradePriceType(int row);
    void changeTradeAccountType(int row);
    static std::string getTradePriceTypeFlag(int64_t type);

    // Delegates.
    void textFieldDidBeginEditing(UITextField& textField) override;
    void textFieldDidEndEditing(UITextField& textField) override;
    bool textFieldShouldReturn(UITextField& textField) override;
    void clickAtIndex(RMQTTableView& tableView, int index) override;
    void selectStock(const std::shared_ptr<KAVStock>& stock) override;
    int numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;

    // State and parts, for the container and tests.
    int64_t m_emTradeType { 0 };
    const std::string& strStkCode() const { return m_strStkCode; }
    const std::string& strStkName() const { return m_strStkName; }
    const std::optional<std::string>& strCurrPrice() const { return m_strCurrPrice; }
    const std::string& strGDCode() const { return m_strGDCode; }
    const std::vector<ValueDictionary>& arrayDataList() const { return m_arrayDataList; }
    int64_t markID() const { return m_iMarkID; }
    int64_t priceType() const { return m_emRMQTTradePriceType; }
    int64_t accountType() const { return m_emRMQTTradeAccountType; }
    double addPrice() const { return m_fAddPrice; }
    double quickPrice() const { return m_fQuickPrice; }
    bool timerRunning() const { return m_timerTrade != nullptr; }
    bool refreshAllowed() const { return m_bRefresh; }
    const std::shared_ptr<UITextField>& codeField() const { return m_codeField; }
    const std::shared_ptr<UITextField>& priceField() const { return m_priceField; }
    const std::shared_ptr<UITextField>& countField() const { return m_countField; }
    const std::shared_ptr<UILabel>& accountLabel() const { return m_accountLabel; }
    const std::shared_ptr<UILabel>& priceTypeLabel() const { return m_priceTypeLabel; }
    const std::shared_ptr<UILabel>& maxLabel() const { return m_maxLabel; }
    const std::shared_ptr<UILabel>& limitUpLabel() const { return m_limitUpLabel; }
    const std::shared_ptr<UILabel>& limitDownLabel() const { return m_limitDownLabel; }
    const std::shared_ptr<UIView>& panelView() const { return m_panelView; }
    const std::shared_ptr<RMQTTableView>& holdingsGrid() const { return m_holdingsGrid; }
    const std::shared_ptr<UIPickerView>& accountPicker() const { return m_accountPicker; }
    const std::shared_ptr<UIPickerView>& typePicker() const { return m_typePicker; }
    std::shared_ptr<UILabel> panelLabel(int index) const;
    const std::vector<std::string>& accountEntries() const { return m_arrayAccount; }
    const std::vector<std::string>& priceTypeEntries() const;
    const std::shared_ptr<UIButton>& priceMinusButton() const { return m_priceMinus; }
    const std::shared_ptr<UIButton>& pricePlusButton() const { return m_pricePlus; }

private:
    void buildForm();
    void loadAccounts();
    void takeHandedOverStock();
    std::shared_ptr<UITextField> makeEntryField(const CGRect& frame, const std::string& placeholder, UIKeyboardType keyboard);
    std::pair<std::shared_ptr<UIButton>, std::shared_ptr<UIButton>> makeStepButtons(double top, const std::string& title,
        void (KAVTradeController::*action)(UIButton*));
    std::optional<std::string> orderRequest();
    void fail(const std::string& message);
    void fillHoldings(RMQTTCRS& set);
    void applyLookup(RMQTTCRS& set);
    void fillQuote(RMQTTCRS& set);
    void showMaximum(const std::string& text);
    // Taken by value: resetting the form empties the field the text may come from.
    void applyCode(std::string text);
    void startLookup();
    void setLimitLook(bool limit);
    void closeKeyboard();
    void addStockInZX(const std::string& name, const std::string& code, int64_t market, int64_t typeID);
    void openPicker(int slot);

    std::string m_strStkCode;
    std::string m_strStkName;
    std::optional<std::string> m_strCurrPrice;
    std::string m_strGDCode;
    int64_t m_iMarkID { 0 };
    int64_t m_iTypeID { 0 };
    int64_t m_iPrecision { 0 };
    double m_fAddPrice { 0.01 };
    double m_fQuickPrice { 0 };
    // The code the quick price came with; it applies to that stock only.
    std::string m_quickPriceCode;
    int64_t m_emRMQTTradeAccountType { 0 };
    int64_t m_emRMQTTradePriceType { 0 };
    bool m_bRefresh { false };
    bool m_bFillCode { false };
    bool m_bFromSearch { false };
    bool m_bAddDone { false };
    // The content view's height as the screen shows it, before a short screen makes it scroll: the 完成
    // key sits that far down (plus 12), over the number pad's empty bottom-left key.
    double m_shownContentHeight { 0 };
    std::shared_ptr<NSTimer> m_timerTrade;
    std::vector<ValueDictionary> m_arrayDataList;
    std::vector<std::string> m_arrayAccount;
    std::vector<std::string> m_arrayMarket;
    // The account record-set row of each entry, so a row left out never shifts the chosen account.
    std::vector<size_t> m_accountRows;
    std::vector<std::string> m_shanghaiTypes;
    std::vector<std::string> m_shenzhenTypes;
    std::vector<std::string> m_otherTypes;

    std::shared_ptr<UITextField> m_codeField;
    std::shared_ptr<UITextField> m_priceField;
    std::shared_ptr<UITextField> m_countField;
    std::shared_ptr<UIButton> m_priceMinus;
    std::shared_ptr<UIButton> m_pricePlus;
    std::shared_ptr<UILabel> m_accountLabel;
    std::shared_ptr<UILabel> m_priceTypeLabel;
    std::shared_ptr<UILabel> m_limitUpLabel;
    std::shared_ptr<UILabel> m_limitDownLabel;
    std::shared_ptr<UILabel> m_maxCaption;
    std::shared_ptr<UILabel> m_maxLabel;
    std::shared_ptr<UIButton> m_fiveButton;
    std::shared_ptr<UIButton> m_holdButton;
    std::shared_ptr<UIView> m_indicator;
    std::shared_ptr<UIView> m_panelView;
    std::shared_ptr<RMQTTableView> m_holdingsGrid;
    std::shared_ptr<UIPickerView> m_accountPicker;
    std::shared_ptr<UIPickerView> m_typePicker;
    std::unique_ptr<KAVKeyboardDoneKey> m_doneKey;
    KAVRZRQConfirm::OrderLatch m_orderLatch;
};
