// The scrolling tab bar (modes, arrows, taps and highlighting, centring) and the title tab strip
// (average width, underline, the "more" tab, scrolling hints).
#include "tests/support/AppHarness.h"
#include "tests/uikit/UIKitTestSupport.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "uikit/RMQTNewTitleMenuView.h"
#include "uikit/RMQTSubMenuView.h"

#include <gtest/gtest.h>

using namespace uikit_test;

namespace {

// As wide as the screen. The ordinary layout keeps 20 points free at each side for the arrows,
// which leaves the 280-point strip that the offsets below are worked out from.
const CGRect kBar = CGRectMake(0, 64, 320, 40);
// Eight titles that together are wider than the 280-point strip, so a bar built from them scrolls.
const std::vector<std::string> kManyTitles { "买入", "卖出", "撤单", "当日委托", "当日成交", "历史委托", "历史成交", "资金股份" };

class IndexOnlyDelegate : public SubMenuViewDelegate {
public:
    // Overrides the index-only call and leaves the one that also passes the bar at its default, so
    // the bar has to cope with a delegate that answers just one of the two.
    void selectedMenuIndex(int index) override { indexes.push_back(index); }
    std::vector<int> indexes;
};

class BarOnlyDelegate : public SubMenuViewDelegate {
public:
    void selectedMenu(RMQTSubMenuView& bar, int index) override
    {
        // The address is kept for comparison only; the recorder does not own the bar.
        bars.push_back(&bar);
        indexes.push_back(index);
    }
    std::vector<RMQTSubMenuView*> bars;
    std::vector<int> indexes;
};

class TabBarTest : public ::testing::Test {
protected:
    // Both style switches are globals that outlive a test. Resetting them here, after a failed
    // test too, keeps one that was left on from changing the first bar of the next test.
    ~TabBarTest() override
    {
        g_subMenuBoxedStyle = 0;
        g_subMenuEvenSpread = 0;
    }
    AppHarness harness;
};

// The tab must exist, since the pointer is used unchecked.
double tabWidth(const RMQTSubMenuView& bar, int index)
{
    return bar.tabAtIndex(index)->frame().size.width;
}

}

