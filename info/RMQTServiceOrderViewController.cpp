/*
 * Lists the services a customer can order in two sections, subscribed and not subscribed, with a
 * filter in the title bar and a side panel for phone and e-mail. typeStep ties it together: set
 * before makeRequest(), it picks the request in buildRequestString() and decides in
 * parsResponseWithData() how the answer is read. The list answer fills m_lists and the index lists
 * in m_shown, from which the table draws its rows. A tapped check button is turned back into a
 * service through its tag, confirmed in a sheet and sent, after which the list is fetched anew.
 */
#include "info/RMQTServiceOrderViewController.h"

#include "info/ServiceRequests.h"
#include "network/KAVTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "uikit/CustomeAlertView.h"

#include <regex>

namespace {

// Indexed by filter, then section. Each base has 50 tags to itself, so rows 0 to 49 do not run
// into the next range; tagFor() moves higher rows to the wide scheme.
constexpr int kTagBases[3][2] = { { 100, 150 }, { 200, 250 }, { 300, 350 } };
constexpr int kWideBase = 1000000;
constexpr int kWideSection = 500000;
// Indexed by filter, section (0 subscribed, 1 not) and then 0 for kind 1 or 1 for the other kinds.
// Filters 1 and 2 hold a single kind each, so their last two entries are the same.
const char* const kIcons[3][2][2] = {
    { { "icon_RSS_SMS.png", "icon_RSS_email.png" }, { "icon_unRSS_SMS.png", "icon_unRSS_email.png" } },
    { { "icon_RSS_email.png", "icon_RSS_email.png" }, { "icon_unRSS_email.png", "icon_unRSS_email.png" } },
    { { "icon_RSS_SMS.png", "icon_RSS_SMS.png" }, { "icon_unRSS_SMS.png", "icon_unRSS_SMS.png" } },
};

double screenW() { return UIScreen::mainScreen().bounds().size.width; }

} // namespace

RMQTServiceOrderTableViewCell::RMQTServiceOrderTableViewCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier)
{
    m_iconImageView = std::make_shared<UIImageView>(CGRectMake(10, 20, 34, 20));
    contentView()->addSubview(m_iconImageView);
    m_lblTitle = std::make_shared<UILabel>(CGRectMake(54, 0, 150, 60));
    m_lblTitle->setNumberOfLines(0);
    m_lblTitle->setFont(UIFont::systemFontOfSize(20));
    m_lblTitle->setTextColor(UIColor::rgb255(82, 82, 82));
    contentView()->addSubview(m_lblTitle);
}

// MARK: Set-up

void RMQTServiceOrderViewController::viewWillDidLoad()
{
    flagOfduanxingAndAll = 0;
    bEditAddress = false;
    bShoRightView = false;
    view()->setBackgroundColor(UIColor::rgb255(246, 246, 246));
    contentView->setBackgroundColor(UIColor::rgb255(246, 246, 246));
    setNavigationBackButton();
    setMyNavigationRightBtn();
    setMyTitleView();

    const double height = UIScreen::mainScreen().bounds().size.height - 20 - 44;
    m_tableView = std::make_shared<UITableView>(CGRectMake(0, 0, view()->bounds().size.width, height), UITableViewStyle::Grouped);
    m_tableView->setBackgroundColor(UIColor::rgb255(238, 238, 238));
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setDelegate(sharedAs<UITableViewDelegate>());
    m_tableView->setDataSource(sharedAs<UITableViewDataSource>());
    contentView->addSubview(m_tableView);

    // The panel has to exist before the list is requested, because readList() writes into m_phone
    // and m_email.
    addRightView();
    typeStep = 0;
    makeRequest();
}

void RMQTServiceOrderViewController::setMyNavigationRightBtn()
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(0, 0, 23, 20));
    button->setImage(UIImage::imageNamed("function_personal.png"), UIControlStateNormal);
    button->addTarget(this, &RMQTServiceOrderViewController::showRightView, UIControlEventTouchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(button));
}

