// Labels, buttons and the navigation bar's items: sizes, per-state values and placement.
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(UILabel, SizesToItsTextAndShrinksToFit)
{
    UILabel label;
    label.setFont(UIFont::systemFontOfSize(17));
    label.setText("上证指数 3245.67");
    label.sizeToFit();
    CGSize one = label.bounds().size;
    EXPECT_GT(one.width, 100);
    EXPECT_NEAR(one.height, std::ceil(UIFont::systemFontOfSize(17).lineHeight()), 2);

    // Wrapping needs more lines only when several are allowed.
    EXPECT_EQ(label.sizeThatFits(CGSizeMake(60, 0)).height, one.height);
    // Zero lifts the line limit, so the same 60 points now make the text wrap to at least two
    // lines.
    label.setNumberOfLines(0);
    EXPECT_GT(label.sizeThatFits(CGSizeMake(60, 0)).height, 2 * one.height - 2);

    label.setNumberOfLines(1);
    label.setFrame(CGRectMake(0, 0, one.width / 2, one.height));
    label.setAdjustsFontSizeToFitWidth(true);
    // The text needs about half its size to fit half the width. The floor of 0.3 x 17 = 5.1 points
    // leaves room for that, so the fitting check below can hold.
    label.setMinimumScaleFactor(0.3);
    UIFont shrunk = label.fontForDrawing();
    EXPECT_LT(shrunk.pointSize(), 17);
    EXPECT_LE(TextLayout::sizeOfText(label.text(), shrunk).width, one.width / 2);

    NSAttributedString text("红涨绿跌");
    label.setAttributedText(text);
    EXPECT_EQ(label.text(), "红涨绿跌");
    // Plain text replaces the attributed text; the two are not kept side by side.
    label.setText("plain");
    EXPECT_FALSE(label.attributedText().has_value());
}

// A value is looked up for the exact combination of states and, failing that, for normal. Selected
// with highlighted therefore does not fall back to the title set for selected alone.
TEST(UIButton, StatesFallBackToNormalAndLayOutImageBesideTitle)
{
    UIButton button(CGRectMake(0, 0, 200, 44));
    button.setTitle("买入", UIControlStateNormal);
    button.setTitle("已选", UIControlStateSelected);
    button.setTitleColor(UIColor::redColor(), UIControlStateNormal);
    EXPECT_EQ(button.currentTitle(), "买入");
    EXPECT_EQ(button.currentTitleColor(), UIColor::redColor());
    button.setHighlighted(true);
    EXPECT_EQ(button.currentTitle(), "买入") << "no highlighted title: the normal one";
    button.setHighlighted(false);
    button.setSelected(true);
    EXPECT_EQ(button.currentTitle(), "已选");
    button.setHighlighted(true);
    EXPECT_EQ(button.currentTitle(), "买入") << "selected and highlighted, nothing set for it: the normal title";
    button.setHighlighted(false);
    button.setEnabled(false);
    EXPECT_EQ(button.currentTitle(), "买入") << "disabled and selected, nothing set for it: the normal title";
    // States are bits that combine. The button is still disabled and selected here, so this title
    // matches and replaces the normal one.
    button.setTitle("停用", UIControlStateDisabled | UIControlStateSelected);
    EXPECT_EQ(button.currentTitle(), "停用");
    EXPECT_EQ(UIButton(UIButtonType::Custom).currentTitleColor(), UIColor::whiteColor());

    // Asked for a state with nothing of its own, the button answers the normal state's value.
    auto picture = UIImage::imageNamed("checkbox");
    auto background = UIImage::imageNamed("yellow_popup");
    button.setImage(picture, UIControlStateNormal);
    button.setBackgroundImage(background, UIControlStateNormal);
    // The button itself is disabled and selected by now; the ForState calls answer for the state
    // asked, not for the current one.
    for (unsigned state : { unsigned(UIControlStateHighlighted), unsigned(UIControlStateDisabled),
             unsigned(UIControlStateSelected | UIControlStateHighlighted) }) {
        EXPECT_EQ(button.titleForState(state), "买入") << state;
        EXPECT_EQ(button.titleColorForState(state), UIColor::redColor()) << state;
        EXPECT_EQ(button.imageForState(state), picture) << state;
        EXPECT_EQ(button.backgroundImageForState(state), background) << state;
    }
    EXPECT_EQ(button.titleForState(UIControlStateSelected), "已选");
    // With nothing set for normal either, there is no value to fall back on.
    EXPECT_EQ(UIButton().titleForState(UIControlStateHighlighted), std::nullopt);

    UIButton icon(CGRectMake(0, 0, 200, 44));
    icon.setImage(UIImage::imageNamed("checkbox"), UIControlStateNormal);
    icon.setTitle("记住账号", UIControlStateNormal);
    icon.setContentEdgeInsets(UIEdgeInsetsMake(0, 10, 0, 10));
    icon.layoutIfNeeded();
    CGRect image = icon.imageView()->frame();
    CGRect title = icon.titleLabel()->frame();
    EXPECT_EQ(image.size, CGSizeMake(20, 20));
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(image), title.origin.x);
    EXPECT_NEAR(CGRectGetMidX(CGRectUnion(image, title)), 100, 0.5) << "the pair is centred";
    icon.sizeToFit();
    // Picture 20, the title's own width and the insets 10 + 10 make up the fitted width.
    EXPECT_NEAR(icon.bounds().size.width, 20 + title.size.width + 20, 1);
}

