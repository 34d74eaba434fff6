#pragma once
// "港股通交易", the Hong Kong connect trade pager: buy, sell and odd-lot sale, cancel, assets, the query
// menu, voting and corporate actions. Its pages load their views as they are made, so the order forms are
// ready before the pager shows. The start page (`m_BuyOrSell`) is read when the view loads, so a caller
// may set it right after the push. Main thread only.
#include "shell/ShellNeighbours.h"
#include "trade/kit/TradePagerViewController.h"

#include <cstdint>
#include <memory>

class HKBuySaleViewController;
class HKCancelOrderViewController;
class HKQueryPositionViewController;
class HKTradeCorporateBehaviorViewController;
class HKTradeQueryViewController;
class HKTradeVoteViewController;

class HKTradeViewController : public TradePagerViewController, public HKTradeViewControllerServices {
public:
    static constexpr int64_t kAssetsPage = 4;

    void setM_BuyOrSell(int64_t action) override { m_BuyOrSell = action; }
    int64_t m_BuyOrSell { 0 };

    std::shared_ptr<HKBuySaleViewController> m_buySaleController;
    std::shared_ptr<HKBuySaleViewController> m_sellSaleController;
    std::shared_ptr<HKBuySaleViewController> m_scatteredSaleController;
    std::shared_ptr<HKCancelOrderViewController> m_cancelController;
    std::shared_ptr<HKQueryPositionViewController> m_positionViewController;
    std::shared_ptr<HKTradeQueryViewController> m_tradeQueryViewController;
    std::shared_ptr<HKTradeVoteViewController> m_tradeVoteViewController;
    std::shared_ptr<HKTradeCorporateBehaviorViewController> m_tradeCorporateBehaviorViewController;

protected:
    std::string pagerTitle() const override { return "港股通交易"; }
    void initTitle() override;
    void initUI() override;
    int64_t startPage() const override { return m_BuyOrSell; }
    // Both arrows between the ends, and the line under the bar everywhere but on the assets page.
    void showGroupBox(int64_t index) override;
};
