/*
 * Collects an application for a new account and hands it to a confirmation page. The bank and
 * branch lists come from a request sent on loading; the form's controls are members that outlive
 * the table and are put into new cells at each reload. Ticks and the new-or-existing choice are
 * stored only in the selected states of the buttons, which the row heights, the checks and the
 * submitted text read back. Arrays with one entry per kMarkets element share the same index
 * throughout, and onCommandOK checks the whole form before the next page is pushed.
 */
#include "info/KAVGetNewAccountViewController.h"

#include "info/RMQTConfirmNewAccountViewController.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPickerView.h"
#include "uikit/DisplayCell.h"
#include "uikit/KAVSelectCell.h"
#include "uikit/KAVSheetPicker.h"

#include <algorithm>

namespace {

// The order is that of kFields in cellForRowAtIndexPath, which pairs caption and field by row
// number; a change here needs the same change there.
constexpr const char* kPersonalCaptions[] = { "您的姓名", "营销人员编号", "身份证号", "手机号码", "联系地址" };
// Compared with the start of the mobile number in onCommandOK; a number whose first three digits
// are not listed is refused.
constexpr const char* kMobilePrefixes[] = { "134", "135", "136", "137", "138", "139", "147", "150", "151", "152", "157",
    "158", "159", "182", "183", "187", "188", "130", "131", "132", "154", "155", "156", "185", "186", "133", "153", "189", "180" };
// The tags let actionSheetClickedButtonAtIndex tell which list a sheet was opened for.
constexpr int kBankSheetTag = 100;
constexpr int kBranchSheetTag = 101;
// The account fields sit low in the table; the whole form rises this far while one is edited.
constexpr double kAccountFieldLift = 200;

// True for empty text, so callers test for that themselves. Bytes of non-ASCII characters fall
// outside '0' to '9' and make it false.
bool allDecimalDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The button swaps its image by its selected state alone, so setSelected is enough to show a tick
// or a chosen option.
std::shared_ptr<UIButton> appointmentButton(CGRect frame, const char* normal, const char* selected)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setImage(UIImage::imageNamed(normal), UIControlStateNormal);
    button->setImage(UIImage::imageNamed(selected), UIControlStateSelected);
    return button;
}

std::shared_ptr<UILabel> appointmentLabel(CGRect frame, const std::string& text)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setTextColor(UIColor::blackColor());
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

} // namespace

// MARK: Set-up

void KAVGetNewAccountViewController::viewWillDidLoad()
{
    // The toolbar stays hidden; the content view already fills the room under the navigation bar.
    setNavigationBackButton();
    contentView->setBackgroundColor(UIColor::whiteColor());
    SetViews();
    // parsResponseWithData appends to these lists, so they have to start out empty.
    bankArray.clear();
    yybArray.clear();
    setTitle("预约开户");
    // The session string goes with the list request, so it travels encrypted.
    encryptData = true;
    willRequestDidLoad = true;
}

// Builds a drop-down look from two buttons side by side, both running the same action. The wide
// one is handed back through the reference because choose later writes the chosen name on it; the
// small arrow button is owned by the holder view alone.
std::shared_ptr<UIView> KAVGetNewAccountViewController::chooser(double width, std::shared_ptr<UIButton>& button,
    void (KAVGetNewAccountViewController::*action)(UIButton*))
{
    auto holder = std::make_shared<UIView>(CGRectMake(0, 0, width + 30, 25));
    button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(0, 0, width, 25));
    button->setBackgroundImage(UIImage::imageNamed("displayLabel"), UIControlStateNormal);
    button->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    button->addTarget(this, action, UIControlEventTouchUpInside);
    holder->addSubview(button);
    auto right = UIButton::buttonWithType(UIButtonType::Custom);
    right->setFrame(CGRectMake(width, 0, 30, 25));
    right->setImage(UIImage::imageNamed("displayButton"), UIControlStateNormal);
    right->addTarget(this, action, UIControlEventTouchUpInside);
    holder->addSubview(right);
    return holder;
}

