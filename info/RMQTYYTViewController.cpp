/*
 * Builds the business hall from a header with two picture buttons and a three-row table, and turns
 * taps into pushed screens, opened addresses or the hotline box. The subscription button follows a
 * chain of tests in clickAction2. One branch calls makeRequest, with buildRequestString supplying
 * the text and parsResponseWithData judging the reply: it either records the normal login and
 * opens the subscription screen, or falls back to the trade login. The request and the reply share
 * the margin password held in KAVParamter. The boxes for the hotline and the exit notice live in
 * one member each, closed before a new one replaces it.
 */
#include "info/RMQTYYTViewController.h"

#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/graphics/UIImage.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "shell/KAVTradeLoginAnswer.h"
#include "shell/ShellScreens.h"
#include "uikit/CustomeAlertView.h"

namespace {

// The fields point at string literals, so a row can be constexpr and owns nothing that needs
// freeing.
struct Row {
    const char* icon;
    const char* title;
    const char* subtitle;
};
// The index here is the table row: cellForRowAtIndexPath reads the texts by it and
// didSelectRowAtIndexPath switches on it, so a reordering must be made in both places, and the row
// count in the header must match.
constexpr Row kRows[3] = {
    { "zsyyt_business_booking.png", "我要开户", "Ostrel微开户，快人一步" },
    { "zsyyt_business_lobby.png", "营业网点", "查找离您最近的营业网点" },
    { "zsyyt_business_hotline.png", "客服热线", "直接拨打客服热线电话" },
};

double yytScreenW() { return UIScreen::mainScreen().bounds().size.width; }

// The background is cleared so that the dark header or the box panel shows through behind the
// text. The alignment arrives as an int and is cast back to the enum.
std::shared_ptr<UILabel> label(CGRect frame, const std::string& text, const UIFont& font, const UIColor& colour, int alignment)
{
    auto l = std::make_shared<UILabel>(frame);
    l->setText(text);
    l->setFont(font);
    l->setTextColor(colour);
    l->setTextAlignment(static_cast<NSTextAlignment>(alignment));
    l->setBackgroundColor(UIColor::clearColor());
    return l;
}

} // namespace

// Looked up on each call, so the row title, the box text and the dialled address all draw on the
// same configuration entry.
std::string RMQTYYTViewController::hotline() { return KAVUIFactory::GetCfgText("ServiceHotline"); }

// MARK: Set-up

void RMQTYYTViewController::viewWillDidLoad()
{
    setTitle(kPageName);
    SetNavigationRightButtons(false);
    const double width = yytScreenW();
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, width, 150));
    header->setBackgroundColor(UIColor::rgb255(43, 43, 43));
    // Centres each icon over its title. On a 320 wide screen a is 40, so the icons start at 60 and
    // 200 with centres at 90 and 230; half is 140, so the titles start at 20 and 160 and have the
    // same centres.
    const double a = (width - 160) / 4;
    const CGRect icons[2] = { CGRectMake(a + 20, 45, 60, 60), CGRectMake(3 * a + 80, 45, 60, 60) };
    const char* pictures[2] = { "zsyyt_business_myposition.png", "zsyyt_business_seviceRSS.png" };
    const char* titles[2] = { "模拟持仓", "服务定制" };
    const double half = (width - 40) / 2;
    for (int i = 0; i < 2; ++i) {
        auto image = std::make_shared<UIImageView>(icons[i]);
        image->setImage(UIImage::imageNamed(pictures[i]));
        header->addSubview(image);
        header->addSubview(label(CGRectMake(20 + i * half, 105, half, 25), titles[i], UIFont::systemFontOfSize(17), UIColor::whiteColor(),
            NSTextAlignmentCenter));
        // A clear button with the icon's frame takes the tap. It is added after the picture and so
        // lies on top of it; the title underneath is outside the touch area.
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(icons[i]);
        button->setBackgroundColor(UIColor::clearColor());
        button->addTarget(this, i == 0 ? &RMQTYYTViewController::clickAction : &RMQTYYTViewController::clickAction2, UIControlEventTouchUpInside);
        header->addSubview(button);
        (i == 0 ? m_holdings : m_subscription) = button;
    }
    contentView->addSubview(header);

    // Starts where the 150 high header ends and takes the rest of contentView, so a change of the
    // header's height must be repeated in both numbers here.
    m_table = std::make_shared<UITableView>(CGRectMake(0, 150, width, contentView->bounds().size.height - 150), UITableViewStyle::Plain);
    m_table->setBackgroundColor(UIColor::whiteColor());
    m_table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_table->setDelegate(sharedAs<UITableViewDelegate>());
    m_table->setDataSource(sharedAs<UITableViewDataSource>());
    contentView->addSubview(m_table);
}

