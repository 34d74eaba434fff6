// The stock detail screen's construction, life cycle, refresh and request/reply state machine. The panes
// are built and filled in RMQTKLineViewControllerPanes.cpp, the chart area in
// RMQTKLineViewControllerChart.cpp and the F10 hosting in RMQTKLineViewControllerF10.cpp.
#include "stock/detail/RMQTKLineViewController.h"

#include "network/ApplicationFlags.h"
#include "network/KAVNetwork.h"
#include "network/KAVStock.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "network/WatchLists.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UINavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/KAVTradeLoginAnswer.h"
#include "shell/RMQTNavigationController.h"
#include "shell/ShellScreens.h"
#include "shell/TradeLoginRequest.h"
#include "stock/detail/RMQTFullKlineViewController.h"
#include "stock/detail/RMQTKLineViewCopy.h"
#include "uikit/RMQTMyRefreshControl.h"

#include <cstdio>

namespace {

// Key of a saved setting: onCommandRefreshButton sets it, and the next reply to reach
// parsResponseWithData clears it and turns the spinner off.
const char* const kKLineRefreshFlag = "use_for_kline_fresh";

// The F10 requests by state 4..24: sub-function and whether the list form (first page of four rows) is asked.
struct F10Request {
    int sub;
    bool list;
};
// Entry i belongs to state i + 4, so the order is fixed and the 21 entries match m_pageFlags.
// State 17, for example, reads entry 13: sub-function 69 in list form.
constexpr F10Request kF10Requests[21] = {
    { 51, true }, { 49, true }, { 57, false }, { 58, false }, { 59, false }, { 60, false }, { 53, false },
    { 54, false }, { 55, false }, { 56, false }, { 64, false }, { 65, false }, { 66, false }, { 69, true },
    { 61, false }, { 62, false }, { 63, false }, { 72, false }, { 73, false }, { 74, false }, { 75, false },
};

// Writes a flag on the app delegate, so the value outlives this screen; without a delegate the
// call does nothing.
void detailSpinner(bool on)
{
    if (auto app = AppDelegate::shared())
        app->bShowLoading = on;
}

} // namespace

RMQTKLineViewController::RMQTKLineViewController()
{
    m_delegate = AppDelegate::shared();
    iFromZXIndex = -1;
    NSNotificationCenter::defaultCenter().addObserver(lifetimeToken(), RMQTFullKlineViewController::kGetInitIndexNotification,
        [this](const NSNotification& note) { getInitIndex(note); });
    initPerameter();
}

RMQTKLineViewController::~RMQTKLineViewController()
{
    // The timer's callback holds a bare this, so it must not fire once the object is gone; the
    // requests made for this object are dropped for the same reason.
    if (_kFreshtimer)
        _kFreshtimer->invalidate();
    KAVNetwork::shareNetwork().cancelAllRequestOfTheObject(this);
}

void RMQTKLineViewController::initWithKAVStock(std::shared_ptr<KAVStock> stock)
{
    // A null stock leaves the screen as the constructor set it, with an empty code, and
    // buildRequestString then asks for nothing unless a login or an upload is pending.
    if (!stock)
        return;
    setKlineFullScreen(*stock);
    m_myStock = stock;
    m_stockCode = stock->code();
    m_stockName = stock->name();
    m_typeID = stock->typeID();
    m_marketID = stock->marketID();
    initPerameter();
}

void RMQTKLineViewController::initPerameter()
{
    // Runs in the constructor and again in initWithKAVStock, so it has to be repeatable. With
    // m_show_type at 0 no chart request can be built; one becomes possible when the type turns 1
    // (trend) or 2 (K-line).
    m_lastButtonIndex = -1;
    bLoadF10Finished = false;
    bBusyingForTK = true;
    m_show_type = 0;
    m_linkStatus = kLinkQuote;
    m_linkF10Status = kFirstF10State;
    // Filled once; the second run finds keys and leaves the dictionary alone.
    if (m_ZBDict.allKeys().empty()) {
        const std::pair<const char*, const char*> indicators[] = { { "", "成交量" }, { "MACD", "MACD指标" }, { "KDJ", "KDJ指标" },
            { "RSI", "RSI指标" }, { "WR", "WR指标" }, { "BOLL", "BOLL指标" }, { "DMA", "DMA指标" }, { "AROON", "AROON指标" },
            { "CCI", "CCI指标" }, { "SAR", "SAR指标" } };
        for (const auto& [key, value] : indicators)
            m_ZBDict.setValue(Value(value), Value(key));
    }
    int64_t stored = KAVUIFactory::GetCfgValue("KLineCircleType").toInt();
    // A saved period below 0 or not under kPeriodCount falls back to the daily period, which keeps
    // the index within the chart's range.
    m_kLineTypeIndex = stored >= 0 && stored < RMQTKLineView::kPeriodCount ? stored : RMQTKLineView::kDailyPeriod;
}