// Creates the form's controls once, without putting the fields into the view: the cells take them
// in later. Only the two bottom buttons are added to the content view here.
void KAVGetNewAccountViewController::SetViews()
{
    // The length argument is also what tells the fields apart in use: 18 for the card number, 11
    // for the mobile number, and the market's own account length further down.
    auto field = [this](double width, size_t length, const char* placeholder, UIKeyboardType keyboard) {
        auto f = KAVTextField::TextFieldWithFrame(CGRectMake(0, 0, width, 38), length, placeholder, keyboard);
        f->setFont(getDefaultFont());
        f->setFieldDelegate(sharedAs<KAVTextFieldDelegate>());
        return f;
    };
    nameTextField = field(150, 16, "必填", UIKeyboardType::Default);
    marketManNumText = field(150, 5, "选填", UIKeyboardType::NumberPad);
    cardNumTextField = field(150, 18, "必填", UIKeyboardType::NumbersAndPunctuation);
    phoneNumTextField = field(150, 11, "必填", UIKeyboardType::NumberPad);
    addressTextField = field(210, 40, "必填", UIKeyboardType::Default);

    for (size_t i = 0; i < kMarkets.size(); ++i) {
        textBtn[i] = appointmentButton(CGRectMake(0, 0, 31, 31), "checkbox", "checkedbox");
        // The hundreds of a tag name the kind of button and the rest is the market index, so 100,
        // 200 and 300 plus i must match the sums in textbtnSelected and OpenOrOpened. The scheme
        // holds for up to 100 markets.
        textBtn[i]->setTag(100 + int(i));
        textBtn[i]->addTarget(this, &KAVGetNewAccountViewController::textbtnSelected, UIControlEventTouchUpInside);
        m_xkBtn[i] = appointmentButton(CGRectMake(0, 0, 31, 31), "rbnor", "rbch");
        m_xkBtn[i]->setTag(200 + int(i));
        m_xkBtn[i]->addTarget(this, &KAVGetNewAccountViewController::OpenOrOpened, UIControlEventTouchUpInside);
        m_ykBtn[i] = appointmentButton(CGRectMake(0, 0, 31, 31), "rbnor", "rbch");
        m_ykBtn[i]->setTag(300 + int(i));
        m_ykBtn[i]->addTarget(this, &KAVGetNewAccountViewController::OpenOrOpened, UIControlEventTouchUpInside);
        m_nameLabel[i] = appointmentLabel(CGRectMake(0, 0, 90, 31), kMarkets[i].caption);
        m_xkLabel[i] = appointmentLabel(CGRectMake(0, 0, 35, 31), "新开");
        m_ykLabel[i] = appointmentLabel(CGRectMake(0, 0, 35, 31), "已开");
        textField[i] = field(300, kMarkets[i].length, "", UIKeyboardType::NumberPad);
        // The account field accepts input only after the existing-account option is chosen;
        // OpenOrOpened switches it.
        textField[i]->setEnable(false);
        // The form starts with the first two markets ticked as new accounts. ResetInfo goes back
        // to the same choice, so change both together.
        const bool ticked = i < 2;
        textBtn[i]->setSelected(ticked);
        m_xkBtn[i]->setSelected(ticked);
    }
    bankButtonsView = chooser(90, bankButton, &KAVGetNewAccountViewController::ShowBanks);
    yybButtonsView = chooser(180, yybButton, &KAVGetNewAccountViewController::ShowDepartment);

    const double H = contentView->frame().size.height;
    auto bottom = [this](double x, double y, const char* title, void (KAVGetNewAccountViewController::*action)(UIButton*)) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(x, y, 150, 30));
        button->setBackgroundImage(UIImage::imageNamed("quoteTopButton"), UIControlStateNormal);
        button->setBackgroundImage(UIImage::imageNamed("quoteTopButtonSelected"), UIControlStateHighlighted);
        button->setTitle(title, UIControlStateNormal);
        button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateHighlighted);
        button->addTarget(this, action, UIControlEventTouchUpInside);
        contentView->addSubview(button);
    };
    // The buttons are 30 high and start 42 above the bottom edge, so they lie inside the strip of
    // 50 that viewWillAppear leaves free under the table.
    bottom(5, H - 42, "重填", &KAVGetNewAccountViewController::ResetInfo);
    bottom(165, H - 42, "提交", &KAVGetNewAccountViewController::onCommandOK);
}

