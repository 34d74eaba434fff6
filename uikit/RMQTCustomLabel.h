#pragma once
// A read-only value in a form: a light grey box with a thin border whose text keeps inner margins.
#include "platform/ui/UILabel.h"

class RMQTCustomLabel : public UILabel {
public:
    explicit RMQTCustomLabel(const CGRect& frame);

    // The inner margins; setting them asks for no redraw.
    UIEdgeInsets contentOffset() const { return m_contentOffset; }
    void setContentOffset(const UIEdgeInsets& insets) { m_contentOffset = insets; }

    void drawTextInRect(CGContext& context, const CGRect& rect) override;

private:
    UIEdgeInsets m_contentOffset;
};
