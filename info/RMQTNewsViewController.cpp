/*
 * Loads and shows four news columns in a paging scroll view, driven by a tab strip, by drags and
 * by pulls in the lists. Loading runs in steps held in frameStatus: 0 fetches the column list, 1
 * the categories of a column, 2 a page of its news, and each good reply of the first two leads to
 * the next request. m_iPageIndex is the tab on screen while m_iIndex is 200 plus the column being
 * loaded; the two can differ, so replies are matched against m_iIndex. Raw reply bytes are kept
 * for the cache, which is read when the view loads and written when it disappears.
 */
#include "info/RMQTNewsViewController.h"

#include "info/RMQTNewsCellView.h"
#include "info/RMQTNewsCellViewController.h"
#include "info/RMQTNewsMoreView.h"
#include "network/KAVNetwork.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/WatchLists.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "uikit/RMQTNewTitleMenuView.h"
#include "uikit/RMQTView.h"

#include <cmath>

namespace {

double newsScreenWidth() { return UIScreen::mainScreen().bounds().size.width; }

constexpr const char* kTitlesKey = "News_Titles";
constexpr const char* kDataKey = "News_Data";

// The first record set of a cached reply, when the cache still decodes to a good one.
std::shared_ptr<RMQTTCRS> cachedSet(const Bytes& data)
{
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    if (sets.empty() || !sets.front() || sets.front()->isError())
        return nullptr;
    // Leaves the cursor on the first row for whoever reads the set next.
    sets.front()->fetchFirst();
    return sets.front();
}

} // namespace

std::string RMQTNewsViewController::stockList()
{
    // The codes of every listed watch-list group; indexes (type 2) have no news of their own.
    std::string list;
    for (const auto& key : listedWatchListGroups()) {
        for (const auto& entry : watchListStockEntries(key)) {
            // The type follows the last dot and the code ends at the first: "600001.1", "000001.2"
            // and "000002.0" give "600001|000002".
            if (entry.substr(entry.rfind('.') + 1) == "2")
                continue;
            list += plainParameterValue(entry.substr(0, entry.find('.'))) + "|";
        }
    }
    // Drops the trailing "|"; the check is needed because pop_back on an empty string is
    // undefined.
    if (!list.empty())
        list.pop_back();
    return list;
}

// MARK: Set-up

void RMQTNewsViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setTitle(kPageName);
    SetNavigationRightButtons(false);
    m_bScrollView = true;
    // Cleared before getCacheNews, which fills it from the configuration.
    arrayCacheData = {};
    getCacheNews();
}

void RMQTNewsViewController::buildPage()
{
    // The tab strip doubles as the mark that the page is built; parsResponseWithData tests it too.
    if (m_titleMuneView)
        return;
    const double width = newsScreenWidth();
    const double pageHeight = contentView->bounds().size.height - kStripHeight;
    // This object owns the views that hold the callbacks below, so a strong capture would form a
    // cycle and keep the screen alive.
    std::weak_ptr<RMQTNewsViewController> weak = sharedAs<RMQTNewsViewController>();

    m_titleMuneView = std::make_shared<RMQTNewTitleMenuView>(CGRectMake(0, 0, width, kStripHeight));
    m_titleMuneView->setBackgroundColor(UIColor::rgb255(43, 43, 43));
    m_titleMuneView->setM_titleArray({ "要闻", "自选", "操盘", "行业", "更多+" });
    m_titleMuneView->setM_bScroll(false);
    m_titleMuneView->initUI();
    m_titleMuneView->setSwtichTitle([weak](int index) {
        auto self = weak.lock();
        if (!self)
            return;
        // A second tap on the open "更多+" tab closes the overlay and returns to the column last
        // shown.
        if (self->m_bSelectedMore && index == kMoreTab) {
            self->swtichTitleLastView(self->m_iLastPageIndex);
            self->m_titleMuneView->setSelectMore(true);
        } else {
            self->swtichTitleView(index);
        }
    });
    contentView->addSubview(m_titleMuneView);

    m_scrollView = std::make_shared<UIScrollView>(CGRectMake(0, kStripHeight, width, pageHeight));
    // Four pages only: the overlay has no page of its own and is laid over the column last shown.
    m_scrollView->setContentSize(CGSizeMake(width * 4, pageHeight));
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setBounces(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setBackgroundColor(UIColor::whiteColor());
    m_scrollView->setDelegate(sharedAs<UIScrollViewDelegate>());
    contentView->addSubview(m_scrollView);

    // Added before the lists, so it starts out beneath them until swtichTitleView brings it to the
    // front.
    m_newsCellMore = RMQTNewsMoreView::initWithFrame(CGRectMake(0, 0, width, pageHeight), m_tcrsNewsTitles);
    m_newsCellMore->setSwtichLastView([weak] {
        if (auto self = weak.lock())
            self->swtichTitleLastView(self->m_iLastPageIndex);
    });
    m_scrollView->addSubview(m_newsCellMore);

    for (int column = 0; column < 4; ++column) {
        auto list = RMQTNewsCellView::initWithFrame(CGRectMake(width * column, 0, width, pageHeight));
        // Column n takes its code from row n of the column list; a missing row leaves the code
        // unset.
        if (m_tcrsNewsTitles && m_tcrsNewsTitles->moveToIndex(column))
            list->setStrConstCode(m_tcrsNewsTitles->toStringWithFieldName("ConstCode").value_or(""));
        list->setDownMakeRequest([weak] {
            if (auto self = weak.lock())
                self->pull(self->m_iPageIndex, false);
        });
        list->setUpMakeRequest([weak] {
            if (auto self = weak.lock())
                self->pull(self->m_iPageIndex, true);
        });
        list->setCallFundTrade([weak](int64_t action, const std::string& fundCode) {
            if (auto self = weak.lock())
                RMQTNewsCellViewController::tradeFund(*self, action, fundCode);
        });
        m_scrollView->addSubview(list);
        m_newsCells[column] = list;
    }
    m_iPageIndex = 0;
    // Must come after the loop, since it looks up the list in m_newsCells and may start loading
    // it.
    swtichTitleView(0);

    // Keeps the left edge free for the drawer's swipe.
    auto edge = std::make_shared<UIView>(CGRectMake(0, 0, 20, view()->bounds().size.height));
    edge->setBackgroundColor(UIColor::clearColor());
    view()->addSubview(edge);
}

std::shared_ptr<RMQTNewsCellView> RMQTNewsViewController::newsCell(int64_t column) const
{
    return column >= 0 && column < 4 ? m_newsCells[static_cast<size_t>(column)] : nullptr;
}

// MARK: Appearing

void RMQTNewsViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    setDrawerGesturesEnabled(true);
    AnalyticsClient::shared().beginLogPageView(kPageName);
    setNavigationLeftButton2();
}