void RMQTKLineViewController::setKlineFullScreen(const KAVStock& stock)
{
    // Type 2 counts as an index in any market, type 0 in market 3 alone. Market 3 with type 0 sets
    // both flags, market 6 with type 0 sets just m_showBy_SellOne. The first flag is what
    // isIndexScreen() returns, and it shuts off the F10 requests.
    m_KlineFullScreen = stock.typeID() == 2 || (stock.marketID() == 3 && stock.typeID() == 0);
    m_showBy_SellOne = stock.marketID() == 3 || stock.marketID() == 6;
}

void RMQTKLineViewController::setLinkStatus()
{
    // Sends nothing by itself: the next makeRequest builds the login, because buildRequestString
    // tests this state first.
    m_linkStatus = kLinkTradeLogin;
}

// MARK: Life cycle

void RMQTKLineViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    // Marks the first appearance, on which viewDidAppear leaves the spinner as it is; on later
    // ones it turns the spinner off.
    m_flag_for_first_shuaxing = 1;
    bIsInZXStock = isStockInWatchLists(m_stockCode, m_marketID, m_typeID);
    showWatchListPicture();
    makeRequest();
    m_refreshControl = std::make_shared<RMQTMyRefreshControl>();
    m_refreshControl->addTarget(this, &RMQTKLineViewController::downRefresh);
    contentScrollView->addSubview(m_refreshControl);
}

void RMQTKLineViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    // viewWillDisappear clears both flags, so they are worked out again here. Without this an
    // index would come back as an ordinary stock and start asking for F10 data.
    if (m_myStock)
        setKlineFullScreen(*m_myStock);
    if (m_f10view)
        m_f10view->Newsreload();
    if (auto alert = topButton(kYuJingTag))
        alert->setBackgroundImage(UIImage::imageNamed(inYuJingtList() ? "alarm_pressed.png" : "alarm.png"), UIControlStateNormal);
    installTapGesture();
    auto& settings = KAVUserDefoult::standerDefoult();
    // A one-time signal: it is set back to 0 and saved at once, so the guide does not show again
    // on the next appearance.
    if (settings.getIntForKey("EnterZS") == 1) {
        if (auto app = m_delegate.lock())
            app->iNewGuideImage = 5;
        showGuideView();
        settings.setInt(0, "EnterZS");
        settings.saveToFile();
    }
    AnalyticsClient::shared().beginLogPageView("股票详情页面");
}

void RMQTKLineViewController::viewDidAppear(bool animated)
{
    // The base screen's own refresh timer is not used here.
    UIViewController::viewDidAppear(animated);
    if (m_flag_for_first_shuaxing == 1)
        m_flag_for_first_shuaxing = 0;
    else
        detailSpinner(false);
    startFreshTimer();
    // -1 means no tab button was pressed; 0 to 6 is a remembered choice, whose F10 data is taken
    // up again on return.
    if (m_lastButtonIndex >= 0 && m_lastButtonIndex <= 6)
        setYouF10Status();
}

void RMQTKLineViewController::viewWillDisappear(bool animated)
{
    stopFreshTimer();
    detailSpinner(true);
    // Both neighbour pages are taken off the view and released, so none stays behind while the
    // screen is away.
    for (auto* page : { &m_viewLeft, &m_viewRight }) {
        if (*page)
            (*page)->removeFromSuperview();
        *page = nullptr;
    }
    m_KlineFullScreen = false;
    m_showBy_SellOne = false;
    AnalyticsClient::shared().endLogPageView("股票详情页面");
    KAVViewControllers::viewWillDisappear(animated);
}

