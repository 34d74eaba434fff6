/*
 * Shows the settings table and carries out what its rows and buttons start: trade login and
 * log-out, server choice, cache clearing and opening other screens. Cells are built from the
 * stored settings and the application's login flags at each reload, so a change to either shows
 * only after a reload or a direct update of the label. iSwhich carries the purpose from the method
 * that opens a box or sends a request to buttonClickConfirm, buildRequestString and
 * parsResponseWithData, and must be set first. Boxes and notes share
 * showTradeControllerAlertView2, so a new one replaces the one before.
 */
#include "shell/RMQTSettingViewController.h"

#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVTCRS.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/DrawerController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UIWindow.h"
#include "shell/AppDelegate.h"
#include "shell/KAVServerChoice.h"
#include "shell/KAVTradeLoginAnswer.h"
#include "shell/KAVTradeSecrets.h"
#include "shell/RMQTNavigationController.h"
#include "shell/SetRefreshViewController.h"
#include "shell/ShellScreens.h"
#include "shell/TradeLoginRequest.h"
#include "uikit/CustomeAlertView.h"

namespace {

constexpr const char* kPageName = "设置";
constexpr const char* kOpenServerKey = "bOpenServer";
constexpr double kSettingBoxWidth = 295;

const UIColor kBackground = UIColor::rgb255(238, 238, 238);
const UIColor kText = UIColor::colorWithWhite(0.2);
const UIColor kBlue = UIColor::rgb255(0, 160, 233);

CGSize screenSize()
{
    return UIScreen::mainScreen().bounds().size;
}

std::shared_ptr<UILabel> label(CGRect frame, const UIFont& font, const UIColor& colour, NSTextAlignment alignment)
{
    auto made = std::make_shared<UILabel>(frame);
    made->setBackgroundColor(UIColor::clearColor());
    made->setFont(font);
    made->setTextColor(colour);
    made->setTextAlignment(alignment);
    return made;
}

// The set under the key, back at its first record.
void rewindAccountSet(const char* key)
{
    // The object under the key can be of either record-set type, so both are tried; a key that
    // holds neither is left alone. The set is shared through the store and otherwise stays at the
    // record its last reader reached.
    auto& store = KAVParamter::shareParamter();
    if (auto set = store.getObjectForKey<KAVTCRS>(key))
        set->fetchFirst();
    else if (auto other = store.getObjectForKey<RMQTTCRS>(key))
        other->fetchFirst();
}

}

// MARK: Servers

const std::array<const char*, 6>& RMQTSettingViewController::storedServerNames()
{
    // Matched by position with shownServerNames: the name at index i is the one stored, and the
    // other list's entry i is what the user reads. Adding or moving a server means changing both
    // lists, the list's buttons and the limits 5 and 6 in the methods that use them.
    static const std::array<const char*, 6> names { "Ostrel电信服务器", "Ostrel移动服务器一", "Ostrel移动服务器二", "Ostrel联通服务器",
        "电信服务器深圳一", "电信服务器深圳二" };
    return names;
}

const std::array<const char*, 6>& RMQTSettingViewController::shownServerNames()
{
    static const std::array<const char*, 6> names { "电信服务器（南宁）", "移动服务器（南宁一）", "移动服务器（南宁二）", "联通服务器（南宁）",
        "电信服务器（深圳一）", "电信服务器（深圳二）" };
    return names;
}

int RMQTSettingViewController::serverIndexForName(const std::optional<std::string>& name)
{
    // Only the first five names are compared. Index 5 answers for the sixth name and equally for a
    // missing or unknown one, so the result can index both name lists unchecked. The stored name
    // "Ostrel联通服务器", for example, gives 3.
    for (int i = 0; i < 5; ++i)
        if (name && *name == storedServerNames()[i])
            return i;
    return 5;
}

// MARK: Set-up

void RMQTSettingViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setTitle(kPageName);
    contentView->setBackgroundColor(kBackground);
    const CGSize screen = screenSize();

    auto logout = std::make_shared<UIButton>(CGRectMake(10, screen.height - 124, screen.width - 20, 45), UIButtonType::Custom);
    logout->setBackgroundImage(UIImage::imageNamed("button_red_long.png"), UIControlStateNormal);
    logout->setTitle("退出当前帐号", UIControlStateNormal);
    logout->setTag(kLogoutButtonTag);
    logout->addTarget(this, &RMQTSettingViewController::logoutAction, UIControlEventTouchUpInside);
    logout->setHidden(true);
    // Added before the table, so a table of full height covers the button; applyLoginState both
    // unhides it and shortens the table to uncover it.
    view()->addSubview(logout);

    m_tableView = std::make_shared<UITableView>(CGRectMake(0, 0, screen.width, screen.height - 64), UITableViewStyle::Grouped);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setBackgroundView(nullptr);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setSeparatorInset(UIEdgeInsetsZero);
    m_tableView->setBackgroundColor(kBackground);
    view()->addSubview(m_tableView);
    m_tableView->setDelegate(sharedAs<UITableViewDelegate>());
    m_tableView->setDataSource(sharedAs<UITableViewDataSource>());
    // Reads and resizes m_tableView, so it can run only once the table exists.
    applyLoginState();

    auto line = std::make_shared<UIView>(CGRectMake(0, 0, view()->frame().size.width, 2));
    line->setBackgroundColor(kBlue);
    // Added after the table, so that the blue line is drawn over the table's top edge.
    view()->addSubview(line);
}

bool RMQTSettingViewController::normalAccountLoggedIn() const
{
    auto app = AppDelegate::shared();
    // Without an application object the answer is logged out, so callers need no check of their
    // own.
    return app && app->hasLoginStockTrade();
}

void RMQTSettingViewController::applyLoginState()
{
    if (!normalAccountLoggedIn())
        return;
    // Logged in: the table makes room for the log-out button below it. A log-out only gives the table
    // its full height back, which covers the button again.
    if (auto button = view()->viewWithTag(kLogoutButtonTag))
        button->setHidden(false);
    // The height is worked out from the screen and not from the present frame, so repeated calls
    // do not shrink the table further. On a screen 568 high it becomes 429, above the button's top
    // at 444; the full height of 504 reaches past the button's bottom at 489.
    CGRect frame = m_tableView->frame();
    frame.size.height = screenSize().height - 64 - 75;
    m_tableView->setFrame(frame);
}

// parsResponseWithData calls this as well, to show a login just made: applyLoginState uncovers the
// log-out button and the reload replaces the guest row with the account row.
void RMQTSettingViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    setDrawerGesturesEnabled(true);
    AnalyticsClient::shared().beginLogPageView(kPageName);
    setNavigationLeftButton2();
    applyLoginState();
    m_tableView->reloadData();
}

void RMQTSettingViewController::viewWillDisappear(bool animated)
{
    KAVViewControllers::viewWillDisappear(animated);
    setDrawerGesturesEnabled(false);
    AnalyticsClient::shared().endLogPageView(kPageName);
}

DrawerController* RMQTSettingViewController::drawerContainer() const
{
    // Looks at two levels at most: the parent itself, or the parent's parent when the parent is a
    // navigation stack. A screen without a parent fails both casts and gets null.
    UIViewController* parent = parentViewController();
    if (auto drawer = dynamic_cast<DrawerController*>(parent))
        return drawer;
    if (dynamic_cast<UINavigationController*>(parent))
        return dynamic_cast<DrawerController*>(parent->parentViewController());
    return nullptr;
}

// MARK: Table

int RMQTSettingViewController::numberOfRowsInSection(UITableView&, int section)
{
    // These counts go with the title arrays in cellForRowAtIndexPath and the cases in
    // didSelectRowAtIndexPath; a new row has to be entered in each of them.
    switch (section) {
    case 0: return 1;
    case 1: return 5;
    case 2: return 3;
    default: return 0;
    }
}

std::shared_ptr<UIView> RMQTSettingViewController::viewForHeaderInSection(UITableView& tableView, int section)
{
    const double width = tableView.bounds().size.width;
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, width, 40));
    header->setBackgroundColor(kBackground);
    auto title = label(CGRectMake(25, 0, width, 40), UIFont::systemFontOfSize(15), kText, NSTextAlignmentLeft);
    static const char* const kTitles[] = { "个人设置", "系统设置", "版本" };
    if (section >= 0 && section < 3)
        title->setText(kTitles[section]);
    header->addSubview(title);
    return header;
}

