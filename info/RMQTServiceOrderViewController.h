#pragma once
// The service subscription (服务定制) of a logged-in normal trade account: the broker's SMS and e-mail
// services split into subscribed and not subscribed, under a filter (all, e-mail, SMS) chosen in the
// title; subscribing and unsubscribing after a level check and a confirmation; a side panel to change
// the delivery phone number and e-mail address. Requests are 802/17, 5, 6, 10 and 16. The lists belong
// to the screen and are empty until its first reply. Main thread only.
#include "info/ServiceOrderDownList.h"
#include "info/ServiceRequests.h"
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

class CustomeAlertView;

// A cell with an icon and a title; kept for screens that list services this way.
class RMQTServiceOrderTableViewCell : public UITableViewCell {
public:
    RMQTServiceOrderTableViewCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    std::shared_ptr<UIImageView> m_iconImageView;
    std::shared_ptr<UILabel> m_lblTitle;
};

class RMQTServiceOrderViewController : public KAVViewControllers, public ServiceOrderDownListDelegate,
                                       public UITableViewDelegate, public UITableViewDataSource,
                                       public UIActionSheetDelegate {
public:
    static constexpr const char* kFilterNames[3] = { "所有订制", "邮件订制", "短信订制" };

    // One service of the list reply; `kind` 1 SMS, 2 e-mail, 0 another channel.
    struct Service : ServiceRecord {
        int kind { 0 };
    };

    void viewWillDidLoad() override;

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void youSelectedServiceOrderDownListKeyName(const std::string& name) override;
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;

    int numberOfSectionsInTableView(UITableView&) override { return 2; }
    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::string titleForHeaderInSection(UITableView&, int section) override { return section == 0 ? "     已定制" : "     未定制"; }
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 60; }
    double heightForHeaderInSection(UITableView&, int) override { return 30; }
    double heightForFooterInSection(UITableView&, int) override { return 1; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void showGroupBoxAction(UIButton* sender);
    void showRightView(UIButton* sender);
    void enableTextFieldAction(UIButton* sender);
    void handleSingleTapFrom(UIGestureRecognizer* recognizer);
    void buttonSelectClick(UIButton* sender);

    static bool validateEmail(const std::string& text);
    static bool validateMobile(const std::string& text);
    void modifyPhoneOrEmail();
    void setTitleWith(const std::string& title);

    // The check-button tag of a displayed row: the section's base plus the row below row 50 (the bases
    // are 50 apart), a wide form from row 50 on so that long lists never overlap.
    static int tagFor(int filter, int section, int row);
    // The section and row a tag names under the filter; nothing for a tag of another filter.
    static std::optional<std::pair<int, int>> rowOfTag(int filter, int tag);
    // The service shown at a row of the current filter.
    const Service* serviceAt(int section, int row) const;

    int32_t typeStep { 0 };
    int32_t flagOfduanxingAndAll { 0 };
    int32_t flagOfListcell { 0 };
    std::string m_selectedGroupKeyName;
    std::string customerLever;
    std::string customerName;
    std::string m_stringForPhone;
    std::string m_stringForEmail;
    int32_t m_flagFoeEmailAndPhone { 4 };
    int32_t m_count_forEmailAndPhone { 0 };
    std::string strSerID;
    std::string strSerWayNO;
    std::string strOrderState;
    bool bShoRightView { false };
    bool bEditAddress { false };

    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<UIView>& rightView() const { return m_rightView; }
    const std::shared_ptr<UITextField>& m_txtFieldEmail() const { return m_email; }
    const std::shared_ptr<UITextField>& m_txtFieldNum() const { return m_phone; }
    const std::shared_ptr<UIButton>& editButton() const { return m_editButton; }
    const std::shared_ptr<CustomeAlertView>& m_customAlertView() const { return m_filterBox; }
    const std::shared_ptr<ServiceOrderDownList>& downList() const { return m_downList; }
    const std::vector<Service>& list(int filter) const { return m_lists[static_cast<size_t>(filter)]; }

private:
    void setMyTitleView();
    void setMyNavigationRightBtn();
    void addRightView();
    void setFieldsEditable(bool editable);
    void readList(const std::vector<std::shared_ptr<class KAVTCRS>>& sets);

    // Per filter: the services in reply order, and per section the list rows shown, in order.
    std::array<std::vector<Service>, 3> m_lists;
    std::array<std::array<std::vector<size_t>, 2>, 3> m_shown;
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<UIView> m_titleView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIImageView> m_arrow;
    std::shared_ptr<UIView> m_rightView;
    std::shared_ptr<UITextField> m_email;
    std::shared_ptr<UITextField> m_phone;
    std::shared_ptr<UIButton> m_editButton;
    std::shared_ptr<CustomeAlertView> m_filterBox;
    std::shared_ptr<ServiceOrderDownList> m_downList;
    std::shared_ptr<UIActionSheet> m_sheet;
};