// Makes a new table at each appearance, and viewWillDisappear drops it. Nothing typed or ticked is
// lost by this, as the controls belong to the controller and the new table's cells pick them up
// again.
void KAVGetNewAccountViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    CGRect frame = contentView->bounds();
    frame.size.height -= 50;
    myTableView = std::make_shared<UITableView>(frame, UITableViewStyle::Plain);
    myTableView->setSeparatorInset(UIEdgeInsetsZero);
    myTableView->setDelegate(sharedAs<UITableViewDelegate>());
    myTableView->setDataSource(sharedAs<UITableViewDataSource>());
    contentView->addSubview(myTableView);
}

// Because the table is gone while the page is covered, the handlers test myTableView before they
// reload it.
void KAVGetNewAccountViewController::viewWillDisappear(bool animated)
{
    KAVViewControllers::viewWillDisappear(animated);
    if (myTableView)
        myTableView->removeFromSuperview();
    myTableView.reset();
}

// MARK: Lists

std::optional<std::string> KAVGetNewAccountViewController::buildRequestString()
{
    return makeTradeRequestStringWithFunction(100, 5, true);
}

// Reads the banks from the first set and the branches from the second. An error in the first set
// stops the reading, so the branches are then left unread too.
void KAVGetNewAccountViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty())
        return;
    // Appends one entry per record and returns false for an error set. A missing field becomes an
    // empty string, so the entry still takes its place and the indexes agree with the picker rows.
    auto read = [](KAVTCRS& set, const char* code, const char* name, std::vector<KAVBank>& list) {
        set.fetchFirst();
        if (set.isError())
            return false;
        for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
            KAVBank entry;
            entry.code = set.toStringWithFieldName(code).value_or("");
            entry.name = set.toStringWithFieldName(name).value_or("");
            list.push_back(std::move(entry));
        }
        return true;
    };
    if (!read(*sets[0], "bankcode", "bankname", bankArray)) {
        showAlertMessage(sets[0]->getError().value_or(""), std::nullopt);
        return;
    }
    // The first bank is preselected only when there are at least two; with a single one the choice
    // is left to the user.
    if (bankArray.size() > 1)
        choose(true, 0);
    // A reply that has only the bank set is accepted and leaves the branch list empty.
    if (sets.size() < 2)
        return;
    if (!read(*sets[1], "org_code", "org_name", yybArray)) {
        showAlertMessage(sets[1]->getError().value_or(""), std::nullopt);
        return;
    }
    if (yybArray.size() >= 2)
        choose(false, 0);
}

// The one place that changes a selection: index, button title and code are set together, so they
// describe the same entry. An index outside the list changes nothing, which lets the callers pass
// 0 for an empty list or a picker's row unchecked.
void KAVGetNewAccountViewController::choose(bool bank, int index)
{
    auto& list = bank ? bankArray : yybArray;
    if (index < 0 || size_t(index) >= list.size())
        return;
    (bank ? m_selectedBank : m_selectedDepartment) = index;
    (bank ? bankButton : yybButton)->setTitle("  " + list[size_t(index)].name, UIControlStateNormal);
    (bank ? _bankCode : _yybCode) = list[size_t(index)].code;
}

// MARK: Choosers