void RMQTNewsViewController::viewWillDisappear(bool animated)
{
    setDrawerGesturesEnabled(false);
    AnalyticsClient::shared().endLogPageView(kPageName);
    // Drops what is still travelling for this screen.
    KAVNetwork::shareNetwork().cancelAllRequestOfTheObject(this);
    KAVViewControllers::viewWillDisappear(animated);
}

void RMQTNewsViewController::viewDidDisappear(bool animated)
{
    KAVViewControllers::viewDidDisappear(animated);
    saveCacheNews();
}

void RMQTNewsViewController::showExitInfo()
{
    PerformRequest::performAfterDelay(weak_from_this(), 0.2, [this] { showClearSuccessFor_exit_Save("成功退出交易"); });
}

// MARK: Requests

std::optional<std::string> RMQTNewsViewController::buildRequestString()
{
    switch (frameStatus) {
    case 0:
        // The index sent here is what parsResponseWithData expects back as the status of a
        // column-list reply.
        return "tc_mfuncno=504&tc_sfuncno=76&constlevel=1&index=" + std::to_string(kColumnListIndex);
    case 1:
        if (!m_tcrsNewsTitles || !m_tcrsNewsTitles->moveToIndex(m_iPageIndex))
            return std::string();
        m_strConstCode = m_tcrsNewsTitles->toStringWithFieldName("ConstCode").value_or("");
        // Fixes the column being loaded: tab 2 sends index 202, and the later page request reuses
        // it even if the tab changes in between.
        m_iIndex = m_iPageIndex + 200;
        return "tc_mfuncno=504&tc_sfuncno=77&constcode=" + plainParameterValue(m_strConstCode) + "&index=" + std::to_string(m_iIndex);
    case 2: {
        std::string categories = RMQTNewsCellViewController::categoryText(m_tcrsSubNews.get());
        std::string paging = "&curpage=" + std::to_string(m_iCurrPage) + "&pagerows=" + std::to_string(RMQTNewsCellViewController::kPageRows)
            + "&index=" + std::to_string(m_iIndex);
        // Looked up by the column being loaded, not by the tab on screen. The watch-list column is
        // recognised by its title and sends its stocks along.
        bool watchList = m_tcrsNewsTitles && m_tcrsNewsTitles->moveToIndex(m_iIndex - 200)
            && m_tcrsNewsTitles->toStringWithFieldName("Constdesc").value_or("") == "自选股";
        if (watchList)
            return "tc_mfuncno=504&tc_sfuncno=79&NewsCategory=" + categories + "&Stocklist=" + stockList() + paging;
        return "tc_mfuncno=504&tc_sfuncno=78&NewsCategory=" + categories + paging;
    }
    default:
        return std::string();
    }
}

