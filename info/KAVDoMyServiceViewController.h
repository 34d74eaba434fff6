#pragma once
// My services (我的定制): the customer's name, the stored e-mail address and mobile number with a change
// button each, and the subscribed services in an e-mail and an SMS section that open and close (both
// start closed). A service's button unsubscribes after a sheet; its row opens the confirmation screen.
// Main thread only.
#include "info/ServiceFamilyViewController.h"
#include "platform/ui/UITableView.h"

#include <array>
#include <memory>
#include <vector>

class KAVTextField;
class UIButton;

class KAVDoMyServiceViewController : public ServiceFamilyViewController, public UITableViewDelegate, public UITableViewDataSource {
public:
    static constexpr int kEmailSection = 1;
    static constexpr int kSmsSection = 2;
    static constexpr int kUnsubscribeSheet = 1001;

    void viewWillDidLoad() override;

    void modifyEmailAddr(UIButton* sender);
    void modifyPhoneNum(UIButton* sender);
    void ShowExpandContents(UIButton* sender);
    void buttonClickSession0(UIButton* sender);
    void buttonClickSession1(UIButton* sender);
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;

    int numberOfSectionsInTableView(UITableView&) override { return 3; }
    int numberOfRowsInSection(UITableView&, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 50; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // The subscribed services of a section (kEmailSection or kSmsSection), in reply order.
    const std::vector<ServiceRecord>& services(int section) const { return section == kSmsSection ? m_sms : m_email; }
    const std::shared_ptr<KAVTextField>& emailText() const { return m_emailText; }
    const std::shared_ptr<KAVTextField>& phoneText() const { return m_phoneText; }
    const std::shared_ptr<UIButton>& emailBtn() const { return m_emailBtn; }
    const std::shared_ptr<UIButton>& phoneBtn() const { return m_phoneBtn; }
    const std::shared_ptr<UIButton>& emailExpand() const { return m_emailExpand; }
    const std::shared_ptr<UIButton>& smsExpand() const { return m_smsExpand; }
    const std::shared_ptr<UITableView>& myTableView() const { return m_tableView; }

protected:
    void readList(std::vector<std::shared_ptr<KAVTCRS>>& sets) override;

private:
    void unsubscribeFrom(int section, UIButton* sender);
    const std::shared_ptr<UIButton>& expandButton(int section) const { return section == kSmsSection ? m_smsExpand : m_emailExpand; }

    std::vector<ServiceRecord> m_email;
    std::vector<ServiceRecord> m_sms;
    std::shared_ptr<KAVTextField> m_emailText;
    std::shared_ptr<KAVTextField> m_phoneText;
    std::shared_ptr<UIButton> m_emailBtn;
    std::shared_ptr<UIButton> m_phoneBtn;
    std::shared_ptr<UIButton> m_emailExpand;
    std::shared_ptr<UIButton> m_smsExpand;
    std::shared_ptr<UITableView> m_tableView;
};
