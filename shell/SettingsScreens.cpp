#include "shell/SettingsScreens.h"

#include "network/KAVMenu.h"
#include "network/KAVScreenRegistry.h"
#include "shell/KAVSettingViewController.h"
#include "shell/RMQTSettingViewController.h"
#include "shell/SetRefreshViewController.h"

namespace {

template<typename Screen>
void add(const char* className)
{
    KAVScreenRegistry::registerScreen(className, [](const std::shared_ptr<KAVMenu>& menu) -> std::shared_ptr<UIViewController> {
        auto screen = std::make_shared<Screen>();
        screen->setViewMenu(menu);
        return screen;
    });
}

}

void registerSettingsScreens()
{
    add<RMQTSettingViewController>("RMQTSettingViewController");
    add<KAVSettingViewController>("KAVSettingViewController");
    add<SetRefreshViewController>("SetRefreshViewController");
}
