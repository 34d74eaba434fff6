#include "shell/RMQTAboutMeViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "shell/ShellScreens.h"

namespace {

// The common style for the page's texts; just frame, colour and size differ between them.
std::shared_ptr<UILabel> centredLabel(CGRect frame, const std::string& text, const UIColor& color, double size)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setTextColor(color);
    label->setFont(UIFont::systemFontOfSize(size));
    label->setText(text);
    return label;
}

}

void RMQTAboutMeViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setTitle("关于");
    setNavigationBackButton();
    view()->setBackgroundColor(UIColor::whiteColor());
    // Widths come from the screen and the height from the view, which may be shorter than the
    // screen.
    double sw = UIScreen::mainScreen().bounds().size.width;
    double h = view()->bounds().size.height;
    auto& page = *view();

    auto logo = std::make_shared<UIImageView>(CGRectMake((sw - 75) / 2, 90, 75, 50));
    logo->setImage(UIImage::imageNamed("logoOfAbout.png"));
    page.addSubview(logo);
    page.addSubview(centredLabel(CGRectMake(10, 150, sw - 20, 40), "Quillon，您的财富顾问", UIColor::rgb255(118, 118, 118), 17));
    page.addSubview(centredLabel(CGRectMake(10, 180, sw - 20, 40), "版本" + KAVUserDefoult::getConstantVersion(),
        UIColor::colorWithWhite(0.6), 15));

    // The row and the footer keep their distance to the bottom when the page is resized.
    auto row = std::make_shared<UIView>(CGRectMake(15, h - 144, sw - 28, 44));
    row->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
    row->setBackgroundColor(UIColor::whiteColor());
    row->layer().setCornerRadius(4);
    row->addSubview(centredLabel(CGRectMake(16, 0, 64, 44), "免责声明", UIColor::rgb255(136, 136, 136), 15));
    auto arrow = std::make_shared<UIImageView>(CGRectMake(sw - 55, 14, 12, 15));
    arrow->setImage(UIImage::imageNamed("list_arrow"));
    row->addSubview(arrow);
    // Transparent and added last, the button covers label and arrow, so the whole row reacts to a
    // tap. It also draws the row's thin border, with the same corner radius as the row.
    auto button = std::make_shared<UIButton>(CGRectMake(0, 0, sw - 28, 44), UIButtonType::Custom);
    button->setBackgroundColor(UIColor::clearColor());
    button->addTarget(this, &RMQTAboutMeViewController::aboutmeAction, UIControlEventTouchUpInside);
    button->layer().setBorderWidth(0.5);
    button->layer().setBorderColor(UIColor::rgb255(220, 220, 220));
    button->layer().setCornerRadius(4);
    row->addSubview(button);
    page.addSubview(row);

    auto footer = centredLabel(CGRectMake(10, h - 84, sw - 20, 40), KAVUIFactory::GetCfgText("OperatorName") + " 版权所有", UIColor::rgb255(136, 136, 136), 13);
    footer->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
    page.addSubview(footer);
}

void RMQTAboutMeViewController::aboutmeAction()
{
    pushControllerOnMainNavigation(ShellScreens::make("RMQTStatementViewController"));
}
