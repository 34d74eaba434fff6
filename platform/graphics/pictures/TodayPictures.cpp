// The home-screen widget's button pictures: the drawer's entry icons (white line drawings) at the
// widget's 25-point size.
#include "platform/graphics/ImageCatalog.h"
#include "platform/graphics/UIImage.h"
#include "platform/graphics/pictures/Pictures.h"

#include <algorithm>

namespace {

// The source picture scaled to fit the size, centred.
void registerScaled(const char* name, const char* source)
{
    ImageCatalog::registerImage(name, { 25, 25 }, [source = std::string(source)](CGContext& c, CGSize s) {
        auto picture = ImageCatalog::render(source);
        if (!picture)
            return;
        CGSize from = picture->size();
        double scale = std::min(s.width / from.width, s.height / from.height);
        CGSize to { from.width * scale, from.height * scale };
        picture->drawInRect(c, CGRectMake((s.width - to.width) / 2, (s.height - to.height) / 2, to.width, to.height));
    });
}

}

void registerTodayPictures()
{
    registerScaled("TodayMainMenu_hangqing", "MainMenu_hangqing");
    registerScaled("Todayicon_alarm", "icon_alarm");
    registerScaled("Todayfunction_search", "function_search");
    registerScaled("TodayMainMenu_jiaoyi", "MainMenu_jiaoyi");
}
