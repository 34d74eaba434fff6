/*
 * Binds each settings screen class to the name string under which the registry knows it. The
 * strings are lookup keys, so renaming a class must not change them unnoticed.
 */
#include "shell/SettingsScreens.h"

#include "network/KAVMenu.h"
#include "network/KAVScreenRegistry.h"
#include "shell/KAVSettingViewController.h"
#include "shell/RMQTSettingViewController.h"
#include "shell/SetRefreshViewController.h"


void registerSettingsScreens()
{
    KAVScreenRegistry::registerScreenClass<RMQTSettingViewController>("RMQTSettingViewController");
    KAVScreenRegistry::registerScreenClass<KAVSettingViewController>("KAVSettingViewController");
    KAVScreenRegistry::registerScreenClass<SetRefreshViewController>("SetRefreshViewController");
}
