/*
 * Pins down the results of small helpers: chart and row colours, tinted images, widget factories,
 * IPv4 validation and address choice, and menu lookups. Expected values are written out by hand,
 * and the address tests pass in their own interface lists, so the outcome does not hang on the
 * machine except in the last address block. State shared by the whole program, the visible alerts
 * and the menu tree, is reset by the test that touches it so that it cannot leak into another.
 */
#include "network/KAVMenu.h"
#include "network/KAVParamter.h"
#include "network/KAVTree.h"
#include "network/QuoteColors.h"
#include "network/RMQTIPAdress.h"
#include "network/RMQTUIUtility.h"
#include "network/SharedFunctions.h"
#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(QuoteColors, ChartTableAndRowPatterns)
{
    EXPECT_EQ(getChartColor(12), UIColor::rgb255(145, 0, 0));
    EXPECT_EQ(getChartColor(1), UIColor::colorWithWhite(0.5));
    EXPECT_EQ(getChartColor(17), UIColor::blackColor());
    // An id as large as 1000 must still give white, so a lookup cannot index a table with it
    // unchecked.
    for (uint64_t id : { 0, 2, 21, 27, 43, 44, 1000 })
        EXPECT_EQ(getChartColor(id), UIColor::whiteColor()) << id;
    // Comparing the translucency with id == 28 checks both directions at once: 28 must be
    // translucent and the other ids below 50 must be opaque.
    for (uint64_t id = 0; id < 50; ++id)
        EXPECT_EQ(getChartColor(id).alpha() < 1, id == 28) << id;

    // Numbers are compared after allowing for their decimal places: 1234 with 2 places and 12340
    // with 3 are both 12.34, hence grey. Comparing the raw integers would give green here and in
    // the next case, where 12.35 beats 12.34.
    EXPECT_TRUE(getCompareColor(KAVFloat(1234, 2), KAVFloat(12340, 3)).isPatternOfImage("stocklist_bg_grey.png"));
    EXPECT_TRUE(getCompareColor(KAVFloat(1235, 2), KAVFloat(12340, 3)).isPatternOfImage("stocklist_bg_red.png"));
    EXPECT_TRUE(getCompareColor(KAVFloat(1233, 2), KAVFloat(1234, 2)).isPatternOfImage("stocklist_bg_green.png"));
    // Negative zero equals zero in a float comparison, so it must be grey; a test of the sign bit
    // would turn it green.
    EXPECT_TRUE(getSignColor(-0.0f).isPatternOfImage("stocklist_bg_grey.png"));
    EXPECT_TRUE(getSignColor(0.01f).isPatternOfImage("stocklist_bg_red.png"));
    EXPECT_TRUE(getSignColor(-3).isPatternOfImage("stocklist_bg_green.png"));
    // NaN is neither equal to zero nor greater than it, so it ends in the remaining case, the
    // green of negative numbers.
    EXPECT_TRUE(getSignColor(std::numeric_limits<float>::quiet_NaN()).isPatternOfImage("stocklist_bg_green.png"));
}

TEST(QuoteColors, TintedImage)
{
    // A null picture is allowed: the whole area is then just the tint. Pixels (0, 0) and (7, 5)
    // are opposite corners of the 8 x 6 result, so a fill that stops short of an edge shows up.
    auto plain = makeTintedImage(nullptr, UIColor::rgb255(255, 0, 0), 8, 6);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->pixelsWide(), 8);
    EXPECT_EQ(plain->pixelsHigh(), 6);
    EXPECT_EQ(plain->pixel(0, 0), (RGBA8 { 255, 0, 0, 255 }));
    EXPECT_EQ(plain->pixel(7, 5), (RGBA8 { 255, 0, 0, 255 }));

    // A 2 x 2 white picture in the middle of a 6 x 6 area, tinted half-transparent blue.
    auto white = UIImage::imageWithSize(CGSizeMake(2, 2), [](CGContext& c) { c.setFillColor(UIColor::whiteColor()); c.fillRect(CGRectMake(0, 0, 2, 2)); }, 1);
    // Centred, the picture covers columns and rows 2 and 3, so pixel (3, 3) lies on it and (0, 0)
    // outside it.
    auto tinted = makeTintedImage(white, UIColor::rgb255(0, 0, 255, 0.5), 6, 6);
    ASSERT_TRUE(tinted);
    RGBA8 centre = tinted->pixel(3, 3);
    RGBA8 corner = tinted->pixel(0, 0);
    EXPECT_EQ(centre.a, 255);
    // Half-transparent blue over opaque white leaves 255 x 0.5 = 127.5 of red and full blue. The
    // tolerance of 2 absorbs rounding.
    EXPECT_NEAR(centre.r, 127, 2);
    EXPECT_EQ(centre.b, 255);
    // Nothing lies beneath the tint here, so the pixel keeps the tint's own alpha, about 128, and
    // has no red.
    EXPECT_NEAR(corner.a, 128, 2);
    EXPECT_EQ(corner.r, 0);

    // Both failures return null and report on stderr. The messages end without a newline, so they
    // run together in call order in the comparison below.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(createBitmapContext(0, 10));
    EXPECT_FALSE(makeTintedImage(white, UIColor::redColor(), 100000, 100000));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Context not created!Memory not allocated!");
}