void RMQTServiceOrderViewController::setMyTitleView()
{
    const double width = screenW() / 2;
    m_titleView = std::make_shared<UIView>(CGRectMake(0, 0, width, 44));
    m_titleLabel = std::make_shared<UILabel>(CGRectZero);
    m_titleLabel->setFont(UIFont::systemFontOfSize(22));
    m_titleLabel->setTextColor(UIColor::whiteColor());
    m_titleLabel->setTextAlignment(NSTextAlignmentCenter);
    m_titleLabel->setBackgroundColor(UIColor::clearColor());
    m_titleView->addSubview(m_titleLabel);
    m_arrow = std::make_shared<UIImageView>(CGRectMake(0, 17, 13, 8));
    m_arrow->setImage(UIImage::imageNamed("btl_jt.png"));
    m_titleView->addSubview(m_arrow);
    // Transparent and added last, so it lies over label and arrow and a tap anywhere on the title
    // opens the filter.
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(0, 0, width, 44));
    button->setBackgroundColor(UIColor::clearColor());
    button->addTarget(this, &RMQTServiceOrderViewController::showGroupBoxAction, UIControlEventTouchUpInside);
    m_titleView->addSubview(button);
    setTitleWith(kFilterNames[0]);
    navigationItem().setTitleView(m_titleView);
}

// Centres the text and hangs the arrow 5 points after it: with a title view 160 wide and text 88
// wide the label covers x 36 to 124 and the arrow starts at 129.
void RMQTServiceOrderViewController::setTitleWith(const std::string& title)
{
    m_titleLabel->setText(title);
    const double textWidth = getFontSize(title, UIFont::systemFontOfSize(22)).width;
    const double width = m_titleView->bounds().size.width;
    m_titleLabel->setFrame(CGRectMake((width - textWidth) / 2, 0, textWidth, 44));
    m_arrow->setFrame(CGRectMake((width + textWidth) / 2 + 5, 17, 13, 8));
}

void RMQTServiceOrderViewController::addRightView()
{
    const double width = screenW() - 80;
    // Starts just past the right edge; showRightView() slides it to x 80, where its width of
    // screenW() - 80 reaches exactly to the edge.
    m_rightView = std::make_shared<UIView>(CGRectMake(screenW(), 0, width, view()->bounds().size.height));
    m_rightView->setBackgroundColor(UIColor::rgb255(45, 45, 45));
    auto titleImage = std::make_shared<UIImageView>(CGRectMake(0, 0, width, 44));
    titleImage->setImage(UIImage::imageNamed("hall_address_bg_title.png"));
    m_rightView->addSubview(titleImage);
    auto title = std::make_shared<UILabel>(CGRectMake(0, 0, width, 44));
    title->setText("订制地址设置");
    title->setTextColor(UIColor::whiteColor());
    title->setTextAlignment(NSTextAlignmentCenter);
    title->setBackgroundColor(UIColor::clearColor());
    m_rightView->addSubview(title);
    m_editButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_editButton->setFrame(CGRectMake(width - 40, 7, 30, 30));
    m_editButton->setImage(UIImage::imageNamed("function_edit_grey.png"), UIControlStateNormal);
    m_editButton->addTarget(this, &RMQTServiceOrderViewController::enableTextFieldAction, UIControlEventTouchUpInside);
    m_rightView->addSubview(m_editButton);

    // Builds a caption 36 high with its input directly below, 72 in all, which is why the second
    // pair starts at 44 + 72 = 116.
    auto field = [&](const char* caption, double y, UIKeyboardType keyboard, const char* placeholder) {
        auto label = std::make_shared<UILabel>(CGRectMake(10, y, width, 36));
        label->setText(caption);
        label->setTextColor(UIColor::whiteColor());
        label->setBackgroundColor(UIColor::clearColor());
        m_rightView->addSubview(label);
        auto text = std::make_shared<UITextField>(CGRectMake(10, y + 36, width - 20, 36));
        text->setKeyboardType(keyboard);
        text->setFont(UIFont::systemFontOfSize(18));
        text->setClearButtonMode(UITextFieldViewMode::WhileEditing);
        text->setPlaceholder(placeholder);
        text->layer().setBorderWidth(0.5);
        text->layer().setBorderColor(UIColor::grayColor());
        text->layer().setCornerRadius(1);
        m_rightView->addSubview(text);
        return text;
    };
    m_email = field("邮箱地址", 44, UIKeyboardType::EmailAddress, "请输入邮箱地址");
    m_phone = field("手机号", 116, UIKeyboardType::NumberPad, "请输入手机号码");
    setFieldsEditable(false);

    auto tap = std::make_shared<UITapGestureRecognizer>(TargetAction<UIGestureRecognizer>(this, &RMQTServiceOrderViewController::handleSingleTapFrom));
    m_rightView->addGestureRecognizer(tap);
    view()->addSubview(m_rightView);
}

