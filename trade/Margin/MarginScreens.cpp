#include "trade/Margin/MarginScreens.h"

#include "network/KAVMenu.h"
#include "network/KAVScreenRegistry.h"
#include "shell/KAVPlaceholderViewController.h"
#include "trade/Margin/KAVDBPTransferCodeViewController.h"
#include "trade/Margin/KAVRZRQDBPZQSelectViewController.h"
#include "trade/Margin/RMQTFinacingQueryViewController.h"
#include "trade/Margin/RMQTFinancingBankTransferViewController.h"

void registerMarginScreens()
{
    KAVScreenRegistry::registerScreenClass<RMQTFinancingBankTransferViewController>("RMQTFinancingBankTransferViewController");
    KAVScreenRegistry::registerScreenClass<RMQTFinacingQueryViewController>("RMQTFinacingQueryViewController");
    KAVScreenRegistry::registerScreenClass<KAVDBPTransferCodeViewController>("KAVDBPTransferCodeViewController");
    KAVScreenRegistry::registerScreenClass<KAVRZRQDBPZQSelectViewController>("KAVRZRQDBPZQSelectViewController");

    // The credit-asset list of the query pager, until its screen is registered.
    const std::string assets = RMQTFinacingQueryViewController::kCreditAssetsClass;
    if (!KAVScreenRegistry::isRegistered(assets)) {
        KAVScreenRegistry::registerScreen(assets, [assets](const std::shared_ptr<KAVMenu>& menu) -> std::shared_ptr<UIViewController> {
            auto screen = std::make_shared<KAVPlaceholderViewController>(assets, "信用资产查询", false);
            screen->setViewMenu(menu);
            return screen;
        });
    }
}