TEST(UIImageView, ContentModesPlaceThePicture)
{
    CGRect box = CGRectMake(0, 0, 100, 50);
    CGSize picture = CGSizeMake(20, 10);
    EXPECT_EQ(UIImageView::imageRect(picture, box, UIViewContentMode::ScaleToFill), box);
    EXPECT_EQ(UIImageView::imageRect(picture, box, UIViewContentMode::ScaleAspectFit), CGRectMake(0, 0, 100, 50));
    // Fit takes the smaller scale: min(100 / 10, 50 / 10) = 5 gives 50 x 50, and (100 - 50) / 2 =
    // 25 centres it.
    EXPECT_EQ(UIImageView::imageRect(CGSizeMake(10, 10), box, UIViewContentMode::ScaleAspectFit), CGRectMake(25, 0, 50, 50));
    // Fill takes the larger scale, 10, giving 100 x 100; the extra 50 in height hangs over evenly,
    // so y is -25.
    EXPECT_EQ(UIImageView::imageRect(CGSizeMake(10, 10), box, UIViewContentMode::ScaleAspectFill), CGRectMake(0, -25, 100, 100));
    EXPECT_EQ(UIImageView::imageRect(picture, box, UIViewContentMode::Center), CGRectMake(40, 20, 20, 10));
    EXPECT_EQ(UIImageView::imageRect(picture, box, UIViewContentMode::BottomRight), CGRectMake(80, 40, 20, 10));
    UIImageView sized(UIImage::imageNamed("checkbox"));
    EXPECT_EQ(sized.frame(), CGRectMake(0, 0, 20, 20));
}

TEST(UINavigationBar, PlacesCustomItemsFromTheEdgesAndCentresTheTitleView)
{
    // The bar starts at y 20 in its parent, but item frames are relative to the bar, so they do
    // not include that 20.
    UINavigationBar bar(CGRectMake(0, 20, 320, 44));
    auto item = std::make_shared<UINavigationItem>("行情");
    auto refresh = std::make_shared<UIView>(CGRectMake(0, 0, 30, 30));
    auto search = std::make_shared<UIView>(CGRectMake(0, 0, 40, 30));
    auto spacer = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItem::FixedSpace);
    spacer->setWidth(-10);
    item->setRightBarButtonItems({ spacer, std::make_shared<UIBarButtonItem>(refresh), std::make_shared<UIBarButtonItem>(search) });
    auto menu = std::make_shared<UIView>(CGRectMake(0, 0, 44, 44));
    item->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(menu));
    bar.setItems({ item });
    bar.layoutIfNeeded();
    // Right items run inwards from the edge in list order. With a margin of 16 and the spacer's
    // -10 the first starts at 320 - 16 + 10 - 30 = 284, and (44 - 30) / 2 = 7 centres it in
    // height.
    EXPECT_EQ(refresh->frame(), CGRectMake(320 - 16 + 10 - 30, 7, 30, 30)) << "a negative space pulls the first item outwards";
    // A gap of 8 separates neighbours: 284 - 8 - 40 = 236.
    EXPECT_EQ(search->frame(), CGRectMake(refresh->frame().origin.x - 8 - 40, 7, 40, 30));
    EXPECT_EQ(menu->frame(), CGRectMake(16, 0, 44, 44));
    ASSERT_TRUE(bar.titleLabel());
    EXPECT_NEAR(CGRectGetMidX(bar.titleLabel()->frame()), 160, 0.5);

    // Changing the shown item's title view lays the bar out again.
    auto titleView = std::make_shared<UIView>(CGRectMake(0, 0, 100, 30));
    item->setTitleView(titleView);
    bar.layoutIfNeeded();
    // Centred in the bar: (320 - 100) / 2 = 110, clear of the menu, which ends at 60, and of
    // search, which starts at 236.
    EXPECT_EQ(titleView->frame(), CGRectMake(110, 7, 100, 30));
    EXPECT_EQ(titleView->superview(), &bar);
}

}