TEST(RMQTUIUtility, FactoriesAndHelpers)
{
    auto label = RMQTUIUtility::createLabel(CGRectMake(0, 0, 80, 20), "可用资金", UIColor::whiteColor(), UIColor::clearColor(), 13, NSTextAlignmentRight);
    EXPECT_EQ(label->text(), "可用资金");
    EXPECT_EQ(label->font(), UIFont::systemFontOfSize(13));
    EXPECT_EQ(label->textAlignment(), NSTextAlignmentRight);

    // An unknown picture name gives null from both factories, so callers must check before using
    // the result.
    EXPECT_FALSE(RMQTUIUtility::createImage("no such picture"));
    EXPECT_FALSE(RMQTUIUtility::createImageView(CGRectMake(0, 0, 10, 10), "no such picture", UIColor::clearColor()));
    ASSERT_TRUE(RMQTUIUtility::createImage("stocklist_bg_red"));

    int taps = 0;
    // The two picture names serve the normal and the selected state, in that order; an empty name
    // leaves its state without a picture. The action holds a reference to taps, which is declared
    // first and so outlives the button.
    auto button = RMQTUIUtility::createButton(CGRectMake(0, 0, 60, 30), UIButtonType::Custom, "买入", 15, "", "stocklist_bg_red",
        UIControl::Action([&](UIControl*) { ++taps; }));
    EXPECT_FALSE(button->backgroundImageForState(UIControlStateNormal));
    EXPECT_TRUE(button->backgroundImageForState(UIControlStateSelected));
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(taps, 1);

    auto image = UIImage::imageWithSize(CGSizeMake(2000, 1000), [](CGContext&) { }, 1);
    // The limit applies to the longer side and the other follows: 2000 to 500 is a quarter, so
    // 1000 becomes 250. In the portrait case below the height is the longer side, and 300 x 600
    // becomes 100 x 200.
    auto scaled = RMQTUIUtility::scaleImage(image, 500);
    EXPECT_EQ(scaled->size(), CGSizeMake(500, 250));
    auto portrait = RMQTUIUtility::scaleImage(UIImage::imageWithSize(CGSizeMake(300, 600), [](CGContext&) { }, 1), 200);
    EXPECT_EQ(portrait->size(), CGSizeMake(100, 200));
    auto small = UIImage::imageWithSize(CGSizeMake(400, 300), [](CGContext&) { }, 1);
    // At 400 x 300 the picture already fits within 500, so the same image comes back and is not
    // enlarged.
    EXPECT_EQ(RMQTUIUtility::scaleImage(small, 500), small);

    EXPECT_GT(RMQTUIUtility().caculateCellWidth("成交金额", 14), RMQTUIUtility().caculateCellWidth("金额", 14));

    // The search ignores case. An empty search text counts as not contained, unlike
    // std::string::find, which finds it at position 0.
    EXPECT_TRUE(containsString("ABC", "b"));
    EXPECT_FALSE(containsString("ABC", ""));
    EXPECT_FALSE(containsString("ABC", "d"));

    auto dialog = RMQTUIUtility::createChooseDialog(CGRectZero, "提示", "继续吗？", "取消", { "甲", "乙" }, {});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->numberOfButtons(), 2);
    EXPECT_EQ(dialog->buttonTitleAtIndex(1), "");
    // The factory shows the dialog itself, so without this reset it would still be visible to
    // later tests.
    UIAlertView::resetForTesting();
}

