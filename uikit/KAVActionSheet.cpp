/*
 * Builds the sheet's panel once, in the constructor, and hands it to the base class as its content
 * view. The other methods rely on those layers: a style change goes through the base class and
 * then recolours title and toolbar, and a dismissal runs the base class before it tells the
 * delegate.
 */
#include "uikit/KAVActionSheet.h"

#include "platform/ui/UIScreen.h"
#include "uikit/KAVActionTitleLabel.h"

KAVActionSheet::KAVActionSheet(double height, const std::string& title)
    : UIActionSheet(title, std::weak_ptr<UIActionSheetDelegate>(), "", "")
{
    // A height of 260 leaves 220, and 220 / 50 gives four blank buttons; below a height of 90 none
    // are added.
    int n = static_cast<int>(height - 40);
    if (n >= 50) {
        for (int i = 0; i < n / 50; ++i)
            addButtonWithTitle(" ");
    }
    double width = UIScreen::mainScreen().bounds().size.width;
    auto panel = std::make_shared<UIView>(CGRectMake(0, 0, width, height));
    panel->setBackgroundColor(UIColor::groupTableViewBackgroundColor());

    m_titleLabelView = std::make_shared<KAVActionTitleLabel>(CGRectMake(0, 0, width, kTitleHeight));
    m_titleLabelView->setText(title);
    m_titleLabelView->setFont(UIFont::fontWithName("STHeitiSC-Medium", 17));
    m_titleLabelView->setNumberOfLines(2);
    m_titleLabelView->setTextColor(UIColor::blackColor());
    m_titleLabelView->setTextAlignment(NSTextAlignmentCenter);
    panel->addSubview(m_titleLabelView);

    // The content area starts under the title and ends 44 points above the panel's bottom: at a
    // height of 260 it runs from 38 to 216.
    m_view = std::make_shared<UIView>(CGRectMake(0, kTitleHeight, width, height - 82));
    m_view->setBackgroundColor(UIColor::groupTableViewBackgroundColor());
    panel->addSubview(m_view);

    // Added last and at the panel's top, so it lies over the title label where the two overlap.
    m_toolBar = std::make_shared<UIToolbar>(CGRectMake(0, 0, width, UIToolbar::kHeight));
    m_toolBar->setBarStyle(UIBarStyle::Default);
    panel->addSubview(m_toolBar);
    setContentView(panel);
}

void KAVActionSheet::setActionSheetStyle(UIActionSheetStyle style)
{
    UIActionSheet::setActionSheetStyle(style);
    switch (actionSheetStyle()) {
    case UIActionSheetStyle::BlackTranslucent:
    case UIActionSheetStyle::BlackOpaque:
        m_titleLabelView->setIsBlack(true);
        m_titleLabelView->setTextColor(UIColor::whiteColor());
        m_toolBar->setBarStyle(UIBarStyle::Black);
        break;
    case UIActionSheetStyle::Default:
        m_titleLabelView->setIsBlack(false);
        m_titleLabelView->setTextColor(UIColor::blackColor());
        m_toolBar->setBarStyle(UIBarStyle::Default);
        break;
    default:
        break;
    }
}

void KAVActionSheet::dismissWithClickedButtonIndex(int buttonIndex, bool animated)
{
    // The base dismissal may release the last outside reference, so this one keeps the sheet alive
    // until the delegate has been called. It requires the sheet to be owned by a shared_ptr.
    auto keep = shared_from_this();
    UIActionSheet::dismissWithClickedButtonIndex(buttonIndex, animated);
    if (auto d = delegate())
        d->actionSheetClickedButtonAtIndex(this, buttonIndex);
}