void RMQTNewsViewController::parsResponseWithData(const Bytes& data, int status)
{
    showRefesh(false);
    bool columnList = status == kColumnListIndex;
    // A column's reply comes back with its column in the status: one for a column no longer loading
    // (the user moved on while it travelled) must not land in another column's list or cache.
    if (!columnList && status != m_iIndex)
        return;
    // A late column list must not replace the titles the page was built from.
    if (columnList && m_titleMuneView)
        return;
    auto set = RMQTNewsCellViewController::newsReply(data);
    if (!set) {
        // Ends the pull indicator of the column that was loading; before the page is built there
        // is no list and this is skipped.
        if (auto list = newsCell(m_iIndex - 200))
            list->refreshFinish();
        return;
    }
    if (columnList) {
        // The undecoded bytes are what saveCacheNews stores. Both titles fields are set before
        // buildPage, which reads the record set.
        dataNewsTitles = data;
        m_tcrsNewsTitles = set;
        buildPage();
        return;
    }
    // Categories and pages come back with the same status, so only the step tells them apart.
    // While the overlay is open the step is kMoreStep and neither branch takes the reply.
    if (frameStatus == 1) {
        m_tcrsSubNews = set;
        frameStatus = 2;
        makeRequest();
    } else if (frameStatus == 2) {
        // Only the first page is cached; later pages are shown but not kept.
        if (m_iCurrPage == 1)
            arrayCacheData[static_cast<size_t>(m_iIndex - 200)] = data;
        updateNewsViewData(data);
    }
}

void RMQTNewsViewController::updateNewsViewData(const Bytes& data)
{
    // The page goes to the column being loaded, which is the tab on screen unless the user has moved on.
    auto list = newsCell(frameStatus == 2 ? m_iIndex - 200 : m_iPageIndex);
    if (!list)
        return;
    auto page = cachedSet(data);
    // Bytes that do not decode leave the rows alone and only end the refresh.
    if (!page) {
        list->refreshFinish();
        return;
    }
    // The flag is false for page 1 and true for later ones, telling a fresh start from a
    // continuation.
    list->setNewsData(page, m_iCurrPage != 1);
}

// MARK: Tabs and paging

void RMQTNewsViewController::swtichTitleView(int64_t tab)
{
    // Also returns while the page is not built, as the scroll view is created there.
    if (tab < 0 || tab > kMoreTab || !m_scrollView)
        return;
    const double width = newsScreenWidth();
    m_bSelectedMore = false;
    m_iPageIndex = tab;
    if (tab == kMoreTab) {
        // Keeps the scroll view where it is, because the overlay comes to the visible column
        // instead.
        m_bScrollView = false;
        m_bSelectedMore = true;
        // Parks the loading steps: buildRequestString gives an empty string for this value, and a
        // column reply arriving now is dropped.
        frameStatus = kMoreStep;
        // With column 2 last shown and a width of 320, the overlay lies at x = 640.
        m_newsCellMore->setFrame(CGRectMake(width * double(m_iLastPageIndex), 0, width, m_scrollView->bounds().size.height));
        m_scrollView->bringSubviewToFront(m_newsCellMore.get());
    } else {
        m_scrollView->sendSubviewToBack(m_newsCellMore.get());
        // Only fixed columns are remembered, so closing the overlay has a column to return to.
        m_iLastPageIndex = tab;
    }
    m_titleMuneView->switchTitleIndex(static_cast<int>(tab));
    // Off after a drag, whose own paging already moves the content, and for the overlay. It is
    // switched on again below for the next change.
    if (m_bScrollView) {
        std::weak_ptr<UIScrollView> paging = m_scrollView;
        UIView::animateWithDuration(0.1, [paging, width, tab] {
            if (auto view = paging.lock())
                view->setContentOffset(CGPointMake(width * double(tab), 0));
        });
    }
    m_bScrollView = true;
    if (tab != kMoreTab)
        loadColumn(tab);
}

// Closes the overlay onto a fixed column. The "更多+" tab itself is refused, and m_iLastPageIndex is
// left alone because callers pass it in.
void RMQTNewsViewController::swtichTitleLastView(int64_t tab)
{
    if (tab < 0 || tab >= kMoreTab || !m_scrollView)
        return;
    m_bSelectedMore = false;
    m_iPageIndex = tab;
    m_scrollView->sendSubviewToBack(m_newsCellMore.get());
    m_titleMuneView->switchTitleIndex(static_cast<int>(tab));
    std::weak_ptr<UIScrollView> paging = m_scrollView;
    const double width = newsScreenWidth();
    // The empty animation serves as a short delay: the offset is set in its completion block.
    UIView::animateWithDuration(0.1, [] { }, [paging, width, tab](bool) {
        if (auto view = paging.lock())
            view->setContentOffset(CGPointMake(width * double(tab), 0));
    });
    loadColumn(tab);
}

