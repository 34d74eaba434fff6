/*
 * Builds a table-style login form, sends the login and, once it succeeds, stores the session and
 * moves on to the next screen. The input controls are created once and held as members; the table
 * cells only place them, so typed text does not depend on the life of a cell. The account type
 * code starts from the saved setting, changes through the pull-down list and goes into the request
 * text. Nothing about the account is saved until the answer has been accepted; only the save box
 * writes its own setting at once.
 */
#include "trade/StockTrade/KAVTradeLoginViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVParamter.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UIToolbar.h"
#include "shell/KAVTradeLoginAnswer.h"
#include "shell/ShellScreens.h"
#include "shell/TradeLoginRequest.h"
#include "uikit/KAVTextField.h"

namespace {

// Makes a transparent one-line caption. The frame counts from the view the label is later added
// to, a cell or the table, and the caller has to add it because nothing else holds it.
std::shared_ptr<UILabel> caption(CGRect frame, const std::string& text, double size)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setFont(UIFont::systemFontOfSize(size));
    label->setText(text);
    return label;
}

}

// The order matters: the first entry is the default when no type is stored, and the pull-down
// lists the names in this order. Names and codes are both used as search keys, so each has to stay
// unique. The table is built on the first call and the reference stays valid afterwards.
const std::vector<std::pair<std::string, std::string>>& KAVTradeLoginViewController::allAccountType()
{
    static const std::vector<std::pair<std::string, std::string>> types = {
        { "资金帐号", "Z" }, { "深A股东", "0" }, { "沪A股东", "1" }, { "深B股东", "2" }, { "沪B股东", "3" },
    };
    return types;
}

// Runs in a fixed order: first the content view gets its final size, then the controls are made,
// and the table comes last because its cells place those controls.
void KAVTradeLoginViewController::viewWillDidLoad()
{
    auto& settings = KAVUserDefoult::standerDefoult();
    // No toolbar here: the content takes its room.
    double toolbarHeight = toolbar ? toolbar->frame().size.height : 0;
    if (toolbar)
        toolbar->removeFromSuperview();
    // The content view grows by the height read before the toolbar was removed. The table takes
    // its bounds from this view further down, so the resize has to come first.
    CGRect frame = contentView->frame();
    frame.size.height += toolbarHeight;
    contentView->setFrame(frame);
    if (auto image = contentView->m_imageView())
        image->setFrame(CGRectMake(30, 260, 290, 150));

    const UIFont font = getDefaultFont();
    // The same frame serves this field, the password field and the type button, since each sits in
    // a cell of its own and x 105 is where the 95 wide caption starting at 10 ends.
    m_account = KAVTextField::TextFieldWithFrame(CGRectMake(105, 8, 200, 35), 12, "请输入资金账号", UIKeyboardType::NumberPad);
    m_account->setFont(font);
    m_account->setFieldDelegate(sharedAs<KAVTextFieldDelegate>());
    m_password = KAVTextField::TextFieldWithFrame(CGRectMake(105, 8, 200, 35), 8, "请输入密码", UIKeyboardType::NumberPad);
    m_password->setFont(font);
    m_password->setSecureTextEntry(true);
    m_password->setFieldDelegate(sharedAs<KAVTextFieldDelegate>());

    m_saveAccount = std::make_shared<UIButton>(CGRectMake(20, 50, 30, 30), UIButtonType::Custom);
    m_saveAccount->setImage(UIImage::imageNamed("checkbox"), UIControlStateNormal);
    m_saveAccount->setImage(UIImage::imageNamed("checkedbox"), UIControlStateSelected);
    m_saveAccount->addTarget(this, &KAVTradeLoginViewController::saveYourAccount, UIControlEventTouchUpInside);
    // The account is filled in only when the box was left ticked. The box setting is written at
    // each tap, the account text only after a successful login.
    if (settings.getBoolForKey("save your trade account")) {
        m_saveAccount->setSelected(true);
        m_account->setText(settings.getStringForKey("your trade account").value_or(""));
    }

    // The stored type, or the first one when none is stored; an unknown stored value keeps its code.
    m_accountType = std::make_shared<UIButton>(CGRectMake(105, 8, 200, 35), UIButtonType::Custom);
    m_accountType->setBackgroundImage(UIImage::imageNamed("pullDownButton"), UIControlStateNormal);
    m_accountType->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    m_accountType->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
    m_accountType->addTarget(this, &KAVTradeLoginViewController::ShowTypes, UIControlEventTouchUpInside);
    std::string stored = settings.getStringForKey("your trade account type").value_or("");
    if (stored.empty())
        stored = allAccountType()[0].second;
    m_accountCode = stored;
    // Only a code from the table gets a title. The leading spaces keep the left-aligned text off
    // the button's edge, and SetSelectedContent uses the same prefix.
    for (auto& [name, value] : allAccountType()) {
        if (value == stored)
            m_accountType->setTitle("   " + name, UIControlStateNormal);
    }

    m_tableView = std::make_shared<UITableView>(contentView->bounds(), UITableViewStyle::Grouped);
    m_tableView->setBackgroundColor(UIColor::clearColor());
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setScrollEnabled(false);
    m_tableView->setDelegate(sharedAs<UITableViewDelegate>());
    m_tableView->setDataSource(sharedAs<UITableViewDataSource>());
    contentView->addSubview(m_tableView);

    // This prompt and the two views after it belong to the table itself, not to a cell. The rows
    // add up to 50 + 50 + 100 + 50 = 250 and these views start at 260, so a changed row height
    // means moving them too.
    m_tableView->addSubview(caption(CGRectMake(128, 260, 92, 40), "没有账号？", 17));
    m_openNewAccount = std::make_shared<UIButton>(CGRectMake(220, 260, 80, 40), UIButtonType::Custom);
    m_openNewAccount->setTitle("预约开户", UIControlStateNormal);
    m_openNewAccount->setTitleColor(UIColor::rgb255(0, 122, 255), UIControlStateNormal);
    m_openNewAccount->addTarget(this, &KAVTradeLoginViewController::OpenNewAccount, UIControlEventTouchUpInside);
    m_tableView->addSubview(m_openNewAccount);
    m_underline = std::make_shared<UIView>(CGRectMake(224, 290, 72, 1));
    m_underline->setBackgroundColor(UIColor::rgb255(0, 122, 255));
    m_tableView->addSubview(m_underline);
}

