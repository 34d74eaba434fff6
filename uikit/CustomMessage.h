#pragma once
// A short text in a black box on the key window that fades away over two seconds; several may show
// at once, each fading by itself. Holds no state. Main thread only. The application plugs it in as the
// request core's TransientNotice, with which the watch-list functions report.
#include "platform/ui/UIView.h"

#include <memory>
#include <string>

class CustomMessage : public UIView {
public:
    static constexpr double kFadeDuration = 2;
    static constexpr double kTextWidth = 200;
    static constexpr double kFontSize = 19;
    static constexpr double kMargin = 10;

    // Answers the box put on the key window (null when there is no key window).
    static std::shared_ptr<UIView> showMessage(const std::string& text);
};