void KAVGetNewAccountViewController::ShowBanks(UIButton*) { openPicker(true); }
void KAVGetNewAccountViewController::ShowDepartment(UIButton*) { openPicker(false); }

// Each picker is made on first use and then kept, so it can be recognised by its address in the
// data source methods.
void KAVGetNewAccountViewController::openPicker(bool bank)
{
    auto& picker = bank ? bankPickerView : yybPickerView;
    if (!picker) {
        picker = std::make_shared<UIPickerView>(CGRectMake(0, 0, contentView->frame().size.width, 216));
        picker->setShowsSelectionIndicator(true);
        picker->setDelegate(sharedAs<UIPickerViewDelegate>());
        picker->setDataSource(sharedAs<UIPickerViewDataSource>());
    }
    // The picker may have been built before the list was filled, so it reads its rows anew at each
    // opening.
    picker->reloadAllComponents();
    auto sheet = std::make_shared<KAVSheetPicker>(bank ? "请选择银行" : "请选择营业部", picker, sharedAs<UIActionSheetDelegate>(), "取消", "确定");
    sheet->setTag(bank ? kBankSheetTag : kBranchSheetTag);
    sheet->showInView(contentView.get());
}

int KAVGetNewAccountViewController::numberOfRowsInComponent(UIPickerView& pickerView, int)
{
    // The two pickers share this controller as data source and are told apart by address alone.
    if (&pickerView == bankPickerView.get())
        return int(bankArray.size());
    if (&pickerView == yybPickerView.get())
        return int(yybArray.size());
    return 0;
}

std::string KAVGetNewAccountViewController::titleForRow(UIPickerView& pickerView, int row, int)
{
    const auto& list = &pickerView == bankPickerView.get() ? bankArray : yybArray;
    // A row outside the list gets an empty title, so a picker that still holds an older row count
    // doesn't read past the end.
    return row >= 0 && size_t(row) < list.size() ? list[size_t(row)].name : "";
}

void KAVGetNewAccountViewController::actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex)
{
    // Index 0 confirms; with another index the earlier choice stays.
    if (!actionSheet || buttonIndex != 0)
        return;
    const bool bank = actionSheet->tag() == kBankSheetTag;
    auto& picker = bank ? bankPickerView : yybPickerView;
    // With an empty list, whatever row the picker reports is turned away by the range check in
    // choose.
    if (picker)
        choose(bank, picker->selectedRowInComponent(0));
}

// MARK: Markets

void KAVGetNewAccountViewController::textbtnSelected(UIButton* sender)
{
    // Tag 102 gives market 2.
    const int i = sender->tag() - 100;
    if (i < 0 || i >= int(kMarkets.size()))
        return;
    // Ticking a market starts it as a new account, and unticking clears both options, so an
    // unticked market never keeps one chosen. The typed account number goes in either case.
    const bool ticked = !textBtn[size_t(i)]->isSelected();
    textBtn[size_t(i)]->setSelected(ticked);
    m_xkBtn[size_t(i)]->setSelected(ticked);
    m_ykBtn[size_t(i)]->setSelected(false);
    textField[size_t(i)]->setText("");
    if (myTableView)
        myTableView->reloadData();
}

void KAVGetNewAccountViewController::OpenOrOpened(UIButton* sender)
{
    // Tag 302 means existing account for market 2, tag 201 new account for market 1. A tag too
    // small for its range goes negative and wraps to a huge size_t, which the range check below
    // refuses.
    const bool opened = sender->tag() >= 300;
    const size_t i = size_t(sender->tag() - (opened ? 300 : 200));
    if (i >= kMarkets.size() || !textBtn[i]->isSelected())
        return;
    // Choosing the existing-account option empties the field, also when it was chosen already, so
    // the number has to be typed again.
    if (opened) {
        textField[i]->setText("");
        textField[i]->setPlaceHolder(kMarkets[i].placeholder);
    } else {
        textField[i]->setPlaceHolder("");
    }
    textField[i]->setEnable(opened);
    // The two buttons act as a radio pair: exactly one is selected while the market is ticked.
    m_xkBtn[i]->setSelected(!opened);
    m_ykBtn[i]->setSelected(opened);
    // The reload is needed because the row's height and the presence of the account field both
    // follow from m_ykBtn.
    if (myTableView)
        myTableView->reloadData();
}

