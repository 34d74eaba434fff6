// The text-view height measure, the switch labels, the keyboard-hiding scroll view and the direction
// test of the control view.
#include "uikit/RMQTControlView.h"
#include "uikit/RMQTScrollView.h"
#include "uikit/UISwitchCustom.h"
#include "uikit/UITextViewMeasureHeight.h"

#include "platform/graphics/TextLayout.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITextView.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MeasureHeight, InsetsPaddingTrailingLineAndTheFactor)
{
    UITextView view(CGRectMake(0, 0, 200, 100));
    view.setFont(UIFont::systemFontOfSize(14));
    view.setTextContainerInset(UIEdgeInsetsZero);
    view.setLineFragmentPadding(0);
    view.setText("第一行\n第二行");
    double line = TextLayout::sizeOfText("第一行", CGSizeMake(200, 1e6), TextStyle { UIFont::systemFontOfSize(14) }).height;
    double twoLines = TextLayout::sizeOfText("第一行\n第二行", CGSizeMake(200, 1e6), TextStyle { UIFont::systemFontOfSize(14) }).height;
    // No insets, no padding: one and a half times the text's own height, rounded up first.
    EXPECT_DOUBLE_EQ(measureHeightOfUITextView(view), std::ceil(twoLines) * 1.5);

    // A final line break counts as one more line.
    view.setText("第一行\n第二行\n");
    EXPECT_NEAR(measureHeightOfUITextView(view), std::ceil(twoLines + line) * 1.5, 1.5);

    // Insets of the container and of the content add to the height; width left for text shrinks by
    // the horizontal insets and twice the padding.
    view.setText("第一行\n第二行");
    view.setTextContainerInset(UIEdgeInsetsMake(8, 0, 8, 0));
    view.setContentInset(UIEdgeInsetsMake(2, 0, 2, 0));
    EXPECT_DOUBLE_EQ(measureHeightOfUITextView(view), std::ceil(20 + twoLines) * 1.5);
    view.setLineFragmentPadding(90);
    EXPECT_GT(measureHeightOfUITextView(view), std::ceil(20 + twoLines) * 1.5);
}

namespace {

class KeyboardHider : public RMQTScrollViewTarget {
public:
    void HideKeyBoard() override { ++hidden; }
    int hidden { 0 };
};

class ScrollRecorder : public RMQTControlViewTarget {
public:
    void ScrollInVerticalDiection() override { events.push_back("scroll"); }
    void ScrollViewDidEndDragging() override { events.push_back("end dragging"); }
    void ScrollViewDidEndDecelerating() override { events.push_back("end decelerating"); }
    std::vector<std::string> events;
};

// A finger (or two) on the control, moved through points, in control coordinates.
struct Gesture {
    RMQTControlView& control;
    std::vector<std::shared_ptr<UITouch>> fingers;
    UIEvent event;

    Gesture(RMQTControlView& c, CGPoint start, int count = 1) : control(c)
    {
        for (int i = 0; i < count; ++i) {
            auto t = std::make_shared<UITouch>();
            t->placeAt(CGPointMake(start.x + 30 * i, start.y));
            fingers.push_back(t);
        }
        event.setTouches(UITouchSet(fingers.begin(), fingers.end()));
        control.touchesBegan(UITouchSet { fingers[0] }, &event);
    }
    void moveTo(CGPoint p)
    {
        fingers[0]->moveTo(p);
        control.touchesMoved(UITouchSet { fingers[0] }, &event);
    }
    void end() { control.touchesEnded(UITouchSet { fingers[0] }, &event); }
};

}

TEST(RMQTScrollView, TouchAsksTheTargetToHideTheKeyboard)
{
    auto view = std::make_shared<RMQTScrollView>(CGRectMake(0, 0, 320, 400));
    auto touch = std::make_shared<UITouch>();
    view->touchesBegan(UITouchSet { touch }, nullptr);  // no target: nothing happens
    auto hider = std::make_shared<KeyboardHider>();
    view->setTarget(hider);
    view->touchesBegan(UITouchSet { touch }, nullptr);
    EXPECT_EQ(hider->hidden, 1);
    // The plain target protocol does nothing by default.
    view->setTarget(std::make_shared<RMQTScrollViewTarget>());
    view->touchesBegan(UITouchSet { touch }, nullptr);
    EXPECT_EQ(hider->hidden, 1);
}

