/*
 * Builds the query pager's tab titles and its nine pages, which come from four page classes told
 * apart by a type number. Title and page belong together by position alone, so both lists must
 * keep the same order and length. The typed members and the page array share ownership of the same
 * objects.
 */
#include "trade/HKTrade/HKPageQueryViewController.h"

#include "network/KAVMenu.h"
#include "trade/HKTrade/HKHistoryDetailViewController.h"
#include "trade/HKTrade/HKQueryExchangeRateViewController.h"
#include "trade/HKTrade/HKQueryPositionViewController.h"
#include "trade/HKTrade/HKTradeQueryDetailViewController.h"

namespace {

template<typename Page>
std::shared_ptr<Page> hkQueryPageOfType(int64_t type)
{
    auto page = std::make_shared<Page>();
    page->init(type);
    return page;
}

std::shared_ptr<HKQueryExchangeRateViewController> hkRateListPage(int type, const char* link)
{
    // init touches the view, so this page's view is already loaded when the menu arrives. That
    // order works because the link is read only when a request is built.
    auto page = std::make_shared<HKQueryExchangeRateViewController>();
    page->init(type);
    auto menu = std::make_shared<KAVMenu>();
    page->setViewMenu(menu);
    menu->setLink(link);
    return page;
}

// The type has to be set before the view loads, since viewWillDidLoad picks the layout from it;
// the setter itself loads nothing.
std::shared_ptr<HKQueryPositionViewController> hkReportListPage(int type)
{
    auto page = std::make_shared<HKQueryPositionViewController>();
    page->setM_HKQueryType(type);
    return page;
}

}

void HKPageQueryViewController::initTitle()
{
    m_titleName = { "当日成交", "历史成交", "当日委托", "历史委托", "汇率查询", "交割单查询", "投票查询", "公司行为委托查询", "价差查询" };
}

void HKPageQueryViewController::initUI()
{
    m_todayDealController = hkQueryPageOfType<HKTradeQueryDetailViewController>(1);
    m_historyDealController = hkQueryPageOfType<HKHistoryDetailViewController>(1);
    m_todayEntrustController = hkQueryPageOfType<HKTradeQueryDetailViewController>(2);
    m_historyEntrustController = hkQueryPageOfType<HKHistoryDetailViewController>(2);
    m_exchangeRateViewController = hkRateListPage(0, "hisquery?tc_mfuncno=500&tc_sfuncno=231&position=poststr");
    m_deliveryOrderController = hkQueryPageOfType<HKHistoryDetailViewController>(3);
    m_voteQueryController = hkReportListPage(3);
    m_corporateBehaviorCotroller = hkReportListPage(4);
    m_spreadsCotroller = hkRateListPage(1, "hisquery?tc_mfuncno=500&tc_sfuncno=230&position=poststr");
    // Same order as m_titleName: the fifth title, "汇率查询", goes with m_exchangeRateViewController.
    m_controllerViewArray = { m_todayDealController, m_historyDealController, m_todayEntrustController, m_historyEntrustController,
        m_exchangeRateViewController, m_deliveryOrderController, m_voteQueryController, m_corporateBehaviorCotroller, m_spreadsCotroller };
}
