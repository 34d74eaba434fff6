#include "trade/StockTrade/StockTradeScreens.h"

#include "network/KAVMenu.h"
#include "network/KAVScreenRegistry.h"
#include "shell/KAVPlaceholderViewController.h"
#include "trade/StockTrade/KAVTradeLoginViewController.h"
#include "trade/StockTrade/RMQTBankTransferViewController.h"
#include "trade/StockTrade/RMQTModifyPasswordViewController.h"
#include "trade/StockTrade/RMQTVoteFirstViewController.h"
#include "trade/StockTrade/VoteNeighbours.h"
#include "trade/StockTrade/RMQTTradeLoginViewController.h"
#include "trade/StockTrade/RMQTTradeRiskTipsViewController.h"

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

void addPlaceholder(const char* className, const char* title)
{
    std::string name = className;
    std::string text = title;
    KAVScreenRegistry::registerScreen(name, [name, text](const std::shared_ptr<KAVMenu>& menu) -> std::shared_ptr<UIViewController> {
        auto screen = std::make_shared<KAVPlaceholderViewController>(name, text, false);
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
    // Opened from the logins and the notice; built by later parts of the app.
    addPlaceholder("RMQTFinancingViewController", "融资融券");
    addPlaceholder("KAVGetNewAccountViewController", "预约开户");
    // The new-share order form a picked new share opens.
    addPlaceholder("KAVNewStockTradeController", "新股申购");
}