void KAVGetNewAccountViewController::ResetInfo(UIButton*)
{
    for (auto& f : { nameTextField, marketManNumText, cardNumTextField, phoneNumTextField, addressTextField })
        f->setText("");
    for (size_t i = 0; i < kMarkets.size(); ++i) {
        textField[i]->setText("");
        textBtn[i]->setSelected(i < 2);
        m_xkBtn[i]->setSelected(i < 2);
        m_ykBtn[i]->setSelected(false);
    }
    // Goes back to the first bank and branch; if a list hasn't arrived, the call does nothing.
    choose(true, 0);
    choose(false, 0);
    if (myTableView)
        myTableView->reloadData();
}

// MARK: Submit

std::optional<std::string> KAVGetNewAccountViewController::checkMarketAccount()
{
    // Builds one "code,account|" group per ticked market, in kMarkets order. With market A as new
    // and market B as existing with account 123, the result is "A,|B,123|". No ticks give an empty
    // string, while nullopt means that a check failed and its alert has been shown.
    std::string list;
    for (size_t i = 0; i < kMarkets.size(); ++i) {
        if (!textBtn[i]->isSelected())
            continue;
        list += std::string(kMarkets[i].code) + ",";
        if (m_ykBtn[i]->isSelected()) {
            const std::string account = textField[i]->getText();
            if (account.empty()) {
                showAlertMessage(kMarkets[i].emptyMessage, std::nullopt);
                return std::nullopt;
            }
            // The account must have exactly the market's length; a shorter one is refused too.
            if (utf16Length(account) != kMarkets[i].length) {
                showAlertMessage(kMarkets[i].lengthMessage, std::nullopt);
                return std::nullopt;
            }
            list += account;
        }
        list += "|";
    }
    return list;
}

