#include "trade/NEEQ/NEEQScreens.h"

#include "network/KAVScreenRegistry.h"
#include "trade/NEEQ/UIPageMainViewController.h"

void registerNEEQScreens()
{
    // The trade home and the trade-type menu give the start page and the page type before the view loads.
    KAVScreenRegistry::registerScreen("UIPageMainViewController",
        [](const std::shared_ptr<KAVMenu>&) -> std::shared_ptr<UIViewController> { return std::make_shared<UIPageMainViewController>(); });
}