void RMQTNewsViewController::loadColumn(int64_t tab)
{
    auto list = newsCell(tab);
    // A column that already has rows is not loaded again on a tab change; a pull refreshes it.
    if (!list || list->getArrayCount() > 0)
        return;
    const Bytes& cached = arrayCacheData[static_cast<size_t>(tab)];
    // A cached first page is shown without a request. m_iIndex stays as it was, so another column
    // still loading can finish into its own list.
    if (!cached.empty()) {
        m_iCurrPage = 1;
        if (auto page = cachedSet(cached))
            list->setNewsData(page, false);
        return;
    }
    // Set before the request: from here on, replies for a previously loading column no longer
    // match and are ignored.
    m_iIndex = tab + 200;
    m_iCurrPage = 1;
    frameStatus = 1;
    makeRequest();
}

void RMQTNewsViewController::pull(int64_t column, bool nextPage)
{
    auto list = newsCell(column);
    if (!list)
        return;
    // With getArrayCount() at 2, a pull-up asks for curpage 3; a pull-down asks for 1.
    m_iCurrPage = nextPage ? list->getArrayCount() + 1 : 1;
    // Even a further page starts again at the categories, which also sets m_iIndex to the tab on
    // screen.
    frameStatus = 1;
    // An older reply for this same column would carry the same status and pass the check in
    // parsResponseWithData, so it is cancelled first.
    KAVNetwork::shareNetwork().cancelAllRequestOfTheObject(this);
    makeRequest();
}

void RMQTNewsViewController::scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint, CGPoint* targetContentOffset)
{
    if (&scrollView != m_scrollView.get() || !targetContentOffset)
        return;
    m_bScrollView = false;
    // The page the drag will settle on: a target offset of 640 at width 320 is page 2.
    auto page = static_cast<int64_t>(std::floor(targetContentOffset->x / newsScreenWidth()));
    // Without bouncing, the content cannot move past the last column, so a drag that begins and
    // settles on column 3 opens the overlay. A drag while the overlay is open closes it.
    if (m_iPageIndex == 3 && page == 3)
        swtichTitleView(kMoreTab);
    else if (m_iPageIndex == kMoreTab)
        swtichTitleLastView(m_iLastPageIndex);
    else
        swtichTitleView(page);
}

// MARK: Caches

void RMQTNewsViewController::getCacheNews()
{
    auto config = KAVUIFactory::GetCfg();
    const Value titles = config ? config->get(kTitlesKey) : Value();
    std::shared_ptr<RMQTTCRS> cachedTitles = titles.data() ? cachedSet(*titles.data()) : nullptr;
    if (cachedTitles) {
        dataNewsTitles = *titles.data();
        m_tcrsNewsTitles = cachedTitles;
        // Runs while arrayCacheData is still empty, so column 0 is requested anew; its cached
        // page, set further down, fills the list until the reply comes.
        buildPage();
    } else {
        // A damaged cache is as good as none.
        frameStatus = 0;
        makeRequest();
    }
    const Value data = config ? config->get(kDataKey) : Value();
    // Stored pages are used only when there is one for each column, since the position is the
    // column number.
    if (const ValueArray* blobs = data.arrayValue(); blobs && blobs->size() == arrayCacheData.size()) {
        // An entry that is not data becomes empty bytes, which loadColumn treats as not cached.
        for (size_t i = 0; i < blobs->size(); ++i)
            arrayCacheData[i] = (*blobs)[i].data() ? *(*blobs)[i].data() : Bytes {};
        // There is no list yet if the titles are still being requested; loadColumn then picks up
        // the cached page once the page is built.
        if (auto list = newsCell(m_iPageIndex); list && !arrayCacheData[static_cast<size_t>(m_iPageIndex)].empty()) {
            if (auto page = cachedSet(arrayCacheData[static_cast<size_t>(m_iPageIndex)]))
                list->setNewsData(page, false);
        }
    }
}

void RMQTNewsViewController::saveCacheNews()
{
    auto config = KAVUIFactory::GetCfg();
    if (!config)
        return;
    // Without a column list from this run or the cache, the stored titles are left untouched.
    if (dataNewsTitles)
        config->set(kTitlesKey, Value(*dataNewsTitles));
    ValueArray blobs;
    // Columns without a page are stored as empty entries, which keeps the positions and the count
    // that getCacheNews checks.
    for (const auto& blob : arrayCacheData)
        blobs.push_back(Value(blob));
    config->set(kDataKey, Value(std::move(blobs)));
    KAVUIFactory::SaveConfig(config);
}
