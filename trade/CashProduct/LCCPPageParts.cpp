/*
 * Builds styled controls that are already added to their parent when returned, and turns reply
 * bytes into one record set or null. The builders keep no state, so callers hold the pointer if
 * they need the control later. The reader alerts the user itself on failure, so a caller that gets
 * null only has to stop.
 */
#include "trade/CashProduct/LCCPPageParts.h"

#include "network/KAVTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITextField.h"

namespace LCCPPageParts {

std::shared_ptr<UIButton> button(UIView& parent, const std::string& title, CGRect frame, int tag, const std::string& image)
{
    auto made = UIButton::buttonWithType(UIButtonType::System);
    made->setFrame(frame);
    made->setTag(tag);
    made->setTitle(title, UIControlStateNormal);
    made->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    // The pressed picture is found by name alone: "button_grey" needs a "button_grey_pressed"
    // beside it.
    made->setBackgroundImage(UIImage::imageNamed(image), UIControlStateNormal);
    made->setBackgroundImage(UIImage::imageNamed(image + "_pressed"), UIControlStateHighlighted);
    parent.addSubview(made);
    return made;
}

std::shared_ptr<UILabel> label(UIView& parent, const std::string& text, CGRect frame, const UIFont& font, bool grey, NSTextAlignment alignment)
{
    auto made = std::make_shared<UILabel>(frame);
    made->setBackgroundColor(UIColor::clearColor());
    made->setTextAlignment(alignment);
    made->setFont(font);
    if (grey)
        made->setTextColor(UIColor::grayColor());
    made->setText(text);
    parent.addSubview(made);
    return made;
}

std::shared_ptr<UITextField> field(UIView& parent, CGRect frame)
{
    auto made = std::make_shared<UITextField>(frame);
    made->layer().setBorderColor(UIColor::grayColor());
    made->layer().setBorderWidth(0.5);
    made->layer().setCornerRadius(1);
    made->setBackgroundColor(UIColor::whiteColor());
    made->setTextColor(UIColor::blackColor());
    made->setFont(getDefaultFont());
    // An empty 5-point view that is always shown pushes the text away from the border.
    made->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 5, frame.size.height)));
    made->setLeftViewMode(UITextFieldViewMode::Always);
    made->setContentVerticalAlignment(UIControlContentVerticalAlignment::Center);
    parent.addSubview(made);
    return made;
}

std::shared_ptr<KAVTCRS> readReply(const Bytes& data, const char* undecodable)
{
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage(undecodable, std::nullopt);
        return nullptr;
    }
    // Each set is checked before the first is handed out, so a good set followed by an error set
    // still yields null.
    for (auto& set : sets) {
        if (set->isError()) {
            // Puts the set on its first record before its error text is read; without a text the
            // alert is still raised, with an empty message.
            set->fetchFirst();
            showAlertMessage(set->getError().value_or(""), std::nullopt);
            return nullptr;
        }
    }
    sets[0]->fetchFirst();
    return sets[0];
}

}
