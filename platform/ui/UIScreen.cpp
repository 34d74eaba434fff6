/*
 * Serves one shared screen, created on first use.
 */
#include "platform/ui/UIScreen.h"

#include "platform/ui/UIApplication.h"

UIScreen& UIScreen::mainScreen()
{
    static UIScreen screen;
    return screen;
}

void UIScreen::resetForTesting()
{
    mainScreen().m_size = CGSizeMake(320, 568);
}

CGRect UIScreen::applicationFrame() const
{
    // A bar 20 high on 320 x 568 leaves 320 x 548 starting at y 20.
    double statusBar = UIApplication::sharedApplication().statusBarHeight();
    return CGRectMake(0, statusBar, m_size.width, m_size.height - statusBar);
}
