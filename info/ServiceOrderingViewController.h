#pragma once
// SMS and e-mail service ordering: one behaviour for the services of one delivery channel with their
// state, subscribing and unsubscribing after a sheet, and changing the contact the channel delivers to.
// `KAVSmsOrderViewController` and `KAVEmailOrderViewController` differ only in the data of their
// `ServiceChannel`. A service row opens the confirmation screen. Main thread only.
#include "info/ServiceFamilyViewController.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UITableView.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class KAVTextField;
class UIButton;

// What tells one channel's screen from the other's.
struct ServiceChannel {
    // The alert of a refused contact: a title and an optional message.
    using Refusal = std::pair<std::string, std::optional<std::string>>;

    const char* code;           // the services' "fwqd"
    const char* label;
    const char* placeholder;
    UIKeyboardType keyboard;
    const char* contactField;   // in the contact record
    // Nothing when the trimmed text may be sent.
    std::optional<Refusal> (*check)(const std::string& text);
    const char* question;       // of the change sheet
    ServiceFamilyViewController::Step changeStep;
    bool sheetsInContentView;   // else in the screen's whole view
    // An error set as the customer or contact record of the list reply is shown and keeps the table.
    bool listErrorsShown;
    bool scrolls;
    // "确定" on a sheet that is neither the change nor the service sheet acts as the service sheet.
    bool otherSheetsConfirm;

    static const ServiceChannel& sms();
    static const ServiceChannel& email();
};

class ServiceOrderingViewController : public ServiceFamilyViewController, public UITableViewDelegate, public UITableViewDataSource {
public:
    static constexpr int kChangeSheet = 1000;
    static constexpr int kServiceSheet = 1001;

    explicit ServiceOrderingViewController(const ServiceChannel& channel) : m_channel(channel) { }

    void viewWillDidLoad() override;

    void modifyContact(UIButton* sender);
    void buttonDidClick(UIButton* sender);
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;

    int numberOfSectionsInTableView(UITableView&) override { return 2; }
    int numberOfRowsInSection(UITableView&, int section) override { return section == 0 ? 1 : static_cast<int>(m_services.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 50; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    const ServiceChannel& channel() const { return m_channel; }
    // The listed services of the channel, in reply order.
    const std::vector<ServiceRecord>& services() const { return m_services; }
    const std::shared_ptr<KAVTextField>& contactText() const { return m_contact; }
    const std::shared_ptr<UIButton>& contactButton() const { return m_contactButton; }
    const std::shared_ptr<UITableView>& myTableView() const { return m_tableView; }

protected:
    void readList(std::vector<std::shared_ptr<KAVTCRS>>& sets) override;

private:
    const ServiceChannel& m_channel;
    std::vector<ServiceRecord> m_services;
    std::string m_newContact;
    std::shared_ptr<KAVTextField> m_contact;
    std::shared_ptr<UIButton> m_contactButton;
    std::shared_ptr<UITableView> m_tableView;
};

// "短信定制": the SMS services and the mobile number.
class KAVSmsOrderViewController : public ServiceOrderingViewController {
public:
    KAVSmsOrderViewController() : ServiceOrderingViewController(ServiceChannel::sms()) { }
    void modifyPhoneNum(UIButton* sender) { modifyContact(sender); }
    const std::shared_ptr<KAVTextField>& phoneText() const { return contactText(); }
};

// "邮件定制": the e-mail services and the e-mail address.
class KAVEmailOrderViewController : public ServiceOrderingViewController {
public:
    KAVEmailOrderViewController() : ServiceOrderingViewController(ServiceChannel::email()) { }
    void modifyEmailAddr(UIButton* sender) { modifyContact(sender); }
    const std::shared_ptr<KAVTextField>& emailText() const { return contactText(); }
};