// The drawer gestures and the page log are opened here and closed in viewWillDisappear. Both log
// calls must use the same page name to form a pair.
void RMQTYYTViewController::viewWillAppear(bool animated)
{
    setDrawerGesturesEnabled(true);
    KAVViewControllers::viewWillAppear(animated);
    AnalyticsClient::shared().beginLogPageView(kPageName);
    setNavigationLeftButton2();
}

void RMQTYYTViewController::viewWillDisappear(bool animated)
{
    setDrawerGesturesEnabled(false);
    KAVViewControllers::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(kPageName);
}

// MARK: Rows

std::shared_ptr<UITableViewCell> RMQTYYTViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier("identity");
    if (!cell)
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "identity");
    // A reused cell still carries the views added for its earlier row, which would show beneath
    // the new ones. The loop runs over a copy of the list because removing a view changes the
    // parent's own list; the cell's textLabel is spared.
    for (auto& sub : std::vector(cell->contentView()->subviews()))
        if (sub != cell->textLabel())
            sub->removeFromSuperview();
    // Keeps the index inside kRows whatever the table asks for: a row of 5 would read entry 2.
    const int row = std::clamp(indexPath.row, 0, 2);
    const double width = yytScreenW();
    // The row's own layout: icon on the left, title over subtitle.
    auto icon = std::make_shared<UIImageView>(CGRectMake(15, 15, 50, 50));
    icon->setTag(100);
    icon->setContentMode(UIViewContentMode::ScaleAspectFit);
    icon->setImage(UIImage::imageNamed(kRows[row].icon));
    cell->contentView()->addSubview(icon);
    // The hotline row shows the number after its title, separated by two spaces; the other rows
    // use the title as it stands.
    const std::string title = row == 2 ? std::string(kRows[row].title) + "  " + hotline() : kRows[row].title;
    auto titleLabel = label(CGRectMake(80, 14, width - 95, 28), title, UIFont::systemFontOfSize(18), UIColor::rgb255(51, 51, 51), NSTextAlignmentLeft);
    titleLabel->setTag(101);
    cell->contentView()->addSubview(titleLabel);
    auto subtitle = label(CGRectMake(80, 44, width - 95, 22), kRows[row].subtitle, UIFont::systemFontOfSize(14), UIColor::rgb255(153, 153, 153),
        NSTextAlignmentLeft);
    subtitle->setTag(102);
    cell->contentView()->addSubview(subtitle);
    // Stands in for the table's own separators, which are switched off. At 80 with a height of 0.5
    // it fills the last half point of the 80.5 high row.
    auto line = std::make_shared<UIView>(CGRectMake(5, 80, width - 10, 0.5));
    line->setBackgroundColor(UIColor::rgb255(238, 238, 238));
    cell->contentView()->addSubview(line);
    return cell;
}

// The selection is cleared first so that the row is not left highlighted when the user returns
// from the screen, page or box it opened.
void RMQTYYTViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    switch (indexPath.row) {
    case 0:
        UIApplication::sharedApplication().openURL(KAVUIFactory::GetCfgText("AccountOpeningAppURL"));
        break;
    case 1:
        push(ShellScreens::make("RMQTDepartmentsViewController"), "营业网点");
        break;
    case 2:
        Reminder();
        break;
    default:
        break;
    }
}

