#pragma once
// Registers the information screens (message centre, article and web pages, the wealth-mall page) with
// the screen registry, replacing their placeholders.
void registerInfoScreens();
