#pragma once
// Registers the market screens that others open by class name, over their placeholders. Main thread only.
void registerMarketScreens();
