#pragma once
// What the NEEQ order pages share (the order form and the deal confirmation form, pages of the NEEQ
// pager): the chooser of the customer's NEEQ shareholder accounts (market "6"), the rows of account, code,
// name, price and quantity with their steppers, the stock look-up (500/4 on a buy page, 500/5 on a sale
// page) sent once a six-digit code is typed, the checks before an order, its confirmation and the one
// 500/104 a confirmation sends, the answer, the reset and the keyboard with its "完成" key. A page adds its
// own rows, checks and order parameters. Main thread only.
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVRZRQConfirm.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class KAVKeyboardDoneKey;
class KAVTCRS;
class UIButton;
class UILabel;
class UIPickerView;
class UIScrollView;
class UITapGestureRecognizer;

class NEEQOrderForm : public KAVViewControllers, public UITextFieldDelegate, public UIGestureRecognizerDelegate {
public:
    static constexpr int kAccountSlot = 1;
    static constexpr int kPriceDownTag = 110;
    static constexpr int kPriceUpTag = 111;
    static constexpr int kCountDownTag = 112;
    static constexpr int kCountUpTag = 113;
    // NEEQ prices go to the cent.
    static constexpr int kPriceDecimals = 2;
    static constexpr int64_t kLookupStep = 0;
    static constexpr const char* kNoHolder = "无股东代码";
    static constexpr const char* kUndecodable = "数据解析错误!";
    // A confirmed order whose connection broke is not sent again: it may already stand.
    static constexpr const char* kUnconfirmed = "网络异常，委托结果未知，请到委托查询中查询";

    NEEQOrderForm();
    ~NEEQOrderForm() override;

    // A NEEQ stock look-up: 500/4 (buy) or 500/5 (sale) with the typed code; nothing, after the alert,
    // when the code would change the request.
    static std::optional<std::string> stockLookupRequest(const std::string& typedCode, bool selling);

    void setM_ViewType(int32_t type) { m_ViewType = type; }
    void setM_BuyOrSaleType(int64_t side) { m_BuyOrSaleType = side; }

    void viewWillDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::optional<std::string> buildRequestString() override { return getPackages(); }
    void parsResponseWithData(const Bytes& data, int status) override;
    // The request of the step in flight; nothing when it cannot be built.
    virtual std::optional<std::string> getPackages() = 0;

    // Actions.
    void showUserAccountList(UIButton* sender);
    void changePrice(UIButton* sender);
    void stockCodeFieldChange(UITextField* field);
    void commissionedOrder(UIButton* sender);
    virtual void ResetInputValue();
    void Done(UIButton* sender);
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override;

    // The account picker.
    int numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;
    void didSelectRow(UIPickerView&, int, int) override { }
    void choicePickViewContent(int slot) override;

    void textFieldDidBeginEditing(UITextField& textField) override;
    void textFieldDidEndEditing(UITextField& textField) override;
    bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer* recognizer, UITouch* touch) override;

    // The customer's NEEQ accounts as shown ("~market" followed by "secuid"), from every row of the
    // stored account set, a lone row included.
    static std::vector<std::pair<std::string, std::string>> neeqAccounts();

    // State and parts, for the pager and tests.
    int64_t m_RTSOrder { kLookupStep };
    const std::vector<std::string>& accountTexts() const { return m_tradeAccountArray; }
    const std::shared_ptr<UILabel>& holderLabel() const { return m_stockHolderLabel; }
    const std::shared_ptr<UIButton>& accountButton() const { return m_accountButton; }
    const std::shared_ptr<UITextField>& codeField() const { return m_stockCode; }
    const std::shared_ptr<UILabel>& nameLabel() const { return m_stockNameTextLabel; }
    const std::shared_ptr<UITextField>& priceField() const { return m_stockPriceText; }
    const std::shared_ptr<UITextField>& countField() const { return m_stockCountText; }
    const std::shared_ptr<UILabel>& maxLabel() const { return m_maxNum; }
    const std::shared_ptr<UIButton>& searchButton() const { return m_searchButton; }
    const std::shared_ptr<UIButton>& orderButton() const { return m_orderButton; }
    const std::shared_ptr<UIButton>& resetButton() const { return m_resetButton; }
    const std::shared_ptr<UIPickerView>& accountPicker() const { return m_tradeAccountPicker; }
    const std::shared_ptr<UIScrollView>& formView() const { return m_rootScollView; }
    std::shared_ptr<UIButton> formButton(int tag) const;
    const KAVKeyboardDoneKey& doneKey() const { return *m_doneKey; }
    bool hasViewMoveUp() const { return m_hasViewMoveUp; }