void RMQTServiceOrderViewController::setFieldsEditable(bool editable)
{
    for (auto& f : { m_email, m_phone }) {
        f->setEnabled(editable);
        f->setTextColor(editable ? UIColor::blackColor() : UIColor::whiteColor());
        f->setBackgroundColor(editable ? UIColor::whiteColor() : UIColor::rgb255(95, 95, 95));
    }
}

// MARK: Requests

std::optional<std::string> RMQTServiceOrderViewController::buildRequestString()
{
    switch (typeStep) {
    case 0:
        return ServiceRequests::send(*this, ServiceRequests::list());
    case 2: {
        // The phone goes out when it alone changed (2) or as the first half of a double change (3
        // with count 0). The e-mail goes out for 1, and for 3 once the count is 1.
        const bool phone = m_flagFoeEmailAndPhone == 2 || (m_flagFoeEmailAndPhone == 3 && m_count_forEmailAndPhone == 0);
        // Both values passed their patterns, which admit neither "&" nor "=".
        return ServiceRequests::send(*this, phone ? ServiceRequests::changeMobile(m_phone->text()) : ServiceRequests::changeEmail(m_email->text()));
    }
    case 3:
        return ServiceRequests::send(*this, ServiceRequests::unsubscribe(strSerID, strSerWayNO));
    case 4:
        return ServiceRequests::send(*this, ServiceRequests::subscribe(strSerID, strSerWayNO));
    case 5:
        return ServiceRequests::send(*this, ServiceRequests::levelNotice());
    default:
        return std::nullopt;
    }
}

void RMQTServiceOrderViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage("数据解析错误", std::nullopt);
        return;
    }
    KAVTCRS& first = *sets[0];
    if (first.isError()) {
        showAlertMessage(first.getError().value_or(""), std::nullopt);
        return;
    }
    switch (typeStep) {
    case 0:
        readList(sets);
        break;
    case 1:
    case 2:
        // A change of both values takes two requests under the same typeStep. The first answer is
        // for the phone: it sets the count to 1 and sends the e-mail without a message. The second
        // answer then skips this block and gets the message below.
        if (m_flagFoeEmailAndPhone == 3 && m_count_forEmailAndPhone != 1) {
            // The e-mail part follows only when the phone part went through.
            if (!ServiceRequests::succeeded(first)) {
                showAlertMessage(ServiceRequests::failureText(first), std::nullopt);
                return;
            }
            m_count_forEmailAndPhone = 1;
            makeRequest();
            return;
        }
        showAlertMessage(ServiceRequests::succeeded(first) ? "用户信息修改成功" : ServiceRequests::failureText(first), std::nullopt);
        break;
    case 3:
    case 4: {
        if (!ServiceRequests::succeeded(first)) {
            showAlertMessage(ServiceRequests::failureText(first), std::nullopt);
            break;
        }
        // Noted before typeStep goes back to 0 for the new list, since the message still depends
        // on which step was answered.
        const bool unsubscribed = typeStep == 3;
        typeStep = 0;
        makeRequest();
        showAlertMessage(unsubscribed ? "服务退订成功" : "服务定制成功", std::nullopt);
        break;
    }
    case 5:
        first.fetchFirst();
        showAlertMessage(first.toStringWithFieldName("info").value_or(""), std::nullopt);
        break;
    default:
        break;
    }
}