// A null screen is ignored, so callers can pass the result of make unchecked. An empty title
// leaves the screen's own title in place, and without a navigation controller nothing is shown.
void RMQTYYTViewController::push(const std::shared_ptr<UIViewController>& screen, const std::string& title)
{
    if (!screen)
        return;
    if (!title.empty())
        screen->setTitle(title);
    if (auto nav = navigationController())
        nav->pushViewController(screen, true);
}

// MARK: Holdings and subscription

void RMQTYYTViewController::clickAction(UIButton*)
{
    push(ShellScreens::make("RMQTStockHoldViewController"), "模拟持仓");
}

// The order of the tests matters. A normal login goes straight to the subscription; otherwise the
// risk notice comes next unless its "hide" setting is on, even for a customer with a margin login.
// After that a margin login leads to the re-login request, and no login at all to the login
// screen. A missing delegate counts as not logged in.
void RMQTYYTViewController::clickAction2(UIButton*)
{
    auto app = AppDelegate::shared();
    if (app && app->hasLoginStockTrade()) {
        pushRMQTServiceOrderViewController();
        return;
    }
    if (!KAVUserDefoult::standerDefoult().getBoolForKey("hide_risk_tips")) {
        auto tips = ShellScreens::make("RMQTTradeRiskTipsViewController");
        // The flags must be set before the push. A screen without this interface would still be
        // pushed, just without them.
        if (auto services = std::dynamic_pointer_cast<RMQTTradeRiskTipsViewControllerServices>(tips)) {
            services->initWithTargetControllerType(0);
            services->setM_flagFortrade(1);
            services->setM_flagForsettingAndDingzhi(1);
        }
        push(tips, "");
        return;
    }
    if (app && app->hasLoginRZRQTrade()) {
        makeRequest();
        return;
    }
    pushRMQTTradeLoginViewController();
}

void RMQTYYTViewController::pushRMQTTradeLoginViewController()
{
    auto login = ShellScreens::make("RMQTTradeLoginViewController");
    if (auto services = std::dynamic_pointer_cast<RMQTTradeLoginViewControllerServices>(login)) {
        services->setM_flagForFuWuDingZhi(1);
        services->setLogintype(0);
        services->setM_flag_forRzRq(1);
    }
    push(login, "");
}

void RMQTYYTViewController::pushRMQTServiceOrderViewController()
{
    push(ShellScreens::make("RMQTServiceOrderViewController"), "");
}

// MARK: Margin re-login

std::optional<std::string> RMQTYYTViewController::buildRequestString()
{
    // The password travels only inside the envelope.
    encryptData = true;
    compressData = false;
    auto& store = KAVParamter::shareParamter();
    std::string normalAccount;
    if (auto accounts = store.getObjectForKey<KAVTCRS>("actListTCRS")) {
        // Takes the first account whose asset_prop is "0" and stops there. With no account list or
        // no such record the number stays empty and the request is still built.
        for (bool more = accounts->fetchFirst(); more && !accounts->isEOF(); more = accounts->fetchNext()) {
            if (accounts->toStringWithFieldName("asset_prop").value_or("") == "0") {
                normalAccount = accounts->toStringWithFieldName("fund_account").value_or("");
                break;
            }
        }
    }
    const std::string type = KAVUserDefoult::standerDefoult().getStringForKey("your trade account type").value_or("");
    // A password with "&" or "=" cannot travel in this format; an empty one is refused by the server.
    const std::string password = requestParameterValue(store.getStringForKey("tradeRZRQpassword").value_or("")).value_or("");
    return "tc_mfuncno=500&tc_sfuncno=1&operway=g" + std::string("&inputtype=") + plainParameterValue(type) + "&custorgid=101"
        + "&inputid=" + plainParameterValue(normalAccount) + "&trdpwd=" + password;
}