TEST_F(TabBarTest, ConstructionModesLayTheTabsOut)
{
    // Titles that fit: no arrows, tabs as wide as their titles plus 15, side by side.
    {
        std::vector<std::string> titles { "买入", "卖出", "撤单" };
        RMQTSubMenuView bar(kBar, titles);
        EXPECT_TRUE(bar.leftArrow()->isHidden() && bar.rightArrow()->isHidden());
        // Running left edge: each tab must start where the one before it ended, and the final sum
        // must equal the content width, so there is no gap between or after the tabs.
        double x = 0;
        for (int i = 0; i < 3; ++i) {
            expectRect(bar.tabAtIndex(i)->frame(), CGRectMake(x, 6, RMQTSubMenuView::titleWidth(titles[i]) + 15, 32));
            x += tabWidth(bar, i);
        }
        EXPECT_DOUBLE_EQ(bar.m_submenuView()->contentSize().width, x);
        // 0 is the ordinary layout. The two-title split below reports 2, and setButtonTitleColor
        // sets 1.
        EXPECT_EQ(bar.flag(), 0);
        expectRect(bar.m_submenuView()->frame(), CGRectMake(20, 0, 280, 38));
        expectRect(bar.m_blueLine()->frame(), CGRectMake(0, 38, 320, 2));
        EXPECT_EQ(bar.backgroundColor(), UIColor::rgb255(43, 43, 43));
        // The first tab is current from construction, but its selected look waits for a
        // highlighting call.
        EXPECT_EQ(bar.currentTab(), bar.tabAtIndex(0));
        EXPECT_FALSE(bar.currentTab()->isSelected()) << "the screen highlights next";
    }
    // Titles that do not fit: both hints show at first.
    {
        RMQTSubMenuView bar(kBar, kManyTitles);
        EXPECT_FALSE(bar.leftArrow()->isHidden());
        EXPECT_FALSE(bar.rightArrow()->isHidden());
        expectRect(bar.rightArrow()->frame(), CGRectMake(307, 14, 8, 10));
    }
    // Two titles split the bar.
    {
        RMQTSubMenuView bar(kBar, { "融资买入", "融券卖出" });
        EXPECT_EQ(bar.flag(), 2);
        // The first half is 135 wide, so the second starts at 135 and ends at 270.
        expectRect(bar.tabAtIndex(1)->frame(), CGRectMake(135, 6, 135, 32));
    }
    // The even-spread switch: two titles across the screen from x 10, three in equal thirds.
    g_subMenuEvenSpread = 1;
    {
        RMQTSubMenuView bar(kBar, { "个股资料", "公司公告" });
        // The constructor sets the switch back to 0, which is why it is turned on again before
        // each bar that should use it.
        EXPECT_EQ(g_subMenuEvenSpread, 0);
        expectRect(bar.tabAtIndex(0)->frame(), CGRectMake(10, 6, 145, 32));
        expectRect(bar.tabAtIndex(1)->frame(), CGRectMake(155, 6, 145, 32));
        EXPECT_EQ(bar.m_submenuView()->contentSize(), CGSizeMake(280, 38));
        // Two titles laid out by the switch do not count as the split layout, which would report
        // 2.
        EXPECT_EQ(bar.flag(), 0);
    }
    g_subMenuEvenSpread = 1;
    {
        RMQTSubMenuView bar(kBar, { "新闻", "公告", "研报" });
        EXPECT_TRUE(bar.leftArrow()->isHidden() && bar.rightArrow()->isHidden());
        // Thirds of the 280-point strip: the third tab starts at 2 * 280 / 3.
        expectRect(bar.tabAtIndex(2)->frame(), CGRectMake(560.0 / 3, 6, 280.0 / 3, 32));
    }
    // Any other count with the switch on gets the ordinary layout and uses the switch up.
    g_subMenuEvenSpread = 1;
    {
        std::vector<std::string> titles { "修改交易密码", "修改资金密码", "修改通讯密码", "重置密码" };
        RMQTSubMenuView bar(kBar, titles);
        // Fatal, because tabWidth below uses the tab without a check.
        ASSERT_TRUE(bar.tabAtIndex(3));
        EXPECT_DOUBLE_EQ(tabWidth(bar, 3), RMQTSubMenuView::titleWidth(titles[3]) + 15);
        EXPECT_EQ(g_subMenuEvenSpread, 0);
    }
    // Boxed style: tabs at least 60 wide on the blue plate; the switch serves one bar.
    g_subMenuBoxedStyle = 1;
    {
        RMQTSubMenuView bar(kBar, { "A", "B", "C" });
        // A one-letter title plus 15 would be narrower, so this is the minimum width at work.
        EXPECT_DOUBLE_EQ(tabWidth(bar, 0), 60);
        EXPECT_TRUE(bar.tabAtIndex(0)->backgroundImageForState(UIControlStateSelected)->isNamed("SubMenubackground02"));
        EXPECT_EQ(g_subMenuBoxedStyle, 0);
    }
    // The same titles as the boxed bar, so any difference comes from the switch that bar used up.
    RMQTSubMenuView plain(kBar, { "A", "B", "C" });
    EXPECT_DOUBLE_EQ(tabWidth(plain, 0), RMQTSubMenuView::titleWidth("A") + 15);
    EXPECT_TRUE(plain.tabAtIndex(0)->backgroundImageForState(UIControlStateSelected)->isNamed("SubMenubackground01"));
}

