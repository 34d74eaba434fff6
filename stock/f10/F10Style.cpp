#include "stock/f10/F10Style.h"

#include "platform/foundation/TextEncoding.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

namespace F10Style {

double screenWidth() { return UIScreen::mainScreen().bounds().size.width; }

std::shared_ptr<UILabel> label(const CGRect& frame, const std::string& text, const UIColor& colour, const UIFont& font, NSTextAlignment alignment)
{
    auto result = std::make_shared<UILabel>(frame);
    result->setBackgroundColor(UIColor::clearColor());
    result->setTextColor(colour);
    result->setFont(font);
    result->setTextAlignment(alignment);
    result->setText(text);
    return result;
}

std::shared_ptr<UIView> line(const CGRect& frame, double level)
{
    auto view = std::make_shared<UIView>(frame);
    view->setBackgroundColor(grey(level));
    return view;
}

std::string dateText(const std::string& date)
{
    // Counted in characters, so a date that carries other text is never cut inside a character.
    auto units = utf8ToUtf16(date);
    if (units.size() <= 10)
        return date;
    return utf16ToUtf8(units.substr(0, 10));
}

}