// Checks the fields one after the other and stops at the first problem, so at most one alert
// appears. Later steps lean on earlier ones: the age test converts parts of the card number
// without a check of its own, as the digits have been tested by then.
void KAVGetNewAccountViewController::onCommandOK(UIButton*)
{
    auto refuse = [](const char* message) {
        showAlertMessage(message, std::nullopt);
    };
    const std::string name = nameTextField->getText();
    // "&" and "=" would split the appointment text the server reads.
    if (name.empty() || utf16Length(name) > 15 || !requestParameterValue(name))
        return refuse("请输入真实姓名");
    const std::string card = cardNumTextField->getText();
    if (card.empty())
        return refuse("请填写证件号码");
    // Length comes before content, so the calls that cut pieces out of the card number below
    // always find enough characters.
    const size_t cardLength = utf16Length(card);
    if (cardLength != 15 && cardLength != 18)
        return refuse("请填写正确的证件号码");
    // A final X or x is let through as a check character; whatever stands before it must be
    // digits.
    const bool letterLast = card.back() == 'X' || card.back() == 'x';
    if (!allDecimalDigits(letterLast ? std::string_view(card).substr(0, card.size() - 1) : std::string_view(card)))
        return refuse("请填写写正确的证件号码");
    const std::string marketer = marketManNumText->getText();
    // The marketer's number is optional: empty passes, anything else must be five digits.
    if (!marketer.empty() && (marketer.size() != 5 || !allDecimalDigits(marketer)))
        return refuse("请填写正确的营销人员编号");
    const std::string mobile = phoneNumTextField->getText();
    if (mobile.empty())
        return refuse("请输入手机号码");
    // The first character can be read because the empty case has already returned.
    if (mobile[0] != '1' || utf16Length(mobile) != 11)
        return refuse("请填写有效的手机号码");
    if (std::none_of(std::begin(kMobilePrefixes), std::end(kMobilePrefixes), [&](const char* p) { return mobile.rfind(p, 0) == 0; }))
        return refuse("请输入正确手机号码");
    const std::string address = addressTextField->getText();
    if (address.empty() || !requestParameterValue(address))
        return refuse("请填写有效的联系地址");
    bool adult;
    // Only ASCII is left in the card number by now, so its byte count equals the length tested
    // above.
    if (card.size() == 18) {
        const int year = std::stoi(NSDateFormatter("yyyy").stringFromDate(NSDate::date()));
        // Characters 6 to 9 are the year of birth, and the years alone are compared: in 2024 a
        // card with 2006 gives 18 and passes, one with 2007 gives 17 and is refused.
        adult = year - std::stoi(card.substr(6, 4)) > 17;
    } else {
        // The shorter card has a two-digit year at characters 6 and 7. Values from 30 to 94 pass,
        // so 85 is accepted while 95 and 07 are not.
        adult = std::stoi(card.substr(6, 2)) <= 94 && card[6] != '0' && card[6] != '1' && card[6] != '2';
    }
    if (!adult)
        return refuse("对不起，您未满18周岁，不能办理预约开户业务。");
    auto markets = checkMarketAccount();
    if (!markets || markets->empty())
        return;

    // Gives an empty name for an index outside the list, so a form without a chosen bank or branch
    // still fills its place in info.
    auto nameAt = [](const std::vector<KAVBank>& list, int index) {
        return index >= 0 && size_t(index) < list.size() ? list[size_t(index)].name : std::string();
    };
    // The order matters, as the entries carry no captions: the five personal values in the order
    // of kPersonalCaptions, then bank and branch. An optional value left empty keeps its slot so
    // that the later ones don't shift.
    std::vector<std::string> info = { name, marketer, card, mobile, address, nameAt(bankArray, m_selectedBank),
        nameAt(yybArray, m_selectedDepartment) };
    for (size_t i = 0; i < kMarkets.size(); ++i) {
        if (!textBtn[i]->isSelected())
            continue;
        // From the eighth entry on, info holds pairs of caption and state, one pair per ticked
        // market. An existing account 123 gives the caption followed by "已开 123".
        info.push_back(kMarkets[i].caption);
        info.push_back(m_xkBtn[i]->isSelected() ? "新开" : "已开 " + textField[i]->getText());
    }
    auto page = std::make_shared<RMQTConfirmNewAccountViewController>();
    page->setTitle("信息确认");
    if (auto navigation = navigationController())
        navigation->pushViewController(page, true);
    // As in UIKit, asking for the view makes the page load it, so SetInfo finds the page's
    // controls in place even if the push hasn't loaded them yet.
    page->view();
    // The page gets the names in info for display and the codes separately; a code is empty if
    // nothing was chosen.
    page->SetInfo(info, *markets, _bankCode.value_or(""), _yybCode.value_or(""));
}

// MARK: Keyboard

bool KAVGetNewAccountViewController::isAccountField(const KAVTextField& field) const
{
    // Compares addresses, not contents: the field must be one of the controller's own account
    // fields.
    return std::any_of(textField.begin(), textField.end(), [&](const auto& f) { return f.get() == &field; });
}

bool KAVGetNewAccountViewController::myTextFieldWillShowKeyboard(KAVTextField& field)
{
    // The flag keeps the form from rising twice: going from one account field to another leaves it
    // 200 up instead of 400. The personal fields never move it.
    if (isAccountField(field) && !m_movedUp) {
        m_movedUp = true;
        setViewMovedUp(true, kAccountFieldLift);
    }
    return true;
}

void KAVGetNewAccountViewController::myTextFieldDidHideKeyboard(KAVTextField& field)
{
    // Lowers the form by the same amount, and only if it was raised, so that the two moves cancel
    // out.
    if (isAccountField(field) && m_movedUp) {
        m_movedUp = false;
        setViewMovedUp(false, kAccountFieldLift);
    }
}