TEST_F(TabBarTest, TapsTellEachDelegateOnlyWhatItImplementsAndHighlightingTellsNobody)
{
    auto window = showScreen();
    auto bar = std::make_shared<RMQTSubMenuView>(kBar, kManyTitles);
    // The bar has to be in the key window for the harness to tap it like a finger.
    window->rootViewController()->view()->addSubview(bar);
    auto indexOnly = std::make_shared<IndexOnlyDelegate>();
    auto barOnly = std::make_shared<BarOnlyDelegate>();
    bar->setDelegate(indexOnly);
    harness.runUntilIdle();

    harness.tap(*bar->tabAtIndex(1));
    // Choosing from code through this call counts as a tap: it selects the tab and tells the
    // delegate, hence the 2 after the tapped 1.
    bar->setClickButtonIndex(2);
    EXPECT_EQ(indexOnly->indexes, (std::vector<int> { 1, 2 }));
    EXPECT_TRUE(bar->tabAtIndex(2)->isSelected());
    EXPECT_FALSE(bar->tabAtIndex(1)->isSelected());

    bar->setDelegate(barOnly);
    bar->setClickButtonIndex(0);
    EXPECT_EQ(barOnly->indexes, (std::vector<int> { 0 }));
    EXPECT_EQ(barOnly->bars, (std::vector<RMQTSubMenuView*> { bar.get() }));

    bar->setMenuHighLightIndex(4);
    // An index outside the tabs is ignored, so tab 4 stays current.
    bar->setMenuHighLightIndex(-1);
    EXPECT_EQ(barOnly->indexes.size(), 1u) << "highlighting from code calls nobody";
    EXPECT_EQ(bar->currentTab(), bar->tabAtIndex(4));
    EXPECT_TRUE(bar->tabAtIndex(4)->isSelected());

    bar->MoveToIndex(6);
    EXPECT_EQ(barOnly->indexes, (std::vector<int> { 0, 6 }));
    EXPECT_EQ(bar->currentTab(), bar->tabAtIndex(4)) << "moving tells the delegate but keeps the selection";

    // The cursor sits under the current title.
    auto tab = bar->tabAtIndex(4);
    double t = RMQTSubMenuView::titleWidth("当日成交");
    // The cursor is as wide as the title, not the tab. Half of the tab's spare width goes to its
    // left, which centres it.
    expectRect(bar->m_cursorView()->frame(), CGRectMake(tab->frame().origin.x + (tab->frame().size.width - t) / 2, 32, t, 2));
    // The cursor's frame is kept up to date although it is not shown.
    EXPECT_TRUE(bar->m_cursorView()->isHidden());
}

TEST_F(TabBarTest, CentringClampsToTheEndsAndFixedOrFittingStripsStayPut)
{
    RMQTSubMenuView bar(kBar, kManyTitles);
    auto strip = bar.m_submenuView();
    const double content = strip->contentSize().width;
    // Without overflow the clamped offsets would all be 0 and the checks below would prove
    // nothing.
    ASSERT_GT(content, 280);

    bar.setMenuHighLightIndex(0);
    EXPECT_DOUBLE_EQ(strip->contentOffset().x, 0);
    bar.setMenuHighLightIndex(7);
    // The last tab cannot be centred without showing empty space after it, so the offset stops at
    // the content width less the 280 visible points.
    EXPECT_DOUBLE_EQ(strip->contentOffset().x, content - 280);
    auto middle = bar.tabAtIndex(4)->frame();
    bar.setClickButtonIndex(4);
    // Puts the middle of the tab at 140, half of the visible 280 points.
    EXPECT_DOUBLE_EQ(strip->contentOffset().x, middle.origin.x + middle.size.width / 2 - 140);

    // The strip is scrolled to tab 4 at this point, so the 0 checked next shows a fixed bar going
    // back to its start, not merely staying there.
    bar.setm_flagForSetContent();
    bar.setClickButtonIndex(7);
    EXPECT_DOUBLE_EQ(strip->contentOffset().x, 0) << "a fixed bar stays at its start";
    EXPECT_FALSE(strip->isScrollEnabled());

    // Two tabs never scroll; four short ones that fit do not slide right when the last is tapped.
    RMQTSubMenuView split(kBar, { "转入", "转出" });
    split.setClickButtonIndex(1);
    EXPECT_DOUBLE_EQ(split.m_submenuView()->contentOffset().x, 0);
    RMQTSubMenuView fitting(kBar, { "买入", "卖出", "撤单", "查询" });
    // With content narrower than the strip, content width less 280 is negative; the offset has to
    // end at 0 instead.
    ASSERT_LT(fitting.m_submenuView()->contentSize().width, 280);
    fitting.setClickButtonIndex(3);
    EXPECT_DOUBLE_EQ(fitting.m_submenuView()->contentOffset().x, 0);
}