// Takes up to three sets: the customer, the contact data and the services. If the second or third
// is absent or in error, the values from an earlier answer stay in place, and the table is
// reloaded in either case.
void RMQTServiceOrderViewController::readList(const std::vector<std::shared_ptr<KAVTCRS>>& sets)
{
    auto text = [](KAVTCRS& set, const char* name) { return set.toStringWithFieldName(name).value_or(""); };
    if (sets[0]->fetchFirst()) {
        customerName = text(*sets[0], "khcm");
        customerLever = text(*sets[0], "khjb");
    }
    if (sets.size() > 1 && !sets[1]->isError() && sets[1]->fetchFirst()) {
        // Kept beside the fields as the values to compare with, so enableTextFieldAction() can
        // tell which one was edited.
        m_stringForPhone = text(*sets[1], "sj");
        m_stringForEmail = text(*sets[1], "email");
        m_phone->setText(m_stringForPhone);
        m_email->setText(m_stringForEmail);
    }
    if (sets.size() > 2 && !sets[2]->isError()) {
        for (auto& l : m_lists)
            l.clear();
        for (auto& record : ServiceRequests::services(*sets[2])) {
            Service s { record };
            // Kind 1 is fwqd "8" and goes to list 2; kind 2 is "2" or "12" and goes to list 1.
            // Other services are found in list 0 alone, which takes them all.
            s.kind = s.fwqd == "8" ? 1 : (s.fwqd == "2" || s.fwqd == "12") ? 2 : 0;
            if (s.kind == 1)
                m_lists[2].push_back(s);
            else if (s.kind == 2)
                m_lists[1].push_back(s);
            m_lists[0].push_back(s);
        }
        for (size_t f = 0; f < 3; ++f) {
            m_shown[f][0].clear();
            m_shown[f][1].clear();
            // Stores positions in m_lists[f], not copies, so both must be rebuilt together. With
            // dzzt "1", "0", "1" section 0 gets 0 and 2, and section 1 gets 1.
            for (size_t i = 0; i < m_lists[f].size(); ++i)
                m_shown[f][m_lists[f][i].dzzt == "0" ? 1 : 0].push_back(i);
        }
    }
    m_tableView->reloadData();
}

// MARK: Rows

int RMQTServiceOrderViewController::tagFor(int filter, int section, int row)
{
    // Filter 1, section 1 gives 250 + 7 = 257 for row 7, and 2000000 + 500000 + 60 = 2500060 for
    // row 60. Distinct tags need a row below kWideSection.
    if (row < 50)
        return kTagBases[filter][section] + row;
    return kWideBase * (filter + 1) + kWideSection * section + row;
}

// Inverse of tagFor(). 2500060 divided by 1000000 is 2, which fits filter 1; the rest, 500060,
// gives section 1 and row 60. A tag made under another filter yields nullopt instead of a row of
// the current one.
std::optional<std::pair<int, int>> RMQTServiceOrderViewController::rowOfTag(int filter, int tag)
{
    if (filter < 0 || filter > 2)
        return std::nullopt;
    if (tag >= kWideBase) {
        if (tag / kWideBase != filter + 1)
            return std::nullopt;
        const int rest = tag % kWideBase;
        return std::pair(rest / kWideSection, rest % kWideSection);
    }
    for (int section : { 0, 1 }) {
        const int row = tag - kTagBases[filter][section];
        if (row >= 0 && row < 50)
            return std::pair(section, row);
    }
    return std::nullopt;
}

// Goes through m_shown to the entry in m_lists under the current filter. A row out of range gives
// null; section must be 0 or 1. The pointer holds only until readList() next clears the lists.
const RMQTServiceOrderViewController::Service* RMQTServiceOrderViewController::serviceAt(int section, int row) const
{
    const auto& shown = m_shown[static_cast<size_t>(flagOfduanxingAndAll)][static_cast<size_t>(section)];
    if (row < 0 || static_cast<size_t>(row) >= shown.size())
        return nullptr;
    return &m_lists[static_cast<size_t>(flagOfduanxingAndAll)][shown[static_cast<size_t>(row)]];
}

