#include "engine/CDCPhView.h"

#include "platform/graphics/CGContext.h"

#include <gtest/gtest.h>

namespace {

// The view paints through its CDCPh at each redraw, in its own bounds, and lets go of the context after.
TEST(CDCPhView, PaintsThroughTheDrawingContextInItsBounds)
{
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 120, 80));
    root->setBackgroundColor(UIColor::whiteColor());
    auto view = std::make_shared<CDCPhView>(CGRectMake(20, 10, 60, 40));
    root->addSubview(view);

    T_phRect painted;
    int paints = 0;
    view->setPaint([&](CDCPh& dc, const T_phRect& bounds) {
        ++paints;
        painted = bounds;
        EXPECT_NE(dc.m_hSrc, nullptr);
        dc.SetBrushColor(0xff0000); // blue
        dc.FillRect({ 0, 0, 30, 20 });
        dc.SetPenColor(0x0000ff);
        dc.DrawLine(0, 30, 59, 30);
    });

    auto context = CGContext::bitmap(CGSizeMake(120, 80), 2);
    ASSERT_NE(context, nullptr);
    root->renderInContext(*context);
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(painted, (T_phRect { 0, 0, 60, 40 }));
    EXPECT_EQ(view->dc().m_hSrc, nullptr);

    // The view's (0, 0) lies at (20, 10) of its superview.
    EXPECT_EQ(context->colorAt({ 30, 20 }), (RGBA8 { 0, 0, 255, 255 }));
    EXPECT_EQ(context->colorAt({ 10, 5 }), (RGBA8 { 255, 255, 255, 255 }));
    EXPECT_EQ(context->colorAt({ 60, 40 }), (RGBA8 { 255, 0, 0, 255 }));
    EXPECT_EQ(context->colorAt({ 60, 42 }), (RGBA8 { 255, 255, 255, 255 }));

    // Drawing outside a redraw reaches no context.
    view->dc().DrawLine(0, 0, 10, 10);
    EXPECT_EQ(view->dc().m_pointCur, (T_phPoint { 10, 10 }));
}

}