// Makes a new cell at each call and reuses none. The type button, fields and save box are shared
// members, so adding them moves them into the newest cell, while captions and the two bottom
// buttons are made afresh.
std::shared_ptr<UITableViewCell> KAVTradeLoginViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "identity");
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->setBackgroundColor(UIColor::clearColor());
    auto& content = *cell->contentView();
    const double width = tableView.bounds().size.width;
    // Has to agree with heightForRowAtIndexPath, because the separator at the end is placed from
    // this value.
    const double height = indexPath.row == 2 ? 100 : 50;
    switch (indexPath.row) {
    case 0:
        content.addSubview(caption(CGRectMake(10, 8, 95, 35), "账号类型", 22));
        content.addSubview(m_accountType);
        break;
    case 1:
        content.addSubview(caption(CGRectMake(10, 8, 95, 35), "账      号", 22));
        content.addSubview(m_account);
        break;
    case 2:
        content.addSubview(caption(CGRectMake(10, 8, 95, 35), "密      码", 22));
        content.addSubview(m_password);
        content.addSubview(m_saveAccount);
        content.addSubview(caption(CGRectMake(56, 50, 100, 30), "保存账号", 22));
        break;
    case 3: {
        // Both buttons share the width evenly. At a table width of 320, w is 135: the first spans
        // 22 to 157, the second 163 to 298, which leaves 22 on either side and a gap of 6.
        const double w = (width - 50) / 2;
        auto quit = std::make_shared<UIButton>(CGRectMake(22, 5, w, 40), UIButtonType::Custom);
        quit->setTitle("退出", UIControlStateNormal);
        quit->setBackgroundImage(UIImage::imageNamed("quoteTopButtonSelected"), UIControlStateNormal);
        quit->setBackgroundImage(UIImage::imageNamed("quoteTopButton"), UIControlStateHighlighted);
        quit->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        quit->setTitleColor(UIColor::blackColor(), UIControlStateHighlighted);
        quit->addTarget(this, &KAVViewControllers::onCommandBack, UIControlEventTouchUpInside);
        content.addSubview(quit);
        auto ok = std::make_shared<UIButton>(CGRectMake(22 + w + 6, 5, w, 40), UIButtonType::Custom);
        ok->setTitle("确定", UIControlStateNormal);
        ok->setBackgroundImage(UIImage::imageNamed("quoteTopButton"), UIControlStateNormal);
        // The two buttons use the same pair of images in opposite roles, so a pressed button looks
        // like its neighbour at rest.
        ok->setBackgroundImage(UIImage::imageNamed("quoteTopButtonSelected"), UIControlStateHighlighted);
        ok->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
        ok->setTitleColor(UIColor::whiteColor(), UIControlStateHighlighted);
        ok->addTarget(this, &KAVTradeLoginViewController::onCommandOK, UIControlEventTouchUpInside);
        content.addSubview(ok);
        break;
    }
    default:
        break;
    }
    auto line = std::make_shared<UIView>(CGRectMake(0, height - 0.5, width, 0.5));
    line->setBackgroundColor(UIColor::lightGrayColor());
    content.addSubview(line);
    return cell;
}

