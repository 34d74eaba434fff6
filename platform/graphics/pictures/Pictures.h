#pragma once
// The groups of pictures the image catalogue draws by name. Each group registers its names with
// ImageCatalog::registerImage; add a group here and call it from registerAllPictures.

void registerAllPictures();
void registerControlPictures();
void registerQuotePictures();
void registerEnginePictures();
void registerShellPictures();
void registerSplashPictures();
void registerKeyboardPictures();
void registerAlertPictures();
void registerGridPictures();
void registerBannerPictures();
void registerTodayPictures();
void registerChartPictures();
void registerInfoPictures();
void registerTradePictures();