// Decides whether the margin re-login gave the normal account a session. An undecodable reply is
// reported and leaves the user on this screen; the other failures lead to the trade login, where
// the user can enter the account by hand.
void RMQTYYTViewController::parsResponseWithData(const Bytes& data, int)
{
    KAVTradeLoginAnswer answer(data);
    if (answer.outcome() == KAVTradeLoginAnswer::Outcome::Undecodable) {
        answer.showFailure();
        return;
    }
    if (answer.showFailure()) {
        pushRMQTTradeLoginViewController();
        return;
    }
    // Sets without fields carry nothing: such a reply holds no record set, and no session.
    size_t filled = 0;
    // At least two sets with fields are needed. Field counts of 3, 0 and 0 give filled = 1, which
    // goes to the trade login although three sets arrived.
    for (auto& set : answer.sets())
        filled += set->fieldCount() > 0 ? 1 : 0;
    if (filled < 2 || answer.outcome() != KAVTradeLoginAnswer::Outcome::Sets) {
        pushRMQTTradeLoginViewController();
        return;
    }
    // The normal account counts as logged in only with a session string from this reply.
    if (!answer.storeSession(KAVTradeLoginAnswer::Account::Normal)) {
        pushRMQTTradeLoginViewController();
        return;
    }
    // Set after the session is stored, because clickAction2 relies on this flag to skip the
    // request the next time.
    if (auto app = AppDelegate::shared())
        app->setHasLoginStockTrade(true);
    // The normal account has just been accepted with the margin password, so that password is kept
    // as the normal one too. A missing or empty value leaves the earlier entry untouched.
    auto& store = KAVParamter::shareParamter();
    if (auto password = store.getStringForKey("tradeRZRQpassword"); password && !password->empty())
        store.setString(*password, "tradepassword");
    pushRMQTServiceOrderViewController();
}

// MARK: Hotline

void RMQTYYTViewController::Reminder()
{
    // The panel's size follows the screen's width. At 320 it is 200 by 150, which makes the
    // buttons 80 wide: cancel spans 15 to 95 and confirm 105 to 185, leaving 15 at both edges and
    // 10 between them.
    const double width = yytScreenW() - 120;
    const double height = yytScreenW() - 170;
    auto panel = std::make_shared<UIView>(CGRectMake(50, 0, width, height));
    panel->setBackgroundColor(UIColor::rgb255(25, 25, 25).colorWithAlphaComponent(0.9));
    panel->addSubview(label(CGRectMake(0, 15, width, 30), "温馨提示", UIFont::boldSystemFontOfSize(19), UIColor::whiteColor(), NSTextAlignmentCenter));
    auto message = label(CGRectMake(5, 50, width - 5, 40), "您确定要拨打Ostrel证劵客服热线" + hotline() + "吗？", UIFont::systemFontOfSize(16),
        UIColor::whiteColor(), NSTextAlignmentCenter);
    // Zero lifts the limit on lines, so the question can wrap when the number makes it long.
    message->setNumberOfLines(0);
    panel->addSubview(message);
    const double buttonWidth = (width - 40) / 2;
    auto cancel = panelButton(CGRectMake(15, height - 45, buttonWidth, 35), "取消", false);
    cancel->addTarget(this, &RMQTYYTViewController::cancle, UIControlEventTouchUpInside);
    panel->addSubview(cancel);
    auto ok = panelButton(CGRectMake(buttonWidth + 25, height - 45, buttonWidth, 35), "确定", true);
    ok->addTarget(this, &RMQTYYTViewController::buttonOk, UIControlEventTouchUpInside);
    panel->addSubview(ok);
    // The earlier box must be closed before the member is overwritten, since the member is how
    // cancle and buttonOk reach the box on display.
    closeBox(m_showTradeLogin);
    m_showTradeLogin = makeTradeBox(panel, 200, 4);
}

void RMQTYYTViewController::cancle(UIButton*)
{
    closeBox(m_showTradeLogin);
}

void RMQTYYTViewController::buttonOk(UIButton*)
{
    closeBox(m_showTradeLogin);
    UIApplication::sharedApplication().openURL("tel:" + hotline());
}

// MARK: Exit notice

