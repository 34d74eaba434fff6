// Form rows and labels: where they put their children, the shared check state, and the tappable labels.
#include "tests/support/AppHarness.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "uikit/CellTextView.h"
#include "uikit/DisplayCell.h"
#include "uikit/DisplayCellEX.h"
#include "uikit/KAVHQCell.h"
#include "uikit/KAVSelectCell.h"
#include "uikit/KAVStockLabel.h"
#include "uikit/RMQTCustomLabel.h"
#include "uikit/UnderLineLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Counts how often it joins a superview.
class CountingView : public UIView {
public:
    using UIView::UIView;
    // Adding the same view again after a removal would take the count to 2, which is how a
    // needless re-add shows up.
    void didMoveToSuperview() override { ++moves; }
    int moves { 0 };
};

// Caption and control are placed independently: the caption hangs on the left margin and takes the
// full content width, while the control is measured from the right edge.
TEST(DisplayCell, CaptionLeftControlRightCentred)
{
    DisplayCell cell(CGRectMake(0, 0, 320, 50));
    cell.setHeight(5);
    auto field = std::make_shared<CountingView>(CGRectMake(0, 0, 180, 31));
    cell.setView(field);
    // Handing over the view that is already installed must leave the hierarchy untouched, so that
    // a reused row can call this freely.
    cell.setView(field);
    EXPECT_EQ(field->moves, 1) << "the same view is not removed and added again";
    cell.layoutIfNeeded();
    CGRect b = cell.contentView()->bounds();
    EXPECT_EQ(cell.nameLabel()->frame(), CGRectMake(8, 17, b.size.width, 25));
    // The 188 is the control's own width of 180 plus a right margin of 8. The vertical centre is
    // rounded to a whole point: in a content view 50 high, (50 - 31) / 2 = 9.5 becomes 10.
    EXPECT_EQ(field->frame(), CGRectMake(b.size.width - 188, std::round((b.size.height - 31) / 2), 180, 31));
    EXPECT_EQ(cell.selectionStyle(), UITableViewCellSelectionStyle::None);

    auto pages = std::make_shared<UIPageControl>(CGRectMake(0, 0, 60, 20));
    cell.setView(pages);
    // Replacing the control has to detach the previous one, or both would be drawn in the same
    // place.
    EXPECT_EQ(field->superview(), nullptr);
    cell.layoutIfNeeded();
    // A page control does not keep its own width: 60 is widened to 160, and its x then follows
    // from that new width plus the margin, 160 + 8 = 168.
    EXPECT_EQ(pages->frame().size.width, 160);
    EXPECT_EQ(pages->frame().origin.x, b.size.width - 168);

    // The row has no selection style, yet selecting it must still reach the caption, which shows
    // it through its highlighted state.
    cell.setSelected(true);
    EXPECT_TRUE(cell.nameLabel()->isHighlighted());
}

// The check state belongs to the class and not to a row, so a tap on one row flips what the next
// tap on another row starts from.
TEST(DisplayCellEX, OneCheckStateForEveryRow)
{
    // The static state outlives the cells of any earlier test; the reset makes the first tap below
    // lead to checked.
    DisplayCellEX::resetForTesting();
    DisplayCellEX first(CGRectMake(0, 0, 320, 50)), second(CGRectMake(0, 0, 320, 50));
    first.imageBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(first.imageBtn()->imageForState(UIControlStateNormal)->isNamed("checked.png"));
    second.imageBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // The second row has never been tapped before, so with a state of its own it would now show
    // checked.png. It shows unchecked because it flips the value the first row left behind.
    EXPECT_TRUE(second.imageBtn()->imageForState(UIControlStateNormal)->isNamed("unchecked.png"));
    EXPECT_FALSE(DisplayCellEX::isChecked());
}

TEST(KAVHQCell, ColumnsWithSpreadGaps)
{
    KAVHQCell cell(CGRectMake(0, 0, 320, 44), "hq");
    auto caption = std::make_shared<UIView>(CGRectMake(0, 0, 10, 20));
    auto button = std::make_shared<UIButton>(CGRectMake(0, 0, 60, 30));
    auto unused = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    // Views without widths are still accepted; it is the layout pass that declines to place them
    // and reports so through isLayoutOK.
    cell.loadItems({ caption, button }, {});
    cell.layoutIfNeeded();
    EXPECT_FALSE(cell.isLayoutOK()) << "no widths: nothing is laid out";
    EXPECT_EQ(caption->frame().origin.x, 0);

    cell.loadItems({ caption, button }, { 80, 120, 60 });
    // Loading the same two views again must not leave duplicates behind.
    EXPECT_EQ(cell.contentView()->subviews().size(), 2u);
    cell.layoutIfNeeded();
    ASSERT_TRUE(cell.isLayoutOK());
    double w = cell.contentView()->bounds().size.width;
    // Only the widths 80 and 120 enter the sum; the third width has no view and is left out. With
    // a content width of 320 the gap is (304 - 200) / 2 = 52.
    float gap = (float(w - 16) - 200.0f) / 2.0f;
    EXPECT_EQ(caption->frame(), CGRectMake(8, 12, 80, 20)) << "a view is stretched to its column";
    // With that gap of 52 the button's column starts at 8 + 80 + 52 = 140, and half of the spare
    // 60 puts the button at 170. It keeps its own width of 60, unlike the caption, which grew from
    // 10 to 80. The tops come from centring in 44: 12 for height 20, 7 for height 30.
    EXPECT_EQ(button->frame(), CGRectMake(std::floor(8 + 80 + gap + (120 - 60) * 0.5f), 7, 60, 30)) << "a button sits in the middle";
    EXPECT_EQ(unused->superview(), nullptr);
}