std::shared_ptr<UITableViewCell> RMQTSettingViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    const CGSize screen = screenSize();
    const double width = tableView.bounds().size.width;
    // A new cell is made on each call and none is taken back for reuse, so the subviews and button
    // targets added below cannot pile up or show up in another row.
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "");
    cell->textLabel()->setTextColor(kText);
    cell->textLabel()->setFont(UIFont::systemFontOfSize(16));
    auto selected = std::make_shared<UIView>(cell->bounds());
    selected->setBackgroundColor(UIColor::rgb255(202, 202, 202));
    cell->setSelectedBackgroundView(selected);
    // Ends at 59.5 + 0.5 = 60, the height this method also gives the account and server labels.
    auto line = std::make_shared<UIView>(CGRectMake(5, 59.5, width - 10, 0.5));
    line->setBackgroundColor(kBackground);
    cell->contentView()->addSubview(line);
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);

    if (indexPath.section == 0) {
        cell->setAccessoryType(UITableViewCellAccessoryType::None);
        cell->textLabel()->setTextColor(UIColor::darkGrayColor());
        if (!normalAccountLoggedIn()) {
            cell->textLabel()->setText("游客");
            auto login = std::make_shared<UIButton>(CGRectMake(screen.width - 80, 10, 70, 40), UIButtonType::Custom);
            login->setBackgroundImage(UIImage::imageNamed("button_red_short.png"), UIControlStateNormal);
            login->setTitle("登录", UIControlStateNormal);
            login->titleLabel()->setFont(UIFont::systemFontOfSize(14));
            login->addTarget(this, &RMQTSettingViewController::loginAction, UIControlEventTouchUpInside);
            cell->contentView()->addSubview(login);
        } else {
            cell->textLabel()->setText("当前账户");
            m_currentAccount = label(CGRectMake(screen.width - 120, 0, 90, 60), UIFont::systemFontOfSize(16), kText, NSTextAlignmentRight);
            // With no account stored the label is empty; the row still reads as logged in, because
            // the login flag alone chose this branch.
            m_currentAccount->setText(KAVUserDefoult::standerDefoult().getStringForKey("your trade account").value_or(""));
            cell->contentView()->addSubview(m_currentAccount);
        }
        return cell;
    }
    if (indexPath.section == 1) {
        static const char* const kRows[] = { "问题反馈", "清除缓存", "行情刷新频率", "服务器", "优选服务器" };
        if (indexPath.row >= 0 && indexPath.row < 5)
            cell->textLabel()->setText(kRows[indexPath.row]);
        if (indexPath.row == 3) {
            // The name ends where the row's arrow begins.
            cell->setFrame(CGRectMake(0, 0, width, 60));
            // The content view makes room for the arrow only when the cell is laid out at its real
            // width; measured earlier, it would give the width of a cell not yet sized.
            cell->layoutIfNeeded();
            double x = view()->frame().size.width - 195;
            // On a view 320 wide x is 125; if the arrow leaves a content width of 287, the label
            // gets min(170, 162) = 162 and ends at 287. The cap of 170 matters on cells with more
            // room.
            double nameWidth = std::min(170.0, cell->contentView()->bounds().size.width - x);
            m_fuwuqi = label(CGRectMake(x, 0, nameWidth, 60), UIFont::systemFontOfSize(16), kText, NSTextAlignmentRight);
            m_fuwuqi->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
            m_fuwuqi->setText(shownServerNames()[serverIndexForName(KAVServerChoice::storedServerName())]);
            cell->contentView()->addSubview(m_fuwuqi);
        } else if (indexPath.row == 4) {
            cell->setAccessoryType(UITableViewCellAccessoryType::None);
            cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
            auto toggle = std::make_shared<UISwitch>();
            toggle->setOn(KAVUserDefoult::serverProbeOn());
            toggle->addTarget(this, &RMQTSettingViewController::switchOpenServer, UIControlEventValueChanged);
            cell->setAccessoryView(toggle);
        }
        return cell;
    }
    static const char* const kVersionRows[] = { "软件评分", "关于Quillon", "新手引导" };
    if (indexPath.section == 2 && indexPath.row >= 0 && indexPath.row < 3)
        cell->textLabel()->setText(kVersionRows[indexPath.row]);
    return cell;
}

std::optional<NSIndexPath> RMQTSettingViewController::willSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // The preferred-server row holds only its switch.
    if (indexPath.section == 1 && indexPath.row == 4)
        return std::nullopt;
    return indexPath;
}

void RMQTSettingViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Section 0 has no case: its row does nothing when chosen, and the guest's login button has
    // its own target.
    if (indexPath.section == 1) {
        switch (indexPath.row) {
        case 0: pushControllerOnMainNavigation(ShellScreens::make("RMQTFeedbackViewController")); break;
        // Mode 0 brings its own title and message, so none are passed.
        case 1: clearStock(std::nullopt, std::nullopt, 0); break;
        case 2: pushControllerOnMainNavigation(std::make_shared<SetRefreshViewController>()); break;
        // The index is taken from the stored choice each time, so the list marks the server in use
        // even if it was changed elsewhere since the list was built.
        case 3: showServer(serverIndexForName(KAVServerChoice::storedServerName())); break;
        default: break;
        }
    } else if (indexPath.section == 2) {
        switch (indexPath.row) {
        case 0: UIApplication::sharedApplication().openURL(KAVUIFactory::GetCfgText("AppStoreURL")); break;
        case 1: pushControllerOnMainNavigation(ShellScreens::make("RMQTAboutMeViewController")); break;
        case 2: pushControllerOnMainNavigation(ShellScreens::make("RMQTNewcomerGuidViewController")); break;
        default: break;
        }
    }
}

// MARK: Trade account

void RMQTSettingViewController::loginAction()
{
    // There are three ways on from here: the risk tips while they are not switched off, a direct
    // login with the margin account's password, or the ordinary login screen.
    if (normalAccountLoggedIn())
        return;
    // Showing the tips ends this call; nothing here resumes the login afterwards, so the tips
    // screen is given its settings before it is pushed.
    if (!KAVUserDefoult::standerDefoult().getBoolForKey("hide_risk_tips")) {
        std::shared_ptr<UIViewController> screen;
        if (auto tips = ShellScreens::makeAs<RMQTTradeRiskTipsViewControllerServices>("RMQTTradeRiskTipsViewController", &screen)) {
            tips->initWithTargetControllerType(0);
            tips->setM_flagFortrade(1);
            tips->setM_flagForsettingAndDingzhi(2);
        }
        if (auto* stack = navigationController())
            stack->pushViewController(screen, true);
        return;
    }
    auto app = AppDelegate::shared();
    // The normal account can be logged in with the margin account's password only when the customer has
    // one and the password is held; otherwise the ordinary login asks for both.
    if (app && app->hasLoginRZRQTrade() && marginPasswordLoginRequest().has_value()) {
        // The purpose must be in place before the request is made, since buildRequestString gives
        // nothing for any other and parsResponseWithData would drop the answer.
        iSwhich = NormalLogin;
        encryptData = true;
        compressData = false;
        makeRequest();
        return;
    }
    pushRMQTTradeLoginViewController();
}

void RMQTSettingViewController::pushRMQTTradeLoginViewController()
{
    std::shared_ptr<UIViewController> screen;
    if (auto login = ShellScreens::makeAs<RMQTTradeLoginViewControllerServices>("RMQTTradeLoginViewController", &screen)) {
        login->setM_flagForFuWuDingZhi(2);
        login->setLogintype(0);
    }
    screen->setTitle("交易登录");
    // This goes on the application's stack, whereas the risk tips go on the stack holding this
    // screen. Without an application object or its stack, no login screen opens.
    if (auto app = AppDelegate::shared(); app && app->navigationController())
        app->navigationController()->pushViewController(screen, true);
}

std::optional<std::string> RMQTSettingViewController::buildRequestString()
{
    if (iSwhich != NormalLogin)
        return std::nullopt;
    encryptData = true;
    compressData = false;
    // The request is put together afresh here; loginAction used the same call only to learn
    // whether one can be made.
    return marginPasswordLoginRequest();
}

void RMQTSettingViewController::parsResponseWithData(const Bytes& data, int)
{
    KAVTradeLoginAnswer answer(data);
    // A true result ends the handling. Of the failures only an Error outcome goes on to the login
    // screen, where the user can enter the details; after the others the user stays here.
    if (answer.showFailure()) {
        if (answer.outcome() == KAVTradeLoginAnswer::Outcome::Error)
            pushRMQTTradeLoginViewController();
        return;
    }
    // Without this check, an answer that comes in under another purpose would go on to mark the
    // normal account as logged in.
    if (iSwhich != NormalLogin)
        return;
    // A login the server wants finished on the login screen.
    if (answer.outcome() == KAVTradeLoginAnswer::Outcome::OneSet) {
        pushRMQTTradeLoginViewController();
        return;
    }
    // The session is stored before the flag is raised, so code that goes by the flag finds the
    // session already there. The redraw comes last because it reads the flag.
    answer.storeSession(KAVTradeLoginAnswer::Account::Normal);
    if (auto app = AppDelegate::shared())
        app->setHasLoginStockTrade(true);
    copyMarginPasswordToNormal();
    viewWillAppear(false);
}

