#pragma once
// The order form of the credit account, one class for four kinds fixed when it is made: 0 collateral buy,
// 1 collateral sell, 2 financing buy, 3 short sale. Typing the sixth digit of a code asks the stock's
// information with the maximum quantity (500/4, or 500/5 for kind 1); the user picks the shareholder
// account, fills price and quantity (quick points), confirms in a sheet, and the order goes out (500/6 for
// kinds 0 and 1, 500/123 for 2 and 3); an accepted order empties the form, a refused one leaves it for
// correction. Kind 0 also arms the delisting-risk check (500/26), which answers a text that stops the next
// confirmed order. Every request is encrypted.
// Main thread only.
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/FormKeyboardRoom.h"
#include "trade/kit/KAVRZRQConfirm.h"
#include "uikit/KAVTextFieldDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KAVTCRS;
class KAVTextField;
class RMQTCustomLabel;
class UIButton;

class KAVRZRQCreditTradeViewController : public KAVViewControllers, public UITableViewDelegate, public UITableViewDataSource,
                                         public UIActionSheetDelegate, public KAVTextFieldDelegate {
public:
    static constexpr int kFirstPointTag = 100;
    static constexpr const char* kNoAccountText = "<股东号>";
    static constexpr const char* kUnknownStock = "无此股票数据";

    // initWithType: the kind, 0 to 3.
    explicit KAVRZRQCreditTradeViewController(int kind = 0) : type(kind) { }
    bool isBuyKind() const { return type == 0 || type == 2; }

    void viewWillDidLoad() override;
    // The content's height follows the page the margin home gives the form.
    void viewDidLayoutSubviews() override;

    // Request and answer: the order, the risk check or the information, chosen by the flags.
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    // Actions.
    void onCommandOK(UIButton* sender);
    void Reset(UIButton* sender = nullptr);
    void buttonUpdown(UIButton* sender);
    void showall(UIButton* sender);
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override;

    // The fields' delegate: the sixth digit of the code asks the information; price and quantity lift the form.
    using KAVTextFieldDelegate::myTextField;
    void myTextField(KAVTextField& field, size_t reachMax) override;
    bool myTextFieldWillShowKeyboard(KAVTextField& field) override;
    void myTextFieldDidHideKeyboard(KAVTextField& field) override;

    // The form's rows; row 0 opens the account picker.
    int numberOfRowsInSection(UITableView& tableView, int section) override { return 6; }
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 50; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // The account picker (slot 1 of the pull-down panels).
    int numberOfComponentsInPickerView(UIPickerView& pickerView) override;
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;
    void choicePickViewContent(int slot) override;

    // State and parts, for the margin home and tests.
    const int type;
    bool sureToTrade { false };
    bool isGetRisk { false };
    std::string riskInfo;
    float _quickPrice { 0 };
    const std::string& gdhCode() const { return m_gdhCode; }
    const std::vector<std::string>& gdhCodeArray() const { return m_gdhCodeArray; }
    const std::shared_ptr<RMQTCustomLabel>& gdhLabel() const { return m_gdhLabel; }
    const std::shared_ptr<KAVTextField>& stockCode() const { return m_stockCode; }
    const std::shared_ptr<RMQTCustomLabel>& stockName() const { return m_stockName; }
    const std::shared_ptr<KAVTextField>& price() const { return m_price; }
    const std::shared_ptr<KAVTextField>& num() const { return m_num; }
    const std::shared_ptr<RMQTCustomLabel>& maxNum() const { return m_maxNum; }
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<UIPickerView>& accountPicker() const { return myCurencyPicker; }
    std::shared_ptr<UIButton> point(int index) const;
    const std::shared_ptr<UIButton>& allButton() const { return m_allButton; }
    // "重置" and the order button.
    const std::shared_ptr<UIButton>& resetButton() const { return m_resetButton; }
    const std::shared_ptr<UIButton>& okButton() const { return m_okButton; }

private:
    std::string informationRequest();
    // The information request's parameters after the code, per kind.
    std::string informationTail() const;
    // A buy's maximum follows the price: once a stock is on the form, a new price asks it again.
    void askMaximumAtPrice();
    std::string orderRequest();
    void parseInformation(KAVTCRS& set);
    void chooseAccount(const std::string& market);
    void highlightPoint(UIButton* point);
    std::shared_ptr<UIView> maximumView();
    void buildQuickPoints(double top);
    void buildButtons();
    // While the keyboard shows for the price or the quantity, the buttons stand right under the quick
    // points and the form shows the field and them above the keyboard; afterwards they go back down.
    void placeButtonsForTyping(KAVTextField* field);

    std::string m_gdhCode;
    std::vector<std::string> m_gdhCodeArray;
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<RMQTCustomLabel> m_gdhLabel;
    std::shared_ptr<KAVTextField> m_stockCode;
    std::shared_ptr<RMQTCustomLabel> m_stockName;
    std::shared_ptr<KAVTextField> m_price;
    std::shared_ptr<KAVTextField> m_num;
    std::shared_ptr<RMQTCustomLabel> m_maxNum;
    std::shared_ptr<UIButton> m_allButton;
    std::shared_ptr<UIView> m_maximumView;
    std::vector<std::shared_ptr<UIButton>> m_points;
    UIButton* m_lastHightLightedBtn { nullptr };
    std::shared_ptr<UIPickerView> myCurencyPicker;
    std::shared_ptr<UIActionSheet> m_sheet;
    KAVRZRQConfirm::OrderLatch m_orderLatch;
    bool m_movedUp { false };
    FormKeyboardRoom m_keyboardRoom;
    // The next answer is the maximum at the typed price (the information request with "entrust_price").
    bool m_askingMaximum { false };
    // The field whose keyboard shows last; a field that takes over from another is announced before the
    // other one ends.
    KAVTextField* m_typingField { nullptr };
    std::shared_ptr<UIButton> m_resetButton;
    std::shared_ptr<UIButton> m_okButton;
};
