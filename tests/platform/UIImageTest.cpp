/*
 * Checks images by the pixels they end up with: a small picture drawn in code is stretched,
 * encoded, decoded, written to disk and looked up by name, then sampled at chosen points. A lookup
 * by name can end in a picture drawn by the catalogue, a PNG from the resource directory or a
 * visible placeholder, and the tests cover all three. Decoding from data or from a path gives null
 * on failure instead. Catalogue registrations and the TALVEX_RESOURCES variable outlast a single
 * call, so the tests register a name of their own and put the variable back.
 */
#include "platform/foundation/NSBundle.h"
#include "platform/graphics/CGContext.h"
#include "platform/graphics/ImageCatalog.h"
#include "platform/graphics/UIImage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Compared for exact equality, so a sample point must lie clear of any edge where two colours
// could blend.
const RGBA8 kImageRed { 255, 0, 0, 255 };
const RGBA8 kImageBlue { 0, 0, 255, 255 };
const RGBA8 kGreen { 0, 255, 0, 255 };

// 20 x 20 points: a red frame 5 points wide around a blue middle, a green dot in the top-left corner.
std::shared_ptr<UIImage> framedImage()
{
    // Later fills cover earlier ones. Blue spans 5..15 both ways and leaves 5 points of red on
    // each side; the dot spans 1..3, wholly inside the top-left corner, so a corner that gets
    // scaled shows as a dot out of place.
    return UIImage::imageWithSize({ 20, 20 }, [](CGContext& c) {
        c.setFillColor(UIColor::redColor());
        c.fillRect(CGRectMake(0, 0, 20, 20));
        c.setFillColor(UIColor::blueColor());
        c.fillRect(CGRectMake(5, 5, 10, 10));
        c.setFillColor(UIColor::greenColor());
        c.fillRect(CGRectMake(1, 1, 2, 2));
    });
}

} // namespace

TEST(UIImage, NineSlicesKeepTheCorners)
{
    // The caps match the frame's width, so only the blue 10 x 10 middle stretches both ways: in a
    // 100 x 40 target it becomes 90 x 30.
    auto image = framedImage()->resizableImageWithCapInsets(UIEdgeInsetsMake(5, 5, 5, 5));
    ASSERT_TRUE(image->isResizable());
    auto c = CGContext::bitmap({ 100, 40 });
    c->drawImage(CGRectMake(0, 0, 100, 40), *image);
    // Corners keep their size: the green dot stays at (1..3, 1..3), the frame stays 5 wide.
    EXPECT_EQ(c->colorAt({ 2, 2 }), kGreen);
    EXPECT_EQ(c->colorAt({ 4, 4 }), kImageRed);
    // The frame's inner edges should fall at x = 5, x = 95 (100 - 5) and y = 35 (40 - 5). These
    // points lie 0.4 outside an edge and the blue ones below 0.6 inside, which pins each edge to
    // within a point.
    EXPECT_EQ(c->colorAt({ 4.6, 20 }), kImageRed);
    EXPECT_EQ(c->colorAt({ 95.4, 20 }), kImageRed);
    EXPECT_EQ(c->colorAt({ 50, 35.4 }), kImageRed);
    EXPECT_EQ(c->colorAt({ 5.6, 5.6 }), kImageBlue);
    EXPECT_EQ(c->colorAt({ 94.4, 34.4 }), kImageBlue);
    EXPECT_EQ(c->colorAt({ 50, 20 }), kImageBlue);

    // Without caps the whole picture scales: the frame grows to 25 points across.
    auto d = CGContext::bitmap({ 100, 40 });
    // The scale is 100 / 20 = 5 across and 40 / 20 = 2 down, so x = 20 samples source x = 4, still
    // red, and x = 30 samples source x = 6, already blue.
    d->drawImage(CGRectMake(0, 0, 100, 40), *framedImage());
    EXPECT_EQ(d->colorAt({ 20, 20 }), kImageRed);
    EXPECT_EQ(d->colorAt({ 30, 20 }), kImageBlue);

    // The platform's stretchable form: right cap = width - left - 1; a zero top cap scales vertically.
    auto s = framedImage()->stretchableImageWithLeftCapWidth(5, 0);
    // In the order top, left, bottom, right. The right cap is 20 - 5 - 1 = 14, which leaves one
    // column to stretch; with no top cap the bottom cap is 0 as well, not 20 - 0 - 1 = 19.
    EXPECT_EQ(s->capInsets(), UIEdgeInsetsMake(0, 5, 0, 14));
    EXPECT_EQ(s->leftCapWidth(), 5);
    EXPECT_EQ(s->topCapHeight(), 0);
}

