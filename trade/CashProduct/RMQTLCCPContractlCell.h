#pragma once
// One 40-point row of the electronic-contract list: a field's title on the left, its value on the right,
// a separator line at the bottom. Main thread only.
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

#include <memory>

class RMQTLCCPContractlCell : public UIView {
public:
    static constexpr double kHeight = 40;

    explicit RMQTLCCPContractlCell(const CGRect& frame);
    static std::shared_ptr<RMQTLCCPContractlCell> initWithFrame(const CGRect& frame) { return std::make_shared<RMQTLCCPContractlCell>(frame); }

    const std::shared_ptr<UILabel>& m_lblTitle() const { return _m_lblTitle; }
    const std::shared_ptr<UILabel>& m_lblValue() const { return _m_lblValue; }
    void setM_lblTitle(std::shared_ptr<UILabel> label) { _m_lblTitle = std::move(label); }
    void setM_lblValue(std::shared_ptr<UILabel> label) { _m_lblValue = std::move(label); }

private:
    std::shared_ptr<UILabel> _m_lblTitle;
    std::shared_ptr<UILabel> _m_lblValue;
};
