#include "trade/Funds/RMQTCurrencyFundViewController.h"

#include "network/KAVMenu.h"
#include "network/KAVUserDefoult.h"
#include "platform/ui/UIScreen.h"
#include "trade/Funds/RMQTCurrencyEntrustQueryViewController.h"
#include "trade/Funds/RMQTEtfTradeController.h"
#include "trade/Funds/RMQTEtfTradeWithdrawControllerViewController.h"
#include "trade/kit/KAVHistoryViewController.h"

namespace {

constexpr double kCurrencyTimeOutDelay = 0.2;

}

const std::vector<std::string>& RMQTCurrencyFundViewController::tabMenuTitles()
{
    static const std::vector<std::string> titles = { "货币基金认购", "货币基金申购", "货币基金赎回", "货币基金撤单", "当日委托查询", "历史委托查询" };
    return titles;
}

void RMQTCurrencyFundViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    // The trade time-out shows the re-login notice at once over this screen.
    m_flagForTradeTimeOut = 1;
    navigationItem().setTitle("");
    setNavigationRightExitButton();
    setNavigationBackButton();
    fTableViewHeight = contentView->bounds().size.height - KAVPagedHub::kTabBarHeight;
    m_hub = std::make_shared<KAVPagedHub>();
    // Building places every page; the cancel list asks for its list as it loads.
    m_hub->build(*contentView, initializeDetailView(), fTableViewHeight);
    // A swipe frames the page it ends on again; the lists also ask again.
    const double width = UIScreen::mainScreen().bounds().size.width;
    for (int index = 0; index < kPageCount; ++index)
        m_hub->reframeOnSwipe(index, width, fTableViewHeight, index >= 3);
    m_hub->tabBar()->setMenuHighLightIndex(0);
    createDropdownButtonOnTitle("货币基金");
}

std::vector<KAVPagedHub::Page> RMQTCurrencyFundViewController::initializeDetailView()
{
    auto form = [](int type, const char* link) {
        auto screen = std::make_shared<RMQTEtfTradeController>();
        screen->setViewMenu(KAVMenu::withLink(link));
        screen->setM_etfTradeType(type);
        return screen;
    };
    rgController = form(0, "etf_hbjjrg?tc_mfuncno=500&tc_sfuncno=900");
    sgController = form(1, "etf_hbjjsg?tc_mfuncno=500&tc_sfuncno=200");
    shController = form(2, "etf_hbjjsh?tc_mfuncno=500&tc_sfuncno=201");
    cdController = std::make_shared<RMQTEtfTradeWithdrawControllerViewController>();
    cdController->setViewMenu(KAVMenu::withLink("etf_hbjjcd?tc_mfuncno=500&tc_sfuncno=203"));
    todayEntrustController = std::make_shared<RMQTCurrencyEntrustQueryViewController>();
    todayEntrustController->setViewMenu(KAVMenu::withLink("tradequery?tc_mfuncno=500&tc_sfuncno=203"));
    todayEntrustController->view();
    todayEntrustController->setTableViewType(1);
    historyEntrustController = std::make_shared<KAVHistoryViewController>();
    historyEntrustController->setViewMenu(KAVMenu::withLink("hisquery?tc_mfuncno=500&tc_sfuncno=204"));
    historyEntrustController->view();
    historyEntrustController->resetQueryDateViewFrame(40);
    historyEntrustController->setTableViewType(1);

    // The forms ask nothing when their tab is chosen; the lists ask each time.
    const std::function<void()> nothing = [] { };
    auto& titles = tabMenuTitles();
    return {
        { titles[0], rgController, nothing },
        { titles[1], sgController, nothing },
        { titles[2], shController, nothing },
        { titles[3], cdController, {} },
        { titles[4], todayEntrustController, {} },
        { titles[5], historyEntrustController, {} },
    };
}

void RMQTCurrencyFundViewController::setNavigationRightExitButton()
{
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForTrade);
}

void RMQTCurrencyFundViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    // A time-out that fell while another screen was on top is told once, shortly after this one shows.
    if (!dealTheTradeTimeOutAfter(kCurrencyTimeOutDelay))
        return;
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setBool(false, "trade_time_out");
    settings.saveToFile();
}
