/*
 * Checks how colours and fonts compare, convert and fall back. Plain colours are equal when their
 * components are, whichever factory made them, while pattern colours go by the name of their
 * image. Fonts are followed from the requested name to the families that stand in for it, and
 * their metrics are checked by sign, order and proportion instead of by exact values.
 */
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"

#include <gtest/gtest.h>

TEST(UIColor, EqualByComponentsWhateverTheMaker)
{
    EXPECT_EQ(UIColor::blackColor(), UIColor::colorWithRed(0, 0, 0, 1));
    EXPECT_EQ(UIColor::grayColor(), UIColor::colorWithWhite(0.5));
    EXPECT_EQ(UIColor::rgb255(255, 0, 0), UIColor::redColor());
    EXPECT_NE(UIColor::blackColor(), UIColor::blackColor().colorWithAlphaComponent(0.5));
    EXPECT_EQ(UIColor::clearColor(), UIColor());
    EXPECT_EQ(UIColor::colorWithRed(2, -1, 0.5, 7), UIColor::colorWithRed(1, 0, 0.5, 1));  // clamped
    EXPECT_EQ(UIColor::colorWithHue(0, 1, 1), UIColor::redColor());
}

TEST(UIColor, PatternColoursCompareByImageName)
{
    UIColor red = UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_red.png"));
    // The same picture asked for without its extension; names are kept without it, so both colours
    // are equal.
    UIColor sameRed = UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_red"));
    UIColor green = UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_green.png"));
    EXPECT_TRUE(red.isPattern());
    EXPECT_EQ(red, sameRed);
    EXPECT_NE(red, green);
    EXPECT_NE(red, red.averageColor());
    EXPECT_TRUE(red.isPatternOfImage("stocklist_bg_red.png"));
    EXPECT_FALSE(red.isPatternOfImage("stocklist_bg_grey.png"));
    EXPECT_EQ(red.patternImageName(), "stocklist_bg_red");
    CGFloat r;
    // A pattern has no single set of components, so the call reports failure and r must not be
    // read.
    EXPECT_FALSE(red.getRed(&r, nullptr, nullptr, nullptr));
    // The rise colour reads as red from afar.
    UIColor mean = red.averageColor();
    EXPECT_GT(mean.red(), 0.8);
    EXPECT_LT(mean.green(), 0.3);
    // Without an image there is nothing to tile, and the result is plain clear, not a pattern.
    EXPECT_EQ(UIColor::colorWithPatternImage(nullptr), UIColor::clearColor());
}

TEST(UIFont, NamesMapToInstalledFamilies)
{
    struct Case {
        std::string name;
        bool bold;
        std::string firstFamily;
    };
    const Case cases[] = {
        { "Arial", false, "Liberation Sans" },
        { "Helvetica", false, "Liberation Sans" },
        { "Helvetica-Bold", true, "Liberation Sans" },
        { "ArialRoundedMTBold", true, "Liberation Sans" },
        { "STHeitiSC-Medium", false, "WenQuanYi Micro Hei" },
        { "Courier", false, "Liberation Mono" },
    };
    for (const auto& c : cases) {
        UIFont f = UIFont::fontWithName(c.name, 15);
        // The font keeps the name it was asked for, even though another family does the drawing.
        EXPECT_EQ(f.fontName(), c.name);
        EXPECT_EQ(f.pointSize(), 15);
        EXPECT_EQ(f.isBold(), c.bold) << c.name;
        // rfind with position 0 can match only at the very start, so this tests that the expected
        // family comes first in the list.
        EXPECT_EQ(f.pangoFamilies().rfind(c.firstFamily, 0), 0u) << c.name << ": " << f.pangoFamilies();
        EXPECT_TRUE(UIFont::isKnownFontName(c.name));
    }
    EXPECT_FALSE(UIFont::isKnownFontName("NoSuchFont-Bold"));
    // An unknown name falls back to the regular system font, and the "-Bold" in it is not
    // honoured.
    EXPECT_EQ(UIFont::fontWithName("NoSuchFont-Bold", 12), UIFont::systemFontOfSize(12));
    EXPECT_TRUE(UIFont::boldSystemFontOfSize(12).isBold());
    EXPECT_EQ(UIFont::systemFontOfSize(12).fontWithSize(20).pointSize(), 20);
}

TEST(UIFont, MetricsScaleWithSize)
{
    UIFont small = UIFont::systemFontOfSize(10), big = UIFont::systemFontOfSize(20);
    EXPECT_GT(small.lineHeight(), 10);
    EXPECT_LT(small.lineHeight(), 16);
    // Doubling the size need not double the height exactly; one point is allowed for rounding.
    EXPECT_NEAR(big.lineHeight(), 2 * small.lineHeight(), 1);
    EXPECT_GT(big.ascender(), 0);
    // The descender is measured from the baseline with up as positive, so it is negative.
    EXPECT_LT(big.descender(), 0);
    EXPECT_GT(big.capHeight(), big.xHeight());
}
