#pragma once
// The cash product's registration of the screens others open by class name: the product's container
// ("RMQTVBQContentViewController", opened by the trade menus and the trade drop-down), the form pages of
// its tabs 1-4, the electronic contract list (opened by the fund signing screen) and the reserved
// withdrawals' cancel list. Main thread only.
void registerCashProductScreens();
