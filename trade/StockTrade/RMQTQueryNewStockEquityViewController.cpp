/*
 * Asks for the new-share quota in two steps driven by frameStatus: 0 is Shenzhen, 1 is Shanghai.
 * viewDidLoad reads from the stored tradeUserTCRS set which markets apply, buildRequestString
 * turns the current step into a request or moves past it, and parsResponseWithData stores the
 * answer and starts the next step. loadTableView draws the grid once the Shanghai step is answered
 * or skipped.
 */
#include "trade/StockTrade/RMQTQueryNewStockEquityViewController.h"

#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/KAVUserDefoult.h"
#include "network/SharedFunctions.h"
#include "uikit/RMQTTableView.h"

void RMQTQueryNewStockEquityViewController::viewDidLoad()
{
    KAVTradeQueryViewController::viewDidLoad();
    m_strSZEquity.clear();
    m_strSHEquity.clear();
    m_bHasQuerySZEquity = false;
    m_bHasQuerySHEquity = false;
    if (auto set = KAVParamter::shareParamter().getObjectForKey<KAVTCRS>("tradeUserTCRS")) {
        for (int64_t i = 0; i < set->rowsAffected(); ++i) {
            set->moveToIndex(i);
            const int64_t market = set->toIntWithFieldName("market");
            if (market == 0)
                m_bHasQuerySZEquity = true;
            else if (market == 1)
                m_bHasQuerySHEquity = true;
        }
        // The loop has moved the set's cursor, so it is put back on the first row for whoever
        // reads the set next.
        set->fetchFirst();
    }
    frameStatus = 0;
}

void RMQTQueryNewStockEquityViewController::restartQuery()
{
    frameStatus = 0;
    makeRequest();
}

std::optional<std::string> RMQTQueryNewStockEquityViewController::buildRequestString()
{
    if (!m_bHasQuerySZEquity && !m_bHasQuerySHEquity)
        return std::string();
    const std::string common = "tc_mfuncno=500&tc_sfuncno=901&" + KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("")
        + "&entrust_prop=3";
    if (frameStatus == 0) {
        if (m_bHasQuerySZEquity)
            return common + "&exchange_type=0";
        // With no Shenzhen account this step has no request of its own: the step moves to 1 and
        // makeRequest starts again from there, while this call returns an empty string.
        frameStatus = 1;
        makeRequest();
        return std::string();
    }
    if (m_bHasQuerySHEquity)
        return common + "&exchange_type=1";
    loadTableView();
    return std::string();
}

void RMQTQueryNewStockEquityViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage(data.empty() ? "数据返回为空" : "数据解析错误", std::nullopt);
        return;
    }
    auto set = sets[0];
    set->fetchFirst();
    if (set->isError()) {
        showAlertMessage(set->getError().value_or(""), std::nullopt);
        return;
    }
    const std::string quota = set->toStringWithFieldName("enable_amount").value_or("");
    // No market is read from the reply; frameStatus alone tells whose quota it is, so it must not
    // change while a request is out.
    if (frameStatus == 1) {
        m_strSHEquity = quota;
        loadTableView();
        return;
    }
    m_strSZEquity = quota;
    frameStatus = 1;
    makeRequest();
}

void RMQTQueryNewStockEquityViewController::loadTableView()
{
    if (!m_tableView)
        return;
    const std::vector<std::string> titles { "资金账号", "剩余额度" };
    const std::string account = KAVUserDefoult::standerDefoult().getStringForKey("your trade account").value_or("");
    const UIColor grey = UIColor::darkGrayColor();
    // Rows are appended, so the old contents go first; otherwise a second query would add the same
    // markets again.
    m_tableView->RemoveAllContents();
    m_tableView->setTitleName("市场名称");
    m_tableView->appendTopTitles(titles);
    if (m_bHasQuerySZEquity)
        m_tableView->appendRowItems({ account, m_strSZEquity }, 100, "深圳", "", { grey, grey });
    if (m_bHasQuerySHEquity)
        m_tableView->appendRowItems({ account, m_strSHEquity }, 100, "上海", "", { grey, grey });
    m_tableView->SetcolumnArrayWidth();
    m_tableView->setappendTopTitles(titles);
    m_tableView->loadData();
}