void RMQTKLineViewController::switchToOtherStockWith(std::shared_ptr<KAVStock> stock)
{
    if (!stock)
        return;
    setKlineFullScreen(*stock);
    bLoadF10Finished = true;
    // Replies are matched by index and carry no check of the stock, so a late one could fill the
    // new stock's panes with old figures. The timer and the network are therefore stopped before
    // the code changes.
    stopFreshTimer();
    KAVNetwork::shareNetwork().cancel();
    contentScrollView->setContentOffset(CGPointMake(0, 0));
    m_stockCode = stock->code();
    m_stockName = stock->name();
    m_marketID = stock->marketID();
    m_typeID = stock->typeID();
    m_myStock = stock;
    bIsInZXStock = isInZXStockGroupsWithCode(m_stockCode, m_marketID, m_typeID);
    showWatchListPicture();
    resetView();
    // A flag left at 1 would make handleF10Reply skip the parsing, and the pages would keep the
    // previous stock's data.
    m_pageFlags.fill(0);
    m_linkStatus = kLinkQuote;
    bBusyingForTK = true;
    m_linkF10Status = kFirstF10State;
    // True only while the panes were being reset. It has to be false before the request goes out,
    // so that the first chart reply starts the F10 chain at state 4.
    bLoadF10Finished = false;
    makeRequest();
    startFreshTimer();
}

// MARK: Refresh

void RMQTKLineViewController::startFreshTimer()
{
    // An existing timer is fired at once instead of a second one being made. A new timer first
    // ticks after a full interval, and an interval of 0 or less means no automatic refresh.
    if (_kFreshtimer) {
        _kFreshtimer->fire();
        return;
    }
    if (autoRequestIntervel > 0)
        _kFreshtimer = NSTimer::scheduledTimerWithTimeInterval(autoRequestIntervel, owner(), [this](NSTimer&) { onCommandRefreshForKline(); }, true);
}

void RMQTKLineViewController::stopFreshTimer()
{
    if (_kFreshtimer) {
        _kFreshtimer->invalidate();
        _kFreshtimer = nullptr;
    }
    PerformRequest::cancelPreviousPerformRequestsWithTarget(owner(), "onCommandRefreshForKline");
}

void RMQTKLineViewController::onCommandRefreshForKline()
{
    // Goes back to the quote even when the K-line is on show, since that reply is what leads on to
    // the K-line request.
    bBusyingForTK = true;
    g_autoRefreshFlag = 1;
    m_linkStatus = kLinkQuote;
    onCommandRefresh();
}

void RMQTKLineViewController::onCommandRefreshButton()
{
    bBusyingForTK = true;
    m_linkStatus = kLinkQuote;
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setBool(true, kKLineRefreshFlag);
    settings.saveToFile();
    detailSpinner(true);
    onCommandRefresh();
}

void RMQTKLineViewController::downRefresh(RMQTMyRefreshControl*)
{
    makeRequest();
}

// MARK: Requests

std::optional<std::string> RMQTKLineViewController::f10Request(int64_t state, const std::string& code)
{
    // The bounds check guards the table lookup below. State 4 with code "ABC" gives
    // "tc_mfuncno=504&tc_sfuncno=51&code=ABC&curpage=1&pagerows=4&index=4"; unlike the chart
    // requests, the code has no market suffix. Text beyond 199 characters would be cut off.
    if (state < kFirstF10State || state > kLastF10State)
        return std::nullopt;
    const F10Request& r = kF10Requests[size_t(state - kFirstF10State)];
    char text[200];
    std::snprintf(text, sizeof text, "tc_mfuncno=504&tc_sfuncno=%d&code=%s%s&index=%lld", r.sub, code.c_str(),
        r.list ? "&curpage=1&pagerows=4" : "", static_cast<long long>(state));
    return std::string(text);
}

std::string RMQTKLineViewController::uploadRequest() const
{
    // The one upload of the default group, which leaves out entries a request may not carry.
    return watchListUploadRequest() + "&index=" + std::to_string(kLinkUpload);
}

