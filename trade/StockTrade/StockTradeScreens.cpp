#include "trade/StockTrade/StockTradeScreens.h"

#include "network/KAVMenu.h"
#include "network/KAVScreenRegistry.h"
#include "network/KAVStock.h"
#include "shell/KAVPlaceholderViewController.h"
#include "trade/StockTrade/KAVNewStockTradeController.h"
#include "trade/StockTrade/KAVTradeCancelViewController.h"
#include "trade/StockTrade/KAVTradeLoginViewController.h"
#include "trade/StockTrade/RMQTBankTransferViewController.h"
#include "trade/StockTrade/RMQTChooseTradeTypeViewController.h"
#include "trade/StockTrade/RMQTModifyPasswordViewController.h"
#include "trade/StockTrade/RMQTNewStockTitleViewController.h"
#include "trade/StockTrade/RMQTStockQueryMoreViewController.h"
#include "trade/StockTrade/RMQTStockQueryViewController.h"
#include "trade/StockTrade/RMQTStockTradeViewController.h"
#include "trade/StockTrade/RMQTTradeHoldViewController.h"
#include "trade/StockTrade/RMQTTradeLoginViewController.h"
#include "trade/StockTrade/RMQTTradeQueryViewController.h"
#include "trade/StockTrade/RMQTTradeRiskTipsViewController.h"
#include "trade/StockTrade/RMQTVoteFirstViewController.h"
#include "trade/StockTrade/StockTradeNeighbours.h"
#include "trade/StockTrade/VoteNeighbours.h"

namespace {

// The vote-code and vote-query screens until they land: they note what they are told.
class VoteCodePlaceholder : public KAVPlaceholderViewController, public RMQTVoteCodeViewControllerServices {
public:
    VoteCodePlaceholder() : KAVPlaceholderViewController("RMQTVoteCodeViewController", "投票代码", false) { }
    void init(const std::string& stockCode) override { note("init:" + stockCode); }
    void setExchange_type(const std::string& exchangeType) override { note("setExchange_type:" + exchangeType); }
    void setMeeting_seq(const std::string& meetingSeq) override { note("setMeeting_seq:" + meetingSeq); }
};

class VoteQueryPlaceholder : public KAVPlaceholderViewController, public RMQTVoteQueryViewControllerServices {
public:
    VoteQueryPlaceholder() : KAVPlaceholderViewController("RMQTVoteQueryViewController", "投票查询", false) { }
};

template<typename... Services>
class Placeholder : public KAVPlaceholderViewController, public Services... {
public:
    using KAVPlaceholderViewController::KAVPlaceholderViewController;
};

// The order-entry page: buy or sell by its type.
class TradeEntryPlaceholder : public Placeholder<KAVTradeControllerServices> {
public:
    using Placeholder::Placeholder;
    void initWithType(int64_t type) override { note("initWithType:" + std::to_string(type)); }
    void tradeMakeRequest() override { note("tradeMakeRequest"); }
    void stopTimer() override { note("stopTimer"); }
    void SelectedStockForFourButton(std::shared_ptr<KAVStock> stock) override
    {
        note("SelectedStockForFourButton:" + (stock ? stock->code() : std::string()));
    }
};

class FinancingPlaceholder : public Placeholder<RMQTFinancingViewControllerServices> {
public:
    using Placeholder::Placeholder;
    void initWithType(int64_t type) override { note("initWithType:" + std::to_string(type)); }
    void setM_currentTradeType(int64_t type) override { note("setM_currentTradeType:" + std::to_string(type)); }
};

class PageMainPlaceholder : public Placeholder<UIPageMainViewControllerServices> {
public:
    using Placeholder::Placeholder;
    void init(int64_t page) override { note("init:" + std::to_string(page)); }
    void setM_PageType(int64_t type) override { note("setM_PageType:" + std::to_string(type)); }
};

class CashProductPlaceholder : public Placeholder<RMQTVBQContentViewControllerServices> {
public:
    using Placeholder::Placeholder;
    void initWithType(int64_t type) override { note("initWithType:" + std::to_string(type)); }
};

template<typename Screen = Placeholder<>>
void addPlaceholder(const char* className, const char* title)
{
    std::string name = className;
    std::string text = title;
    KAVScreenRegistry::registerScreen(name, [name, text](const std::shared_ptr<KAVMenu>& menu) -> std::shared_ptr<UIViewController> {
        auto screen = std::make_shared<Screen>(name, text, false);
        screen->setViewMenu(menu);
        return screen;
    });
}

}

void registerStockTradeScreens()
{
    KAVScreenRegistry::registerScreenClass<RMQTTradeLoginViewController>("RMQTTradeLoginViewController");
    KAVScreenRegistry::registerScreenClass<RMQTTradeRiskTipsViewController>("RMQTTradeRiskTipsViewController");
    KAVScreenRegistry::registerScreenClass<KAVTradeLoginViewController>("KAVTradeLoginViewController");
    KAVScreenRegistry::registerScreenClass<RMQTBankTransferViewController>("RMQTBankTransferViewController");
    KAVScreenRegistry::registerScreenClass<RMQTModifyPasswordViewController>("RMQTModifyPasswordViewController");
    KAVScreenRegistry::registerScreenClass<RMQTVoteFirstViewController>("RMQTVoteFirstViewController");
    KAVScreenRegistry::registerScreenClass<VoteCodePlaceholder>("RMQTVoteCodeViewController");
    KAVScreenRegistry::registerScreenClass<VoteQueryPlaceholder>("RMQTVoteQueryViewController");
    KAVScreenRegistry::registerScreenClass<RMQTChooseTradeTypeViewController>("RMQTChooseTradeTypeViewController");
    KAVScreenRegistry::registerScreenClass<RMQTStockTradeViewController>("RMQTStockTradeViewController");
    KAVScreenRegistry::registerScreenClass<RMQTStockQueryViewController>("RMQTStockQueryViewController");
    KAVScreenRegistry::registerScreenClass<RMQTStockQueryMoreViewController>("RMQTStockQueryMoreViewController");
    KAVScreenRegistry::registerScreenClass<RMQTTradeQueryViewController>("RMQTTradeQueryViewController");
    KAVScreenRegistry::registerScreenClass<KAVTradeCancelViewController>("KAVTradeCancelViewController");
    KAVScreenRegistry::registerScreenClass<RMQTTradeHoldViewController>("RMQTTradeHoldViewController");
    KAVScreenRegistry::registerScreenClass<RMQTNewStockTitleViewController>("RMQTNewStockTitleViewController");
    KAVScreenRegistry::registerScreenClass<KAVNewStockTradeController>("KAVNewStockTradeController");

    // The pages of the stock trade container and the screens they open; built by later parts of the app.
    addPlaceholder<TradeEntryPlaceholder>("KAVTradeController", "买卖");
    // Opened from the logins, the notice and the trade menu.
    addPlaceholder<FinancingPlaceholder>("RMQTFinancingViewController", "融资融券");
    addPlaceholder<PageMainPlaceholder>("UIPageMainViewController", "新三板交易");
    addPlaceholder<CashProductPlaceholder>("RMQTVBQContentViewController", "现金理财");
    addPlaceholder("RMQTOtherBussViewController", "其他业务");
    addPlaceholder("KAVGetNewAccountViewController", "预约开户");
}