TEST(UIImage, PNGRoundTripKeepsPixelsAndSize)
{
    auto image = framedImage();
    Bytes png = UIImagePNGRepresentation(image);
    ASSERT_GT(png.size(), 8u);
    // The scale is passed in by the caller: 40 pixels at scale 2 give back the 20 points checked
    // below.
    auto back = UIImage::imageWithData(png, 2);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->size(), (CGSize { 20, 20 }));
    // Every third pixel is enough to touch all three colours: the dot covers pixels 2..5 each way,
    // so pixel 3 hits it. The first mismatch ends the test instead of printing hundreds.
    for (int y = 0; y < image->pixelsHigh(); y += 3)
        for (int x = 0; x < image->pixelsWide(); x += 3)
            ASSERT_EQ(back->pixel(x, y), image->pixel(x, y)) << x << "," << y;
    EXPECT_EQ(UIImage::imageWithData({ 1, 2, 3 }), nullptr);
    // Half the data still begins with a valid PNG signature, so the decoder has to notice the
    // missing end, not a bad start.
    Bytes truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    EXPECT_EQ(UIImage::imageWithData(truncated), nullptr);
    // Encoding no image gives empty data and does not fail.
    EXPECT_EQ(UIImagePNGRepresentation(nullptr), Bytes {});
}

TEST(UIImage, UnknownNamesGiveAVisiblePlaceholder)
{
    auto image = UIImage::imageNamed("no_such_picture.png");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isPlaceholder());
    // The name is kept without its extension, and isNamed also matches a spelling that carries
    // both "@2x" and ".png".
    EXPECT_EQ(image->name(), "no_such_picture");
    EXPECT_TRUE(image->isNamed("no_such_picture@2x.png"));
    // Loose bounds accept any strong magenta (much red and blue, little green), so the exact shade
    // may change without breaking the test.
    RGBA8 edge = image->colorAt({ 1, 12 });
    EXPECT_GT(edge.r, 200);
    EXPECT_GT(edge.b, 200);
    EXPECT_LT(edge.g, 60);
}

TEST(UIImage, CatalogueDrawsNamedPictures)
{
    for (const char* name : { "yellow_popup", "yellow_popup_pressed", "yellow", "yellow_pressed", "black_popup", "black_popup_pressed", "top_back.png" }) {
        auto image = UIImage::imageNamed(name);
        EXPECT_FALSE(image->isPlaceholder()) << name;
        EXPECT_EQ(image->scale(), 2);
    }
    // This compares pointers: both spellings must lead to the same image object, not merely to
    // equal pixels.
    EXPECT_EQ(UIImage::imageNamed("yellow_popup.png"), UIImage::imageNamed("yellow_popup"));
    // The confirming button is yellow in its middle, the cancelling one dark.
    auto yellow = UIImage::imageNamed("yellow_popup");
    RGBA8 y = yellow->colorAt({ yellow->size().width / 2, yellow->size().height / 2 });
    EXPECT_GT(y.r, 200);
    EXPECT_GT(y.g, 120);
    EXPECT_LT(y.b, 80);
    auto black = UIImage::imageNamed("black_popup");
    RGBA8 b = black->colorAt({ black->size().width / 2, black->size().height / 2 });
    EXPECT_LT(b.r, 100);
    // A fully transparent pixel could also read as dark, so the alpha shows that something was
    // really painted here.
    EXPECT_EQ(b.a, 255);

    ImageCatalog::registerImage("test_square", { 3, 3 }, [](CGContext& c, CGSize s) {
        c.setFillColor(UIColor::greenColor());
        c.fillRect(CGRectMake(0, 0, s.width, s.height));
    });
    // Registered without an extension and found with one.
    EXPECT_EQ(UIImage::imageNamed("test_square.png")->colorAt({ 1, 1 }), kGreen);
    // Registering again draws the new picture.
    ImageCatalog::registerImage("test_square", { 3, 3 }, [](CGContext& c, CGSize s) {
        c.setFillColor(UIColor::blueColor());
        c.fillRect(CGRectMake(0, 0, s.width, s.height));
    });
    // The lookup before the second registration matters: it gives the green picture a chance to be
    // kept, and a kept copy must not be returned now.
    EXPECT_EQ(UIImage::imageNamed("test_square")->colorAt({ 1, 1 }), kImageBlue);
}

