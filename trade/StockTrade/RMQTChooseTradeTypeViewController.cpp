#include "trade/StockTrade/RMQTChooseTradeTypeViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVMenu.h"
#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/graphics/UIImage.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "shell/KAVTradeLoginAnswer.h"
#include "shell/ShellScreens.h"
#include "trade/StockTrade/RMQTTradeLoginViewController.h"
#include "trade/kit/KAVTradeQueryViewController.h"
#include "trade/kit/StockTradeNeighbours.h"

#include <cmath>

namespace {

constexpr int64_t kGridChoice = 0;
constexpr int64_t kListChoice = 1;
// Normal-list rows reach the trade home's item numbers from 8 on.
constexpr int64_t kListItemOffset = 8;

UIColor menuGrey() { return UIColor::rgb255(238, 238, 238); }

}

const std::vector<std::pair<std::string, std::string>>& RMQTChooseTradeTypeViewController::gridItems()
{
    static const std::vector<std::pair<std::string, std::string>> items = {
        { "买入", "trade_buy_icon1.png" }, { "卖出", "trade_sell_icon2.png" }, { "撤单", "trade_Canvellation_icon3.png" },
        { "查询", "trade_search_icon5.png" }, { "资产", "trade_money_icon4.png" }, { "股东", "trade_shareHolder_icon6.png" },
        { "打新", "trade_NewShares_icon7.png" }, { "银证转帐", "trade_yinzheng_icon8.png" },
    };
    return items;
}

const std::vector<std::string>& RMQTChooseTradeTypeViewController::normalListTitles()
{
    static const std::vector<std::string> titles = { "港股通交易", "融资融券", "开放式基金", "货币基金", "其他业务", "Fenwood",
        "密码修改", "股东大会投票", "新三板交易", "收益凭证" };
    return titles;
}

const std::vector<std::string>& RMQTChooseTradeTypeViewController::marginListTitles()
{
    static const std::vector<std::string> titles = { "担保品买入", "担保品卖出", "融资买入", "融券卖出", "委托撤单", "当日委托",
        "当日成交", "买券还券", "现券还券", "现金还款", "卖券还款", "担保品划转", "综合查询", "合约展期申请", "银证转账", "修改密码" };
    return titles;
}

// MARK: Opening

void RMQTChooseTradeTypeViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setTitle("交易");
    view()->setBackgroundColor(menuGrey());
    contentView->setBackgroundColor(menuGrey());
    // The trade time-out shows the re-login box at once over this screen.
    m_flagForTradeTimeOut = 1;
    if (m_flagForRzRq == 1) {
        setTitle(kMarginTitle);
        setNavigationBackButton();
        setNavigationRightExitButton();
        setNavigationRightExitButtonForRzRq();
        if (m_flagForRZRQFirst != 1)
            PerformRequest::performAfterDelay(weak_from_this(), 0.001, [this] { showClearSuccessFor_exit_login(kMarginLoginToast); });
    }
    initializeData();
    initializeUI();
}

void RMQTChooseTradeTypeViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    if (m_flagForRzRq != 1)
        setNavigationLeftButton2();
}

void RMQTChooseTradeTypeViewController::initializeData()
{
    optionsNormalNameArray = normalListTitles();
    optionsRZRQNameArray = marginListTitles();
}

void RMQTChooseTradeTypeViewController::initializeUI()
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    m_header = std::make_shared<UIView>(CGRectMake(0, 0, width, kHeaderHeight));
    m_header->setBackgroundColor(UIColor::rgb255(43, 43, 43));
    contentView->addSubview(m_header);
    const double a = (width - 200) / 8;
    const double columns[] = { a, 3 * a + 50, 5 * a + 100, 7 * a + 150 };
    const auto& items = gridItems();
    for (size_t i = 0; i < items.size(); ++i) {
        const double x = columns[i % 4];
        const double y = i < 4 ? 15 : 99;
        auto button = std::make_shared<UIButton>(CGRectMake(x, y, 50, 50), UIButtonType::Custom);
        button->setImage(UIImage::imageNamed(items[i].second), UIControlStateNormal);
        button->setTag(kFirstGridTag + static_cast<int>(i));
        button->addTarget(this, &RMQTChooseTradeTypeViewController::stockExchange, UIControlEventTouchUpInside);
        m_header->addSubview(button);
        auto title = std::make_shared<UILabel>(CGRectMake(x - a, y + 56, 50 + 2 * a, 20));
        title->setText(items[i].first);
        title->setFont(UIFont::systemFontOfSize(14));
        title->setTextColor(UIColor::whiteColor());
        title->setTextAlignment(NSTextAlignmentCenter);
        title->setBackgroundColor(UIColor::clearColor());
        m_header->addSubview(title);
    }

    CGRect frame;
    if (m_flagForRzRq == 1) {
        frame = CGRectMake(0, 0, width, view()->bounds().size.height - 44);
    } else {
        double height = std::floor(contentView->bounds().size.height - 94) - 88;
        if (UIScreen::mainScreen().bounds().size.height != 568)
            height += 6;
        frame = CGRectMake(0, kHeaderHeight, width, height);
    }
    optionsTableView = std::make_shared<UITableView>(frame, UITableViewStyle::Plain);
    optionsTableView->setTag(m_flagForRzRq == 1 ? kMarginListTag : kNormalListTag);
    optionsTableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    optionsTableView->setShowsVerticalScrollIndicator(false);
    optionsTableView->setBackgroundColor(UIColor::whiteColor());
    optionsTableView->setDataSource(sharedAs<UITableViewDataSource>());
    optionsTableView->setDelegate(sharedAs<UITableViewDelegate>());
    contentView->addSubview(optionsTableView);
}

