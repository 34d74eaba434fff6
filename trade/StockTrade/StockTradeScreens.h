#pragma once
// Registers the stock-trading screens built so far with the screen registry (over their placeholders), and
// placeholders for the screens they open that no part of the app builds yet. Main thread only.

void registerStockTradeScreens();
