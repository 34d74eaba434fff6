#pragma once
// The cash product's registration of the screens others open by class name. Main thread only.

// The electronic-contract list ("RMQTLCCPContractViewController") opens as a placeholder titled "电子合同"
// until its own screen is built.
void registerCashProductScreens();
