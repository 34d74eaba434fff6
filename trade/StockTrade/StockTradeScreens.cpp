#include "trade/StockTrade/StockTradeScreens.h"

#include "network/KAVMenu.h"
#include "network/KAVScreenRegistry.h"
#include "shell/KAVPlaceholderViewController.h"
#include "trade/StockTrade/KAVTradeLoginViewController.h"
#include "trade/StockTrade/RMQTBankTransferViewController.h"
#include "trade/StockTrade/RMQTModifyPasswordViewController.h"
#include "trade/StockTrade/RMQTTradeLoginViewController.h"
#include "trade/StockTrade/RMQTTradeRiskTipsViewController.h"

namespace {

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
    // Opened from the logins and the notice; built by later parts of the app.
    addPlaceholder("RMQTFinancingViewController", "融资融券");
    addPlaceholder("KAVGetNewAccountViewController", "预约开户");
    // The new-share order form a picked new share opens.
    addPlaceholder("KAVNewStockTradeController", "新股申购");
}