// MARK: Choices

bool RMQTChooseTradeTypeViewController::normalLoggedIn() const
{
    auto app = AppDelegate::shared();
    return app && app->hasLoginStockTrade();
}

bool RMQTChooseTradeTypeViewController::creditLoggedIn() const
{
    auto app = AppDelegate::shared();
    return app && app->hasLoginRZRQTrade();
}

void RMQTChooseTradeTypeViewController::stockExchange(UIButton* sender)
{
    if (!sender)
        return;
    chooseViewType = kGridChoice;
    chooseTradeType = 0;
    iChooseIndex = sender->tag() - kFirstGridTag;
    if (normalLoggedIn())
        pushTradeViewController();
    else if (creditLoggedIn())
        makeRequest();
    else
        pushLogin(false, iChooseIndex);
}

void RMQTChooseTradeTypeViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (tableView.isDragging())
        return;
    chooseViewType = kListChoice;
    iChooseIndex = indexPath.row;
    if (tableView.tag() == kMarginListTag) {
        std::shared_ptr<UIViewController> screen;
        if (auto margin = ShellScreens::makeAs<RMQTFinancingViewControllerServices>("RMQTFinancingViewController", &screen)) {
            margin->initWithType(indexPath.row);
            margin->setM_currentTradeType(1);
        }
        pushControllerOnMainNavigation(screen);
        return;
    }
    if (indexPath.row == 1) {
        chooseTradeType = 1;
        responseRzRq();
        return;
    }
    chooseTradeType = 0;
    if (normalLoggedIn())
        pushTradeViewController();
    else if (creditLoggedIn())
        makeRequest();
    else
        pushLogin(false, iChooseIndex + kListItemOffset);
}

void RMQTChooseTradeTypeViewController::responseRzRq()
{
    if (creditLoggedIn())
        pushTradeViewController();
    else if (normalLoggedIn())
        makeRequest();
    else
        pushLogin(true, 0);
}

void RMQTChooseTradeTypeViewController::pushLogin(bool credit, int64_t jump)
{
    std::shared_ptr<UIViewController> screen;
    if (auto login = ShellScreens::makeAs<RMQTTradeLoginViewControllerServices>("RMQTTradeLoginViewController", &screen)) {
        login->setM_flag_forRzRq(1);
        login->setLogintype(credit ? 1 : 0);
        if (!credit)
            login->setM_flag_for_Jump(jump);
    }
    if (credit)
        screen->setTitle(kMarginTitle);
    pushControllerOnMainNavigation(screen);
}

void RMQTChooseTradeTypeViewController::autoLoginFailed()
{
    if (chooseViewType == kListChoice && chooseTradeType == 1)
        pushLogin(true, 0);
    else if (chooseViewType == kListChoice)
        pushLogin(false, iChooseIndex + kListItemOffset);
    else
        pushLogin(false, iChooseIndex);
}

