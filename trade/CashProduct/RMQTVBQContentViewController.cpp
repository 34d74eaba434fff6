/*
 * Builds six pages under one tab strip and tells the chosen one to load its data. The titles and
 * the links are two tables read with the same index, from which initializeDetailView makes each
 * page together with a callback into tellPage. A choice made by hand or through showTab passes
 * through the hub, which reports it to style.chosen and to the page's callback. m_lastIndex
 * remembers the page being left, so that its text fields can end editing.
 */
#include "trade/CashProduct/RMQTVBQContentViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVScreenRegistry.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextField.h"
#include "trade/CashProduct/RMQTLCCPSignatureAndContractViewController.h"
#include "trade/CashProduct/RMQTLCCPTabPage.h"
#include "trade/kit/KAVTradeQueryViewController.h"
#include "uikit/RMQTView.h"

const std::vector<std::string>& RMQTVBQContentViewController::tabMenuTitles()
{
    // Needs kTabCount entries in the same order as tabPages, since one counter indexes both; a
    // missing entry would be read past the end.
    static const std::vector<std::string> titles = { "电子签名", "理财产品登记", "理财产品修改", "理财产品解约", "预约取款", "委托查询" };
    return titles;
}

const std::vector<std::pair<std::string, std::string>>& RMQTVBQContentViewController::tabPages()
{
    // The third and fourth links carry the same function numbers, 500 and 304, so only the class
    // name and the link's first word tell those pages apart.
    static const std::vector<std::pair<std::string, std::string>> pages = {
        { "", "LCCPSignature?tc_mfuncno=501&tc_sfuncno=30" },
        { "RMQTLCCPRegisterViewController", "LCCPRegister?tc_mfuncno=500&tc_sfuncno=312" },
        { "RMQTLCCPModifyViewController", "LCCPModify?tc_mfuncno=500&tc_sfuncno=304" },
        { "RMQTLCCPEndViewController", "LCCPEnd?tc_mfuncno=500&tc_sfuncno=304" },
        { "RMQTLCCPYuYueViewController", "LCCPGetCancel?tc_mfuncno=500&tc_sfuncno=309&fundreserve_type=0&position=poststr" },
        { "", "tradequery?tc_mfuncno=500&tc_sfuncno=47&ofund_type=b" },
    };
    return pages;
}

// MARK: Loading

void RMQTVBQContentViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    m_flagForTradeTimeOut = 1;
    const UIColor grey = UIColor::rgb255(246, 246, 246);
    view()->setBackgroundColor(grey);
    contentView->setBackgroundColor(grey);
    navigationItem().setTitle("");
    setNavigationRightExitButton();
    setNavigationBackButton();

    const double screenHeight = UIScreen::mainScreen().bounds().size.height;
    fSubmenuViewHeight = KAVPagedHub::kTabBarHeight;
    // On a screen 667 points high the pages get 647 points less the tab bar's height.
    fTableViewHeight = screenHeight - 20 - fSubmenuViewHeight;

    KAVPagedHub::Style style;
    style.stripTag = kStripTag;
    const double width = UIScreen::mainScreen().bounds().size.width;
    const double height = fTableViewHeight;
    // The container owns the hub, so a strong pointer held in the hub's callbacks would form a
    // cycle and neither would be freed.
    std::weak_ptr<RMQTVBQContentViewController> weakSelf = sharedAs<RMQTVBQContentViewController>();
    style.chosen = [weakSelf, width, height](int index, bool swiped) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        // Must run before m_lastIndex is overwritten below, as it still has to name the page being
        // left.
        self->giveUpFirstResponse(self->m_lastIndex);
        auto page = self->page(index);
        // After a swipe the page is put back at the origin of its area. Width and height are the
        // values captured when the view loaded.
        if (swiped && page)
            page->view()->setFrame(CGRectMake(0, 0, width, height));
        self->m_lastIndex = index;
    };
    m_hub = std::make_shared<KAVPagedHub>();
    m_hub->build(*contentView, initializeDetailView(), fTableViewHeight, style);

    createDropdownButtonOnTitle("Fenwood");
    m_hub->tabBar()->setMenuHighLightIndex(static_cast<int>(controllerType));
    // The starting tab is chosen only now because selectedMenuIndex does nothing while there is no
    // hub.
    selectedMenuIndex(static_cast<int>(controllerType));
    m_lastIndex = 0;
}