std::optional<std::string> RMQTKLineViewController::buildRequestString()
{
    // The order of the tests is the priority: login, then upload, neither of which needs this
    // screen's stock code, then chart or F10 as bBusyingForTK says.
    if (m_linkStatus == kLinkTradeLogin) {
        // The login travels sealed, and the screen's later requests stay so.
        encryptData = true;
        compressData = false;
        return marginPasswordLoginRequest();
    }
    if (m_linkStatus == kLinkUpload)
        return uploadRequest();
    // Opened without a stock (the menu link "fschart") there is nothing to ask.
    if (m_stockCode.empty())
        return std::nullopt;
    std::string code = m_stockCode + "." + std::to_string(m_marketID);
    if (bBusyingForTK) {
        std::string request;
        // The quote is asked through the trend view in both chart modes. Code "ABC" in market 3
        // adds "&code=ABC.3&index=3", and that index comes back as the reply's status.
        if (m_linkStatus == kLinkQuote) {
            if (m_treadView && (m_show_type == 1 || m_show_type == 2))
                request = m_treadView->requestStringWithMFunc(31000, 1);
        } else if (m_linkStatus == kLinkKLine && m_kLineView) {
            request = m_kLineView->requestStringWithMFunc(31000, m_show_type == 1 ? 1 : 2);
        }
        // No chart chosen yet, or its view not built: nothing is sent.
        if (request.empty())
            return std::nullopt;
        return request + "&code=" + code + "&index=" + std::to_string(m_linkStatus);
    }
    if (isIndexScreen())
        return std::nullopt;
    // F10 data loads in the background, so the spinner ends when the chart is done and the first
    // of these requests is built.
    detailSpinner(false);
    return f10Request(m_linkF10Status, m_stockCode);
}

void RMQTKLineViewController::RequestKLineData()
{
    // The quote comes first here too; with m_show_type 2 its reply then asks for the K-line.
    bBusyingForTK = true;
    g_autoRefreshFlag = 1;
    m_linkStatus = kLinkQuote;
    makeRequest();
}

void RMQTKLineViewController::requestF10(int64_t state)
{
    // Both fields must be set before makeRequest, because buildRequestString picks the request
    // from them.
    m_linkF10Status = state;
    bBusyingForTK = false;
    makeRequest();
}

// MARK: Replies

void RMQTKLineViewController::parsResponseWithData(const Bytes& data, int status)
{
    showRefesh(false);
    auto& settings = KAVUserDefoult::standerDefoult();
    // Cleared before the data is parsed, so a reply that cannot be read also ends the spinner of a
    // manual refresh.
    if (settings.getBoolForKey(kKLineRefreshFlag)) {
        detailSpinner(false);
        settings.setBool(false, kKLineRefreshFlag);
        settings.saveToFile();
    }
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    // The code below reads sets[0] without a check and relies on this return.
    if (sets.empty()) {
        showAlertMessage("数据解析错误！", std::nullopt);
        return;
    }
    // The login request gets no index added in buildRequestString, so its reply is known by the
    // screen's state and is tested before any status.
    if (m_linkStatus == kLinkTradeLogin) {
        handleTradeLogin(sets, data);
        return;
    }
    if (status == kLinkQuote) {
        // A trend needs one reply. When fillQuotePanes reports false, the old trend stays and the
        // F10 chain is not started.
        if (m_show_type == 1) {
            if (!m_treadView || !fillQuotePanes(sets))
                return;
            m_treadView->SetZrsp(fZrspPrice);
            m_treadView->ParseData(sets);
            setMidView2PartWithData(sets);
            m_treadView->setNeedsDisplay();
            afterChartReply();
        } else if (m_show_type == 2) {
            if (!fillQuotePanes(sets))
                return;
            // Second step of the K-line mode: the quote panes are filled, now the chart itself is
            // asked for. afterChartReply waits for that second reply.
            m_linkStatus = kLinkKLine;
            makeRequest();
        }
        return;
    }
    if (status == kLinkKLine) {
        if (!m_kLineView)
            return;
        // An ordinary stock loses its spinner when an F10 request is built; an index builds none,
        // so it happens here.
        if (isIndexScreen())
            detailSpinner(false);
        m_kLineView->ParseData(sets);
        m_kLineView->setNeedsDisplay();
        afterChartReply();
        return;
    }
    if (status >= kFirstF10State && status <= kLastF10State) {
        handleF10Reply(sets, status);
        return;
    }
    if (status == kLinkUpload) {
        // The upload borrowed the request channel. The saved states are put back and the
        // interrupted request is asked again; bBusyingForTK was not touched and still decides
        // between chart and F10.
        m_linkStatus = m_linkStatusForZiXuang;
        m_linkF10Status = m_linkF10StatusForZiXuang;
        makeRequest();
    }
}

