#pragma once
// Registers the stock detail screen over its placeholder, for every list and the menu link "fschart".
// Main thread only.
void registerStockDetailScreens();