void RMQTChooseTradeTypeViewController::pushTradeViewController()
{
    std::shared_ptr<UIViewController> screen;
    std::string event;
    if (chooseViewType == kGridChoice) {
        switch (iChooseIndex) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4: {
            auto trade = ShellScreens::makeAs<RMQTStockTradeViewControllerServices>("RMQTStockTradeViewController", &screen);
            if (trade && iChooseIndex > 0)
                trade->setCurrectPageIndex(iChooseIndex);
            if (iChooseIndex == 0)
                event = "TradeBuy";
            else if (iChooseIndex == 1)
                event = "TradeSell";
            break;
        }
        case 5: {
            auto query = std::make_shared<KAVTradeQueryViewController>();
            query->setTitle("股东资料");
            query->setM_flagFor_gudong(1);
            auto menu = std::make_shared<KAVMenu>();
            menu->setLink("tradequery?tc_mfuncno=500&tc_sfuncno=13");
            query->setViewMenu(menu);
            // Loading the view runs its set-up, which sends the list's request.
            query->view();
            query->setTableViewType(1);
            screen = query;
            break;
        }
        case 6: screen = ShellScreens::make("RMQTNewStockTitleViewController"); break;
        case 7: screen = ShellScreens::make("RMQTBankTransferViewController"); break;
        default: return;
        }
        pushControllerOnMainNavigation(screen);
        if (event == "TradeBuy")
            AnalyticsClient::shared().event(event, "买入");
        else if (event == "TradeSell")
            AnalyticsClient::shared().event(event, "卖出");
        return;
    }

    if (chooseTradeType == 1) {
        auto menu = std::make_shared<RMQTChooseTradeTypeViewController>();
        menu->setM_flagForRzRq(1);
        menu->setChooseTradeType(1);
        menu->setM_flagForRZRQFirst(1);
        setTitle(kMarginTitle);
        pushControllerOnMainNavigation(menu);
        return;
    }
    switch (iChooseIndex) {
    case 0: {
        auto pager = ShellScreens::makeAs<HKTradeViewControllerServices>("HKTradeViewController", &screen);
        pushControllerOnMainNavigation(screen);
        if (pager)
            pager->setM_BuyOrSell(0);
        return;
    }
    case 2: screen = ShellScreens::make("RMQTFundAccountViewController"); break;
    case 3: screen = ShellScreens::make("RMQTCurrencyFundViewController"); break;
    case 4: screen = ShellScreens::make("RMQTOtherBussViewController"); break;
    case 5:
        if (auto cash = ShellScreens::makeAs<RMQTVBQContentViewControllerServices>("RMQTVBQContentViewController", &screen))
            cash->initWithType(0);
        break;
    case 6: screen = ShellScreens::make("RMQTModifyPasswordViewController"); break;
    case 7: screen = ShellScreens::make("RMQTVoteFirstViewController"); break;
    case 8:
    case 9:
        if (auto pager = ShellScreens::makeAs<UIPageMainViewControllerServices>("UIPageMainViewController", &screen)) {
            pager->init(0);
            pager->setM_PageType(iChooseIndex - 8);
        }
        break;
    default: return;
    }
    pushControllerOnMainNavigation(screen);
}

// MARK: Automatic login of the other account kind

std::optional<std::string> RMQTChooseTradeTypeViewController::buildRequestString()
{
    // The password travels only inside the envelope.
    encryptData = true;
    compressData = false;
    const bool credit = chooseTradeType == 1;
    auto account = KAVTradeLoginAnswer::fundAccountOfKind(credit ? "7" : "0");
    if (!account && credit) {
        std::shared_ptr<UIViewController> screen;
        if (auto login = ShellScreens::makeAs<RMQTTradeLoginViewControllerServices>("RMQTTradeLoginViewController", &screen)) {
            login->setM_flag_forRzRq(1);
            login->setLogintype(1);
        }
        screen->setTitle(kMarginTitle);
        pushControllerOnMainNavigation(screen);
        return std::nullopt;
    }
    auto& store = KAVParamter::shareParamter();
    // A value that is not held goes as the empty text; one that would change the request's structure
    // cannot travel in this format and goes empty too, so the server refuses the login.
    const std::string fundAccount = requestParameterValue(account.value_or("")).value_or("");
    const std::string password =
        requestParameterValue(store.getStringForKey(credit ? "tradepassword" : "tradeRZRQpassword").value_or("")).value_or("");
    const std::string type = plainParameterValue(KAVUserDefoult::standerDefoult().getStringForKey("your trade account type").value_or(""));
    std::string request = "tc_mfuncno=500&tc_sfuncno=1&operway=g";
    request += "&inputtype=" + type;
    request += "&custorgid=101";
    request += "&inputid=" + fundAccount;
    request += "&trdpwd=" + password;
    if (credit)
        request += "&creditid=1";
    return request;
}

