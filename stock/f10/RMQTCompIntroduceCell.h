#pragma once
// A company-profile row of a height the owner chooses: item name and a wrapping item text, separator at
// the bottom. calculateValueHeight gives the height an item text needs.
#include "platform/ui/UIView.h"

#include <string>

class UILabel;

class RMQTCompIntroduceCell : public UIView {
public:
    explicit RMQTCompIntroduceCell(const CGRect& frame);

    // The height the text needs in the system font of size 16 at 220 points, unrounded.
    static double calculateValueHeight(const std::string& text);

    std::shared_ptr<UILabel> m_lblTitle;
    std::shared_ptr<UILabel> m_lblValue;
};
