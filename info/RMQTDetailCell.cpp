/*
 * Builds and lays out the cells that show a branch's phone numbers and address, and dials a number
 * when its button is tapped. phonesOf splits the record's field, phoneButton puts a number into a
 * button title, and call reads that title back and has dialNumber turn it into something to dial.
 * The title is the only carrier of the number, so a change to its form affects dialling too.
 */
#include "info/RMQTDetailCell.h"

#include "platform/foundation/StringUtilities.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"

#include <algorithm>

// slot itself is not assigned here; the template overload in the class stores the new view
// afterwards. An empty view just removes the old one, and an old view that has moved to another
// parent is left there.
void RMQTDetailCell::replace(std::shared_ptr<UIView>& slot, std::shared_ptr<UIView> view)
{
    if (slot == view)
        return;
    if (slot && slot->superview() == contentView().get())
        slot->removeFromSuperview();
    if (view)
        contentView()->addSubview(view);
}

void RMQTDetailCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    double buttonWidth = 0;
    double buttonHeight = 0;
    if (m_button1) {
        CGSize size = m_button1->frame().size;
        m_button1->setFrame(CGRectMake(10, 10, size.width, size.height));
        buttonWidth = size.width;
        buttonHeight = size.height;
    }
    // Without a first button the second starts at x 10 and the label at y 0. With two buttons of
    // 152 by 30 the second starts at 162 and the label at 30.
    if (m_button2) {
        CGSize size = m_button2->frame().size;
        m_button2->setFrame(CGRectMake(buttonWidth + 10, 10, size.width, size.height));
    }
    if (m_addLabel)
        m_addLabel->setFrame(CGRectMake(10, buttonHeight, bounds().size.width - 20, m_addLabel->frame().size.height));
}

// layoutSubviews later overrides the origin and width, so in a cell only the height of frame
// lasts.
std::shared_ptr<UILabel> RMQTDetailCell::addressLabel(CGRect frame, const std::string& text)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setFont(UIFont::systemFontOfSize(18));
    label->setTextAlignment(NSTextAlignmentLeft);
    label->setNumberOfLines(0);
    label->setText(text);
    return label;
}

std::shared_ptr<UITableView> RMQTDetailCell::branchTable(UIView& contentView, std::weak_ptr<UITableViewDelegate> delegate,
    std::weak_ptr<UITableViewDataSource> dataSource)
{
    auto table = std::make_shared<UITableView>(contentView.bounds(), UITableViewStyle::Plain);
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    table->setBackgroundColor(UIColor::rgb255(230, 230, 230));
    table->setDelegate(std::move(delegate));
    table->setDataSource(std::move(dataSource));
    contentView.addSubview(table);
    return table;
}

std::vector<std::string> RMQTDetailCell::phonesOf(const std::string& field)
{
    // Splitting blank text would give one empty number, and so a button with nothing to dial.
    if (stringByTrimmingWhitespace(field).empty())
        return {};
    return componentsSeparatedByString(field, "、");
}

std::shared_ptr<UIButton> RMQTDetailCell::phoneButton(const std::string& number, bool detail)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    double width = UIScreen::mainScreen().bounds().size.width * 0.5 - 8;
    if (detail && number.size() >= 14)
        width += 4;
    button->setFrame(CGRectMake(0, 0, width, 30));
    button->setTitle("  " + number, UIControlStateNormal);
    button->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateHighlighted);
    button->setImage(UIImage::imageNamed("dphone"), UIControlStateNormal);
    // The right inset leaves the icon 25 points at the left whatever the width: 152 - 5 - 122 =
    // 25.
    button->setImageEdgeInsets(UIEdgeInsetsMake(5, 5, 5, width - 30));
    button->setBackgroundImage(UIImage::imageNamed("dphoneup"), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed("dphonedown"), UIControlStateHighlighted);
    if (detail)
        button->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    else
        button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    return button;
}

std::optional<std::string> RMQTDetailCell::dialNumber(const std::string& title)
{
    std::string number = stringByTrimmingWhitespace(title);
    if (auto at = number.find("--"); at != std::string::npos) {
        std::string head = number.substr(0, at);
        // For "021--555-0100" head is "021" and tail "--555-0100"; without their dashes they make
        // "021-5550100". A title with single dashes only keeps them.
        std::string tail = number.substr(at);
        head.erase(std::remove(head.begin(), head.end(), '-'), head.end());
        tail.erase(std::remove(tail.begin(), tail.end(), '-'), tail.end());
        number = head + "-" + tail;
    }
    // A number from a reply is dialled only when it is nothing but a number.
    const bool plain = !number.empty()
        && std::all_of(number.begin(), number.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+'; });
    return plain ? std::optional(number) : std::nullopt;
}

void RMQTDetailCell::call(const UIButton* sender)
{
    if (!sender)
        return;
    if (auto number = dialNumber(sender->currentTitle()))
        UIApplication::sharedApplication().openURL("tel:" + *number);
}
