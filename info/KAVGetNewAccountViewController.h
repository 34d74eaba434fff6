/*
 * Declares a two-section table form whose controller also acts as delegate for the table, the
 * action sheet and the text fields. kMarkets holds the wording and the length rule for six
 * markets, and the arrays of fields, buttons and labels have six slots to match. Bank and branch
 * each have their own list, picker, button, selected index and optional code, while private
 * helpers taking a bool serve both sides. Const accessors and public widget members let outside
 * code look at the state of the form.
 */
#pragma once
// The account-opening appointment form (预约开户): personal details, depository bank and branch (lists
// from 100/5), and six exchange accounts each new or already open. "提交" runs the checks in a fixed
// order and hands the values to the confirmation page, which sends the appointment. The table exists
// only while the screen shows; fields, choices and lists live with the screen. Main thread only.
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "trade/StockTrade/KAVBank.h"
#include "uikit/KAVTextField.h"
#include "uikit/KAVTextFieldDelegate.h"

#include <array>
#include <optional>
#include <vector>

class KAVGetNewAccountViewController : public KAVViewControllers, public UITableViewDelegate, public UITableViewDataSource,
                                       public UIActionSheetDelegate, public KAVTextFieldDelegate {
public:
    // One market's fixed wording and account length; the pointers refer to string literals, so
    // nothing here owns or frees them.
    struct Market {
        const char* caption;
        // The same digit count is written out in placeholder and lengthMessage, so changing 9 to
        // 10 means editing all three together.
        size_t length;
        const char* placeholder;
        // Kept as text because the leading zero matters: as an integer "01" would become 1 and
        // lose its width.
        const char* code;
        const char* emptyMessage;
        const char* lengthMessage;
    };
    // The widget arrays below repeat the size as a literal 6 and do not follow this table, so a
    // seventh market needs those widened too.
    static constexpr std::array<Market, 6> kMarkets = { {
        { "上海A", 9, "请输入9位证券账号", "01", "请填写上海A已开户账号", "上海A已开户账号为 9 位数字" },
        { "深圳A", 10, "请输入10位证券账号", "0", "请填写深圳A已开户账号", "深圳A已开户账号为 10 位数字" },
        { "上海B", 9, "请输入9位证券账号", "05", "请填写上海B已开户账号", "上海B已开户账号为 9 位数字" },
        { "深圳B", 10, "请输入10位证券账号", "4", "请填写深圳B已开户账号", "深圳B已开户账号为 10 位数字" },
        { "沪基金账户", 9, "请输入9位证券账号", "04", "请填写沪基金账户已开户账号", "沪基金已开户账号为 9 位数字" },
        { "深基金账户", 10, "请输入10位证券账号", "2", "请填写深基金账已开户账号", "深基金账已开户账号为 10 位数字" },
    } };

    void viewWillDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void ShowBanks(UIButton* sender);
    void ShowDepartment(UIButton* sender);
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;
    void textbtnSelected(UIButton* sender);
    void OpenOrOpened(UIButton* sender);
    void ResetInfo(UIButton* sender);
    void onCommandOK(UIButton* sender);
    // The market account list, or nothing after showing the failing market's message.
    std::optional<std::string> checkMarketAccount();

    int numberOfSectionsInTableView(UITableView&) override { return 2; }
    // Fixed counts, so cellForRowAtIndexPath has to answer for 13 positions: rows 0 to 4 of
    // section 0 and rows 0 to 7 of section 1.
    int numberOfRowsInSection(UITableView&, int section) override { return section == 0 ? 5 : 8; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView&, int) override { return 40; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, int section) override;

    // With a single component, the component argument says nothing; the picker passed in is what
    // separates the bank list from the branch list.
    int numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;

    bool myTextFieldWillShowKeyboard(KAVTextField& field) override;
    void myTextFieldDidHideKeyboard(KAVTextField& field) override;

    // For tests and the screenshot.
    std::shared_ptr<KAVTextField> nameTextField, marketManNumText, cardNumTextField, phoneNumTextField, addressTextField;
    std::array<std::shared_ptr<KAVTextField>, 6> textField;
    std::array<std::shared_ptr<UIButton>, 6> textBtn, m_xkBtn, m_ykBtn;
    std::shared_ptr<UIButton> bankButton, yybButton;
    const std::vector<KAVBank>& banks() const { return bankArray; }
    const std::vector<KAVBank>& branches() const { return yybArray; }
    const std::optional<std::string>& bankCode() const { return _bankCode; }
    const std::optional<std::string>& yybCode() const { return _yybCode; }
    const std::shared_ptr<UITableView>& tableView() const { return myTableView; }
    const std::shared_ptr<UIPickerView>& bankPicker() const { return bankPickerView; }
    const std::shared_ptr<UIPickerView>& branchPicker() const { return yybPickerView; }

private:
    void SetViews();
    // Hands back two things: the container view as the result and the button through the reference
    // parameter. The action must be a member of this class taking a UIButton*, as ShowBanks and
    // ShowDepartment do.
    std::shared_ptr<UIView> chooser(double width, std::shared_ptr<UIButton>& button, void (KAVGetNewAccountViewController::*action)(UIButton*));
    void choose(bool bank, int index);
    void openPicker(bool bank);
    bool isAccountField(const KAVTextField& field) const;

    std::vector<KAVBank> bankArray, yybArray;
    // Zero is both the starting value and the first list position, so these alone cannot tell
    // "nothing chosen" from "first entry chosen"; an empty optional code can.
    int m_selectedBank { 0 }, m_selectedDepartment { 0 };
    std::optional<std::string> _bankCode, _yybCode;
    std::shared_ptr<UIView> bankButtonsView, yybButtonsView;
    std::array<std::shared_ptr<UILabel>, 6> m_nameLabel, m_xkLabel, m_ykLabel;
    std::shared_ptr<UIPickerView> bankPickerView, yybPickerView;
    std::shared_ptr<UITableView> myTableView;
    bool m_movedUp { false };
};