void RMQTChooseTradeTypeViewController::parsResponseWithData(const Bytes& data, int)
{
    KAVTradeLoginAnswer answer(data);
    switch (answer.outcome()) {
    case KAVTradeLoginAnswer::Outcome::Undecodable:
        answer.showFailure();
        return;
    case KAVTradeLoginAnswer::Outcome::Error:
        answer.showFailure();
        autoLoginFailed();
        return;
    case KAVTradeLoginAnswer::Outcome::OneSet:
        autoLoginFailed();
        return;
    case KAVTradeLoginAnswer::Outcome::Sets:
        break;
    }
    const bool credit = chooseTradeType == 1;
    answer.storeSession(credit ? KAVTradeLoginAnswer::Account::Credit : KAVTradeLoginAnswer::Account::Normal);
    auto& store = KAVParamter::shareParamter();
    auto app = AppDelegate::shared();
    if (!credit) {
        if (app)
            app->setHasLoginStockTrade(true);
        if (auto password = store.getStringForKey("tradeRZRQpassword"))
            store.setString(*password, "tradepassword");
        auto stack = KAVMainNavigation::navigationController();
        if (stack && !stack->viewControllers().empty()) {
            if (auto* home = dynamic_cast<RMQTTradeViewControllerServices*>(stack->viewControllers().front().get()))
                home->setNavigationRightExitButtonForstock();
        }
    } else {
        if (app)
            app->setHasLoginRZRQTrade(true);
        if (auto password = store.getStringForKey("tradepassword"))
            store.setString(*password, "tradeRZRQpassword");
    }
    pushTradeViewController();
}

// MARK: Toast and bar items

void RMQTChooseTradeTypeViewController::showClearSuccessFor_exit_login(const std::string& text)
{
    showClearSuccessFor_exit_Save(text);
}

void RMQTChooseTradeTypeViewController::clearCachesSuccessFor_exit_login()
{
    clearCachesSuccessFor_exit_Save();
}

void RMQTChooseTradeTypeViewController::setNavigationRightExitButton()
{
    const std::string account = KAVUserDefoult::standerDefoult().getStringForKey("current_account").value_or("");
    const UIFont font = UIFont::systemFontOfSize(14);
    const double textWidth = getFontSize(account, font).width;
    auto container = std::make_shared<UIView>(CGRectMake(0, 0, textWidth + 20, 23));
    container->setBackgroundColor(UIColor::clearColor());
    auto label = std::make_shared<UILabel>(CGRectMake(0, 0, textWidth, 23));
    label->setText(account);
    label->setFont(font);
    label->setTextColor(UIColor::whiteColor());
    label->setBackgroundColor(UIColor::clearColor());
    container->addSubview(label);
    auto arrow = std::make_shared<UIImageView>(CGRectMake(textWidth + 4, 8, 12, 8));
    arrow->setImage(UIImage::imageNamed("pulldown_arrow"));
    container->addSubview(arrow);
    auto button = std::make_shared<UIButton>(container->bounds(), UIButtonType::Custom);
    button->addTarget(this, &RMQTChooseTradeTypeViewController::switchTradeAccount, UIControlEventTouchUpInside);
    container->addSubview(button);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(container));
}

void RMQTChooseTradeTypeViewController::setNavigationRightExitButtonForRzRq()
{
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForRZRQTrade);
}

void RMQTChooseTradeTypeViewController::switchTradeAccount(UIButton*)
{
    auto keep = sharedAs<RMQTChooseTradeTypeViewController>();
    if (auto app = AppDelegate::shared()) {
        app->setHasLoginStockTrade(false);
        app->setHasLoginRZRQTrade(false);
    }
    auto stack = KAVMainNavigation::navigationController();
    if (!stack)
        return;
    stack->popViewControllerAnimated(false);
    auto screen = ShellScreens::make("RMQTTradeLoginViewController");
    if (auto login = std::dynamic_pointer_cast<RMQTTradeLoginViewController>(screen)) {
        login->setLogintype(1);
        login->setM_flag_For_exitRZRQ(1);
    }
    stack->pushViewController(screen, true);
}

void RMQTChooseTradeTypeViewController::exitTradeLogin(UIButton*)
{
    pushControllerOnMainNavigation(ShellScreens::make("RMQTTradeLoginViewController"));
}

// MARK: Table

int RMQTChooseTradeTypeViewController::numberOfRowsInSection(UITableView& tableView, int)
{
    if (tableView.tag() == kNormalListTag)
        return static_cast<int>(optionsNormalNameArray.size());
    if (tableView.tag() == kMarginListTag)
        return static_cast<int>(optionsRZRQNameArray.size());
    return 0;
}

std::shared_ptr<UITableViewCell> RMQTChooseTradeTypeViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    static const std::string identifier = "choosetradetypecell";
    auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, identifier);
        cell->textLabel()->setFont(UIFont::systemFontOfSize(17));
        cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
        auto line = std::make_shared<UIView>(CGRectMake(0, kRowHeight - 0.5, tableView.bounds().size.width, 0.5));
        line->setBackgroundColor(UIColor::rgb255(221, 221, 221));
        cell->contentView()->addSubview(line);
    }
    const auto& titles = tableView.tag() == kMarginListTag ? optionsRZRQNameArray : optionsNormalNameArray;
    const size_t row = static_cast<size_t>(indexPath.row);
    cell->textLabel()->setText(row < titles.size() ? titles[row] : std::string());
    return cell;
}