std::vector<KAVPagedHub::Page> RMQTVBQContentViewController::initializeDetailView()
{
    auto& titles = tabMenuTitles();
    auto& pages = tabPages();
    std::vector<KAVPagedHub::Page> made;
    for (int i = 0; i < kTabCount; ++i) {
        auto menu = std::make_shared<KAVMenu>();
        menu->setLink(pages[i].second);
        std::shared_ptr<UIViewController> screen;
        // The first and last pages are made directly and kept as typed members, since they need
        // calls that a plain UIViewController does not offer.
        if (i == 0) {
            m_dzqmController = std::make_shared<RMQTLCCPSignatureAndContractViewController>();
            m_dzqmController->setViewMenu(menu);
            screen = m_dzqmController;
        } else if (i == kTabCount - 1) {
            m_lcwtController = std::make_shared<KAVTradeQueryViewController>();
            m_lcwtController->setM_flagFor_Trade(8);
            m_lcwtController->setM_Flag_For_Today_EnTrust(1);
            m_lcwtController->setViewMenu(menu);
            screen = m_lcwtController;
        } else {
            // The forms are their own subsystem's screens, reached by name.
            screen = KAVScreenRegistry::makeScreen(pages[i].first, menu);
        }
        // Loading the view runs the page's set-up once; it never sees an appearance call here.
        if (screen)
            screen->view();
        // Set once the view has loaded, unlike the two flags above, which are in place before
        // loading.
        if (i == kTabCount - 1)
            m_lcwtController->setTableViewType(1);
        std::weak_ptr<RMQTVBQContentViewController> weakSelf = sharedAs<RMQTVBQContentViewController>();
        made.push_back({ titles[i], screen, [weakSelf, i] {
                            if (auto self = weakSelf.lock())
                                self->tellPage(i);
                        } });
    }
    return made;
}

// Tells the page of the chosen tab to ask for its data, each kind in its own way. An index without
// a page is ignored, which covers a form that could not be made by name.
void RMQTVBQContentViewController::tellPage(int index)
{
    auto page = this->page(index);
    if (!page)
        return;
    if (index == 0) {
        m_dzqmController->setMyRequest();
        return;
    }
    if (index < kTabCount - 1) {
        // Pages made by name are known only as UIViewController, so their abilities are found by
        // cast. The reset comes before the request because a form left at a later step, such as
        // the withdrawal page at kReserve, would otherwise send that step again.
        if (auto* form = dynamic_cast<RMQTLCCPTabPage*>(page.get()))
            form->freshStatus();
    }
    if (auto* dispatcher = dynamic_cast<KAVNetDispatcher*>(page.get()))
        dispatcher->makeRequest();
}

void RMQTVBQContentViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    AnalyticsClient::shared().beginLogPageView(kPageName);
}

void RMQTVBQContentViewController::viewDidDisappear(bool animated)
{
    KAVViewControllers::viewDidDisappear(animated);
    // Closes the page view opened in viewWillAppear, so both calls must use the same name.
    AnalyticsClient::shared().endLogPageView(kPageName);
}

void RMQTVBQContentViewController::setNavigationRightExitButton()
{
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForTrade);
}

// MARK: Tabs

void RMQTVBQContentViewController::selectedMenuIndex(int index)
{
    if (m_hub)
        m_hub->selectedMenuIndex(index);
}

void RMQTVBQContentViewController::giveUpFirstResponse(int64_t index)
{
    // The range is checked on the 64-bit value, before it is narrowed to int for page().
    if (index < 0 || index >= kTabCount)
        return;
    // A missing page gives a null pointer, which the cast passes on as null, so one test covers
    // both cases.
    auto* screen = dynamic_cast<KAVViewControllers*>(page(static_cast<int>(index)).get());
    if (!screen)
        return;
    for (auto& subview : screen->getView()->subviews()) {
        if (auto* field = dynamic_cast<UITextField*>(subview.get()))
            field->resignFirstResponder();
    }
}

void RMQTVBQContentViewController::showTab(int index)
{
    // Highlighting marks the tab in the strip and selectedMenuIndex moves the area, so a choice
    // made in code needs both.
    if (m_hub)
        m_hub->tabBar()->setMenuHighLightIndex(index);
    selectedMenuIndex(index);
}

void RMQTVBQContentViewController::clickConfirm() { showTab(0); }

void RMQTVBQContentViewController::signedContractStatusHandle()
{
    giveUpFirstResponse(m_lastIndex);
    showTab(0);
}

void RMQTVBQContentViewController::registeVBQStatusHandle()
{
    giveUpFirstResponse(m_lastIndex);
    showTab(1);
}

void RMQTVBQContentViewController::exitTradeLogin(UIButton*)
{
    // If the login screen cannot be made, the current screen simply stays.
    if (auto login = KAVScreenRegistry::makeScreen("RMQTTradeLoginViewController"))
        pushControllerOnMainNavigation(login);
}