protected:
    bool salePage() const { return m_BuyOrSaleType == 1; }
    std::string sideText() const { return salePage() ? "卖出" : "买入"; }
    // The scroll view's frame in the page.
    virtual CGRect formFrame(double width) const = 0;
    // The page's own rows below the common ones, and its two buttons and content size.
    virtual void buildOwnRows(double width) = 0;
    // The look-up's answer (an error set included); the step of the order.
    virtual void lookupAnswer(KAVTCRS& set) = 0;
    virtual int64_t orderStep() const = 0;
    // The page's own answers (steps other than the look-up and the order).
    virtual void otherAnswer(KAVTCRS&) { }
    // The first gap of the page's own fields, checked after the common ones.
    virtual std::optional<std::string> ownGap() const { return std::nullopt; }
    // The page's own fields that go into the order.
    virtual std::vector<const UITextField*> ownOrderFields() const { return {}; }
    // Lines after the common ones in the confirmation.
    virtual std::string confirmationTail() const { return {}; }
    // Whether the "完成" key serves the field, and how far the page moves up for the keyboard.
    virtual bool doneKeyFor(const UITextField& field) const;
    virtual double keyboardLift() const { return 80; }
    // The page has been lifted for the keyboard, or let down.
    virtual void pageMoved() { }

    // The look-up of the code field on this page's side.
    std::optional<std::string> lookupRequest();
    // "tc_mfuncno=500&tc_sfuncno=104" with the account, code, price, quantity and side.
    std::optional<std::string> orderRequestHead();
    // The field's text as a request value, or nothing (the form's checks refused it before).
    static std::optional<std::string> fieldValue(const UITextField& field);
    void sendStep(int64_t step);
    std::shared_ptr<UITextField> makeField(const CGRect& frame, const std::string& placeholder, UIKeyboardType keyboard);
    std::shared_ptr<UIButton> addBottomButtons(double width, double top);
    void endFormEditing();

    int32_t m_ViewType { 0 };
    int64_t m_BuyOrSaleType { 0 };
    std::shared_ptr<UIScrollView> m_rootScollView;
    std::shared_ptr<UITextField> m_stockCode;
    std::shared_ptr<UILabel> m_stockNameTextLabel;
    std::shared_ptr<UITextField> m_stockPriceText;
    std::shared_ptr<UITextField> m_stockCountText;
    std::shared_ptr<UILabel> m_maxNum;
    std::shared_ptr<UIButton> m_searchButton;
    std::vector<std::shared_ptr<UITextField>> m_fields;
    UITextField* currentTextField { nullptr };

private:
    void initStockHolderData();
    void buildCommonRows(double width);
    void moveViewUp();
    void moveViewBack();
    void orderAnswer(KAVTCRS& set);

    std::vector<std::string> m_tradeAccountArray;
    std::map<std::string, std::string> m_secuidDic;
    std::shared_ptr<UILabel> m_stockHolderLabel;
    std::shared_ptr<UIButton> m_accountButton;
    std::shared_ptr<UIPickerView> m_tradeAccountPicker;
    std::shared_ptr<UIButton> m_orderButton;
    std::shared_ptr<UIButton> m_resetButton;
    std::vector<std::shared_ptr<UIButton>> m_formButtons;
    std::unique_ptr<KAVKeyboardDoneKey> m_doneKey;
    bool m_bAddDone { false };
    bool m_hasViewMoveUp { false };
    double m_lifted { 0 };
    std::shared_ptr<UITapGestureRecognizer> m_hideKeyboardRecognizer;
    KAVRZRQConfirm::OrderLatch m_orderLatch;
};
