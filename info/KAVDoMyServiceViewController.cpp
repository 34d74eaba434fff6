/*
 * Lists a customer's subscribed services and lets the contact data be changed. A reply goes
 * through readList, which fills the two fields and sorts the services into the e-mail and SMS
 * lists; the table is then rebuilt from them. Whether a section is open is kept nowhere but in the
 * selected state of its expand button. Row numbers and button tags are one higher than the list
 * index, because row 0 is the section's heading, and the handlers rely on that.
 */
#include "info/KAVDoMyServiceViewController.h"

#include "info/ServiceOrderingViewController.h"
#include "network/KAVTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "uikit/KAVTextField.h"

#include <algorithm>

namespace {

std::shared_ptr<UIButton> changeButton(CGRect frame)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundImage(UIImage::imageNamed("customBtnBg"), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(20));
    button->setTitle("修改", UIControlStateNormal);
    button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    return button;
}

std::shared_ptr<UILabel> rowLabel(const std::string& text, CGRect frame, double size)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize(size));
    label->setTextColor(UIColor::darkGrayColor());
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

} // namespace

// MARK: Set-up

void KAVDoMyServiceViewController::viewWillDidLoad()
{
    removeToolbarForContent();
    SetNavigationRightButtons(false);
    m_tableView = ServiceRequests::addTable(*contentView, sharedAs<UITableViewDelegate>(), sharedAs<UITableViewDataSource>());

    // The fields and buttons are made once and kept as members, so typed text and the open or
    // closed state survive the table reloads that put them into new cells.
    m_emailText = KAVTextField::TextFieldWithFrame(CGRectMake(95, 3, 150, 35), 50, "请输邮箱地址", UIKeyboardType::EmailAddress);
    m_phoneText = KAVTextField::TextFieldWithFrame(CGRectMake(95, 3, 150, 35), 50, "请输入电话号码", UIKeyboardType::NumberPad);
    m_emailBtn = changeButton(CGRectMake(262, 4, 40, 35));
    m_emailBtn->addTarget(this, &KAVDoMyServiceViewController::modifyEmailAddr, UIControlEventTouchUpInside);
    m_phoneBtn = changeButton(CGRectMake(262, 4, 40, 35));
    m_phoneBtn->addTarget(this, &KAVDoMyServiceViewController::modifyPhoneNum, UIControlEventTouchUpInside);
    const double width = contentView->bounds().size.width;
    // The two expand buttons differ only in the section they are placed in. The selected state
    // picks the minus image and also tells numberOfRowsInSection to show the services.
    for (auto* expand : { &m_emailExpand, &m_smsExpand }) {
        *expand = UIButton::buttonWithType(UIButtonType::Custom);
        (*expand)->setFrame(CGRectMake(width - 45, 6, 30, 30));
        (*expand)->setBackgroundImage(UIImage::imageNamed("plus"), UIControlStateNormal);
        (*expand)->setBackgroundImage(UIImage::imageNamed("minus"), UIControlStateSelected);
        (*expand)->addTarget(this, &KAVDoMyServiceViewController::ShowExpandContents, UIControlEventTouchUpInside);
    }
}

// MARK: Reply

void KAVDoMyServiceViewController::readList(std::vector<std::shared_ptr<KAVTCRS>>& sets)
{
    // Error sets and missing sets leave their part as it was, without a message.
    auto usable = [&](size_t i) { return i < sets.size() && !sets[i]->isError(); };
    // The sets are read by position: the customer first, the contact data second, the services
    // third. A short reply therefore updates just the parts it has.
    if (usable(0))
        readCustomer(*sets[0]);
    if (usable(1) && sets[1]->fetchFirst()) {
        m_emailText->setText(sets[1]->toStringWithFieldName("email").value_or(""));
        m_phoneText->setText(sets[1]->toStringWithFieldName("sj").value_or(""));
    }
    // The lists are emptied only once a usable set is there, so a failed reply keeps the earlier
    // services on screen.
    if (usable(2)) {
        m_email.clear();
        m_sms.clear();
        for (auto& service : ServiceRequests::services(*sets[2])) {
            // Only records whose dzzt is "1" are listed; the rest of the set is passed over.
            if (service.dzzt != "1")
                continue;
            // Sorted by fwqd: "8" goes to the SMS list and "2" to the e-mail list. A record with
            // another value appears in neither section.
            if (service.fwqd == "8")
                m_sms.push_back(service);
            else if (service.fwqd == "2")
                m_email.push_back(service);
        }
    }
    m_tableView->reloadData();
}

// MARK: Actions

void KAVDoMyServiceViewController::modifyEmailAddr(UIButton*)
{
    // The same checks as the e-mail ordering screen's.
    const std::string text = m_emailText->getText();
    // An empty result from check means the address is accepted; otherwise the pair holds the two
    // texts of the alert.
    if (auto refusal = ServiceChannel::email().check(text)) {
        showAlertMessage(refusal->first, refusal->second);
        return;
    }
    sendChange(ChangeEmail, text);
}

