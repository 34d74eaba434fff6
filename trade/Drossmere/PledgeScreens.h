#pragma once
// Registers the stock-pledge screens that others reach by class name.
void registerPledgeScreens();