TEST(KAVSelectCell, ButtonsAndLabelsLeftToRight)
{
    KAVSelectCell cell(UITableViewCellStyle::Default, "select");
    cell.setFrame(CGRectMake(0, 0, 320, 90));
    auto b0 = std::make_shared<UIButton>(CGRectMake(0, 0, 20, 20));
    auto l0 = std::make_shared<UILabel>(CGRectMake(0, 0, 50, 20));
    auto b1 = std::make_shared<UIButton>(CGRectMake(0, 0, 20, 20));
    auto extra = std::make_shared<UIView>(CGRectMake(0, 0, 200, 30));
    cell.setCustomButton0(b0);
    cell.setCustomLabel0(l0);
    cell.setCustomButton1(b1);
    cell.setCustomView(extra);
    cell.layoutIfNeeded();
    EXPECT_EQ(b0->frame().origin, CGPointMake(8, 2.5));
    // The first button ends at 8 + 20 = 28 and its label follows after 8 more. That label ends at
    // 86, and the next button stands 15 further on, at 101, so a pair is set closer together than
    // two neighbouring pairs.
    EXPECT_EQ(l0->frame().origin.x, 36);
    EXPECT_EQ(b1->frame().origin.x, 101);
    // The custom view goes on a second row: 47.5 is the first row's top of 2.5 plus 45, half of
    // the cell's height.
    EXPECT_EQ(extra->frame().origin, CGPointMake(8, 47.5));
}

TEST(FormLabels, CustomLabelInsetsAndTappableLabels)
{
    AppHarness harness;
    auto controller = std::make_shared<UIViewController>();
    auto window = std::make_shared<UIWindow>();
    controller->view()->setBackgroundColor(UIColor::whiteColor());
    window->setRootViewController(controller);
    window->makeKeyAndVisible();

    auto value = std::make_shared<RMQTCustomLabel>(CGRectMake(20, 100, 200, 34));
    value->setContentOffset(UIEdgeInsetsMake(0, 10, 0, 10));
    value->setText("10,000.00");
    EXPECT_EQ(value->layer().borderWidth(), 0.5);
    controller->view()->addSubview(value);

    auto link = std::make_shared<UnderLineLabel>(CGRectMake(0, 0, 10, 10));
    link->setTextColor(UIColor::blueColor());
    link->setHighlightedColor(UIColor::lightGrayColor());
    link->setShouldUnderline(true);
    int taps = 0;
    link->addTarget(UIControl::Action(std::function<void(UIControl*)>([&](UIControl*) { ++taps; })), 7);
    link->setText("公司公告", CGPointMake(160, 200));
    // Done after setText, so that the action view gets the bounds the label has with its text. The
    // action view has to cover the label for the tap below to land on it.
    link->actionView()->setFrame(link->bounds());
    controller->view()->addSubview(link);
    // The point given to setText is the label's centre, not its origin.
    EXPECT_EQ(link->center(), CGPointMake(160, 200));
    EXPECT_EQ(link->actionView()->tag(), 7);
    ASSERT_TRUE(harness.tap(*link));
    EXPECT_EQ(taps, 1);
    // The colour must exist and be fully transparent; the first half of the condition keeps a null
    // colour from being dereferenced.
    EXPECT_TRUE(link->backgroundColor() && link->backgroundColor()->alpha() == 0) << "the pressed look ends with the lift";

    auto stock = std::make_shared<KAVStockLabel>(CGRectMake(20, 300, 120, 40));
    stock->nameLabel()->setText("浦发银行");
    stock->codeLabel()->setText("600000");
    stock->setBackgroundColor(UIColor::darkGrayColor());
    int opened = 0;
    // Adds 1 only when the label passes itself as the sender, so a call with a null sender would
    // fail the count as well.
    stock->addTarget(KAVStockLabel::Action(std::function<void(KAVStockLabel*)>([&](KAVStockLabel* s) { opened += s != nullptr; })));
    controller->view()->addSubview(stock);
    ASSERT_TRUE(harness.tap(*stock));
    // The tap did reach the view, as the assertion before shows; it is the label that holds the
    // action back until setEnable(true).
    EXPECT_EQ(opened, 0) << "ignored while not enabled";
    stock->setEnable(true);
    // The finger starts on the label and lifts at (250, 500), well outside its area of x 20 to 140
    // and y 300 to 340.
    harness.drag(AppHarness::screenCentre(*stock), CGPointMake(250, 500));
    EXPECT_EQ(opened, 0) << "a touch that ends outside";
    harness.wait(1);
    ASSERT_TRUE(harness.tap(*stock));
    EXPECT_EQ(opened, 1);
    stock->setFrame(CGRectMake(20, 300, 120, 45));
    // Setting the frame alone has to move the labels. The code label takes the lower two fifths:
    // 45 * 0.6 = 27 for its top and 45 * 0.4 = 18 for its height.
    EXPECT_EQ(stock->codeLabel()->frame(), CGRectMake(0, 27, 120, 18));
    ASSERT_FALSE(harness.screenshot("form-labels").empty());
}

} // namespace
