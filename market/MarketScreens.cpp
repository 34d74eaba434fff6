/*
 * Fills the screen registry with the market screens, pairing a class name with the means to build
 * that screen. Three screens are registered with their own builder, which hands the menu to the
 * new screen before returning it; the others give the registry just their class. Nothing is built
 * here.
 */
#include "market/MarketScreens.h"

#include "market/RMQTBKHQViewController.h"
#include "market/RMQTBoardViewController.h"
#include "market/RMQTEditStockViewController.h"
#include "market/RMQTMyHoldEditViewController.h"
#include "market/RMQTStockHoldViewController.h"
#include "market/RMQTHQViewController.h"
#include "market/RMQTStockFinderViewController.h"
#include "market/RMQTYuJingEditViewController.h"
#include "market/RMQTYuJingViewController.h"
#include "market/RMQTZXViewController.h"
#include "network/KAVMenu.h"
#include "network/KAVScreenRegistry.h"

void registerMarketScreens()
{
    // The builder runs when the registry calls it, not now, and makes a new screen on that call.
    // The menu is set before the screen is returned, so the caller receives it already configured.
    KAVScreenRegistry::registerScreen("RMQTZXViewController", [](const std::shared_ptr<KAVMenu>& menu) -> std::shared_ptr<UIViewController> {
        auto screen = RMQTZXViewController::make();
        screen->setViewMenu(menu);
        return screen;
    });
    KAVScreenRegistry::registerScreen("RMQTEditStockViewController", [](const std::shared_ptr<KAVMenu>& menu) -> std::shared_ptr<UIViewController> {
        auto screen = RMQTEditStockViewController::make();
        screen->setViewMenu(menu);
        return screen;
    });
    KAVScreenRegistry::registerScreen("RMQTHQViewController", [](const std::shared_ptr<KAVMenu>& menu) -> std::shared_ptr<UIViewController> {
        auto screen = std::make_shared<RMQTHQViewController>();
        screen->setViewMenu(menu);
        return screen;
    });
    // The text is the lookup key and the compiler does not check it against the class beside it.
    // Renaming a class must leave the key equal to what callers ask for; openMarketRanking, for
    // one, asks for "RMQTBKHQViewController" by text.
    KAVScreenRegistry::registerScreenClass<RMQTStockFinderViewController>("RMQTStockFinderViewController");
    KAVScreenRegistry::registerScreenClass<RMQTYuJingViewController>("RMQTYuJingViewController");
    KAVScreenRegistry::registerScreenClass<RMQTYuJingEditViewController>("RMQTYuJingEditViewController");
    KAVScreenRegistry::registerScreenClass<RMQTBKHQViewController>("RMQTBKHQViewController");
    KAVScreenRegistry::registerScreenClass<RMQTBoardViewController>("RMQTBoardViewController");
    KAVScreenRegistry::registerScreenClass<RMQTStockHoldViewController>("RMQTStockHoldViewController");
    KAVScreenRegistry::registerScreenClass<RMQTMyHoldEditViewController>("RMQTMyHoldEditViewController");
}
