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
#include "trade/StockTrade/KAVTradeQueryViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KAVKeyboardDoneKey;
class UIButton;
class UILabel;
class UIPickerView;

class KAVNewStockTradeController : public KAVViewControllers, public KAVTradeQueryDelegate, public RMQTStockFinderViewControllerDelegate,
                                   public UIActionSheetDelegate, public UITextFieldDelegate {
public:
    static constexpr const char* kCheckPrice = "请检查价格是否正确";
    static constexpr const char* kChooseStock = "请选择股票";
    static constexpr const char* kWrongPrice = "价格输入错误";
    static constexpr const char* kEnterQuantity = "请输入数量";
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

    // One shareholder account of the logged-in normal account ("tradeUserTCRS"); `complete` when the row
    // has its market, market name and shareholder code.
    struct ShareholderRow {
        std::string market;
        std::string marketName;
        std::string secuid;
        std::string fundid;
        std::string mainFlag;
        bool complete { false };
    };
    static std::vector<ShareholderRow> shareholderRows();
    // The picker's texts: " " + market name + shareholder code of each complete row.
    static std::vector<std::string> shareholderTexts();
    // The picked row as the request pair and the shown text; nothing for an index outside the rows.
    static std::optional<std::pair<std::string, std::string>> accountAtIndex(int index, const std::vector<std::string>& texts);
    static std::string textAtRow(const std::vector<std::string>& texts, int row);
    // The request pair "market=..&secuid=.." and the shown text of the main account of a market code.
    static std::optional<std::pair<std::string, std::string>> mainAccountOf(const std::string& market);

    // 1 Shenzhen, 2 Shanghai for a new-share row's "market" (0 and 2, 1 and 3); nothing for other codes.
    static std::optional<int64_t> marketIDOfNewShareMarket(const std::string& market);

    const std::shared_ptr<UITextField>& stockCode() const { return m_stockCode; }
    const std::shared_ptr<UILabel>& stockNameTextLabel() const { return m_stockNameTextLabel; }
    const std::shared_ptr<UILabel>& gdhLabel() const { return m_gdhLabel; }
    const std::optional<std::string>& gdhCode() const { return m_gdhCode; }
    const std::shared_ptr<UITextField>& price() const { return m_price; }
    const std::shared_ptr<UILabel>& labelBuyLimitUp() const { return m_labelBuyLimitUp; }
    const std::shared_ptr<UILabel>& labelBuyLimitDown() const { return m_labelBuyLimitDown; }
    const std::shared_ptr<UILabel>& labelBuyUnit() const { return m_labelBuyUnit; }
    const std::shared_ptr<UILabel>& marketValueLabel() const { return m_marketValueLabel; }
    const std::shared_ptr<UITextField>& num() const { return m_num; }
    const std::shared_ptr<UILabel>& maxNum() const { return m_maxNum; }
    const std::shared_ptr<UIButton>& accountButton() const { return m_accountButton; }
    const std::shared_ptr<UIPickerView>& tradeAccountPicker() const { return m_tradeAccountPicker; }
    const std::vector<std::string>& tradeAccountArray() const { return m_tradeAccountArray; }
    int64_t currentMaxTradeCount() const { return m_currentMaxTradeCount; }
    int64_t marketID() const { return m_marketID; }
    int64_t step() const { return frameStatus; }

private:
    void buildForm();
    void fillAccountList();
    void takePendingTradeStock();
    // The fund-account piece of the order for the chosen account.
    std::string fundAccountPiece() const;
    void moveViewUp(bool up);
    void endFieldEditing();
    void onSearch(UIButton* sender) { showSearchController(sender); }
    void onAccount(UIButton* sender) { showUserAccountList(sender); }
    void onAll(UIButton*) { buyAllStock(); }
    void onReset(UIButton*) { ResetInputValue(); }
    void onSubscribe(UIButton*) { IsDelist(); }

    std::shared_ptr<UITextField> m_stockCode;
    std::shared_ptr<UILabel> m_stockNameTextLabel;
    std::shared_ptr<UILabel> m_gdhLabel;
    std::optional<std::string> m_gdhCode;
    std::shared_ptr<UITextField> m_price;
    std::shared_ptr<UILabel> m_labelBuyLimitUp;
    std::shared_ptr<UILabel> m_labelBuyLimitDown;
    std::shared_ptr<UILabel> m_labelBuyUnit;
    std::shared_ptr<UILabel> m_marketValueLabel;
    std::shared_ptr<UITextField> m_num;
    std::shared_ptr<UILabel> m_maxNum;
    std::shared_ptr<UIButton> m_accountButton;
    std::shared_ptr<UIPickerView> m_tradeAccountPicker;
    std::shared_ptr<KAVKeyboardDoneKey> m_doneKey;
    std::vector<std::string> m_tradeAccountArray;
    std::vector<std::string> m_marketArray;
    std::string m_stockName;
    int64_t m_currentMaxTradeCount { 0 };
    int64_t m_marketID { 0 };
    bool m_viewMovedUp { false };
};