int RMQTServiceOrderViewController::numberOfRowsInSection(UITableView&, int section)
{
    return static_cast<int>(m_shown[static_cast<size_t>(flagOfduanxingAndAll)][static_cast<size_t>(section)].size());
}

std::shared_ptr<UITableViewCell> RMQTServiceOrderViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier("MyIdentifier");
    if (!cell)
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "MyIdentifier");
    // A reused cell still carries the views of its former row, so they go before new ones are
    // added. The loop runs over a copy because removal changes the original list.
    for (auto& sub : std::vector(cell->contentView()->subviews()))
        sub->removeFromSuperview();
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    const Service* service = serviceAt(indexPath.section, indexPath.row);
    if (!service)
        return cell;
    const int filter = flagOfduanxingAndAll;
    const int section = indexPath.section;
    auto icon = std::make_shared<UIImageView>(CGRectMake(5, 20, 32, 20));
    icon->setImage(UIImage::imageNamed(kIcons[filter][section][service->kind == 1 ? 0 : 1]));
    cell->contentView()->addSubview(icon);
    auto name = std::make_shared<UILabel>(CGRectMake(42, 0, screenW() - 100, 60));
    name->setText(service->name);
    name->setNumberOfLines(0);
    name->setBackgroundColor(UIColor::clearColor());
    cell->contentView()->addSubview(name);
    auto check = UIButton::buttonWithType(UIButtonType::Custom);
    check->setFrame(CGRectMake(0, 0, 24, 24));
    check->setBackgroundImage(UIImage::imageNamed(section == 0 ? "search_list_checked2.png" : "search_list_unchecked2.png"), UIControlStateNormal);
    check->setTag(tagFor(filter, section, indexPath.row));
    check->addTarget(this, &RMQTServiceOrderViewController::buttonSelectClick, UIControlEventTouchUpInside);
    cell->setAccessoryView(check);
    auto line = std::make_shared<UIView>(CGRectMake(5, 59.5, screenW() - 10, 0.5));
    line->setBackgroundColor(UIColor::rgb255(238, 238, 238));
    cell->contentView()->addSubview(line);
    return cell;
}

void RMQTServiceOrderViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
}

// MARK: Subscribing and unsubscribing

void RMQTServiceOrderViewController::buttonSelectClick(UIButton* sender)
{
    if (!sender)
        return;
    auto place = rowOfTag(flagOfduanxingAndAll, sender->tag());
    const Service* service = place ? serviceAt(place->first, place->second) : nullptr;
    if (!service)
        return;
    // When qualifies() refuses the customer's level no sheet opens; step 5 fetches a notice text
    // to show instead.
    if (!ServiceRequests::qualifies(service->lever, customerLever)) {
        typeStep = 5;
        makeRequest();
        return;
    }
    // Copied out because the sheet answers later, when the list and the pointer into it may have
    // changed.
    strSerID = service->id;
    strSerWayNO = service->fwqd;
    strOrderState = service->dzzt;
    const bool subscribe = std::atoi(strOrderState.c_str()) == 0;
    m_sheet = std::make_shared<UIActionSheet>(std::string(subscribe ? "您确认要订制该项服务吗？\n" : "您确认要退订该项服务吗？\n") + service->name,
        sharedAs<UIActionSheetDelegate>(), "取消", "确定");
    m_sheet->setTag(1001);
    m_sheet->showInView(view().get());
}

void RMQTServiceOrderViewController::actionSheetClickedButtonAtIndex(UIActionSheet*, int buttonIndex)
{
    m_sheet.reset();
    if (buttonIndex != 0)
        return;
    // Index 0 was the confirm button. A state of "0" leads to step 4, subscribe, and "1" to step
    // 3, unsubscribe.
    typeStep = std::atoi(strOrderState.c_str()) == 0 ? 4 : 3;
    makeRequest();
}

// MARK: Filter

void RMQTServiceOrderViewController::showGroupBoxAction(UIButton*)
{
    m_downList = std::make_shared<ServiceOrderDownList>(CGRectMake(0, 0, 290, 150));
    m_downList->resetFlag(flagOfListcell);
    m_downList->delegate = sharedAs<ServiceOrderDownListDelegate>();
    m_filterBox = makeTradeBox(m_downList, 100, 3);
}

