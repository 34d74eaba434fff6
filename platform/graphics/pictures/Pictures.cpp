#include "platform/graphics/pictures/Pictures.h"

void registerAllPictures()
{
    registerControlPictures();
    registerQuotePictures();
    registerEnginePictures();
    registerKeyboardPictures();
    registerAlertPictures();
    registerGridPictures();
    registerShellPictures();
    registerBannerPictures();
    registerSplashPictures();
    registerTodayPictures();
    registerChartPictures();
    registerInfoPictures();
    registerTradePictures();
}
