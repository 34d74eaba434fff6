#pragma once
// The Hong Kong connect order page (init: 0 buy, 1 sell, 2 odd-lot sale), a page of the HK trade pager.
// Each time it shows it runs its request chain, one request after the previous answer: reference rate
// (500/231), remaining quota (229), available funds (223) and, once a stock is known, its quote with its
// trading unit (228) and the maximum quantity (219 on the buy page, the holdings 222 on the sale pages).
// The user picks the shareholder account of market "G", the order type and time in force, steps the price
// by the Hong Kong spread table, takes a share of the maximum, confirms, and the page sends the order
// (500/220) once per confirmation. Main thread only.
#include "market/RMQTStockFinderViewControllerDelegate.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/FormKeyboardRoom.h"
#include "trade/kit/KAVRZRQConfirm.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KAVKeyboardDoneKey;
class KAVStock;
class RMQTTCRS;
class SlidingQuotePanel;
class UIButton;
class UILabel;
class UIScrollView;
class UITapGestureRecognizer;

class HKBuySaleViewController : public KAVViewControllers, public UITextFieldDelegate, public RMQTStockFinderViewControllerDelegate,
                                public UIGestureRecognizerDelegate {
public:
    // Steps of the request chain (`m_RTSOrder`).
    enum : int64_t { kRateStep = 0, kQuotaStep = 1, kFundsStep = 2, kQuoteStep = 3, kMaximumStep = 4, kOrderStep = 5 };
    static constexpr int kAccountSlot = 1;
    static constexpr int kTradeTypeSlot = 2;
    static constexpr int kFOKTag = 120;
    static constexpr int kGFDTag = 121;
    static constexpr int kPriceDownTag = 110;
    static constexpr int kPriceUpTag = 111;
    static constexpr int kRatioTag = 100;
    // Hong Kong prices go to the tenth of a cent, as the spread table and the steppers have them.
    static constexpr int kPriceDecimals = 3;
    static constexpr const char* kEnhancedLimit = " 增强限价盘";
    static constexpr const char* kAuctionLimit = " 竞价限价盘";
    static constexpr const char* kOddLotLimit = " 限价盘";
    static constexpr const char* kNoHolder = " 无股东代码";
    static constexpr const char* kUndecodable = "数据解析错误!";
    // A confirmed order whose connection broke is not sent again: it may already stand.
    static constexpr const char* kUnconfirmed = "网络异常，委托结果未知，请到当日委托中查询";

    HKBuySaleViewController();
    ~HKBuySaleViewController() override;

    // The page type (0 buy, 1 sell, 2 odd-lot sale); takes the stock the application carries into trade.
    void init(int64_t type);

    void viewWillDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    // The step's request text; nothing when it cannot be built.
    std::optional<std::string> getPackages();
    // The price unit of the Hong Kong spread table at a price; 0 outside it.
    static double getMinimumPrice(double price);

    // Actions.
    void showSearchController(UIButton* sender);
    void showUserAccountList(UIButton* sender);
    void showTradeTypeList(UIButton* sender);
    void btnTap(UIButton* sender);
    void changePrice(UIButton* sender);
    void buttonUpdown(UIButton* sender);
    void showPartOrFullQuotations(UIButton* sender);
    void ResetInputValue();
    void commissionedOrder(UIButton* sender);
    void stockCodeFieldChange(UITextField* field);
    void Done(UIButton* sender);
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override;

    // Delegates.
    void selectStock(const std::shared_ptr<KAVStock>& stock) override;
    void choicePickViewContent(int slot) override;
    int numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;
    void didSelectRow(UIPickerView& pickerView, int row, int component) override;
    void textFieldDidBeginEditing(UITextField& textField) override;
    void textFieldDidEndEditing(UITextField& textField) override;
    bool textFieldShouldReturn(UITextField& textField) override;
    bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer* recognizer, UITouch* touch) override;

    // State and parts, for the pager and tests.
    int32_t m_type { 0 };
    int64_t m_RTSOrder { kRateStep };
    bool m_isSearch { false };
    int64_t m_minCount { 0 };
    bool isExistHolder { false };
    const std::shared_ptr<KAVStock>& stock() const { return m_stock; }
    const std::shared_ptr<UITextField>& codeField() const { return m_stockCode; }
    const std::shared_ptr<UITextField>& priceField() const { return m_priceField; }
    const std::shared_ptr<UITextField>& countField() const { return m_buyNum; }
    const std::shared_ptr<UITextField>& rateField() const { return m_paritiesField; }
    const std::shared_ptr<UILabel>& nameLabel() const { return m_stockNameTextLabel; }
    const std::shared_ptr<UILabel>& holderLabel() const { return m_stockHolderLabel; }
    const std::shared_ptr<UILabel>& tradeTypeLabel() const { return m_tradeTypeLabel; }
    const std::shared_ptr<UILabel>& maxLabel() const { return m_maxNum; }
    const std::shared_ptr<UILabel>& quotaLabel() const { return m_surplusNum; }
    const std::shared_ptr<UILabel>& fundsLabel() const { return m_usableNum; }
    const std::vector<std::string>& accountTexts() const { return m_tradeAccountArray; }
    const std::shared_ptr<UIScrollView>& formView() const { return m_rootScollView; }
    SlidingQuotePanel& quotePanel() const { return *m_quotePanel; }
    bool isShowing5Quotations() const;
    std::shared_ptr<UIButton> formButton(int tag) const;
    const std::shared_ptr<UIButton>& orderButton() const { return m_orderButton; }
    const std::shared_ptr<UIButton>& resetButton() const { return m_resetButton; }
    const std::shared_ptr<UIButton>& accountButton() const { return m_accountButton; }
    const std::shared_ptr<UIButton>& tradeTypeButton() const { return m_tradeTypeButton; }
    const std::shared_ptr<UIButton>& searchButton() const { return m_searchButton; }
    const std::shared_ptr<UIButton>& quotationsButton() const { return m_quotationsButton; }
    const std::shared_ptr<UIPickerView>& accountPicker() const { return m_tradeAccountPicker; }
    const std::shared_ptr<UIPickerView>& tradeTypePicker() const { return m_tradeTypePicker; }
    const KAVKeyboardDoneKey& doneKey() const { return *m_doneKey; }
    bool hasViewMoveUp() const { return m_hasViewMoveUp; }