void RMQTServiceOrderViewController::youSelectedServiceOrderDownListKeyName(const std::string& name)
{
    m_selectedGroupKeyName = name;
    closeBox(m_filterBox);
    m_downList.reset();
    // A name outside kFilterNames changes neither filter nor title. No new request is needed: each
    // filter has its own lists ready, so a reload is enough.
    for (int i = 0; i < 3; ++i) {
        if (name == kFilterNames[i]) {
            flagOfduanxingAndAll = i;
            flagOfListcell = i;
            setTitleWith(name);
            m_tableView->reloadData();
        }
    }
}

// MARK: Address change

void RMQTServiceOrderViewController::showRightView(UIButton*)
{
    bShoRightView = !bShoRightView;
    auto panel = m_rightView;
    const double x = bShoRightView ? 80 : screenW();
    UIView::animateWithDuration(0.5, [panel, x] {
        CGRect frame = panel->frame();
        frame.origin.x = x;
        panel->setFrame(frame);
    });
}

void RMQTServiceOrderViewController::handleSingleTapFrom(UIGestureRecognizer*)
{
    m_email->resignFirstResponder();
    m_phone->resignFirstResponder();
}

bool RMQTServiceOrderViewController::validateEmail(const std::string& text)
{
    // regex_match needs the whole text to fit. The part after the last dot takes 2 to 4 letters,
    // so an address ending in ".info" passes and one ending in ".museum" does not.
    static const std::regex pattern("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}");
    return std::regex_match(text, pattern);
}

bool RMQTServiceOrderViewController::validateMobile(const std::string& text)
{
    // Three leading characters starting with 13, 15 or 18, then eight digits. After 15 the digit 4
    // is excluded, so 153 is accepted and 154 refused.
    static const std::regex pattern("^((13[0-9])|(15[^4,\\D])|(18[0,0-9]))\\d{8}$");
    return std::regex_match(text, pattern);
}

void RMQTServiceOrderViewController::enableTextFieldAction(UIButton*)
{
    // One button serves both modes: the first tap unlocks the fields, the second checks and sends
    // them. A failed check returns before the end, so the fields stay open for correction.
    if (!bEditAddress) {
        setFieldsEditable(true);
        m_email->becomeFirstResponder();
        m_editButton->setImage(UIImage::imageNamed("function_OK_grey.png"), UIControlStateNormal);
        bEditAddress = true;
        return;
    }
    // The e-mail result is kept rather than acted on at once, so that a wrong phone number is
    // reported in the same tap.
    const bool emailOk = validateEmail(m_email->text());
    if (!emailOk)
        showAlertMessage("提示", "邮箱格式错误");
    if (!validateMobile(m_phone->text())) {
        showAlertMessage("提示", "手机号码有误");
        return;
    }
    if (!emailOk)
        return;
    const bool phoneChanged = m_phone->text() != m_stringForPhone;
    const bool emailChanged = m_email->text() != m_stringForEmail;
    // 1 is e-mail only, 2 phone only, 3 both, 4 neither. For 3 the count goes back to 0, as an
    // earlier double change leaves it at 1 and the phone request would be skipped.
    m_flagFoeEmailAndPhone = phoneChanged ? (emailChanged ? 3 : 2) : (emailChanged ? 1 : 4);
    if (m_flagFoeEmailAndPhone == 3)
        m_count_forEmailAndPhone = 0;
    typeStep = 2;
    modifyPhoneOrEmail();
    handleSingleTapFrom(nullptr);
    setFieldsEditable(false);
    m_editButton->setImage(UIImage::imageNamed("function_edit_grey.png"), UIControlStateNormal);
    bEditAddress = false;
}

void RMQTServiceOrderViewController::modifyPhoneOrEmail()
{
    // With 4 there is nothing to send, yet the caller still locks the fields and leaves edit mode.
    if (m_flagFoeEmailAndPhone != 4)
        makeRequest();
}
