/*
 * Runs one screen for either delivery channel and reads what differs from m_channel. The list
 * reply passes through readList into the contact field and m_services, from which the table draws
 * its rows; a button's tag or a row's index leads back into m_services. Actions take two steps:
 * modifyContact or buttonDidClick checks the input and shows a sheet, then
 * actionSheetClickedButtonAtIndex sends the request. viewWillDidLoad has to run first, because
 * readList and modifyContact use the field and table it creates.
 */
#include "info/ServiceOrderingViewController.h"

#include "network/KAVTCRS.h"
#include "network/KAVUIFactory.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "uikit/KAVTextField.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Needs exactly 11 characters and a listed prefix: 138 followed by eight digits passes, 140
// followed by eight digits is refused. Empty text fails the same test and gets the same alert.
std::optional<ServiceChannel::Refusal> checkMobile(const std::string& text)
{
    static constexpr std::array<const char*, 29> kPrefixes = { "130", "131", "132", "133", "134", "135", "136", "137", "138", "139",
        "147", "150", "151", "152", "153", "154", "155", "156", "157", "158", "159", "180", "182", "183", "185", "186", "187",
        "188", "189" };
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    const bool known = std::any_of(kPrefixes.begin(), kPrefixes.end(), [&](const char* p) { return text.rfind(p, 0) == 0; });
    // The number pad types digits only; a pasted text must not reshape the request.
    if (text.size() == 11 && known && requestParameterValue(text))
        return std::nullopt;
    return ServiceChannel::Refusal { "请输入正确手机号码", std::nullopt };
}

// The two refusals fill the alert differently: empty text puts the prompt in the title, a
// malformed address puts it in the message under an empty title.
std::optional<ServiceChannel::Refusal> checkEmail(const std::string& text)
{
    if (text.empty())
        return ServiceChannel::Refusal { "请输入邮箱地址", std::nullopt };
    // The address pattern lets any character stand before the last part, "&" and "=" among them.
    if (!KAVUIFactory::isEmailAddress(text) || !requestParameterValue(text))
        return ServiceChannel::Refusal { "", "请输入正确的邮箱地址" };
    return std::nullopt;
}

} // namespace

const ServiceChannel& ServiceChannel::sms()
{
    // Static because the controllers keep only a reference to it. The values fill the fields by
    // position, so a new field has to be added in the same place here and in email(). Of the four
    // closing flags only scrolls is on.
    static const ServiceChannel channel { "8", "电话号码", "请输入电话号码", UIKeyboardType::NumberPad, "sj", checkMobile,
        "您确认要修改为如下手机号吗？\n", ServiceFamilyViewController::ChangeMobile, false, false, true, false };
    return channel;
}

const ServiceChannel& ServiceChannel::email()
{
    // The four flags are the reverse of the SMS ones: scrolls is off, the other three are on.
    static const ServiceChannel channel { "2", "邮箱地址", "请输入邮箱地址", UIKeyboardType::EmailAddress, "email", checkEmail,
        "您确认要修改为如下邮件地址吗？\n", ServiceFamilyViewController::ChangeEmail, true, true, false, true };
    return channel;
}

// MARK: Set-up

void ServiceOrderingViewController::viewWillDidLoad()
{
    removeToolbarForContent();
    SetNavigationRightButtons(false);
    m_tableView = ServiceRequests::addTable(*contentView, sharedAs<UITableViewDelegate>(), sharedAs<UITableViewDataSource>());
    m_tableView->setScrollEnabled(m_channel.scrolls);

    // The field and its button are created once here and placed later by cellForRowAtIndexPath, so
    // typed text outlives a table reload.
    m_contact = KAVTextField::TextFieldWithFrame(CGRectMake(95, 7, 150, 35), 50, m_channel.placeholder, m_channel.keyboard);
    m_contactButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_contactButton->setFrame(CGRectMake(250, 8, 55, 35));
    m_contactButton->setBackgroundImage(UIImage::imageNamed("customBtnBg"), UIControlStateNormal);
    m_contactButton->setTitle("修改", UIControlStateNormal);
    m_contactButton->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    m_contactButton->addTarget(this, &ServiceOrderingViewController::modifyContact, UIControlEventTouchUpInside);
}

// MARK: Reply