void KAVDoMyServiceViewController::modifyPhoneNum(UIButton*)
{
    const std::string text = m_phoneText->getText();
    const bool digits = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The all_of test is true for an empty string, so the length test is what refuses an empty
    // field. Ten digits are refused and eleven are sent.
    if (text.size() <= 10 || !digits) {
        showAlertMessage("请输入正确手机号码", std::nullopt);
        return;
    }
    sendChange(ChangeMobile, text);
}

void KAVDoMyServiceViewController::ShowExpandContents(UIButton* sender)
{
    if (!sender)
        return;
    // The state must flip before the reload, since the row count is read from it.
    sender->setSelected(!sender->isSelected());
    m_tableView->reloadData();
}

void KAVDoMyServiceViewController::buttonClickSession0(UIButton* sender)
{
    unsubscribeFrom(kEmailSection, sender);
}

void KAVDoMyServiceViewController::buttonClickSession1(UIButton* sender)
{
    unsubscribeFrom(kSmsSection, sender);
}

void KAVDoMyServiceViewController::unsubscribeFrom(int section, UIButton* sender)
{
    const auto& list = services(section);
    // The tag is tested for being above 0 before the cast, as a negative number would turn into a
    // huge size_t. With 3 services the tags 1 to 3 pass, and 4 is dropped; this also covers a list
    // that has become shorter since the button was made.
    if (!sender || sender->tag() <= 0 || static_cast<size_t>(sender->tag()) > list.size())
        return;
    const ServiceRecord& service = list[static_cast<size_t>(sender->tag() - 1)];
    if (!passesLevelTest(service))
        return;
    // The sheet's answer brings only a button index, so the service is kept before the sheet
    // opens.
    keep(service);
    showSheet("您确认要退订该项服务吗？\n" + service.name, kUnsubscribeSheet, contentView.get());
}

void KAVDoMyServiceViewController::actionSheetClickedButtonAtIndex(UIActionSheet*, int buttonIndex)
{
    // Index 0 is the confirming button; another index leaves the subscription alone.
    if (buttonIndex == 0)
        sendStep(Unsubscribe);
}

// MARK: Table

int KAVDoMyServiceViewController::numberOfRowsInSection(UITableView&, int section)
{
    if (section == 0)
        return 3;
    // The heading row is always there, so a closed section has 1 row and an open one with 4
    // services has 5.
    return 1 + (expandButton(section)->isSelected() ? static_cast<int>(services(section).size()) : 0);
}

std::shared_ptr<UITableViewCell> KAVDoMyServiceViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    const double width = tableView.bounds().size.width;
    // Every cell is new; the fields and buttons move into it.
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "");
    const int section = indexPath.section;
    const int row = indexPath.row;
    // Row 0 is the heading in all three sections: it gets the grey background and keeps its
    // selection style.
    const bool grey = row == 0;
    if (!grey)
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    if (section == 0 && row == 0) {
        cell->contentView()->addSubview(rowLabel(customName, CGRectMake(10, 0, width - 20, 50), 22));
    } else if (section == 0) {
        const bool email = row == 1;
        cell->contentView()->addSubview(rowLabel(email ? "邮箱地址" : "电话号码", CGRectMake(10, 3, 85, 35), 20));
        cell->contentView()->addSubview(email ? m_emailText : m_phoneText);
        cell->contentView()->addSubview(email ? m_emailBtn : m_phoneBtn);
    } else if (row == 0) {
        cell->contentView()->addSubview(rowLabel(section == kEmailSection ? "邮件类" : "短信类", CGRectMake(10, 0, width - 60, 50), 22));
        cell->contentView()->addSubview(expandButton(section));
    } else if (static_cast<size_t>(row) <= services(section).size()) {
        // Row 1 shows service 0. The test above keeps a row beyond the list from being read; such
        // a row stays an empty cell.
        const ServiceRecord& service = services(section)[static_cast<size_t>(row - 1)];
        auto state = ServiceRequests::fillServiceRow(*cell, service, width, "未定制", "已定制");
        // unsubscribeFrom turns this tag back into an index by taking 1 off, so the two must
        // change together.
        state->setTag(row);
        // The tag holds just the row, so the section is carried by the choice of handler.
        state->addTarget(this, section == kEmailSection ? &KAVDoMyServiceViewController::buttonClickSession0 : &KAVDoMyServiceViewController::buttonClickSession1,
            UIControlEventTouchUpInside);
    }
    if (grey)
        cell->setBackgroundColor(UIColor::lightGrayColor());
    ServiceRequests::addRowSeparator(*cell, width);
    return cell;
}

void KAVDoMyServiceViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const int section = indexPath.section;
    if (section == 0)
        return;
    if (indexPath.row == 0) {
        // A tap on the heading acts as a tap on its button, so both ways share one state.
        ShowExpandContents(expandButton(section).get());
        return;
    }
    // Rows below the heading exist only while the section is open; row 1 opens service 0.
    if (static_cast<size_t>(indexPath.row) <= services(section).size())
        openConfirmation(services(section)[static_cast<size_t>(indexPath.row - 1)]);
}
