/*
 * Shows one centred notice and, for a top-level page, ties the drawer to the page's life: the
 * button is set once, while the swipe follows each appearance and disappearance.
 */
#include "shell/KAVPlaceholderViewController.h"

#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"

KAVPlaceholderViewController::KAVPlaceholderViewController(std::string className, const std::string& title, bool topLevel)
    : m_className(std::move(className))
    , m_topLevel(topLevel)
{
    setTitle(title);
}

void KAVPlaceholderViewController::viewWillDidLoad()
{
    if (m_topLevel)
        setNavigationLeftButton2();
    CGRect b = contentView->bounds();
    // In content 400 points high the label spans 160 to 190, slightly above the middle.
    auto label = std::make_shared<UILabel>(CGRectMake(0, b.size.height / 2 - 40, b.size.width, 30));
    label->setText(kComingSoon);
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setFont(UIFont::boldSystemFontOfSize(20));
    label->setTextColor(UIColor::rgb255(150, 150, 150));
    label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    contentView->addSubview(label);
}

void KAVPlaceholderViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    if (m_topLevel)
        setDrawerGesturesEnabled(true);
}

void KAVPlaceholderViewController::viewWillDisappear(bool animated)
{
    KAVViewControllers::viewWillDisappear(animated);
    // Undoes what viewWillAppear enabled; without it this page would leave the swipe on when
    // another screen covers it.
    if (m_topLevel)
        setDrawerGesturesEnabled(false);
}
