#pragma once
// Registers the NEEQ and income-certificate pager with the screen registry. Main thread only.

void registerNEEQScreens();
