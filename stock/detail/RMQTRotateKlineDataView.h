#pragma once
// The one-line strip the full-screen chart shows over its cycle bar while a finger holds the K-line
// cross-hair: date, high, open, low, close and change of the candle, coloured by the codes the K-line
// view sends. Main thread only.
#include "platform/foundation/Value.h"
#include "platform/ui/UIView.h"

#include <memory>
#include <string>

class UILabel;

// The strips' label: clear background, grey system font 14, added to the strip.
std::shared_ptr<UILabel> makeStripLabel(UIView& strip, const CGRect& frame);

class RMQTRotateKlineDataView : public UIView {
public:
    explicit RMQTRotateKlineDataView(const CGRect& frame);

    // The values of popupKlineTitleDataView's dictionary.
    void setDataValue(const ValueDictionary& data);
    // "1" rising red, "-1" falling green, anything else black.
    static void settextColor(UILabel& label, const std::string& code);
    // Clear background, grey system font 14; added to the strip.
    std::shared_ptr<UILabel> creatLabel(double x, double y, double width, double height);

    std::shared_ptr<UILabel> m_timeView;
    std::shared_ptr<UILabel> m_heighView;
    std::shared_ptr<UILabel> m_openView;
    std::shared_ptr<UILabel> m_lowView;
    std::shared_ptr<UILabel> m_closeView;
    std::shared_ptr<UILabel> m_riseView;
};
