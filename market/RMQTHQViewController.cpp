/*
 * Runs the paged market screen around one current page number. That number picks the request
 * parameters, the cache key and the page view a reply is drawn in, while m_requestOrder tells
 * which of the two requests is due. Switching pages stores the old replies, cancels what is
 * pending, draws cached replies on a first visit and then requests new ones. Pull-to-refresh and
 * the timer restart the same cycle. Page and order have to be set before a request goes out,
 * because its reply is read by them.
 */
#include "market/RMQTHQViewController.h"

#include "market/MarketLists.h"
#include "market/RMQTHQMoreView.h"
#include "market/RMQTHSView.h"
#include "market/RMQTNewGlobalView.h"
#include "market/RMQTZXViewController.h"
#include "network/KAVNetwork.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "uikit/RMQTMyRefreshControl.h"
#include "uikit/RMQTNewTitleMenuView.h"

#include <cmath>

namespace {

constexpr const char* kStartTimerCall = "startFreshTimer";

// What each market page shows and asks for.
struct MarketPage {
    // Handed to the page view, where any value but 0 gives the four-section layout.
    int64_t flag;
    bool showIndex;
    int64_t market;
    int64_t firstOrder; // where a pull-to-refresh starts: 0 the index request, 1 the ranking request
    // Null for a page without index quotes; buildRequestString then has nothing to send for order
    // 0.
    const char* indexCodes;
    const char* ranking; // the ranking's market and class parameters
};

// Indexed by page number, so the order has to match the tabs and the views filled in initUIView.
const MarketPage kPages[3] = {
    { 0, true, 1, 0, "000001.2|399001.1|399006.1", "market=1|2&class=3" },
    { 1, false, 6, 1, nullptr, "market=6&class=0" },
    { 2, true, 3, 0, "HSI.3|HSCEI.3|HSCACI.3", "market=3&class=108" },
};

}

RMQTHQViewController::~RMQTHQViewController()
{
    // Clears the app's reference only while it is this screen, so one registered by another screen
    // stays.
    if (auto app = AppDelegate::shared(); app && app->getm_objectForHangQing().get() == this)
        app->resetm_objectForHangQing();
    KAVNetwork::shareNetwork().cancelAllRequestOfTheObject(this);
    // During destruction weak_from_this can no longer be locked, so owner() would be empty;
    // stopping the timer here does not depend on it.
    if (m_timerFresh)
        m_timerFresh->invalidate();
}

// MARK: Views

void RMQTHQViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setTitle("行情");
    view()->setBackgroundColor(UIColor::whiteColor());
    SetNavigationRightButtons(false);
    auto& settings = KAVUserDefoult::standerDefoult();
    // The flag is written out at once, so the drawer opens by itself only on the first run.
    if (!settings.getBoolForKey("first_use")) {
        leftDrawerButtonPress(nullptr);
        settings.setBool(true, "first_use");
        settings.saveToFile();
    }
    m_pageIndex = 0;
    m_iLastPageIndex = 0;
    // Has to be filled before initUIView, whose closing swtichTitleView(0) already sends a request
    // with these ids.
    m_arrayDataNum = { 1, 2, 3, 4, 11, 16, 20, 21, 22, 27 };
    m_hqLastDataDic.clear();
    initTitleView();
    initUIView();
}

void RMQTHQViewController::initTitleView()
{
    m_titleMenuView = std::make_shared<RMQTNewTitleMenuView>(CGRectMake(0, 0, view()->frame().size.width, kTitleHeight));
    m_titleMenuView->setBackgroundColor(UIColor::colorWithRed(43 / 255.0, 43 / 255.0, 43 / 255.0));
    m_titleMenuView->setM_titleArray({ "沪深", "沪港通", "港股", "全球", "更多+" });
    m_titleMenuView->setM_bScroll(false);
    m_titleMenuView->initUI();
    // The screen owns the strip, so a strong capture in its callback would keep both alive for
    // good.
    std::weak_ptr<RMQTHQViewController> weak = self();
    m_titleMenuView->setSwtichTitle([weak](int index) {
        auto screen = weak.lock();
        if (!screen)
            return;
        const auto& titles = screen->m_titleMenuView->m_titleArray();
        if (screen->m_bSelectedMore && index >= 0 && size_t(index) < titles.size() && titles[size_t(index)] == "更多+") {
            screen->swtichTitleLastView(screen->m_iLastPageIndex);
            // The strip keeps its highlight on the restored tab.
            screen->m_titleMenuView->setSelectMore(true);
            return;
        }
        screen->swtichTitleView(index);
    });
    view()->addSubview(m_titleMenuView);
}

