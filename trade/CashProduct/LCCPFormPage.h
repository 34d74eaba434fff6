#pragma once
// What the cash product's form tabs (registration, modification, termination, reserved withdrawal) share:
// a white page under the product's name with caption and field rows and one red action button, the
// report grid of the list under it, the request built from the tab's link and the normal trade session
// (a later step swapping the function numbers and adding its own pairs), the reply check ("数据解析错误!"
// or the error set's text), the amount rule, the submission notice and the form lifted while the amount
// is typed. The container tells a page to start over (`freshStatus`) before each visit. Main thread only.
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"
#include "trade/CashProduct/RMQTLCCPTabPage.h"
#include "uikit/RMQTTableViewDelegate.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class KAVTCRS;
class NSDate;
class RMQTTableView;
class UIButton;
class UILabel;
class UITapGestureRecognizer;

class LCCPFormPage : public KAVViewControllers, public RMQTLCCPTabPage, public RMQTTableViewDelegate, public UITextFieldDelegate,
                     public UIGestureRecognizerDelegate {
public:
    static constexpr const char* kUndecodable = "数据解析错误!";
    static constexpr const char* kBadAmount = "认购金额输入错误";
    static constexpr const char* kSystemTitle = "系统提示";
    static constexpr const char* kWithdrawalTitle = "理财产品取款";

    void freshStatus() override { frameStatus = 0; }
    bool isEncryData() override { return true; }
    bool isCompressData() override { return false; }

    // An amount the user may send: digits, optionally a point and more digits, nothing around them.
    static bool isAcceptedAmount(const std::optional<std::string>& text);
    // "请求已提交，流水号：<serial>".
    static std::string submissionNotice(const std::string& serial);
    // The "charge_type" text: 0, 1 and 2 named, any other number as it came, a text that is no number as 0.
    static std::string chargeTypeText(const std::string& value);

    // The recogniser's action: the amount field stops editing and the form comes back down.
    void hideKeyboardForCountField(UIGestureRecognizer* = nullptr);

    // The keep-until date of a reserved withdrawal: its button opens the date panel in slot 1, whose
    // confirm writes the chosen day into the date field.
    void chooseEndDate(UIButton* = nullptr);
    void choicePickViewContent(int slot) override;
    // yyyyMMdd.
    static std::string stringFromDateNew(const NSDate& date);

    // State, for tests.
    const std::shared_ptr<RMQTTableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<KAVTCRS>& listData() const { return tableData; }
    const std::shared_ptr<UITextField>& codeField() const { return m_cpcodetxtfield; }
    const std::shared_ptr<UITextField>& amountField() const { return m_amountField; }
    const std::shared_ptr<UIButton>& actionButton() const { return m_actionButton; }
    const std::shared_ptr<UITextField>& dateField() const { return m_dateField; }
    const std::shared_ptr<UIButton>& dateButton() const { return m_dateButton; }

protected:
    // The page's look: white, the product's name on top, no toolbar, the tap that ends editing.
    void layFormPage();
    // A caption at (10, labelY) and its field at (fieldX, fieldY), as wide as the page allows.
    std::shared_ptr<UITextField> addRow(const std::string& caption, double labelY, double fieldY, bool editable, double captionWidth = 90,
        double fieldX = 90);
    // The amount row's field: editable on the decimal pad, the page its delegate.
    void takeAmountField(std::shared_ptr<UITextField> field);
    // The keep-until date row: a read-only field showing tomorrow, under a clear button of its own frame
    // that opens the date panel.
    std::shared_ptr<UITextField> addDateRow(const std::string& caption, double labelY, double fieldY, double captionWidth = 90,
        double fieldX = 90);
    // A reserved withdrawal of the typed amount until the date field's day: "认购金额输入错误" for an amount
    // that is no plain decimal number, else the confirmation ("确定" first, then "取消"), the page its
    // delegate. Answers whether the confirmation shows.
    bool confirmReservedWithdrawal();
    // The confirmation of a registration's amount under `title` ("确定" first, then "取消"), the page its
    // delegate.
    void confirmRegistration(const std::string& title, const std::string& amount);
    // "请求已提交，流水号：<serial>" under "系统提示" when the answer carries a serial number.
    static void showSerialNotice(const KAVTCRS& answer);
    // The red action button across the page at y.
    std::shared_ptr<UIButton> addActionButton(const std::string& title, double y, std::function<void()> action);
    // The list grid at y: single-label first column, no sort arrows, the page its delegate; `productFlag`
    // shows a column titled "股东账号" as "理财账号".
    void addListGrid(double y, double height, int layoutVariant, bool productFlag);
    // How far the form lifts while the amount is typed; 0 keeps it where it is.
    virtual double keyboardLift() const { return 80; }

    // "<link pairs>&<trade session>", with `sub` in place of the link's function numbers when given,
    // then the pairs; nothing (the user told when a value would change the request) without a menu, a
    // trade login or with an unsafe value.
    using Pairs = std::initializer_list<std::pair<const char*, std::string>>;
    std::optional<std::string> requestText(std::optional<int> sub, Pairs pairs = {}) const;
    // "tc_mfuncno=500&tc_sfuncno=<sub>&<trade session>", then the pairs, on the same terms.
    static std::optional<std::string> functionRequest(int sub, Pairs pairs = {});
    // The first record set of a reply at its first record; null after the alert.
    std::shared_ptr<KAVTCRS> checkedReply(const Bytes& data) const;
    // Shows the list record set in the grid: every described field a column (but those `dropped` names
    // by description), the first two swapped when asked, "charge_type" named when asked; the first
    // column fills the fixed one and the corner.
    struct ListRules {
        std::function<bool(const std::string& title)> dropped {};
        bool swapFirstTwo { false };
        bool nameChargeType { false };
    };
    void showList(std::shared_ptr<KAVTCRS> set, const ListRules& rules);
    // A list cell's text: the trigger status and the product type by name, "charge_type" where the rules
    // name it, times as hh:mm:ss, anything else as sent.
    static std::string cellText(const std::string& name, const std::string& value, const ListRules& rules);
    // The text of a field of the list's current record; "" when absent.
    std::string rowText(const char* name) const;
    // The registrations' steps the modification and termination pages share: the list (step 0; its first
    // row is then chosen), the product's share (step 1; the cash is asked next) and the cash (step 2) into
    // `cashField`. Answers whether the step was one of them.
    bool answerRegistrationStep(const std::shared_ptr<KAVTCRS>& answer, UITextField& cashField);

    void textFieldDidBeginEditing(UITextField& textField) override;
    // The pad's 完成 (or a return key) ends editing; the form comes back down.
    bool textFieldShouldReturn(UITextField& textField) override;
    void textFieldDidEndEditing(UITextField& textField) override;

    std::shared_ptr<RMQTTableView> m_tableView;
    std::shared_ptr<KAVTCRS> tableData;
    std::shared_ptr<UITextField> m_cpcodetxtfield;
    std::shared_ptr<UITextField> m_registernametxtfield;
    std::shared_ptr<UITextField> m_kequFundtxtfield;
    std::shared_ptr<UITextField> m_kyfetxtfield;
    std::shared_ptr<UITextField> m_amountField;
    std::shared_ptr<UITextField> m_dateField;
    std::shared_ptr<UIButton> m_dateButton;
    // Whether a row of the registrations' list is chosen (a new list has none until its first row is).
    bool m_rowChosen { false };
    std::shared_ptr<UIButton> m_actionButton;
    std::shared_ptr<UITapGestureRecognizer> hideKeyboardRecognizer;
};