TEST_F(TabBarTest, ArrowUpkeepFollowsTheOffsetOfAStripTagged190)
{
    RMQTSubMenuView bar(kBar, kManyTitles);
    // Eight screen-wide pages stand in for a strip. The bar is not wired to this view, so its
    // scroll callback is called by hand after each change of offset.
    UIScrollView pages(CGRectMake(0, 0, 320, 400));
    pages.setContentSize(CGSizeMake(320 * 8, 400));

    pages.setContentOffset(CGPointMake(100, 0));
    bar.scrollViewDidScroll(pages);
    EXPECT_FALSE(bar.leftArrow()->isHidden()) << "untagged strips are ignored";

    pages.setTag(RMQTSubMenuView::kArrowStripTag);
    struct Case {
        double x;
        // What is expected after the offset is set. The left arrow's threshold lies between 8.35
        // and 8.5, and the right arrow goes once 2220 is passed. The last row returns to the
        // middle, where the arrow hidden by the row before must come back.
        bool leftHidden, rightHidden;
    };
    // The right end is at 2560 - 320 - 20 = 2220.
    for (Case c : { Case { 0, true, false }, Case { 8.35, true, false }, Case { 8.5, false, false }, Case { 2221, false, true },
             Case { 1000, false, false } }) {
        SCOPED_TRACE(c.x);
        pages.setContentOffset(CGPointMake(c.x, 0));
        bar.scrollViewDidScroll(pages);
        EXPECT_EQ(bar.leftArrow()->isHidden(), c.leftHidden);
        EXPECT_EQ(bar.rightArrow()->isHidden(), c.rightHidden);
    }
}

TEST_F(TabBarTest, StyleSwitchesColourResizeAndDisableTheBar)
{
    RMQTSubMenuView bar(kBar, { "预警设置", "预警记录", "说明" });
    bar.setButtonTitleColor(2);
    EXPECT_EQ(bar.flag(), 1);
    EXPECT_EQ(*bar.tabAtIndex(0)->titleColorForState(UIControlStateNormal), UIColor::rgb255(0, 160, 233));
    EXPECT_EQ(*bar.tabAtIndex(1)->titleColorForState(UIControlStateSelected), UIColor::whiteColor());
    // Tab 2 is white even in its normal state, while tab 0 is blue there.
    EXPECT_EQ(*bar.tabAtIndex(2)->titleColorForState(UIControlStateNormal), UIColor::whiteColor());

    bar.resetButtonFrame({ "预警设置", "预警记录", "说明" });
    // The strip grows from 280 to 310 points, with 5 left at each side of the bar.
    expectRect(bar.m_submenuView()->frame(), CGRectMake(5, 0, 310, 38));
    // Three tabs with two gaps of 10 fill the 310 points: 3 * 290 / 3 + 20.
    expectRect(bar.tabAtIndex(2)->frame(), CGRectMake(2 * (290.0 / 3 + 10), 4, 290.0 / 3, 34));

    // Made current first, as the colour checks below look at this tab: its normal title colour is
    // white while the bar is off and blue once it is on again.
    bar.setMenuHighLightIndex(1);
    bar.setViewUserInterface(false);
    EXPECT_FALSE(bar.isUserInteractionEnabled());
    EXPECT_EQ(*bar.tabAtIndex(1)->titleColorForState(UIControlStateNormal), UIColor::whiteColor());
    bar.setViewUserInterface(true);
    EXPECT_EQ(*bar.tabAtIndex(1)->titleColorForState(UIControlStateNormal), UIColor::rgb255(61, 167, 240));
}

TEST_F(TabBarTest, ScrollingBarScreenshot)
{
    auto window = showScreen();
    auto bar = std::make_shared<RMQTSubMenuView>(kBar, kManyTitles);
    window->rootViewController()->view()->addSubview(bar);
    bar->setMenuHighLightIndex(3);
    harness.runUntilIdle();
    // Asks just for a picture to be produced; its contents are not compared.
    EXPECT_FALSE(harness.screenshot("tabbar-scrolling").empty());
}

// Title strip ------------------------------------------------------------------------------------

namespace {

// The titles and the scroll setting go in before initUI, which lays the tabs out from them. The
// callback keeps the raw pointer, so the vector must outlive the strip; the tests declare it first
// for that reason.
std::shared_ptr<RMQTNewTitleMenuView> makeStrip(std::vector<std::string> titles, bool scroll, std::vector<int>* taps)
{
    auto strip = std::make_shared<RMQTNewTitleMenuView>(CGRectMake(0, 64, 320, 40));
    strip->setM_titleArray(std::move(titles));
    strip->setM_bScroll(scroll);
    strip->initUI();
    strip->setSwtichTitle([taps](int index) { taps->push_back(index); });
    return strip;
}

}