void ServiceOrderingViewController::readList(std::vector<std::shared_ptr<KAVTCRS>>& sets)
{
    // A set that the reply lacks is treated like an error set, which keeps a short reply from
    // being read past its end.
    auto usable = [&](size_t i) { return i < sets.size() && !sets[i]->isError(); };
    // Set 0 is the customer, set 1 the contact. With listErrorsShown the first unusable one raises
    // an alert and ends the reading, so services and table stay as they were. Without it the bad
    // set is skipped and the rest is still used.
    for (size_t i : { 0, 1 }) {
        if (!usable(i) && m_channel.listErrorsShown) {
            // A missing set counts as an error set without a message.
            showAlertMessage(i < sets.size() ? ServiceRequests::failureText(*sets[i]) : std::string("操作失败，错误号："), std::nullopt);
            return;
        }
        if (!usable(i))
            continue;
        if (i == 0) {
            readCustomer(*sets[0]);
        } else if (sets[1]->fetchFirst()) {
            // A record without the contact field clears the text; a set without records never gets
            // here and leaves the text alone.
            m_contact->setText(sets[1]->toStringWithFieldName(m_channel.contactField).value_or(""));
        }
    }
    if (usable(2)) {
        // Cleared only once the new set is known to be usable, so a failed services set keeps the
        // previous rows.
        m_services.clear();
        for (auto& service : ServiceRequests::services(*sets[2]))
            if (service.fwqd == m_channel.code)
                m_services.push_back(service);
    }
    m_tableView->reloadData();
}

// MARK: Actions

void ServiceOrderingViewController::modifyContact(UIButton*)
{
    const std::string text = m_contact->getText();
    if (auto refusal = m_channel.check(text)) {
        showAlertMessage(refusal->first, refusal->second);
        return;
    }
    // Kept apart from the field, so the request carries the text that was checked and shown, even
    // if the field is edited while the sheet is up.
    m_newContact = text;
    showSheet(m_channel.question + text, kChangeSheet, m_channel.sheetsInContentView ? contentView.get() : view().get());
}

void ServiceOrderingViewController::buttonDidClick(UIButton* sender)
{
    // The tag is a row index given out when the cell was built; the list may have become shorter
    // since.
    if (!sender || sender->tag() < 0 || static_cast<size_t>(sender->tag()) >= m_services.size())
        return;
    const ServiceRecord& service = m_services[static_cast<size_t>(sender->tag())];
    if (!passesLevelTest(service))
        return;
    keep(service);
    // An empty or non-numeric state reads as 0 and asks to subscribe. The sheet handler repeats
    // this test on strOrderState, so both must stay alike or the question and the request would
    // disagree.
    const bool subscribe = std::atoi(strOrderState.c_str()) == 0;
    showSheet(std::string(subscribe ? "您确认要订制该项服务吗？\n" : "您确认要退订该项服务吗？\n") + service.name, kServiceSheet,
        m_channel.sheetsInContentView ? contentView.get() : view().get());
}

void ServiceOrderingViewController::actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex)
{
    // Only button 0 confirms; any other index sends nothing.
    if (buttonIndex != 0 || !actionSheet)
        return;
    const int tag = actionSheet->tag();
    // Has to be tested first: with otherSheetsConfirm the next branch takes every remaining tag
    // and would turn a contact change into a subscription.
    if (tag == kChangeSheet) {
        sendChange(m_channel.changeStep, m_newContact);
    } else if (tag == kServiceSheet || m_channel.otherSheetsConfirm) {
        sendStep(std::atoi(strOrderState.c_str()) == 0 ? Subscribe : Unsubscribe);
    }
}

// MARK: Table

std::shared_ptr<UITableViewCell> ServiceOrderingViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    const double width = tableView.bounds().size.width;
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "");
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    if (indexPath.section == 0) {
        auto label = std::make_shared<UILabel>(CGRectMake(10, 7, 85, 35));
        label->setText(m_channel.label);
        label->setFont(UIFont::systemFontOfSize(20));
        label->setBackgroundColor(UIColor::clearColor());
        cell->contentView()->addSubview(label);
        // The same field and button go into each newly built contact cell; adding a view to a new
        // parent takes it out of the old one.
        cell->contentView()->addSubview(m_contact);
        cell->contentView()->addSubview(m_contactButton);
    } else if (static_cast<size_t>(indexPath.row) < m_services.size()) {
        const ServiceRecord& service = m_services[static_cast<size_t>(indexPath.row)];
        auto state = ServiceRequests::fillServiceRow(*cell, service, width, "未订制", "已订制");
        state->setTag(indexPath.row);
        state->addTarget(this, &ServiceOrderingViewController::buttonDidClick, UIControlEventTouchUpInside);
    }
    ServiceRequests::addRowSeparator(*cell, width);
    return cell;
}

void ServiceOrderingViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // A tap on the contact row in section 0 only loses its highlight.
    if (indexPath.section == 1 && static_cast<size_t>(indexPath.row) < m_services.size())
        openConfirmation(m_services[static_cast<size_t>(indexPath.row)]);
}
