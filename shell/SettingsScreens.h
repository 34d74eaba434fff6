#pragma once
// Registers the settings screens (设置, the network and display page and the refresh interval screen)
// with the screen registry, replacing their placeholders.
void registerSettingsScreens();