TEST_F(TabBarTest, TitleStripSharesWidthUnderlinesAndKeepsTheMoreTab)
{
    std::vector<int> taps;
    auto strip = makeStrip({ "要闻", "沪深", "港股", "更多" }, false, &taps);
    // Four short titles share the 310-point scroll view equally.
    EXPECT_DOUBLE_EQ(strip->avgTitleWide(), 77.5);
    expectRect(strip->titleButton(3)->frame(), CGRectMake(232.5, 5, 77.5, 30));
    EXPECT_EQ(strip->underline()->tag(), 104);
    // Starts right under the first button, which ends at 5 + 30 = 35, and is as wide as one tab.
    expectRect(strip->underline()->frame(), CGRectMake(0, 35, 77.5, 6));
    EXPECT_EQ(*strip->titleButton(0)->titleColorForState(UIControlStateNormal), UIColor::whiteColor());
    EXPECT_EQ(*strip->titleButton(1)->titleColorForState(UIControlStateNormal), UIColor::rgb255(154, 154, 154));
    // A strip that does not scroll has no arrow views at all, so a caller must check for null.
    EXPECT_FALSE(strip->leftArrow());

    // Passes the button as the sender, the way a tap would. The underline then moves to 2 * 77.5 =
    // 155.
    strip->swtichTitle(strip->titleButton(2).get());
    EXPECT_EQ(taps, (std::vector<int> { 2 }));
    EXPECT_DOUBLE_EQ(strip->underline()->frame().origin.x, 155);
    EXPECT_EQ(*strip->titleButton(2)->titleColorForState(UIControlStateNormal), UIColor::whiteColor());
    EXPECT_EQ(*strip->titleButton(0)->titleColorForState(UIControlStateNormal), UIColor::rgb255(154, 154, 154));

    // A "more" tab: the first tap calls back but leaves the highlight; the next one moves it.
    strip->setSelectMore(true);
    strip->swtichTitle(strip->titleButton(3).get());
    EXPECT_EQ(taps, (std::vector<int> { 2, 3 }));
    EXPECT_DOUBLE_EQ(strip->underline()->frame().origin.x, 155);
    // The first tap uses the setting up, so the second tap on the same tab is an ordinary one.
    EXPECT_FALSE(strip->selectMore());
    strip->swtichTitle(strip->titleButton(3).get());
    EXPECT_DOUBLE_EQ(strip->underline()->frame().origin.x, 232.5);

    strip->switchTitleIndex(1);
    // The third entry is the second tap on "更多"; the selection from code added none.
    EXPECT_EQ(taps.size(), 3u) << "selecting from code calls nobody";
    EXPECT_DOUBLE_EQ(strip->underline()->frame().origin.x, 77.5);
}

TEST_F(TabBarTest, TitleStripLongTitlesKeepTheirWidthAndScrollingMovesTheHints)
{
    std::vector<int> taps;
    std::vector<std::string> titles { "沪深", "港股通标的证券", "全球指数", "板块", "基金", "债券", "期货", "外汇" };
    auto strip = makeStrip(titles, true, &taps);
    const double average = strip->avgTitleWide();
    for (size_t i = 0; i < titles.size(); ++i) {
        // The width the title itself needs. A tab takes this or the average, whichever is larger,
        // so the long second title is not cut while short ones stay even.
        double natural = strip->getSringHeightAndWide(titles[i]).width;
        EXPECT_DOUBLE_EQ(strip->titleButton(int(i))->frame().size.width, std::max(average, natural)) << titles[i];
    }
    auto scroll = strip->scrollView();
    // The content must overflow, or there would be no far end to scroll to.
    ASSERT_GT(scroll->contentSize().width, scroll->bounds().size.width);
    expectRect(strip->rightArrow()->frame(), CGRectMake(308, 15, 8, 10));

    strip->swtichTitle(strip->titleButton(7).get());
    // The last tab brings the strip to its largest offset, the content width less the 310 visible
    // points, so just the left hint remains.
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, scroll->contentSize().width - 310);
    EXPECT_FALSE(strip->leftArrow()->isHidden());
    EXPECT_TRUE(strip->rightArrow()->isHidden());
    // Selecting from code scrolls and updates the hints just as the tap did.
    strip->switchTitleIndex(0);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 0);
    EXPECT_TRUE(strip->leftArrow()->isHidden());
    EXPECT_FALSE(strip->rightArrow()->isHidden());
}