TEST(UIImage, ResourcePNGsAreFoundByName)
{
    // The process id keeps test runs that go on at the same time out of each other's directory.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("talvex-images-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto image = framedImage();
    Bytes png = image->pngData();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any lookup reads it.
    std::ofstream(dir / "framed_resource@2x.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
    std::ofstream(dir / "broken_resource.png", std::ios::binary) << "not a png";
    const char* old = std::getenv("TALVEX_RESOURCES");
    // Copied because a later setenv may invalidate the text getenv pointed to; after that, old
    // only tells whether the variable was set at all.
    std::string saved = old ? old : "";
    setenv("TALVEX_RESOURCES", dir.c_str(), 1);
    // The reset has to follow the change of the variable, so that nothing the bundle holds from
    // the earlier directory answers the lookups below.
    NSBundle::resetForTesting();

    // Asking for the plain name finds the "@2x" file, whose suffix sets the scale: 40 pixels
    // become 20 points.
    auto loaded = UIImage::imageNamed("framed_resource.png");
    EXPECT_FALSE(loaded->isPlaceholder());
    EXPECT_EQ(loaded->scale(), 2);
    EXPECT_EQ(loaded->size(), (CGSize { 20, 20 }));
    EXPECT_EQ(loaded->colorAt({ 2, 2 }), kGreen);
    EXPECT_TRUE(UIImage::imageNamed("broken_resource")->isPlaceholder());
    EXPECT_TRUE(UIImage::imageNamed("../framed_resource")->isPlaceholder());
    // Loading by path honours the "@2x" suffix too, but a missing file gives null where a lookup
    // by name gives a placeholder.
    auto file = UIImage::imageWithContentsOfFile((dir / "framed_resource@2x.png").string());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->size(), (CGSize { 20, 20 }));
    EXPECT_EQ(UIImage::imageWithContentsOfFile((dir / "missing.png").string()), nullptr);

    // A variable that was unset must become unset again; setting it to an empty string would be a
    // different state.
    if (old)
        setenv("TALVEX_RESOURCES", saved.c_str(), 1);
    else
        unsetenv("TALVEX_RESOURCES");
    NSBundle::resetForTesting();
    std::filesystem::remove_all(dir);
}