// Expects at least one set, which the caller has checked. Fewer than three sets count as a
// refusal: the first two are searched for error texts, so two errors give two alerts. With three
// or more, just the third is tested before the panes are filled.
bool RMQTKLineViewController::fillQuotePanes(const Sets& sets)
{
    auto alertOf = [](const std::shared_ptr<RMQTTCRS>& set) {
        if (set && set->isError()) {
            set->fetchFirst();
            showAlertMessage(set->getError().value_or(""), std::nullopt);
            return true;
        }
        return false;
    };
    if (sets.size() < 3) {
        alertOf(sets[0]);
        if (sets.size() > 1)
            alertOf(sets[1]);
        return false;
    }
    if (alertOf(sets[2]))
        return false;
    setTopViewWithData(sets);
    setNewTopAndWuDangData(sets);
    if (!isIndexScreen())
        setZGAndZDBaseData(sets);
    else
        detailSpinner(false);
    return true;
}

void RMQTKLineViewController::afterChartReply()
{
    // Once the reply to state 17 has set the flag, each chart reply refreshes the chosen tab.
    // Until then it resumes the chain at m_linkF10Status. An index takes neither path at first,
    // but the pull-down control is released in all cases.
    if (bLoadF10Finished) {
        setYouF10Status();
    } else if (!isIndexScreen()) {
        bBusyingForTK = false;
        makeRequest();
    }
    if (m_refreshControl)
        m_refreshControl->endRefresh();
}

