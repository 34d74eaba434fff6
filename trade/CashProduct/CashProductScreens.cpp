#include "trade/CashProduct/CashProductScreens.h"

#include "network/KAVScreenRegistry.h"
#include "shell/KAVPlaceholderViewController.h"

void registerCashProductScreens()
{
    KAVScreenRegistry::registerScreen("RMQTLCCPContractViewController", [](const std::shared_ptr<KAVMenu>& menu) -> std::shared_ptr<UIViewController> {
        auto screen = std::make_shared<KAVPlaceholderViewController>("RMQTLCCPContractViewController", "电子合同", false);
        screen->setViewMenu(menu);
        return screen;
    });
}
