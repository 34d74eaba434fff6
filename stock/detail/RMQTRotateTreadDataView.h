#pragma once
// The one-line strip the full-screen chart shows over its cycle bar while a finger holds the trend
// cross-hair: time, price, change, volume and average of the point. Hong Kong points are labelled half
// an hour earlier, the start of the two-minute span they close. Main thread only.
#include "platform/foundation/Value.h"
#include "platform/ui/UIView.h"

#include <cstdint>
#include <memory>
#include <string>

class UILabel;

class RMQTRotateTreadDataView : public UIView {
public:
    explicit RMQTRotateTreadDataView(const CGRect& frame);

    // The values of popupTreadTitleDataView's dictionary, for a stock of that market id.
    void setDataValue(const ValueDictionary& data, int64_t marketID);
    // "1" rising red, "-1" falling green, anything else black.
    static void settextColor(UILabel& label, const std::string& code);
    // Clear background, grey system font 14; added to the strip.
    std::shared_ptr<UILabel> creatLabel(double x, double y, double width, double height);
    // The strip's time for a point's "H:MM": 30 minutes earlier, as "HH:MM", for market id 3; as it comes
    // otherwise (and when it is not a time).
    static std::string stripTime(const std::string& time, int64_t marketID);

    std::shared_ptr<UILabel> m_timeView;
    std::shared_ptr<UILabel> m_priceView;
    std::shared_ptr<UILabel> m_riseView;
    std::shared_ptr<UILabel> m_dealView;
    std::shared_ptr<UILabel> m_avgView;
};