// The list is made at the first tap and starts hidden, so the toggle at the end opens it on that
// same tap.
void KAVTradeLoginViewController::ShowTypes(UIButton*)
{
    if (!m_pullDownView) {
        m_pullDownView = std::make_shared<RMQTPullDownView>(CGRectMake(105, 55, 200, 160));
        m_pullDownView->initUI();
        std::vector<std::string> names;
        for (auto& [name, value] : allAccountType())
            names.push_back(name);
        m_pullDownView->setM_data(std::move(names));
        m_pullDownView->setDelegate(sharedAs<RMQTPullDownViewDelegate>());
        m_pullDownView->setHidden(true);
        contentView->addSubview(m_pullDownView);
    }
    if (m_pullDownView->isHidden())
        contentView->bringSubviewToFront(m_pullDownView.get());
    m_pullDownView->setHidden(!m_pullDownView->isHidden());
}

// Takes the picked name back to its code. The list must already exist, which holds for a choice
// made in it, and its names come from allAccountType, so the search finds a match.
void KAVTradeLoginViewController::SetSelectedContent(const std::string& content)
{
    m_accountType->setTitle("   " + content, UIControlStateNormal);
    m_pullDownView->setHidden(true);
    for (auto& [name, value] : allAccountType()) {
        if (name == content)
            m_accountCode = value;
    }
}

// Unticking does not erase a stored account here. The next successful login overwrites it, and
// until then the cleared setting keeps viewWillDidLoad from showing it.
void KAVTradeLoginViewController::saveYourAccount(UIButton*)
{
    m_saveAccount->setSelected(!m_saveAccount->isSelected());
    KAVUserDefoult::standerDefoult().setBool(m_saveAccount->isSelected(), "save your trade account");
}

void KAVTradeLoginViewController::OpenNewAccount(UIButton*)
{
    auto screen = ShellScreens::make("KAVGetNewAccountViewController");
    screen->setTitle("预约开户");
    pushControllerOnMainNavigation(screen);
}

// Only the password field shifts the view. m_movedUp makes sure that repeated calls shift it once,
// and that myTextFieldDidHideKeyboard undoes exactly one shift.
bool KAVTradeLoginViewController::myTextFieldWillShowKeyboard(KAVTextField& field)
{
    if (&field == m_password.get() && !m_movedUp) {
        m_movedUp = true;
        setViewMovedUp(true);
    }
    return true;
}

void KAVTradeLoginViewController::myTextFieldDidHideKeyboard(KAVTextField& field)
{
    if (&field == m_password.get() && m_movedUp) {
        m_movedUp = false;
        setViewMovedUp(false);
    }
}

// MARK: Login

void KAVTradeLoginViewController::onCommandOK(UIButton*)
{
    startTradeLogin(*this);
}

std::optional<std::string> KAVTradeLoginViewController::buildRequestString()
{
    encryptData = true;
    // Without usable credentials there is no request text at all.
    auto credentials = tradeLoginCredentials(m_account->getText(), m_password->getText());
    if (!credentials)
        return std::nullopt;
    return "tc_mfuncno=500&tc_sfuncno=1&operway=g&inputtype=" + plainParameterValue(m_accountCode) + "&custorgid=101&inputid="
        + credentials->first + "&trdpwd=" + credentials->second;
}

void KAVTradeLoginViewController::parsResponseWithData(const Bytes& data, int)
{
    // Replacing or popping this screen below may drop its last other owner, so this reference
    // keeps it alive until the method ends.
    auto keep = sharedAs<KAVTradeLoginViewController>();
    KAVTradeLoginAnswer answer(data);
    // Both cases leave before anything is stored, so the form stays open with its input for
    // another try.
    if (answer.showFailure() || answer.outcome() == KAVTradeLoginAnswer::Outcome::OneSet)
        return;
    answer.storeSession(KAVTradeLoginAnswer::Account::Normal);
    auto& settings = KAVUserDefoult::standerDefoult();
    const std::string account = m_account->getText();
    // With the box unticked an empty text replaces any account saved earlier.
    settings.setString(m_saveAccount->isSelected() ? account : std::string(), "your trade account");
    settings.setString(m_accountCode, "your trade account type");
    KAVParamter::shareParamter().setString(m_password->getText(), "tradepassword");

    // Without a menu item there is no screen to go on to, so the login just returns to the one
    // below it.
    if (!viewMenu()) {
        if (auto* stack = navigationController())
            stack->popViewControllerAnimated(true);
        return;
    }
    auto target = KAVUIFactory::viewControllerWithMenu(viewMenu());
    if (!target)
        return;
    // The message is handed over before the target goes on the stack, and only to a screen type
    // that can take one.
    if (auto* screen = dynamic_cast<KAVViewControllers*>(target.get()); screen && viewMessage())
        screen->setViewMessage(viewMessage());
    insertControllerAndPop(target, sharedAs<UIViewController>());
}