void RMQTSettingViewController::logoutAction()
{
    // Nothing is logged out yet; that happens in buttonClickConfirm. NormalAlertInterface does not
    // set iSwhich itself, so without this line the confirm button would carry out whatever purpose
    // was left from before.
    iSwhich = Logout;
    NormalAlertInterface();
}

void RMQTSettingViewController::switchOpenServer(UISwitch* control)
{
    if (control)
        KAVUserDefoult::setBOOLInfo(control->isOn(), kOpenServerKey);
}

// MARK: Server choice

void RMQTSettingViewController::showServer(int index)
{
    // The list is built once and afterwards only shown again, with the highlight moved to the
    // given server.
    if (m_ViewOfServer) {
        m_ViewOfServer->setHidden(false);
        m_ViewOfList->setHidden(false);
        refreshTheServer(index);
        return;
    }
    const CGSize screen = screenSize();
    const double width = view()->frame().size.width;
    m_ViewOfServer = std::make_shared<UIView>(CGRectMake(0, 0, width, screen.height - 330));
    m_ViewOfServer->setBackgroundColor(UIColor::darkTextColor());
    m_ViewOfServer->setAlpha(0.2);
    m_ViewOfServer->setUserInteractionEnabled(true);
    auto tapArea = std::make_shared<UIButton>(m_ViewOfServer->bounds(), UIButtonType::Custom);
    tapArea->setBackgroundColor(UIColor::clearColor());
    tapArea->addTarget(this, &RMQTSettingViewController::handleSingleTap3, UIControlEventTouchUpInside);
    m_ViewOfServer->addSubview(tapArea);
    if (auto app = AppDelegate::shared(); app && app->window())
        app->window()->addSubview(m_ViewOfServer);

    double barHeight = 44;
    if (auto* stack = navigationController())
        barHeight = stack->navigationBar().frame().size.height;
    // The dimmed area lies on the window and the list on this screen's view, so their measures
    // differ. On a screen 568 high with a bar of 44 the list starts at 174 in the view; if the
    // view begins 64 down, that is 238 on the screen, where the dimmed area (568 - 330) ends.
    m_ViewOfList = std::make_shared<UIView>(CGRectMake(0, screen.height - 350 - barHeight, width, 330));
    m_ViewOfList->setBackgroundColor(UIColor::rgb255(245, 245, 245));
    view()->addSubview(m_ViewOfList);
    InitUIOfServer(index);
    m_ViewOfServer->setHidden(false);
    m_ViewOfList->setHidden(false);
}

void RMQTSettingViewController::InitUIOfServer(int index)
{
    const double width = view()->frame().size.width;
    for (int i = 0; i < 6; ++i) {
        // Buttons stand 55 apart; the sixth starts at 5 + 55 * 5 = 280 and ends at 330, the full
        // height of the list.
        auto button = std::make_shared<UIButton>(CGRectMake(5, 5 + 55 * i, width - 10, 50), UIButtonType::Custom);
        button->setTitle(shownServerNames()[i], UIControlStateNormal);
        button->setBackgroundColor(UIColor::whiteColor());
        button->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
        button->setTitleEdgeInsets(UIEdgeInsetsMake(0, (width - 10) / 4, 0, 0));
        button->setTitleColor(i == index ? kBlue : kText, UIControlStateNormal);
        // The tag carries the index: buttonAction2 subtracts the base to learn the server, and
        // refreshTheServer adds it to find the button.
        button->setTag(kServerButtonTag + i);
        button->addTarget(this, &RMQTSettingViewController::buttonAction2, UIControlEventTouchUpInside);
        m_ViewOfList->addSubview(button);
    }
    m_lastHighButtonForServer = index;
}

