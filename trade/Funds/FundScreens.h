#pragma once
// The funds' registration of the screens others open by class name. Main thread only.
void registerFundScreens();
