#pragma once
// One cell of the report grid's title row: the title text, a sort arrow at the right and a clear button
// over both that takes the taps.
#include "platform/ui/UIView.h"

#include <memory>

class UIButton;
class UIImageView;
class UILabel;

class RMQTTitleCell : public UIView {
public:
    explicit RMQTTitleCell(const CGRect& frame);

    const std::shared_ptr<UILabel>& lblTitleName() const { return m_lblTitleName; }
    const std::shared_ptr<UIImageView>& ivStatus() const { return m_ivStatus; }
    const std::shared_ptr<UIButton>& btnTitleName() const { return m_btnTitleName; }

    // Shows or hides the arrow; the title takes the whole width when it is hidden.
    void showArrow(bool show);

private:
    std::shared_ptr<UILabel> m_lblTitleName;
    std::shared_ptr<UIImageView> m_ivStatus;
    std::shared_ptr<UIButton> m_btnTitleName;
};