void RMQTSettingViewController::refreshTheServer(int index)
{
    // The old button is reset before the new one is coloured, so choosing the same server again
    // still ends with it blue.
    if (auto old = std::dynamic_pointer_cast<UIButton>(m_ViewOfList->viewWithTag(kServerButtonTag + m_lastHighButtonForServer)))
        old->setTitleColor(kText, UIControlStateNormal);
    if (auto current = std::dynamic_pointer_cast<UIButton>(m_ViewOfList->viewWithTag(kServerButtonTag + index)))
        current->setTitleColor(kBlue, UIControlStateNormal);
    m_lastHighButtonForServer = index;
}

void RMQTSettingViewController::handleSingleTap3()
{
    // Both views are hidden and kept, because showServer takes an existing m_ViewOfServer as the
    // sign that the list is built.
    m_ViewOfList->setHidden(true);
    m_ViewOfServer->setHidden(true);
}

void RMQTSettingViewController::buttonAction2(UIButton* button)
{
    if (!button)
        return;
    // The index comes back out of the tag: with the tag kServerButtonTag + 3 it is 3, the fourth
    // server.
    bool saved = updateSever(button->tag() - kServerButtonTag);
    m_ViewOfList->setHidden(true);
    m_ViewOfServer->setHidden(true);
    if (m_fuwuqi)
        m_fuwuqi->setText(button->currentTitle());
    // The choice serves this run either way; only a kept one is reported as a success (a failed save
    // was told by the write-failure alert).
    if (saved)
        PerformRequest::performAfterDelay(weak_from_this(), 0.5, [this] { showClearSuccessFor_exit_Save("站点切换成功！"); });
    // The trade sessions belong to the server left behind.
    if (auto app = AppDelegate::shared()) {
        app->setHasLoginStockTrade(false);
        app->setHasLoginRZRQTrade(false);
    }
    clearTradeSecrets();
}

bool RMQTSettingViewController::updateSever(int index)
{
    // An index outside 0 to 5 leaves the name empty, and useServerNamed is then called without
    // one. The returned value speaks only for the save, not for the switch.
    std::optional<std::string> name;
    if (index >= 0 && index < 6)
        name = storedServerNames()[index];
    KAVServerChoice::useServerNamed(name);
    return KAVUserDefoult::standerDefoult().saveToFile();
}

// MARK: Boxes and notes

void RMQTSettingViewController::close(std::shared_ptr<CustomeAlertView>& box)
{
    // Taking the member by reference lets this method empty it, and an empty one is passed over. A
    // timed close that comes after the user has already closed the box therefore does nothing.
    if (!box)
        return;
    box->dismiss();
    box = nullptr;
}

std::shared_ptr<UIView> RMQTSettingViewController::boxPanel(double height, const std::optional<std::string>& title,
    const std::optional<std::string>& message, double titleY, CGRect messageFrame)
{
    auto panel = std::make_shared<UIView>(CGRectMake(0, 0, kSettingBoxWidth, height));
    panel->setBackgroundColor(panelColour());
    auto titleLabel = label(CGRectMake(0, titleY, kSettingBoxWidth, 30), UIFont::boldSystemFontOfSize(19), UIColor::whiteColor(), NSTextAlignmentCenter);
    titleLabel->setText(title.value_or(""));
    panel->addSubview(titleLabel);
    auto messageLabel = label(messageFrame, UIFont::systemFontOfSize(17), UIColor::whiteColor(), NSTextAlignmentCenter);
    // Zero lifts the line limit; the default of one line would cut off messages with a line break,
    // such as the cache question.
    messageLabel->setNumberOfLines(0);
    messageLabel->setText(message.value_or(""));
    panel->addSubview(messageLabel);
    return panel;
}

std::shared_ptr<UIButton> RMQTSettingViewController::boxButton(CGRect frame, const std::string& title, const char* picture,
    const char* pressedPicture)
{
    auto button = std::make_shared<UIButton>(frame, UIButtonType::Custom);
    button->setAlpha(1);
    button->setBackgroundImage(UIImage::imageNamed(picture), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed(pressedPicture), UIControlStateHighlighted);
    button->setTitle(title, UIControlStateNormal);
    button->setTitle(title, UIControlStateHighlighted);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateHighlighted);
    return button;
}

