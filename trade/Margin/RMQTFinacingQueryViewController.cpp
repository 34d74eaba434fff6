#include "trade/Margin/RMQTFinacingQueryViewController.h"

#include "network/KAVMenu.h"
#include "network/KAVScreenRegistry.h"
#include "platform/ui/UIScreen.h"
#include "trade/Margin/KAVDBPTransferCodeViewController.h"
#include "trade/Margin/KAVRZRQXYZCSelectViewController.h"
#include "trade/Margin/RMQTFinancingViewController.h"
#include "trade/kit/KAVHistoryViewController.h"
#include "trade/kit/KAVTradeQueryViewController.h"

// The pages are the margin home's query table, in its order and with its links.
const std::vector<std::string>& RMQTFinacingQueryViewController::tabMenuTitles()
{
    return RMQTFinancingViewController::queryOptions();
}

const std::vector<std::string>& RMQTFinacingQueryViewController::pageLinks()
{
    static const std::vector<std::string> links(RMQTFinancingViewController::queryLinks().begin(), RMQTFinancingViewController::queryLinks().end());
    return links;
}

void RMQTFinacingQueryViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    navigationItem().setTitle("");
    setNavigationRightExitButton();
    setNavigationBackButton();

    fTableViewHeight = UIScreen::mainScreen().bounds().size.height - 20 - KAVPagedHub::kTabBarHeight - 44;
    m_hub = std::make_shared<KAVPagedHub>();
    m_hub->build(*contentView, makePages(), fTableViewHeight);
    // A swipe frames the page it ends on again before asking it.
    const double width = UIScreen::mainScreen().bounds().size.width;
    for (int index = 0; index < kPageCount; ++index)
        m_hub->reframeOnSwipe(index, width, fTableViewHeight, true);
    createDropdownButtonOnTitle("综合查询");
    // Only the tab is highlighted: the first page stays in view and nothing more is asked.
    m_hub->tabBar()->setMenuHighLightIndex(currentQueryType);
}

std::vector<KAVPagedHub::Page> RMQTFinacingQueryViewController::makePages()
{
    auto& titles = tabMenuTitles();
    auto& links = pageLinks();
    std::vector<KAVPagedHub::Page> pages;
    auto add = [&](std::shared_ptr<UIViewController> screen) { pages.push_back({ titles[pages.size()], std::move(screen), {} }); };
    // A query table: its menu, the set-up the page needs before its content, its content, then the
    // first-column type unless that was given before the grid existed.
    auto table = [&](std::shared_ptr<KAVTradeQueryViewController> screen, const std::function<void(KAVTradeQueryViewController&)>& before = {},
                     bool typeAfterContent = true) {
        screen->setViewMenu(KAVMenu::withLink(links[pages.size()]));
        if (before)
            before(*screen);
        screen->viewWillDidLoad();
        if (typeAfterContent)
            screen->setTableViewType(1);
        add(std::move(screen));
    };
    auto history = [&](const std::function<void(KAVHistoryViewController&)>& before = {}) {
        auto screen = std::make_shared<KAVHistoryViewController>();
        screen->setViewMenu(KAVMenu::withLink(links[pages.size()]));
        if (before)
            before(*screen);
        screen->viewWillDidLoad();
        screen->resetQueryDateViewFrame(KAVPagedHub::kTabBarHeight);
        screen->setTableViewType(1);
        add(std::move(screen));
    };

    table(std::make_shared<KAVTradeQueryViewController>());
    // The holdings page is given its column type before its grid exists, so the grid keeps the default.
    table(std::make_shared<KAVTradeQueryViewController>(), [](KAVTradeQueryViewController& screen) { screen.setTableViewType(1); }, false);

    auto lookup = std::make_shared<KAVDBPTransferCodeViewController>();
    lookup->setViewMenu(KAVMenu::withLink(links[pages.size()]));
    lookup->viewWillDidLoad();
    add(lookup);

    history([](KAVHistoryViewController& screen) { screen.setM_flagFor_Trade(10); });
    history();

    table(std::make_shared<KAVRZRQXYZCSelectViewController>());

    table(std::make_shared<KAVTradeQueryViewController>());
    table(std::make_shared<KAVTradeQueryViewController>(), [](KAVTradeQueryViewController& screen) { screen.setM_flag_for_Name(1); });
    table(std::make_shared<KAVTradeQueryViewController>());
    history();
    table(std::make_shared<KAVTradeQueryViewController>());
    table(std::make_shared<KAVTradeQueryViewController>());
    return pages;
}

void RMQTFinacingQueryViewController::setNavigationRightExitButton()
{
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForTrade);
}
