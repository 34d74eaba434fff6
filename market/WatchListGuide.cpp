/*
 * Wires one guide picture's two outcomes before showing it; the application object is looked up
 * when the guide is closed, not when it opens.
 */
#include "market/WatchListGuide.h"

#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNewGuideView.h"

void showWatchListGuidePicture(const std::string& name, std::function<void()> next)
{
    auto guide = std::make_shared<RMQTNewGuideView>(UIScreen::mainScreen().bounds(), name, 1);
    guide->setClickNextBlock(std::move(next));
    guide->setClickDismissBlock([] {
        if (auto app = AppDelegate::shared())
            app->iNewGuideImage = 0;
    });
    guide->show();
}