void RMQTSettingViewController::showBox(std::shared_ptr<UIView> panel, double windowLevel)
{
    // The member can hold only one box. Replacing it without closing would leave the earlier box
    // on the screen with nothing here able to dismiss it.
    close(showTradeControllerAlertView2);
    auto box = std::make_shared<CustomeAlertView>();
    box->setTag(kBoxTag);
    box->setWindowLevel(windowLevel);
    box->myViewBackImage()->setHidden(true);
    box->setDelegate(std::dynamic_pointer_cast<CustomeAlertViewDelegate>(weak_from_this().lock()), std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, 4);
    box->setMyContentView(std::move(panel));
    box->resetMyViewAndmyContentViewFrame();
    box->show();
    showTradeControllerAlertView2 = box;
}

void RMQTSettingViewController::clearStock(const std::optional<std::string>& title, const std::optional<std::string>& message, int mode)
{
    // Mode 0 asks about the cache with its own texts, and mode 2 is a notice with a single button.
    // Other modes show the caller's texts with two buttons and leave iSwhich alone, so confirming
    // carries out the purpose set before the call.
    rewindAccountSet("tradeUserTCRS");
    const CGRect messageFrame = CGRectMake(0, 55, kSettingBoxWidth, 50);
    std::shared_ptr<UIView> panel;
    if (mode == 0) {
        iSwhich = ClearCache;
        panel = boxPanel(180, "缓存数据清除", "该操作将清除手机上\n的缓存信息,是否清除?", 15, messageFrame);
    } else {
        panel = boxPanel(180, title, message, 15, messageFrame);
    }
    if (mode == 2) {
        iSwhich = Notice;
        auto ok = boxButton(CGRectMake(10, 140, 270, 40), "确定", "button_red_short", "button_red_short_pressed");
        ok->addTarget(this, &RMQTSettingViewController::buttonClickConfirm, UIControlEventTouchUpInside);
        panel->addSubview(ok);
    } else {
        // The two buttons fill the panel evenly: cancel runs from 15 to 142.5 and confirm from
        // 152.5 to 280, leaving 10 between them and 15 at each side of the 295.
        auto ok = boxButton(CGRectMake(152.5, 124, 127.5, 40), "确定", "button_red_short", "button_red_short_pressed");
        ok->addTarget(this, &RMQTSettingViewController::buttonClickConfirm, UIControlEventTouchUpInside);
        auto cancel = boxButton(CGRectMake(15, 124, 127.5, 40), "取消", "black_popup", "black_popup_pressed");
        cancel->addTarget(this, &RMQTSettingViewController::pressCancelButton, UIControlEventTouchUpInside);
        panel->addSubview(ok);
        panel->addSubview(cancel);
    }
    showBox(panel);
}

void RMQTSettingViewController::CheckShenji(const std::optional<std::string>& title, const std::optional<std::string>& message)
{
    rewindAccountSet("tradeUserTCRS");
    // buttonClickConfirm has no branch for Notice, so the button only closes the box.
    iSwhich = Notice;
    auto panel = boxPanel(180, title, message, 15, CGRectMake(0, 55, kSettingBoxWidth, 50));
    auto ok = boxButton(CGRectMake(17, 124, 261, 40), "确定", "yellow_popup", "yellow_popup_pressed");
    ok->addTarget(this, &RMQTSettingViewController::buttonClickConfirm, UIControlEventTouchUpInside);
    panel->addSubview(ok);
    showBox(panel);
}

void RMQTSettingViewController::CheckShenjiNotice(const std::optional<std::string>& title, const std::optional<std::string>& message)
{
    iSwhich = Notice;
    auto panel = boxPanel(180, title, message, 15, CGRectMake(0, 55, kSettingBoxWidth, 50));
    auto ok = boxButton(CGRectMake(152.5, 124, 127.5, 40), "确定", "yellow_popup", "yellow_popup_pressed.png");
    // This confirm button has a handler of its own that opens the configured "AppStoreURL" address
    // without looking at iSwhich.
    ok->addTarget(this, &RMQTSettingViewController::buttonClickConfirmNew, UIControlEventTouchUpInside);
    auto cancel = boxButton(CGRectMake(15, 124, 127.5, 40), "取消", "black_popup", "black_popup_pressed");
    cancel->addTarget(this, &RMQTSettingViewController::pressCancelButtonNew, UIControlEventTouchUpInside);
    panel->addSubview(ok);
    panel->addSubview(cancel);
    showBox(panel);
}