TEST(RMQTIPAdress, ValidationAndChoice)
{
    // Leading zeros are accepted, and 0 and 255 are the ends of the range of each part.
    for (const char* good : { "192.168.1.10", "010.001.000.255", "0.0.0.0" })
        EXPECT_TRUE(RMQTIPAdress::isValidatIP(good)) << good;
    // These break different rules: no text, a part above 255, too few parts, too many parts,
    // letters, and IPv6.
    for (const char* bad : { "", "256.1.1.1", "1.2.3", "1.2.3.4.5", "a.b.c.d", "fe80::1" })
        EXPECT_FALSE(RMQTIPAdress::isValidatIP(bad)) << bad;

    ValueDictionary wifiOnly { { "lo/ipv4", "127.0.0.1" }, { "wlan0/ipv4", "192.168.1.10" }, { "wlan0/ipv6", "fe80::1" } };
    EXPECT_EQ(RMQTIPAdress::getIPAddress(true, wifiOnly), "192.168.1.10");
    // Asking for the other family first changes nothing here: fe80::1 does not pass as a valid
    // IPv4 address, so the Wi-Fi IPv4 address still wins.
    EXPECT_EQ(RMQTIPAdress::getIPAddress(false, wifiOnly), "192.168.1.10");
    // A tunnel comes before Wi-Fi; wired Ethernet stands in for Wi-Fi; interfaces in name order.
    ValueDictionary many { { "eth1/ipv4", "10.0.0.2" }, { "eth0/ipv4", "10.0.0.1" }, { "tun0/ipv4", "172.16.0.5" } };
    EXPECT_EQ(RMQTIPAdress::getIPAddress(true, many), "172.16.0.5");
    many.remove("tun0/ipv4");
    EXPECT_EQ(RMQTIPAdress::getIPAddress(true, many), "10.0.0.1");
    // No valid IPv4 anywhere: the cellular address of the last family tried, else loopback.
    EXPECT_EQ(RMQTIPAdress::getIPAddress(true, ValueDictionary { { "wwan0/ipv6", "2001:db8::7" } }), "2001:db8::7");
    // The flag sets the order of the families. With false, IPv4 is tried last and wwan0 has no
    // such address, which leaves loopback.
    EXPECT_EQ(RMQTIPAdress::getIPAddress(false, ValueDictionary { { "wwan0/ipv6", "2001:db8::7" } }), "127.0.0.1");
    EXPECT_EQ(RMQTIPAdress::getIPAddress(true, std::nullopt), "127.0.0.1");

    // This machine: every key names an interface and a family; the choice is an address or loopback.
    if (auto own = RMQTIPAdress::getIPAddresses()) {
        for (auto& [key, value] : *own)
            EXPECT_TRUE(key.ends_with("/ipv4") || key.ends_with("/ipv6")) << key;
    }
    EXPECT_FALSE(RMQTIPAdress::getIPAddress(true).empty());
}

TEST(SharedFunctions, MenuLookups)
{
    KAVParamter::resetForTesting();
    // With no menu tree set, both lookups give a missing list, which is different from an empty
    // one.
    EXPECT_FALSE(getVisibleMenuItems(0));
    EXPECT_FALSE(getMenuItemsWithLink("news", 0));

    auto item = [](const char* title, const char* link, bool shown) {
        auto menu = std::make_shared<KAVMenu>();
        menu->setTitle(title);
        menu->setLink(link);
        menu->setShowOrNot(shown);
        return menu;
    };
    auto tree = KAVTree::initWithRoot(item("root", "", true));
    tree->insertObject(item("行情", "market", true), 1, -1, 0);
    tree->insertObject(item("资讯", "news?type=1", true), 2, -1, 0);
    tree->insertObject(item("隐藏", "news?type=2", false), 3, -1, 0);
    // The numbers are the item's own id, its parent's id (-1 at the top) and its level, so this
    // item hangs under item 2.
    tree->insertObject(item("要闻", "newsx", true), 4, 2, 1);
    tree->buildTree();
    KAVTree::setMenuTree(tree);

    // Turns a missing list into an empty one, so where the difference matters the optional itself
    // is checked.
    auto titles = [](const std::optional<std::vector<std::shared_ptr<KAVMenu>>>& items) {
        std::vector<std::string> out;
        for (auto& menu : items.value_or(std::vector<std::shared_ptr<KAVMenu>> {}))
            out.push_back(menu->title());
        return out;
    };
    EXPECT_EQ(titles(getVisibleMenuItems(-1)), (std::vector<std::string> { "行情", "资讯" }));
    // An unknown parent gives a list that is present but empty.
    ASSERT_TRUE(getVisibleMenuItems(99));
    EXPECT_TRUE(getVisibleMenuItems(99)->empty());
    // The link lookup compares the part before the question mark and ignores the shown flag, so
    // the hidden item is found too.
    EXPECT_EQ(titles(getMenuItemsWithLink("news", -1)), (std::vector<std::string> { "资讯", "隐藏" }));
    // "newsx" merely begins with "news" and does not match. With no match the list is missing, not
    // empty as in getVisibleMenuItems.
    EXPECT_FALSE(getMenuItemsWithLink("news", 2));
    KAVParamter::resetForTesting();
}

}