void RMQTYYTViewController::showExitInfo()
{
    // The lambda holds a bare this, which is valid only while the screen lives, so a weak pointer
    // to the screen goes along with it.
    PerformRequest::performAfterDelay(weak_from_this(), 0.2, [this] { showClearSuccessFor_exit_login("成功退出交易"); });
}

// Replaces any note still showing, raises the new one to the status bar's window level and
// schedules its closing one second later.
void RMQTYYTViewController::showClearSuccessFor_exit_login(const std::string& text)
{
    closeBox(m_exitNote);
    m_exitNote = makeNoteBox(200, text, 16);
    m_exitNote->setWindowLevel(UIWindowLevelStatusBar);
    m_exitNote->show();
    PerformRequest::performAfterDelay(weak_from_this(), 1.0, [this] { clearCachesSuccessFor_exit_login(); });
}

void RMQTYYTViewController::clearCachesSuccessFor_exit_login()
{
    closeBox(m_exitNote);
}

// MARK: The older grid

void RMQTYYTViewController::initializeUI()
{
    const double width = yytScreenW() / 2;
    const double height = (UIScreen::mainScreen().bounds().size.height - 64) / 3;
    using Action = void (RMQTYYTViewController::*)(UIButton*);
    // Pairs each picture with its handler. The order fills the grid column by column, top to
    // bottom.
    const std::pair<const char*, Action> entries[6] = {
        { "account", &RMQTYYTViewController::showOpenAccount },
        { "q&a", &RMQTYYTViewController::showOnlineCustomerService },
        { "agreement", &RMQTYYTViewController::showAssingProtocol },
        { "service", &RMQTYYTViewController::showUserDefinedService },
        { "business-hall", &RMQTYYTViewController::showSalesNetwork },
        { "hotline", &RMQTYYTViewController::showDialService },
    };
    for (int i = 0; i < 6; ++i) {
        // Entry 4 gets column 1 and row 1, the middle of the right-hand column.
        const int column = i / 3;
        const int row = i % 3;
        const CGRect frame = CGRectMake(column * width, row * height, width, height);
        auto background = std::make_shared<UIImageView>(frame);
        // Equal parity of column and row picks grey, which gives a chequerboard: entries 0, 2 and
        // 4 are grey, 1, 3 and 5 white.
        background->setImage(UIImage::imageNamed(column % 2 == row % 2 ? "bg-grey-4" : "bg-white-4"));
        contentView->addSubview(background);
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(frame);
        auto image = UIImage::imageNamed(entries[i].first);
        // The picture is drawn at half its size, while the button itself covers the whole grid
        // field and takes taps anywhere in it.
        button->setImage(ScaleToSize(image, CGSizeMake(image->size().width * 0.5, image->size().height * 0.5)), UIControlStateNormal);
        button->addTarget(this, entries[i].second, UIControlEventTouchUpInside);
        contentView->addSubview(button);
    }
}

void RMQTYYTViewController::showOpenAccount(UIButton*)
{
    push(ShellScreens::make("KAVGetNewAccountViewController"), "预约开户");
}

void RMQTYYTViewController::showOnlineCustomerService(UIButton*)
{
    push(ShellScreens::make("RMQTOnlineServiceViewController"), "在线客服");
}

// Opens the same holdings screen, under the same title, as the header's first button.
void RMQTYYTViewController::showAssingProtocol(UIButton*)
{
    push(ShellScreens::make("RMQTStockHoldViewController"), "模拟持仓");
}

void RMQTYYTViewController::showUserDefinedService(UIButton* sender)
{
    // The same gate as the header's button: no subscription without a trade login.
    clickAction2(sender);
}

void RMQTYYTViewController::showSalesNetwork(UIButton*)
{
    push(ShellScreens::make("RMQTDepartmentsViewController"), "Ostrel证券营业网点");
}

// Dials at once, without the question that Reminder puts first.
void RMQTYYTViewController::showDialService(UIButton*)
{
    UIApplication::sharedApplication().openURL("tel:" + hotline());
}
