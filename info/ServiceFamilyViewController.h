#pragma once
// What the customer-service family's screens (my services, SMS and e-mail ordering) share: the request
// step `typeStep` and its requests, the customer of the last list reply, the level test that sends the
// server's notice in place of any action, the replies of changes, subscriptions, unsubscriptions and the
// notice, and the opening of the confirmation screen. The list reply is each screen's own. The list is
// fetched each time the screen comes into view, so a return from the confirmation shows fresh states.
// Main thread only.
#include "info/ServiceRequests.h"
#include "platform/ui/UIActionSheet.h"
#include "shell/KAVViewControllers.h"

#include <memory>
#include <string>
#include <vector>

class KAVTCRS;
class UIView;

class ServiceFamilyViewController : public KAVViewControllers, public UIActionSheetDelegate {
public:
    enum Step { List = 0, ChangeEmail = 1, ChangeMobile = 2, Unsubscribe = 3, Subscribe = 4, LevelNotice = 5 };

    void viewDidAppear(bool animated) override;

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    int32_t typeStep { List };
    std::string customName;
    std::string customerLever;
    std::string strSerID;
    std::string strSerWayNO;
    std::string strOrderState;

    // The contact value the last change sent (or is about to send).
    const std::string& changedContact() const { return m_contact; }
    const std::shared_ptr<UIActionSheet>& sheet() const { return m_sheet; }

protected:
    // Reads the list reply (sets as decoded, at least one).
    virtual void readList(std::vector<std::shared_ptr<KAVTCRS>>& sets) = 0;

    // Sends the change of a contact already checked.
    void sendChange(Step step, std::string value);
    // Whether the customer may act on the service; when not, the server's notice is asked for instead.
    bool passesLevelTest(const ServiceRecord& service);
    // Keeps the service's id, channel and state for the request its sheet confirms.
    void keep(const ServiceRecord& service);
    // A sheet of "取消" and the destructive "确定" shown in the view.
    void showSheet(const std::string& title, int tag, UIView* in);
    // The row's service in the confirmation screen, titled with its name, or the level notice.
    void openConfirmation(const ServiceRecord& service);
    void sendStep(Step step);

    // The customer ("khcm", "khjb") of a set that is not an error set.
    void readCustomer(KAVTCRS& set);

private:
    std::string m_contact;
    std::shared_ptr<UIActionSheet> m_sheet;
};
