/*
 * Builds the eight pages of the trade pager and keeps its arrows and bar line in step with the
 * shown page. initTitle and initUI each fill a list, and the two agree by position, so a page
 * added, dropped or moved in one needs the same change in the other.
 */
#include "trade/HKTrade/HKTradeViewController.h"

#include "platform/ui/UIImageView.h"
#include "trade/HKTrade/HKBuySaleViewController.h"
#include "trade/HKTrade/HKCancelOrderViewController.h"
#include "trade/HKTrade/HKQueryPositionViewController.h"
#include "trade/HKTrade/HKTradeCorporateBehaviorViewController.h"
#include "trade/HKTrade/HKTradeQueryViewController.h"
#include "trade/HKTrade/HKTradeVoteViewController.h"

void HKTradeViewController::initTitle()
{
    m_titleName = { "买入", "卖出", "碎股卖出", "撤单", "资产", "查询", "投票", "公司行为" };
}

void HKTradeViewController::initUI()
{
    // The three order pages share one class; the type passed to init (0 buy, 1 sell, 2 odd-lot
    // sale) tells them apart and equals the page's position in the list.
    auto order = [](int64_t type) {
        auto page = std::make_shared<HKBuySaleViewController>();
        page->init(type);
        return page;
    };
    m_buySaleController = order(0);
    m_sellSaleController = order(1);
    m_scatteredSaleController = order(2);
    m_cancelController = std::make_shared<HKCancelOrderViewController>();
    m_cancelController->init();
    m_positionViewController = std::make_shared<HKQueryPositionViewController>();
    m_positionViewController->setM_HKQueryType(0);
    m_tradeQueryViewController = std::make_shared<HKTradeQueryViewController>();
    m_tradeVoteViewController = std::make_shared<HKTradeVoteViewController>();
    m_tradeCorporateBehaviorViewController = std::make_shared<HKTradeCorporateBehaviorViewController>();
    m_controllerViewArray = { m_buySaleController, m_sellSaleController, m_scatteredSaleController, m_cancelController,
        m_positionViewController, m_tradeQueryViewController, m_tradeVoteViewController, m_tradeCorporateBehaviorViewController };
    // Giving each page its white background loads its view now.
    for (auto& page : m_controllerViewArray)
        page->view()->setBackgroundColor(UIColor::whiteColor());
}

void HKTradeViewController::showGroupBox(int64_t index)
{
    // Does nothing until both arrows and the line exist. Page 0 hides the left arrow; page 4 shows
    // both arrows but hides the line.
    if (!leftArrow() || !rightArrow() || !blueLine())
        return;
    leftArrow()->setHidden(index == 0);
    rightArrow()->setHidden(index == lastIndex());
    blueLine()->setHidden(index == kAssetsPage);
}
