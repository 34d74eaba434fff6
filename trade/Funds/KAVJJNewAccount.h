#pragma once
// "基金开户": opens an open-end fund account for the logged-in trade account at one fund company's
// transfer agent (TA). The company list comes once per screen (500/48, read by column: 0 the TA code, 1
// its name); a company is preselected by name (setStrJJName) or else the first one; the user may pick
// another in the pull-down picker of slot 1; "确 定" asks in a sheet, then the opening (500/44) goes out.
// Opened from a signing flow (setFlagForHoskarn, before the view loads) it has a plain title and shows
// the risk notice first, and tells its delegate of an opening at "深市TA". Main thread only.
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVRZRQConfirm.h"
#include "trade/kit/StockTradeNeighbours.h"

#include <memory>
#include <optional>
#include <string>

class KAVTCRS;
class UIButton;
class UILabel;
class UITextView;

class KAVJJNewAccountDelegate {
public:
    virtual ~KAVJJNewAccountDelegate() = default;
    virtual void openAccountSuccess() { }
};

class KAVJJNewAccount : public KAVViewControllers, public UITableViewDelegate, public UITableViewDataSource, public UIActionSheetDelegate,
                        public KAVJJNewAccountServices {
public:
    static constexpr const char* kTitle = "基金开户";
    static constexpr const char* kRiskTitle = "风险提示";
    static constexpr const char* kSheetTitle = "您确认要申请开通基金账号吗？";
    static constexpr const char* kOpened = "开户成功！";
    // The company whose opening the signing flow hears of.
    static constexpr const char* kShenzhenTA = "深市TA";
    static const char* const kRiskNotice;
    // The opening went out and its connection broke: whether the account was opened is not known.
    static constexpr const char* kUnconfirmed = "网络异常，开户结果未知，请稍后查询基金账户";

    void setFlagForHoskarn() override { m_flagForHoskarn = 1; }
    int flagForHoskarn() const { return m_flagForHoskarn; }
    const std::string& strJJName() const { return m_strJJName; }
    void setStrJJName(std::string name) { m_strJJName = std::move(name); }
    std::shared_ptr<KAVJJNewAccountDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<KAVJJNewAccountDelegate> delegate) { m_delegate = std::move(delegate); }

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    // A transport failure ends the opening: nothing later goes out as an opening the user did not confirm.
    void requestErrorWithError(const NSError& error) override;

    // "确 定" under the form, "重 置", and "确定" of the risk notice.
    void onCommandConfirm();
    void onCommandReset();
    void onCommandCloseNotice();
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;

    // The company row opens the picker in slot 1.
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    int numberOfRowsInSection(UITableView& tableView, int section) override { return 1; }
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 50; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    int numberOfComponentsInPickerView(UIPickerView& pickerView) override { return 1; }
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;
    void choicePickViewContent(int slot) override;

    // State and parts, for tests.
    const std::shared_ptr<KAVTCRS>& fundComponyRs() const { return m_fundComponyRs; }
    const std::string& componyCode() const { return m_componyCode; }
    bool doTradeNow() const { return m_doTradeNow; }
    const std::shared_ptr<UILabel>& fundcompony() const { return m_fundcompony; }
    const std::shared_ptr<UITableView>& myTableView() const { return m_myTableView; }
    const std::shared_ptr<UIPickerView>& myPickerView() const { return m_myPickerView; }
    const std::shared_ptr<UIView>& m_fundQueryView() const { return _m_fundQueryView; }
    const std::shared_ptr<UIActionSheet>& sheet() const { return m_sheet; }

private:
    void confirmTapped(UIButton*) { onCommandConfirm(); }
    void resetTapped(UIButton*) { onCommandReset(); }
    void noticeTapped(UIButton*) { onCommandCloseNotice(); }
    void companyTapped(UIButton*) { didSelectRowAtIndexPath(*m_myTableView, NSIndexPath::indexPathForRow(0, 0)); }
    // The company of that list row goes into the field.
    void chooseRow(int row);
    void buildRiskNotice();
    void tell(const std::string& text, std::function<void()> then = {});
    void popSelf();

    int m_flagForHoskarn { 0 };
    std::string m_strJJName;
    std::weak_ptr<KAVJJNewAccountDelegate> m_delegate;
    std::shared_ptr<KAVTCRS> m_fundComponyRs;
    std::string m_componyCode;
    bool m_doTradeNow { false };
    std::shared_ptr<UILabel> m_fundcompony;
    std::shared_ptr<UIView> m_companyBox;
    std::shared_ptr<UITableView> m_myTableView;
    std::shared_ptr<UIPickerView> m_myPickerView;
    std::shared_ptr<UIView> _m_fundQueryView;
    std::shared_ptr<UIActionSheet> m_sheet;
    // One confirmation sends one opening, even when the request core asks again after a broken connection.
    KAVRZRQConfirm::OrderLatch m_openingLatch;
};
