#pragma once
// The cash product's registration of the screens others open by class name: the product's container
// ("RMQTVBQContentViewController", opened by the trade menus and the trade drop-down) and the electronic
// contract list ("RMQTLCCPContractViewController", opened by the fund signing screen). Main thread only.
void registerCashProductScreens();
