#pragma once
// A tappable text: once underlining is on, a clear tap area over the label highlights it while pressed
// and sends the target's action on a lift inside; the underline is drawn in the text colour.
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"

#include <memory>
#include <optional>
#include <string>

class UnderLineLabel : public UILabel {
public:
    UnderLineLabel() = default;
    explicit UnderLineLabel(const CGRect& frame) : UILabel(frame) { }

    bool shouldUnderline() const { return m_shouldUnderline; }
    // YES also builds the tap area (once per call).
    void setShouldUnderline(bool underline);
    const std::optional<UIColor>& highlightedColor() const { return m_highlightedColor; }
    void setHighlightedColor(std::optional<UIColor> color) { m_highlightedColor = std::move(color); }
    const std::shared_ptr<UIControl>& actionView() const { return m_actionView; }

    void setup();
    // Sets the text, sizes the label to it (at most 200 wide) and centres it on the point.
    void setText(const std::string& text, CGPoint center);
    using UILabel::setText;
    // The action fires on a lift inside the tap area; nothing before underlining is on.
    void addTarget(UIControl::Action action);
    template<typename T, typename Method>
    void addTarget(T* target, Method method) { addTarget(UIControl::Action(target, method)); }
    // Also tags the tap area, so one target can tell several labels apart.
    void addTarget(UIControl::Action action, int tag);
    void appendHighlightedColor();
    void removeHighlightedColor();

    void drawRect(CGContext& context) override;

private:
    bool m_shouldUnderline { false };
    std::optional<UIColor> m_highlightedColor;
    std::shared_ptr<UIControl> m_actionView;
};
