#pragma once
// The emulated phone: system version 9.3, portrait, with a pressure-sensitive screen.
#include <string>

class UIDevice {
public:
    static UIDevice& currentDevice();

    std::string systemVersion() const { return "9.3"; }
    std::string systemName() const { return "iOS"; }
    std::string model() const { return "iPhone"; }
    // 1 = portrait.
    int orientation() const { return 1; }
};