// Every picture the screens ask for by name is drawn by the catalogue, so none shows the magenta placeholder.
TEST(UIImage, CatalogueDrawsEveryPictureTheScreensName)
{
    // Names stand with or without ".png", and a few appear in two groups (button_grey, for one),
    // which only repeats a check. A picture newly named by a screen is covered only once it is
    // added here.
    const char* const names[] = {
        // Account-opening appointment: choice buttons and choosers; the on-line service's history button.
        "rbnor", "rbch", "displayLabel", "displayButton", "history.png",
        // Stock detail: the price-alert button.
        "alarm.png", "alarm_pressed.png",
        // Business hall: header, rows and the grid.
        "zsyyt_business_myposition.png", "zsyyt_business_seviceRSS.png", "zsyyt_business_booking.png",
        "zsyyt_business_lobby.png", "zsyyt_business_hotline.png", "bg-grey-4", "bg-white-4", "account", "q&a",
        // The A-share order form.
        "trade_gray_search", "trade_minus", "trade_plus",
        "agreement", "service", "business-hall", "hotline",
        // Service subscription and its drop-down list.
        "function_personal.png", "btl_jt.png", "hall_address_bg_title.png", "function_edit_grey.png",
        "function_OK_grey.png", "icon_RSS_SMS.png", "icon_RSS_email.png", "icon_unRSS_SMS.png", "icon_unRSS_email.png",
        "search_list_checked2.png", "search_list_unchecked2.png", "hall_newstake_all", "hall_newstake_all_focus",
        "hall_newstake_mail", "hall_newstake_mail_focus", "hall_newstake_SMS", "hall_newstake_SMS_focus",
        "popup_group_focus.png",
        // Branch finder.
        "wangdoff", "wangdopen", "dphone", "dphoneup", "dphonedown",
        // Other info screens.
        "close_pushbanner.png", "defaultAd", "pushdown", "pushup", "exit_btn",
        // Trade.
        "input1", "sz_dl_icon_jylx_.png", "sz_dl_icon_zh", "sz_dl_icon_mm_", "checkbox_checked", "checkbox_unchecked",
        "button_grey", "button_red_short.png", "button_red_long", "button_red_long_pressed", "stocklist_bg_grey.png",
        "stocklist_bg_red.png", "stocklist_bg_green.png", "input_pulldown.png", "pullDownButton", "checkbox",
        "checkedbox", "zxuan_05gphq_bsan_wzh", "tab", "buttonbg", "button_red_long.png", "button_hangqing_leftfocus",
        "button_hangqing_rightfocus",
        "trade_buy_icon1.png", "trade_sell_icon2.png", "trade_Canvellation_icon3.png", "trade_search_icon5.png",
        "trade_money_icon4.png", "trade_shareHolder_icon6.png", "trade_NewShares_icon7.png", "trade_yinzheng_icon8.png",
        "trade_edit", "trade_search", "trade_buy", "trade_sell", "submenu_arrow_right", "pulldown_arrow",
        // Market and watch-list groups.
        "groupstock_content.png", "popup_delete.png", "group_manage.png", "popup_add.png", "group_edit_done.png",
        "group_delete.png", "popup_edit.png", "ok.png", "maket_hk", "market_hgt", "addtosel", "quoteTopButton",
        "quoteTopButtonSelected", "function_add.png", "function_edit", "function_search.png", "edit.png", "check.png",
        // Quote home: section arrows and the index tiles' arrows.
        "arrow_expanded", "jy_fk_jt", "hk_up", "hk_down",
        // Stock finder and price alerts.
        "search_edittext_left_icon.png", "search_list_checked2", "search_list_unchecked2", "add_btn.png", "edit_black",
        "edit_black_pressed", "edit_red", "edit_red_pressed", "icon_rise", "icon_rise_unavailable", "icon_lower",
        "icon_lower_unavailable",
        // Stock pages and the chart engine.
        "article_bottom_arrow_left", "article_bottom_arrow_right", "cursorarrow.png", "star.png", "zoomin.png",
        "zoomout.png", "main_usersel.png", "main_info.png", "main_sysset.png", "infoArrow.png", "titlesortup.png",
        "titlesortdown.png", "fsButton.png",
        "cross_IMG", "crossHL_IMG", "zoom-in.png", "zoom-out.png", "k-label.png", "title_hgt",
        "SubMenubackground02.png", "input_pulldown.png", "button_grey", "button_red_long",
    };
    // EXPECT rather than ASSERT, so one run reports every name that is not in the catalogue.
    for (const char* name : names)
        EXPECT_TRUE(ImageCatalog::contains(name)) << name;
}