void RMQTHQViewController::initUIView()
{
    const double W = UIScreen::mainScreen().bounds().size.width;
    const double H = UIScreen::mainScreen().applicationFrame().size.height - 44 - kTitleHeight;
    m_scrollView = std::make_shared<UIScrollView>(CGRectMake(0, kTitleHeight, W, H));
    // Four page widths, though there are five tabs: the more panel is moved over the page last
    // shown instead of having a place of its own.
    m_scrollView->setContentSize(CGSizeMake(4 * W, H));
    m_scrollView->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(self()));
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setBounces(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(m_scrollView);

    std::weak_ptr<RMQTHQViewController> weak = self();
    std::shared_ptr<RMQTHSView>* pages[3] = { &m_HSView, &m_HGTView, &m_GGView };
    for (size_t i = 0; i < 3; ++i) {
        const MarketPage& p = kPages[i];
        auto page = RMQTHSView::initWithFrame(CGRectMake(W * double(i), 0, W, H), p.flag);
        page->setM_bShowindex(p.showIndex);
        page->setM_iMarket(p.market);
        page->setControllerTemp(std::static_pointer_cast<UIViewController>(self()));
        const int64_t order = p.firstOrder;
        // Drops the pending request first, then restarts the cycle at the page's own first step:
        // the index quotes on pages 0 and 2, the ranking on page 1.
        page->setDownMakeRequest([weak, order] {
            if (auto screen = weak.lock()) {
                KAVNetwork::shareNetwork().cancel();
                screen->m_requestOrder = order;
                screen->makeRequest();
            }
        });
        m_scrollView->addSubview(page);
        *pages[i] = page;
    }
    m_GlobalView = RMQTNewGlobalView::initWithFrame(CGRectMake(3 * W, 0, W, H));
    m_scrollView->addSubview(m_GlobalView);

    m_MoreView = RMQTHQMoreView::initWithFrame(CGRectMake(0, 0, W, H));
    m_MoreView->setSwtichLastView([weak] {
        if (auto screen = weak.lock())
            screen->swtichTitleLastView(screen->m_iLastPageIndex);
    });
    m_scrollView->addSubview(m_MoreView);
    showMorePanel(false);

    m_pageIndex = 0;
    // m_bScrollView is still false here, so this first switch leaves the pager at rest; there are
    // no replies to save yet either.
    swtichTitleView(0);

    // Keeps the left edge free for the drawer's swipe.
    auto edge = std::make_shared<UIView>(CGRectMake(0, 0, 20, UIScreen::mainScreen().bounds().size.height));
    edge->setBackgroundColor(UIColor::clearColor());
    view()->addSubview(edge);
}

std::shared_ptr<RMQTHSView> RMQTHQViewController::marketPage(int64_t page) const
{
    switch (page) {
    case 0: return m_HSView;
    case 1: return m_HGTView;
    case 2: return m_GGView;
    default: return nullptr;
    }
}

// MARK: Switching pages

void RMQTHQViewController::swtichTitleView(int64_t index)
{
    m_bSelectedMore = false;
    // Runs before m_pageIndex changes, because saveCacheData builds its key from it. Pages 3 and 4
    // have no replies to keep.
    if (m_pageIndex >= 0 && m_pageIndex <= 2) {
        saveCacheData();
        // The replies kept belong to the page being left: the next page starts from its own.
        m_hqLastDataDic.clear();
    }
    m_pageIndex = index;
    // Only the first visit draws from the cache; later the page view still holds its rows.
    // getCacheData reads m_pageIndex, so the new number has to be in place.
    if (index >= 0 && index <= 2 && !m_bshowData[size_t(index)]) {
        getCacheData();
        m_bshowData[size_t(index)] = true;
    }
    // A late reply would otherwise be drawn in the new page, since parsing goes by the current
    // page and not by the sender.
    KAVNetwork::shareNetwork().cancel();
    const double W = UIScreen::mainScreen().bounds().size.width;
    if (index != 4) {
        m_iLastPageIndex = index;
        showMorePanel(false);
    }
    switch (index) {
    case 0:
    case 2:
        m_requestOrder = 0;
        break;
    case 1:
        m_requestOrder = 1;
        break;
    case 4: {
        m_bScrollView = false;
        m_bSelectedMore = true;
        // With page 2 underneath and W = 375 the panel moves to x = 750, where the pager already
        // stands.
        m_MoreView->setFrame(CGRectMake(W * double(m_iLastPageIndex), 0, W, m_scrollView->frame().size.height));
        showMorePanel(true);
        break;
    }
    default:
        break;
    }
    m_titleMenuView->switchTitleIndex(int(index));
    // A false flag skips the scroll for this switch and is then set back: after a drag the pager
    // is already on its way, and under the panel it must stay where it is.
    if (m_bScrollView) {
        auto pager = m_scrollView;
        const double x = W * double(m_pageIndex);
        UIView::animateWithDuration(0.1, [pager, x] { pager->setContentOffset(CGPointMake(x, 0)); });
    }
    m_bScrollView = true;
    makeRequest();
}