private:
    bool oddLot() const { return m_type == 2; }
    bool buyPage() const { return m_type == 0; }
    void initStockHolderData();
    void initUI();
    void buildForm(double width);
    std::shared_ptr<UITextField> makeField(const CGRect& frame, const std::string& placeholder, UIKeyboardType keyboard);
    std::shared_ptr<UILabel> makeRowLabel(const std::string& text, double y);
    void setTimeTypeBtn(bool enabled);
    void requestStep(int64_t step);
    std::optional<std::string> orderRequest();
    void fillQuote(std::vector<std::shared_ptr<RMQTTCRS>>& sets);
    void fillMaximum(RMQTTCRS& set);
    // The buy maximum asked again at the price the user typed, once the chain has its stock.
    void askMaximumAtTypedPrice();
    void selectRatio(UIButton* button);
    void endFormEditing();
    void moveViewUp();
    void moveViewBack();
    // Scrolls the form so the field being edited shows above the keyboard.
    void keepFieldAboveKeyboard();

    std::shared_ptr<KAVStock> m_stock;
    std::shared_ptr<UIScrollView> m_rootScollView;
    std::shared_ptr<UITextField> m_buyNum;
    std::shared_ptr<UITextField> m_stockCode;
    std::shared_ptr<UITextField> m_priceField;
    std::unique_ptr<KAVKeyboardDoneKey> m_doneKey;
    std::shared_ptr<UILabel> m_stockHolderLabel;
    std::shared_ptr<UILabel> m_tradeTypeLabel;
    std::shared_ptr<UILabel> m_stockNameTextLabel;
    std::shared_ptr<UITextField> m_paritiesField;
    std::shared_ptr<UILabel> m_maxNum;
    UITextField* currentTextField { nullptr };
    std::shared_ptr<UILabel> m_surplusNum;
    std::shared_ptr<UILabel> m_usableNum;
    std::vector<std::string> m_tradeAccountArray;
    std::map<std::string, std::string> m_secuidDic;
    std::vector<std::string> m_tradeTypeSHArray;
    UIButton* m_lastHightLightedBtn { nullptr };
    std::shared_ptr<UIPickerView> m_tradeAccountPicker;
    std::shared_ptr<UIPickerView> m_tradeTypePicker;
    int64_t m_selectedAccountTypeIndex { 0 };
    int64_t m_selectedTradeTypeIndex { 0 };
    std::unique_ptr<SlidingQuotePanel> m_quotePanel;
    bool m_bAddDone { false };
    bool m_hasViewMoveUp { false };
    FormKeyboardRoom m_keyboardRoom;
    std::shared_ptr<UITapGestureRecognizer> hideKeyboardRecognizer;
    std::shared_ptr<UITapGestureRecognizer> showQuotationsRecognizer;
    std::shared_ptr<RMQTTCRS> tableData;

    std::shared_ptr<UIButton> m_orderButton;
    std::shared_ptr<UIButton> m_resetButton;
    std::shared_ptr<UIButton> m_accountButton;
    std::shared_ptr<UIButton> m_tradeTypeButton;
    std::shared_ptr<UIButton> m_searchButton;
    std::shared_ptr<UIButton> m_quotationsButton;
    std::vector<std::shared_ptr<UIButton>> m_formButtons;
    KAVRZRQConfirm::OrderLatch m_orderLatch;
};