// MARK: Table

double KAVGetNewAccountViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // Rows 0 and 1 of this section are the bank and branch choosers, so market i stands in row i +
    // 2. The double height makes room for the account field, and the condition must stay the same
    // as the one for setCustomView.
    if (indexPath.section == 1 && indexPath.row >= 2 && m_ykBtn[size_t(indexPath.row - 2)]->isSelected())
        return 100;
    return 50;
}

std::shared_ptr<UIView> KAVGetNewAccountViewController::viewForHeaderInSection(UITableView& tableView, int section)
{
    // The band is as wide as the table at this moment, and the label fills it; the tab before the
    // title sets the text in from the edge.
    auto band = std::make_shared<UIView>(CGRectMake(0, 0, tableView.frame().size.width, 40));
    band->setBackgroundColor(UIColor::rgb255(136, 163, 208));
    auto label = std::make_shared<UILabel>(band->bounds());
    label->setText(std::string("\t") + (section == 0 ? "客户基本信息" : "证券账户信息"));
    label->setTextColor(UIColor::whiteColor());
    label->setFont(UIFont::systemFontOfSize(22));
    label->setBackgroundColor(UIColor::clearColor());
    band->addSubview(label);
    return band;
}

std::shared_ptr<UITableViewCell> KAVGetNewAccountViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    const int row = indexPath.row;
    // Even rows get the lighter grey and odd rows the darker one, counted from 0 in each section.
    const UIColor background = UIColor::colorWithWhite(row % 2 == 0 ? 243.0 / 255 : 230.0 / 255, 1);
    if (indexPath.section == 1 && row >= 2) {
        const size_t i = size_t(row - 2);
        // The cell is new on each call, but the controls put into it are the controller's own, so
        // the state they show carries over.
        auto cell = std::make_shared<KAVSelectCell>(UITableViewCellStyle::Default, "");
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        cell->setCustomButton0(textBtn[i]);
        cell->setCustomButton1(m_xkBtn[i]);
        cell->setCustomButton2(m_ykBtn[i]);
        cell->setCustomLabel0(m_nameLabel[i]);
        cell->setCustomLabel1(m_xkLabel[i]);
        cell->setCustomLabel2(m_ykLabel[i]);
        // Passing nullptr leaves the cell without an account field, so a number can be typed only
        // for a market marked as existing.
        cell->setCustomView(m_ykBtn[i]->isSelected() ? textField[i] : nullptr);
        cell->setBackgroundColor(background);
        return cell;
    }
    auto cell = std::make_shared<DisplayCell>(CGRectMake(0, 0, tableView.frame().size.width, 50));
    cell->nameLabel()->setFont(getDefaultFont());
    if (indexPath.section == 0) {
        // The table of member pointers can be static because it names the members, not the fields
        // of one controller; this->* picks the object's own field. It needs one entry per personal
        // row, like kPersonalCaptions.
        static const std::shared_ptr<KAVTextField> KAVGetNewAccountViewController::* const kFields[] = {
            &KAVGetNewAccountViewController::nameTextField, &KAVGetNewAccountViewController::marketManNumText,
            &KAVGetNewAccountViewController::cardNumTextField, &KAVGetNewAccountViewController::phoneNumTextField,
            &KAVGetNewAccountViewController::addressTextField };
        cell->nameLabel()->setText(kPersonalCaptions[row]);
        cell->setView(this->*kFields[row]);
    } else {
        // The rest of the second section is two rows: row 0 is the bank and row 1 the branch, each
        // showing the holder view built by chooser.
        cell->nameLabel()->setText(row == 0 ? "存管银行(可选)" : "拟开营业部");
        cell->setView(row == 0 ? bankButtonsView : yybButtonsView);
    }
    cell->setBackgroundColor(background);
    return cell;
}