void RMQTKLineViewController::handleF10Reply(const Sets& sets, int64_t state)
{
    // A refused F10 request ends its chain quietly; a tab choice or a chart reply asks again.
    if (!sets[0] || sets[0]->isError())
        return;
    // Data is parsed while the state's flag is 0. A repeated reply skips the parsing but still
    // refits the page and moves the chain on.
    bool handOver = pageFlag(state) == 0;
    int64_t next = 0;
    // The chains are 4, 18, 19, 20; 6 to 9; 10 to 13; 14 to 17; and 21 to 24, while 5 stands
    // alone. State 4 thus leads on to the second page's first tab. States up to 13 belong to
    // m_f10view, the rest to m_f10view2.
    switch (state) {
    case 4: if (handOver) m_f10view->ParseCompanyNewsData(sets); next = 18; if (getF10ViewSelectIndex() == 0) resetF10View(4); break;
    case 5: if (handOver) m_f10view->ParseAnnouncementData(sets); if (getF10ViewSelectIndex() == 1) resetF10View(5); break;
    case 6: if (handOver) m_f10view->ParseFinancesData_ZB(sets); next = 7; break;
    case 7: if (handOver) m_f10view->ParseFinancesData_FZB(sets); next = 8; break;
    case 8: if (handOver) m_f10view->ParseFinancesData_LRB(sets); next = 9; break;
    case 9: if (handOver) m_f10view->ParseFinancesData_XJLB(sets); break;
    case 10: if (handOver) m_f10view->ParseMainBusinessData_HYFB(sets); next = 11; break;
    case 11: if (handOver) m_f10view->ParseMainBusinessData_CPFB(sets); next = 12; break;
    case 12: if (handOver) m_f10view->ParseMainBusinessData_DQFB(sets); next = 13; break;
    case 13: if (handOver) m_f10view->ParseMainBusinessData_YWJS(sets); break;
    case 14: if (handOver) m_f10view2->ParseStudyReportData_PJGJ(sets); next = 15; break;
    case 15: if (handOver) m_f10view2->ParseStudyReportData_BJDPJ(sets); next = 16; break;
    case 16: if (handOver) m_f10view2->ParseStudyReportData_SJDPJ(sets); next = 17; break;
    case 17: if (handOver) m_f10view2->ParseStudyReportData_LIST(sets); bLoadF10Finished = true; break;
    case 18: if (handOver) m_f10view2->ParseCompanyDetailData_JJ(sets); next = 19; break;
    case 19: if (handOver) m_f10view2->ParseCompanyDetailData_JJ2(sets); next = 20; break;
    case 20: if (handOver) m_f10view2->ParseCompanyDetailData_GG(sets); break;
    case 21: if (handOver) m_f10view2->ParseDiagnoselData_Like(sets); next = 22; break;
    case 22: if (handOver) m_f10view2->ParseDiagnoselData_JBM(sets); next = 23; break;
    case 23: if (handOver) m_f10view2->ParseDiagnoselData_JSM(sets); next = 24; break;
    case 24: if (handOver) m_f10view2->ParseDiagnoselData_JGRT(sets); break;
    default: return;
    }
    if (handOver) {
        if (state <= 13)
            m_f10view->setNeedsDisplay();
        else
            m_f10view2->setNeedsDisplay();
    }
    // Fit the page to the tab whose chain this reply belongs to, when that tab is the one chosen.
    if (state >= 6 && state <= 9 && getF10ViewSelectIndex() == 2)
        resetF10View(9);
    else if (state >= 10 && state <= 13 && getF10ViewSelectIndex() == 3)
        resetF10View(13);
    else if (state >= 14 && state <= 17 && getF10View2SelectIndex() == 1)
        resetF10View2(17);
    else if (state >= 18 && state <= 20 && getF10View2SelectIndex() == 0)
        resetF10View2(20);
    else if (state == 24 && getF10View2SelectIndex() == 2)
        resetF10View2(24);
    // 0 ends the chain. If a refresh has set bBusyingForTK meanwhile, makeRequest asks for the
    // chart instead, and afterChartReply can pick the chain up from the state stored here.
    if (next) {
        m_linkF10Status = next;
        makeRequest();
    }
    // Set last, because handOver above depends on the old value; an unknown state has already
    // returned.
    pageFlag(state) = 1;
}

void RMQTKLineViewController::handleTradeLogin(const Sets&, const Bytes& data)
{
    // Leaves the login state first, so later replies are again sorted by their index. In the idle
    // state no chart request is built until a refresh sets kLinkQuote.
    m_linkStatus = kLinkIdle;
    KAVTradeLoginAnswer answer(data);
    // A failure, or an answer with a single set, leads to the login screen instead of the order.
    if (answer.showFailure() || answer.outcome() == KAVTradeLoginAnswer::Outcome::OneSet) {
        pushRMQTTradeLoginViewController();
        return;
    }
    // The session, the logged-in flag and the password copy are in place before tradeWithStock
    // opens the order, with the side kept in m_iBuySellFlag.
    answer.storeSession(KAVTradeLoginAnswer::Account::Normal);
    auto app = m_delegate.lock();
    if (app)
        app->setHasLoginStockTrade(true);
    copyMarginPasswordToNormal();
    tradeWithStock(m_myStock, m_iBuySellFlag, 0);
}

void RMQTKLineViewController::pushRMQTTradeLoginViewController()
{
    std::shared_ptr<UIViewController> screen;
    // makeAs gives the settings interface and fills screen with the same controller for the push.
    // The market test uses the app's currentTradeStock, not m_myStock, with the same markets 3 and
    // 6 as m_showBy_SellOne.
    if (auto login = ShellScreens::makeAs<RMQTTradeLoginViewControllerServices>("RMQTTradeLoginViewController", &screen)) {
        login->setM_flag_forRzRq(2);
        auto app = m_delegate.lock();
        if (app && app->currentTradeStock && (app->currentTradeStock->marketID() == 3 || app->currentTradeStock->marketID() == 6))
            login->setM_flag_for_Jump(8);
    }
    // Without the app, its navigation controller or the screen, nothing is pushed and the user
    // stays here.
    if (auto app = m_delegate.lock(); app && app->navigationController() && screen)
        app->navigationController()->pushViewController(screen, true);
}
