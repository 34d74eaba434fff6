#pragma once
// A label/value row of the finance statements (also the key figures of the fund detail screen): its
// users make it 40 points high; the labels and the separator keep their places in a taller row.
#include "platform/ui/UIView.h"
#include "uikit/FundDetailViews.h"

class UILabel;

class RMQTFinanceDetailCell : public UIView, public TitleValueRow {
public:
    explicit RMQTFinanceDetailCell(const CGRect& frame);

    const std::shared_ptr<UILabel>& m_lblTitle() const override { return m_title; }
    void setM_lblTitle(std::shared_ptr<UILabel> label) { m_title = std::move(label); }
    const std::shared_ptr<UILabel>& m_lblValue() const override { return m_value; }
    void setM_lblValue(std::shared_ptr<UILabel> label) { m_value = std::move(label); }

private:
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_value;
};
