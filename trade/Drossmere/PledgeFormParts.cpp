/*
 * Builds the frame shared by the pledge forms and the rows that go into it. preparePledgeForm
 * configures the controller, puts a scroll view into its content view and returns that view
 * together with the key helper. A PledgeRowLayout made over the scroll view then creates the
 * controls, adds them to it and returns the ones the form has to read or change later. The layout
 * keeps no running position: the caller passes each row's y and, for rows with a control, the
 * title width, usually taken from titleWidth.
 */
#include "trade/Drossmere/PledgeFormParts.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIView.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/NewShareFormParts.h"

#include <cmath>

PledgeFormFrame preparePledgeForm(KAVViewControllers& form, UIControl::Action done, std::function<void()> keyboardShown,
    std::function<void()> keyboardHidden)
{
    form.setNavigationBackButton();
    form.removeToolbarForContent();
    form.encryptData = true;
    form.compressData = true;
    PledgeFormFrame frame;
    const double width = UIScreen::mainScreen().bounds().size.width;
    frame.scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, width, form.view()->bounds().size.height - 44));
    frame.scroll->setBackgroundColor(UIColor::clearColor());
    form.contentView->addSubview(frame.scroll);
    frame.keys = std::make_unique<NewShareFormKeys>(form, std::move(done));
    frame.keys->endEditingOnTap(*frame.scroll);
    // The observers are tied to a weak reference, so they do not keep the form alive. The form
    // must already be owned by a shared_ptr here, otherwise weak_from_this() is empty.
    std::weak_ptr<const void> owner = form.weak_from_this();
    auto& centre = NSNotificationCenter::defaultCenter();
    // Both callbacks are called without a test, and an empty std::function throws when called, so
    // callers must pass real functions.
    centre.addObserver(owner, UIKeyboardWillShowNotification, [shown = std::move(keyboardShown)](const NSNotification&) { shown(); });
    centre.addObserver(owner, UIKeyboardWillHideNotification, [hidden = std::move(keyboardHidden)](const NSNotification&) { hidden(); });
    return frame;
}

// Rounded up so that a label of this width is not narrower than its text: 60.2 becomes 61.
double PledgeRowLayout::titleWidth(const std::string& text) const { return std::ceil(KAVViewControllers::getFontSize(text, m_font).width); }

void PledgeRowLayout::addTitle(const std::string& title, double y, double labelWidth)
{
    auto label = std::make_shared<UILabel>(CGRectMake(10, y, labelWidth, kRowHeight));
    label->setText(title);
    label->setFont(m_font);
    label->setBackgroundColor(UIColor::clearColor());
    m_view.addSubview(label);
}

TradeChooserBox PledgeRowLayout::chooser(const std::string& title, double y, double labelWidth)
{
    addTitle(title, y, labelWidth);
    // With a 320-point layout and a title 61 points wide, controlFrame starts at 81 and is 229
    // wide, ending at 310.
    auto box = makeTradeChooserBox(controlFrame(y, labelWidth), UIColor::blackColor(), UIFont::systemFontOfSize(16));
    m_view.addSubview(box.view);
    return box;
}

std::shared_ptr<UITextField> PledgeRowLayout::field(const std::string& title, double y, double labelWidth, const std::string& placeholder,
    UIKeyboardType keyboard)
{
    addTitle(title, y, labelWidth);
    auto text = std::make_shared<UITextField>(controlFrame(y, labelWidth));
    text->setFont(m_font);
    text->setPlaceholder(placeholder);
    text->setKeyboardType(keyboard);
    text->setBackgroundColor(UIColor::whiteColor());
    text->setTextColor(UIColor::blackColor());
    text->layer().setBorderColor(UIColor::grayColor());
    text->layer().setBorderWidth(0.5);
    text->layer().setCornerRadius(1);
    // The blank view is what insets the text; without the Always mode below it would not be shown
    // and the text would start at the border.
    text->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 5, kRowHeight)));
    text->setLeftViewMode(UITextFieldViewMode::Always);
    m_view.addSubview(text);
    return text;
}

std::shared_ptr<UILabel> PledgeRowLayout::value(const std::string& title, double y, double labelWidth, bool readOnly)
{
    addTitle(title, y, labelWidth);
    auto label = std::make_shared<UILabel>(controlFrame(y, labelWidth));
    label->setFont(m_font);
    label->layer().setBorderWidth(0.5);
    label->layer().setCornerRadius(1);
    if (readOnly) {
        label->setTextColor(UIColor::grayColor());
        label->setBackgroundColor(UIColor::rgb255(230, 230, 230, 0.3));
        label->layer().setBorderColor(UIColor::lightGrayColor());
    } else {
        label->setTextColor(UIColor::blackColor());
        label->setBackgroundColor(UIColor::whiteColor());
        label->layer().setBorderColor(UIColor::grayColor());
    }
    m_view.addSubview(label);
    return label;
}

std::shared_ptr<UIButton> PledgeRowLayout::checkBox(const std::string& title, double y)
{
    const double textWidth = titleWidth(title);
    // Box, 5-point gap and text are centred as one block: with width 320 and text 90, left is (320
    // - 120) / 2 = 100 and the title starts at 130.
    const double left = (m_width - (25 + 5 + textWidth)) / 2;
    auto box = UIButton::buttonWithType(UIButtonType::Custom);
    // The 2.5 offset centres the 25-point box in the 30-point row.
    box->setFrame(CGRectMake(left, y + 2.5, 25, 25));
    box->setImage(UIImage::imageNamed("search_list_checked2"), UIControlStateNormal);
    m_view.addSubview(box);
    auto label = std::make_shared<UILabel>(CGRectMake(left + 30, y, textWidth, kRowHeight));
    label->setText(title);
    label->setFont(m_font);
    label->setBackgroundColor(UIColor::clearColor());
    m_view.addSubview(label);
    return box;
}
