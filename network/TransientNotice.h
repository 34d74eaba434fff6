#pragma once
// How the request core tells the user a short outcome ("新增自选股成功！" and the like) without knowing how it
// is shown: the application plugs in its fading message. With nothing plugged in, the text goes nowhere.
// Main thread only.
#include <functional>
#include <string>

class TransientNotice {
public:
    using Shower = std::function<void(const std::string&)>;

    static void plugIn(Shower shower);
    static void show(const std::string& text);
};
