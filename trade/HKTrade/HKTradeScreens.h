#pragma once
// Registers the Hong Kong connect screens built so far with the screen registry. Main thread only.

void registerHKTradeScreens();
