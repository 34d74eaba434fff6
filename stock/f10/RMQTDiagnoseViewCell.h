#pragma once
// A diagnosis row, 50 points high on white, with its title and half-point lines at top and bottom.
#include "platform/ui/UIView.h"

class UILabel;

class RMQTDiagnoseViewCell : public UIView {
public:
    explicit RMQTDiagnoseViewCell(const CGRect& frame);

    std::shared_ptr<UILabel> m_lblTitle;
};
