/*
 * Loads one news column in two requests that share frameStatus: state 1 asks for the column's
 * subcategories, and their reply switches to state 2, which asks for a page of news in them. Each
 * appearance starts again at state 1 and page 1. Pulls only change m_iCurrPage and repeat the
 * request of the current state, so a failed subcategory request is tried again by the next pull.
 * The page number also decides whether the reply replaces the list or extends it.
 */
#include "info/RMQTNewsCellViewController.h"

#include "info/RMQTNewsCellView.h"
#include "network/KAVNetwork.h"
#include "network/KAVStock.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/ui/UIScreen.h"
#include "uikit/RMQTView.h"

std::string RMQTNewsCellViewController::categoryText(RMQTTCRS* categories)
{
    std::string text;
    if (!categories)
        return text;
    // Each code is followed by a bar, the last one too: A and B give "A|B|". The walk moves the
    // set's own cursor, hence the return to the first row afterwards.
    for (bool more = categories->fetchFirst(); more && !categories->isEOF(); more = categories->fetchNext())
        text += plainParameterValue(categories->toStringWithFieldName("ConstCode").value_or("")) + "|";
    categories->fetchFirst();
    return text;
}

std::shared_ptr<RMQTTCRS> RMQTNewsCellViewController::newsReply(const Bytes& data)
{
    // Only the first table of the reply is used. A null result means the user has already been
    // alerted, so callers only need to clean up.
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    if (sets.empty() || !sets.front()) {
        showAlertMessage(std::string("数据错误"), std::nullopt);
        return nullptr;
    }
    auto set = sets.front();
    if (set->isError()) {
        showAlertMessage(set->getError().value_or(""), std::nullopt);
        return nullptr;
    }
    set->fetchFirst();
    return set;
}

void RMQTNewsCellViewController::tradeFund(KAVViewControllers& screen, int64_t action, const std::string& fundCode)
{
    auto stock = std::make_shared<KAVStock>();
    stock->setCode(fundCode);
    stock->setMarketID(1);
    screen.tradeWithStock(stock, action, 1);
}

// MARK: Set-up

void RMQTNewsCellViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    SetNavigationRightButtons(false);
    const double width = UIScreen::mainScreen().bounds().size.width;
    m_newsCellView = RMQTNewsCellView::initWithFrame(CGRectMake(0, 0, width, view()->bounds().size.height - 44));
    // The controller owns the view and the view owns these blocks, so a strong reference here
    // would form a cycle and neither would be freed.
    std::weak_ptr<RMQTNewsCellViewController> weak = sharedAs<RMQTNewsCellViewController>();
    m_newsCellView->setDownMakeRequest([weak] {
        if (auto self = weak.lock()) {
            self->m_iCurrPage = 1;
            // A reply still under way was asked for with the old page number, but would be handled
            // with the new one, so it is cancelled first.
            KAVNetwork::shareNetwork().cancelAllRequestOfTheObject(self.get());
            self->makeRequest();
        }
    });
    m_newsCellView->setUpMakeRequest([weak] {
        if (auto self = weak.lock()) {
            // Counts pages, not rows: with three pages held the next is 4, and with none it is 1.
            self->m_iCurrPage = self->m_newsCellView->getArrayCount() + 1;
            KAVNetwork::shareNetwork().cancelAllRequestOfTheObject(self.get());
            self->makeRequest();
        }
    });
    m_newsCellView->setCallFundTrade([weak](int64_t action, const std::string& fundCode) {
        if (auto self = weak.lock())
            tradeFund(*self, action, fundCode);
    });
    contentView->addSubview(m_newsCellView);
}

void RMQTNewsCellViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    // Column indexes start at 200, so 200 selects the first title. If the row cannot be reached,
    // the code and title stay as they were.
    if (tcrsNewsTitles && tcrsNewsTitles->moveToIndex(iIndex - 200)) {
        m_strConstCode = tcrsNewsTitles->toStringWithFieldName("ConstCode").value_or("");
        m_newsCellView->setStrConstCode(m_strConstCode);
        setTitle(tcrsNewsTitles->toStringWithFieldName("Constdesc").value_or(""));
    }
}

void RMQTNewsCellViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    m_iCurrPage = 1;
    frameStatus = 1;
    makeRequest();
}

void RMQTNewsCellViewController::viewWillDisappear(bool animated)
{
    // Cancelled on leaving, so that no late reply is handled by a hidden screen.
    KAVNetwork::shareNetwork().cancelAllRequestOfTheObject(this);
    KAVViewControllers::viewWillDisappear(animated);
}

// MARK: Requests

std::optional<std::string> RMQTNewsCellViewController::buildRequestString()
{
    switch (frameStatus) {
    case 1:
        if (m_strConstCode.empty())
            return std::string();
        return "tc_mfuncno=504&tc_sfuncno=77&constcode=" + plainParameterValue(m_strConstCode) + "&index=" + std::to_string(iIndex);
    case 2:
        return "tc_mfuncno=504&tc_sfuncno=78&NewsCategory=" + categoryText(m_tcrsSubNews.get()) + "&curpage=" + std::to_string(m_iCurrPage)
            + "&pagerows=" + std::to_string(kPageRows) + "&index=" + std::to_string(iIndex);
    default:
        return std::string();
    }
}

void RMQTNewsCellViewController::parsResponseWithData(const Bytes& data, int)
{
    showRefesh(false);
    auto set = newsReply(data);
    if (!set) {
        // The success path ends the refresh in setNewsData, so a failure has to end it here or the
        // control would keep spinning.
        if (m_newsCellView)
            m_newsCellView->refreshFinish();
        return;
    }
    if (frameStatus == 1) {
        m_tcrsSubNews = set;
        // Must come before makeRequest, since buildRequestString chooses the query by this state.
        frameStatus = 2;
        makeRequest();
    } else if (frameStatus == 2) {
        updateNewsViewData(set);
    }
}

void RMQTNewsCellViewController::updateNewsViewData(std::shared_ptr<RMQTTCRS> page)
{
    if (m_newsCellView)
        m_newsCellView->setNewsData(std::move(page), m_iCurrPage != 1);
}
