/*
 * Runs one request step at a time for the customer-service screens. sendStep records the step in
 * typeStep; buildRequestString picks the request by it and parsResponseWithData interprets the
 * reply by it, so it must still name the step that was sent when the reply arrives. Subclasses
 * supply the reading of the list, and the other replies end in a message, with a successful
 * subscription change also fetching the list again.
 */
#include "info/ServiceFamilyViewController.h"

#include "info/KAVOrderComfirmViewController.h"
#include "network/KAVTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/ui/UINavigationController.h"

void ServiceFamilyViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    sendStep(List);
}

// The step is stored before makeRequest because the request text is chosen by it.
void ServiceFamilyViewController::sendStep(Step step)
{
    typeStep = step;
    makeRequest();
}

void ServiceFamilyViewController::sendChange(Step step, std::string value)
{
    m_contact = std::move(value);
    sendStep(step);
}

// An unknown step yields no request text.
std::optional<std::string> ServiceFamilyViewController::buildRequestString()
{
    switch (typeStep) {
    case List:
        return ServiceRequests::send(*this, ServiceRequests::list());
    case ChangeEmail:
        return ServiceRequests::send(*this, ServiceRequests::changeEmail(m_contact));
    case ChangeMobile:
        return ServiceRequests::send(*this, ServiceRequests::changeMobile(m_contact));
    case Unsubscribe:
        return ServiceRequests::send(*this, ServiceRequests::unsubscribe(strSerID, strSerWayNO));
    case Subscribe:
        return ServiceRequests::send(*this, ServiceRequests::subscribe(strSerID, strSerWayNO));
    case LevelNotice:
        return ServiceRequests::send(*this, ServiceRequests::levelNotice());
    default:
        return std::nullopt;
    }
}

// An empty reply is dropped silently. Apart from the list, the first set alone decides the
// outcome.
void ServiceFamilyViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty())
        return;
    KAVTCRS& first = *sets[0];
    switch (typeStep) {
    case List:
        readList(sets);
        break;
    case ChangeEmail:
    case ChangeMobile:
        if (!first.isError())
            showAlertMessage(ServiceRequests::succeeded(first) ? "用户信息修改成功" : ServiceRequests::failureText(first), std::nullopt);
        break;
    case Unsubscribe:
    case Subscribe: {
        if (first.isError())
            break;
        if (!ServiceRequests::succeeded(first)) {
            showAlertMessage(ServiceRequests::failureText(first), std::nullopt);
            break;
        }
        // Must be read before sendStep(List) overwrites typeStep; afterwards an unsubscription
        // would be announced as a subscription.
        const bool unsubscribed = typeStep == Unsubscribe;
        sendStep(List);
        showAlertMessage(unsubscribed ? "服务退订成功" : "服务定制成功", std::nullopt);
        break;
    }
    // An error set shows its error number; otherwise the server's text comes from "info" in the
    // first record.
    case LevelNotice:
        first.fetchFirst();
        showAlertMessage(first.isError() ? "操作失败，错误号：" + first.getError().value_or("") : first.toStringWithFieldName("info").value_or(""),
            std::nullopt);
        break;
    default:
        break;
    }
}

// An error set or one without records leaves the earlier customer's name and level in place.
void ServiceFamilyViewController::readCustomer(KAVTCRS& set)
{
    if (set.isError() || !set.fetchFirst())
        return;
    customName = set.toStringWithFieldName("khcm").value_or("");
    customerLever = set.toStringWithFieldName("khjb").value_or("");
}

// Compares against the level from the last list reply. A false result means the notice has already
// been requested, so the caller must stop.
bool ServiceFamilyViewController::passesLevelTest(const ServiceRecord& service)
{
    if (ServiceRequests::qualifies(service.lever, customerLever))
        return true;
    sendStep(LevelNotice);
    return false;
}

// Must run before a subscribe or unsubscribe step, whose request is built from these fields.
void ServiceFamilyViewController::keep(const ServiceRecord& service)
{
    strSerID = service.id;
    strSerWayNO = service.fwqd;
    strOrderState = service.dzzt;
}

// The tag lets the delegate tell which question was answered.
void ServiceFamilyViewController::showSheet(const std::string& title, int tag, UIView* in)
{
    m_sheet = std::make_shared<UIActionSheet>(title, sharedAs<UIActionSheetDelegate>(), "取消", "确定");
    m_sheet->setTag(tag);
    m_sheet->showInView(in);
}

void ServiceFamilyViewController::openConfirmation(const ServiceRecord& service)
{
    if (!passesLevelTest(service))
        return;
    auto screen = KAVOrderComfirmViewController::passParamFromUpClass(service.fwmlname, service.name, service.dzzt, service.note, service.id, service.fwqd);
    screen->setTitle(service.name);
    if (auto* stack = navigationController())
        stack->pushViewController(screen, true);
}