void RMQTHQViewController::swtichTitleLastView(int64_t index)
{
    m_bSelectedMore = false;
    m_pageIndex = index;
    showMorePanel(false);
    m_titleMenuView->switchTitleIndex(int(index));
    std::weak_ptr<RMQTHQViewController> weak = self();
    // The empty animation serves as a 0.05 second delay. The offset is taken from m_pageIndex when
    // it ends, so a switch made meanwhile counts.
    UIView::animateWithDuration(0.05, [] { }, [weak](bool finished) {
        auto screen = weak.lock();
        if (!screen || !finished)
            return;
        const double W = UIScreen::mainScreen().bounds().size.width;
        screen->m_scrollView->setContentOffset(CGPointMake(W * double(screen->m_pageIndex), 0));
    });
}

void RMQTHQViewController::showMorePanel(bool open)
{
    // Behind the pages the panel would still show wherever a page leaves its ground clear (beside the
    // 全球 list), so a closed panel is hidden as well.
    m_MoreView->setHidden(!open);
    if (open)
        m_scrollView->bringSubviewToFront(m_MoreView.get());
    else
        m_scrollView->sendSubviewToBack(m_MoreView.get());
}

void RMQTHQViewController::scrollViewWillEndDragging(UIScrollView&, CGPoint, CGPoint* targetContentOffset)
{
    // The drag moves the pager itself, so the switch must not animate it too.
    m_bScrollView = false;
    const double W = UIScreen::mainScreen().bounds().size.width;
    // The target is a resting offset: x = 750 with W = 375 gives page 2. A null target keeps the
    // current page.
    const int64_t target = targetContentOffset ? int64_t(std::floor(targetContentOffset->x / W)) : m_pageIndex;
    // There is no page to the right of 3, so a drag that comes to rest there again opens the
    // panel; with the panel open, a drag closes it.
    if (m_pageIndex == 3 && target == 3)
        swtichTitleView(4);
    else if (m_pageIndex == 4)
        swtichTitleLastView(m_iLastPageIndex);
    else
        swtichTitleView(target);
}

// MARK: Appearance and the refresh timer

void RMQTHQViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    setDrawerGesturesEnabled(true);
    AnalyticsClient::shared().beginLogPageView("行情");
    setNavigationLeftButton2();
}

void RMQTHQViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    // Appearing again within the 2 seconds must leave one pending start, not two.
    PerformRequest::cancelPreviousPerformRequestsWithTarget(owner(), kStartTimerCall);
    std::weak_ptr<RMQTHQViewController> weak = self();
    PerformRequest::performAfterDelay(owner(), 2, [weak] {
        if (auto screen = weak.lock())
            screen->startFreshTimer();
    }, kStartTimerCall);
}

void RMQTHQViewController::viewWillDisappear(bool animated)
{
    // The base's disappear handling (its own refresh timer) is not used here.
    UIViewController::viewWillDisappear(animated);
    setDrawerGesturesEnabled(false);
    AnalyticsClient::shared().endLogPageView("行情");
    stopFreshTimer();
    if (m_pageIndex >= 0 && m_pageIndex <= 2)
        saveCacheData();
}

void RMQTHQViewController::startFreshTimer()
{
    // A timer that exists is fired at once, which refreshes now without adding a second one.
    if (m_timerFresh) {
        m_timerFresh->fire();
        return;
    }
    // An interval of 0 or less switches the automatic refresh off.
    if (autoRequestIntervel <= 0)
        return;
    std::weak_ptr<RMQTHQViewController> weak = self();
    m_timerFresh = NSTimer::scheduledTimerWithTimeInterval(autoRequestIntervel, owner(), [weak](NSTimer&) {
        if (auto screen = weak.lock())
            screen->onTimerRefreshMarket();
    }, true);
}

void RMQTHQViewController::stopFreshTimer()
{
    if (m_timerFresh) {
        m_timerFresh->invalidate();
        m_timerFresh = nullptr;
    }
    // A start still waiting would bring the timer back after the screen has gone.
    PerformRequest::cancelPreviousPerformRequestsWithTarget(owner(), kStartTimerCall);
}

void RMQTHQViewController::onTimerRefreshMarket()
{
    // Under a peek the tick must not cancel either: the pending request is the peek's.
    if (!KAVNetwork::shareNetwork().isNetWorkingNormal() || isCoveredByStockPeek(*this))
        return;
    // The pending request has to go before the order is reset, or its reply would be read as the
    // wrong kind.
    KAVNetwork::shareNetwork().cancel();
    if (m_pageIndex == 0 || m_pageIndex == 2)
        m_requestOrder = 0;
    else if (m_pageIndex == 1)
        m_requestOrder = 1;
    else
        return;
    onCommandRefresh();
}

