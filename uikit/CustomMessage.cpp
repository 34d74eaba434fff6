/*
 * Shows a passing message by measuring the text, sizing a box around it and fading that box out.
 * Once the call returns, the window's view tree keeps the box alive, and the end of the fade takes
 * it out again.
 */
#include "uikit/CustomMessage.h"

#include "platform/graphics/TextLayout.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

std::shared_ptr<UIView> CustomMessage::showMessage(const std::string& text)
{
    auto window = UIApplication::sharedApplication().keyWindow();
    if (!window)
        return nullptr;

    // A placeholder frame, replaced once the text has been measured.
    auto box = std::make_shared<UIView>(CGRectMake(1, 1, 1, 1));
    box->setBackgroundColor(UIColor::blackColor());
    box->setAlpha(1);
    window->addSubview(box);

    UIFont font = UIFont::boldSystemFontOfSize(kFontSize);
    TextStyle style { font };
    style.lineBreakMode = NSLineBreakByWordWrapping;
    CGSize size = TextLayout::sizeOfText(text, CGSizeMake(kTextWidth, 5000), style);

    auto label = std::make_shared<UILabel>(CGRectMake(kMargin, kMargin, size.width, size.height));
    label->setNumberOfLines(0);
    label->setLineBreakMode(NSLineBreakByWordWrapping);
    label->setText(text);
    label->setTextColor(UIColor::whiteColor());
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setBackgroundColor(UIColor::clearColor());
    label->setFont(font);
    box->addSubview(label);

    // Text 200 wide on a window 320 wide gives a box 220 wide at x = 50.
    CGRect bounds = window->bounds();
    // Centred across, its top edge at the window's middle whatever the text's height.
    box->setFrame(CGRectMake((bounds.size.width - size.width - 2 * kMargin) / 2, bounds.size.height / 2,
        size.width + 2 * kMargin, size.height + 2 * kMargin));

    std::weak_ptr<UIView> weakBox = box;
    // The completion holds the box weakly, so if it is already gone there is nothing left to
    // remove.
    UIView::animateWithDuration(kFadeDuration, [box] { box->setAlpha(0); }, [weakBox](bool) {
        if (auto shown = weakBox.lock())
            shown->removeFromSuperview();
    });
    return box;
}
