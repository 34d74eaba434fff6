#pragma once
// The title bar of the sheets: a label drawn over a grey gradient that is lighter at the top, or a
// near-black one when isBlack is set.
#include "platform/ui/UILabel.h"

class KAVActionTitleLabel : public UILabel {
public:
    using UILabel::UILabel;

    bool isBlack() const { return m_isBlack; }
    // Redraws only when the value changes.
    void setIsBlack(bool black);

    void drawRect(CGContext& context) override;

private:
    bool m_isBlack { false };
};