// MARK: Cache

std::string RMQTHQViewController::cacheKeyOfPage(int64_t page)
{
    return std::string(kCacheKey) + "_" + std::to_string(page);
}

void RMQTHQViewController::getCacheData()
{
    auto config = KAVUIFactory::GetCfg();
    if (!config)
        return;
    const std::string key = cacheKeyOfPage(m_pageIndex);
    // Cached bytes take the same drawing path as live ones but bypass parsResponseWithData, so
    // they are neither recorded again nor followed by a request.
    if (auto entry = config->dictionaryForKey(key)) {
        const ValueDictionary cached = *entry;
        for (auto [name, order] : { std::pair { "zhishu", 0 }, std::pair { "bangdan", 1 } }) {
            const Value& data = cached[name];
            // Empty bytes mark a reply not received so far.
            if (data.data() && !data.data()->empty())
                redefineParsResponseWithData(*data.data(), order);
        }
        return;
    }
    config->set(key, Value(ValueDictionary { { "zhishu", Value(Bytes()) }, { "bangdan", Value(Bytes()) } }));
    KAVUIFactory::SaveConfig(config);
}

void RMQTHQViewController::saveCacheData()
{
    // Nothing received since the page was shown means nothing to write, and the stored entry
    // stays.
    if (m_hqLastDataDic.empty())
        return;
    auto config = KAVUIFactory::GetCfg();
    if (!config)
        return;
    const std::string key = cacheKeyOfPage(m_pageIndex);
    // A reply the page has not had since it was shown leaves the cached one in place.
    ValueDictionary entry { { "zhishu", Value(Bytes()) }, { "bangdan", Value(Bytes()) } };
    if (auto stored = config->dictionaryForKey(key))
        entry = *stored;
    for (const auto& [name, data] : m_hqLastDataDic)
        entry.set(name, data);
    config->set(key, Value(std::move(entry)));
    KAVUIFactory::SaveConfig(config);
}

// MARK: Requests

std::string RMQTHQViewController::fieldList() const
{
    std::string fields;
    for (int64_t id : m_arrayDataNum)
        fields += std::to_string(id) + "|";
    return fields;
}

void RMQTHQViewController::makeRequest()
{
    // Also the refresh a tick just before the press sends half a second later, with the peek up by then.
    if (!isCoveredByStockPeek(*this))
        KAVViewControllers::makeRequest();
}

std::optional<std::string> RMQTHQViewController::buildRequestString()
{
    // Keeps the access to kPages in range; pages 3 and 4 have no request of this kind.
    if (m_pageIndex < 0 || m_pageIndex > 2)
        return std::nullopt;
    const MarketPage& page = kPages[m_pageIndex];
    if (m_requestOrder == 0 && page.indexCodes)
        return "&tc_mfuncno=31000&tc_sfuncno=4&field=" + fieldList() + "&code=" + page.indexCodes;
    if (m_requestOrder == 1)
        return std::string("tc_mfuncno=31000&tc_sfuncno=12&") + page.ranking + "&count=" + std::to_string(kRankingRows) + "&field=" + fieldList();
    return std::nullopt;
}

void RMQTHQViewController::parsResponseWithData(const Bytes& data, int)
{
    // A reply without a quote set stops the cycle: it is neither drawn nor cached, and no ranking
    // request follows.
    if (!RMQTZXViewController::quoteSetOfReply(data)) {
        endPageRefresh();
        return;
    }
    // Has to come before the order moves on, as the order tells the page how to read the bytes.
    redefineParsResponseWithData(data, m_requestOrder);
    // The ranking closes the cycle and the order returns to the page's first step; an index reply
    // leads straight to the ranking request.
    if (m_requestOrder == 1) {
        m_hqLastDataDic.set("bangdan", Value(data));
        m_requestOrder = m_pageIndex == 1 ? 1 : 0;
    } else {
        m_hqLastDataDic.set("zhishu", Value(data));
        m_requestOrder = 1;
        makeRequest();
    }
}

void RMQTHQViewController::requestErrorWithError(const NSError& error)
{
    KAVViewControllers::requestErrorWithError(error);
    endPageRefresh();
}

void RMQTHQViewController::endPageRefresh()
{
    // A ranking reply stops the spinner in the page view itself; this covers requests that do not
    // get that far.
    if (auto page = marketPage(m_pageIndex))
        page->refreshControl()->endRefresh();
}

void RMQTHQViewController::redefineParsResponseWithData(const Bytes& data, int64_t order)
{
    if (auto page = marketPage(m_pageIndex))
        page->ParsResponseWithData(data, order);
}