void RMQTSettingViewController::NormalAlertInterface()
{
    auto panel = boxPanel(160, "退出", "确定退出当前登录账号吗？", 10, CGRectMake(0, 40, kSettingBoxWidth, 40));
    auto ok = boxButton(CGRectMake(150, 110, 130, 40), "确定", "yellow_popup", "yellow_popup_pressed");
    ok->addTarget(this, &RMQTSettingViewController::buttonClickConfirm, UIControlEventTouchUpInside);
    auto cancel = boxButton(CGRectMake(10, 110, 130, 40), "取消", "black_popup", "black_popup_pressed");
    cancel->addTarget(this, &RMQTSettingViewController::pressCancelButton, UIControlEventTouchUpInside);
    panel->addSubview(ok);
    panel->addSubview(cancel);
    showBox(panel);
}

void RMQTSettingViewController::buttonClickConfirm()
{
    // The box is closed before the work starts because showClearSuccess puts its note into the
    // same member; closing at the end would take the note away at once.
    close(showTradeControllerAlertView2);
    if (iSwhich == Logout) {
        if (auto app = AppDelegate::shared()) {
            // One log-out ends both trade logins, the normal and the margin one, although the
            // button appears for the normal account only.
            app->setHasLoginStockTrade(false);
            app->setHasLoginRZRQTrade(false);
        }
        clearTradeSecrets();
        CGRect frame = m_tableView->frame();
        frame.size.height = screenSize().height - 64;
        m_tableView->setFrame(frame);
        // The reload has to follow the clearing of the flags, since the first row reads them to
        // choose between guest and account.
        m_tableView->reloadData();
    } else if (iSwhich == ClearCache) {
        // The message store is emptied on disk at once; the settings that point into it (the highest
        // system message kept) go with it, or a quit before the next save would leave them apart. A reset
        // the disk refused is told, not reported done.
        auto& settings = KAVUserDefoult::standerDefoult();
        settings.changeDefoultSetting();
        if (settings.saveToFile())
            showClearSuccess();
    }
}

void RMQTSettingViewController::buttonClickConfirmNew()
{
    close(showTradeControllerAlertView2);
    UIApplication::sharedApplication().openURL(KAVUIFactory::GetCfgText("AppStoreURL"));
}

void RMQTSettingViewController::pressCancelButton(UIButton*)
{
    // Cancelling leaves iSwhich as it was; nothing is undone, because the work waits for the
    // confirm button.
    close(showTradeControllerAlertView2);
}

void RMQTSettingViewController::pressCancelButtonNew(UIButton*)
{
    close(showTradeControllerAlertView2);
}

void RMQTSettingViewController::showNote(const std::string& text, double fontSize, bool aboveStatusBar, double seconds)
{
    // A note is a box without buttons in the same member, so it pushes out an open box and needs
    // the timer below to go away.
    showBox(notePanel(text, fontSize), aboveStatusBar ? UIWindowLevelStatusBar : UIWindowLevelNormal);
    // The lambda holds a bare this and no ownership; the weak reference passed beside it is what
    // ties the delayed call to the screen's life.
    PerformRequest::performAfterDelay(weak_from_this(), seconds, [this, aboveStatusBar] {
        if (aboveStatusBar)
            clearCachesSuccessFor_exit_login();
        else
            clearCachesSuccess();
    });
}

void RMQTSettingViewController::showClearSuccess()
{
    showNote("清理完毕", 19, false, 1.5);
}

void RMQTSettingViewController::clearCachesSuccess()
{
    close(showTradeControllerAlertView2);
}

void RMQTSettingViewController::showExitInfo()
{
    // The wait here adds to the note's own time: it appears after 0.2 seconds, stays for 1.0 and
    // is closed about 1.2 seconds after this call.
    PerformRequest::performAfterDelay(weak_from_this(), 0.2, [this] { showClearSuccessFor_exit_login("成功退出交易"); });
}

void RMQTSettingViewController::showClearSuccessFor_exit_login(const std::string& text)
{
    showNote(text, 16, true, 1.0);
}

void RMQTSettingViewController::clearCachesSuccessFor_exit_login()
{
    close(showTradeControllerAlertView2);
}

void RMQTSettingViewController::closeView()
{
    // Works on a separate member; boxes and notes opened through showBox are not affected.
    close(m_customAlertView);
}