TEST(RMQTControlView, EachGestureIsDecidedAfreshFromWhereItBegan)
{
    auto control = std::make_shared<RMQTControlView>(CGRectMake(0, 0, 320, 400));
    ASSERT_TRUE(control->m_verticalScrollView());
    EXPECT_EQ(control->m_verticalScrollView()->frame(), CGRectMake(0, 0, 320, 400));

    struct Case {
        const char* what;
        CGPoint start, to;
        int fingers;
        bool horizontal;
    } cases[] = {
        { "20 sideways, 2 down", { 100, 100 }, { 120, 102 }, 1, true },
        // The next gesture starts clear, not stuck on horizontal from the one before.
        { "20 sideways, 6 down", { 100, 100 }, { 120, 106 }, 1, false },
        { "12 sideways is not enough", { 100, 100 }, { 112, 100 }, 1, false },
        { "leftwards", { 200, 50 }, { 170, 53 }, 1, true },
        { "vertical", { 100, 100 }, { 101, 160 }, 1, false },
        { "two fingers skip the test", { 100, 100 }, { 140, 100 }, 2, false },
        { "one finger again", { 100, 100 }, { 140, 100 }, 1, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Gesture g(*control, c.start, c.fingers);
        g.moveTo(c.to);
        EXPECT_EQ(control->isHorizontal(), c.horizontal);
        // Once decided, later moves do not change it.
        g.moveTo(CGPointMake(c.to.x, c.to.y + 50));
        EXPECT_EQ(control->isHorizontal(), c.horizontal);
        g.end();
    }
}

TEST(RMQTControlView, InnerScrollingReachesTheTargetAndHitTestingFindsTheInnerView)
{
    auto control = std::make_shared<RMQTControlView>(CGRectMake(0, 0, 320, 400));
    auto recorder = std::make_shared<ScrollRecorder>();
    control->setTarget(recorder);
    auto inner = control->m_verticalScrollView();
    inner->setContentSize(CGSizeMake(320, 1200));
    inner->setContentOffset(CGPointMake(0, 100));
    ASSERT_TRUE(inner->delegate());
    inner->delegate()->scrollViewDidEndDragging(*inner, true);
    inner->delegate()->scrollViewDidEndDecelerating(*inner);
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "scroll", "end dragging", "end decelerating" }));

    EXPECT_EQ(control->honestHitTest(CGPointMake(10, 10), nullptr), inner);
    EXPECT_EQ(control->honestHitTest(CGPointMake(10, 450), nullptr), nullptr);
}

TEST(UISwitchCustom, LabelsAreReachedThroughTheTreeAndAbsentOnesAreIgnored)
{
    UISwitch plain;
    EXPECT_FALSE(slider(plain));
    EXPECT_FALSE(leftLabel(plain));
    setLeftLabelText(plain, "开");  // nothing to reach: nothing happens

    // An older-style tree: the slider last, its third subview holding the two labels.
    UISwitch old;
    auto sliderView = std::make_shared<UIView>();
    auto holder = std::make_shared<UIView>();
    auto left = std::make_shared<UILabel>();
    auto right = std::make_shared<UILabel>();
    holder->addSubview(left);
    holder->addSubview(right);
    sliderView->addSubview(std::make_shared<UIView>());
    sliderView->addSubview(std::make_shared<UIView>());
    sliderView->addSubview(holder);
    old.addSubview(std::make_shared<UIView>());
    old.addSubview(sliderView);
    EXPECT_EQ(slider(old), sliderView);
    EXPECT_EQ(textHolder(old), holder);
    setLeftLabelText(old, "开");
    setRightLabelText(old, "关");
    EXPECT_EQ(left->text(), "开");
    EXPECT_EQ(right->text(), "关");
}
