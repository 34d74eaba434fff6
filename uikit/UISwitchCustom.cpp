/*
 * Walks from the switch to its slider, on to the text holder and then to a label, each step
 * building on the one before. A null at any step is carried through to the end, so the two setters
 * need only one check.
 */
#include "uikit/UISwitchCustom.h"

#include "platform/ui/UILabel.h"
#include "platform/ui/UISwitch.h"

namespace {
std::shared_ptr<UIView> subviewAt(const std::shared_ptr<UIView>& view, size_t index)
{
    // The index is checked against the current subviews, so a null view or a shorter list gives
    // null.
    return view && index < view->subviews().size() ? view->subviews()[index] : nullptr;
}
}

std::shared_ptr<UIView> slider(const UISwitch& sw)
{
    return sw.subviews().empty() ? nullptr : sw.subviews().back();
}

std::shared_ptr<UIView> textHolder(const UISwitch& sw)
{
    return subviewAt(slider(sw), 2);
}

std::shared_ptr<UILabel> leftLabel(const UISwitch& sw)
{
    // The cast gives null when the view at this place is not a label.
    return std::dynamic_pointer_cast<UILabel>(subviewAt(textHolder(sw), 0));
}

std::shared_ptr<UILabel> rightLabel(const UISwitch& sw)
{
    return std::dynamic_pointer_cast<UILabel>(subviewAt(textHolder(sw), 1));
}

void setLeftLabelText(const UISwitch& sw, const std::string& text)
{
    if (auto label = leftLabel(sw))
        label->setText(text);
}

void setRightLabelText(const UISwitch& sw, const std::string& text)
{
    if (auto label = rightLabel(sw))
        label->setText(text);
}
