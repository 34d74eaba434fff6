#pragma once
// A stock's name over its code; when enabled, a lift inside sends the action to the target with the label.
#include "platform/ui/TargetAction.h"
#include "platform/ui/UIView.h"

#include <memory>

class UILabel;

class KAVStockLabel : public UIView {
public:
    using Action = TargetAction<KAVStockLabel>;

    explicit KAVStockLabel(const CGRect& frame);

    const std::shared_ptr<UILabel>& nameLabel() const { return m_nameLabel; }
    const std::shared_ptr<UILabel>& codeLabel() const { return m_codeLabel; }
    bool enable() const { return m_enable; }
    void setEnable(bool enable) { m_enable = enable; }
    void addTarget(Action action) { m_action = std::move(action); }
    template<typename T, typename Method>
    void addTarget(T* target, Method method) { m_action = Action(target, method); }

    void setFrame(const CGRect& frame) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UILabel> m_codeLabel;
    bool m_enable { false };
    Action m_action;
};
