// The view tree: geometry and conversion, subview order, autoresizing, layout, hit testing and drawing.
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/graphics/CGContext.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::shared_ptr<UIView> makeView(CGRect frame, int tag = 0)
{
    auto view = std::make_shared<UIView>(frame);
    view->setTag(tag);
    return view;
}

// Lists the children's tags from back to front, so an expected order reads with the topmost view
// last.
std::vector<int> tags(const UIView& parent)
{
    std::vector<int> result;
    for (auto& child : parent.subviews())
        result.push_back(child->tag());
    return result;
}

// Compares with a small tolerance, since rotations and shared-out sizes do not give exact doubles.
// Each check prints the whole rectangle, so one wrong side is seen in context.
void expectRect(CGRect actual, CGRect expected)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-6) << actual;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-6) << actual;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-6) << actual;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-6) << actual;
}

TEST(UIView, SubviewOrderAndMoves)
{
    auto parent = makeView(CGRectMake(0, 0, 100, 100));
    auto a = makeView(CGRectZero, 1), b = makeView(CGRectZero, 2), c = makeView(CGRectZero, 3), d = makeView(CGRectZero, 4);
    parent->addSubview(a);
    parent->addSubview(b);
    // The order goes from 1, 2 to 3, 1, 2 as c slips under a, and then to 3, 1, 4, 2 as d lands
    // directly above a.
    parent->insertSubviewBelow(c, a.get());
    parent->insertSubviewAbove(d, a.get());
    EXPECT_EQ(tags(*parent), (std::vector<int> { 3, 1, 4, 2 }));
    parent->bringSubviewToFront(c.get());
    parent->sendSubviewToBack(b.get());
    EXPECT_EQ(tags(*parent), (std::vector<int> { 2, 1, 4, 3 }));
    // The view is already a child, so the index counts after it has been taken out: 2, 1, 4
    // remain, and index 1 puts 3 between 2 and 1.
    parent->insertSubview(c, 1);
    EXPECT_EQ(tags(*parent), (std::vector<int> { 2, 3, 1, 4 }));

    // Adding to another view moves it; a view cannot be put inside its own subtree.
    auto other = makeView(CGRectZero, 9);
    other->addSubview(a);
    EXPECT_EQ(tags(*parent), (std::vector<int> { 2, 3, 4 }));
    EXPECT_EQ(a->superview(), other.get());
    // At this point a is inside other, so this call would close a loop. It is refused and leaves
    // both views as they were.
    a->addSubview(other);
    EXPECT_EQ(other->superview(), nullptr);
    EXPECT_TRUE(a->subviews().empty());

    // Tags are searched from the view itself, depth first.
    auto deep = makeView(CGRectZero, 7);
    b->addSubview(deep);
    auto sameTag = makeView(CGRectZero, 7);
    parent->addSubview(sameTag);
    // Both views carry tag 7. The deep one wins, though it is a level further down, because its
    // parent b is the first child and its subtree is searched before the later siblings.
    EXPECT_EQ(parent->viewWithTag(7), deep);
    EXPECT_EQ(parent->viewWithTag(0), parent);
    EXPECT_EQ(parent->viewWithTag(42), nullptr);

    std::weak_ptr<UIView> weak = b;
    // From here the parent's list holds the only owning pointer to b, which is the child at index
    // 0, so taking it out destroys it. The test still holds deep, which therefore outlives its
    // superview.
    b.reset();
    parent->subviews()[0]->removeFromSuperview();
    EXPECT_TRUE(weak.expired()) << "the superview owned it";
    EXPECT_EQ(deep->superview(), nullptr) << "a view outliving its superview loses the link to it";
}

// A view that puts a sibling under itself as it is about to be added, as pop-ups put their dimming.
class DimmingChild : public UIView {
public:
    // The hook runs before the view itself is in the list, and it changes that same list. The null
    // check leaves out the case where the view is being removed and has no new superview.
    void willMoveToSuperview(UIView* newSuperview) override
    {
        if (newSuperview)
            newSuperview->addSubview(makeView(CGRectZero, 8));
    }
};

TEST(UIView, AddedViewLandsAboveSiblingsItsWillMoveHookAdds)
{
    auto parent = makeView(CGRectMake(0, 0, 100, 100));
    parent->addSubview(makeView(CGRectZero, 1));
    auto child = std::make_shared<DimmingChild>();
    child->setTag(9);
    parent->addSubview(child);
    // The place for the new child has to be worked out after the hook has run. A position fixed
    // beforehand would put 9 below 8, and the dimming would cover the view it belongs under.
    EXPECT_EQ(tags(*parent), (std::vector<int> { 1, 8, 9 }));
}

TEST(UIView, FrameBoundsCentreAndTransform)
{
    auto view = makeView(CGRectMake(10, 20, 100, 50));
    EXPECT_EQ(view->center(), CGPointMake(60, 45));
    EXPECT_EQ(view->bounds(), CGRectMake(0, 0, 100, 50));
    view->setTransform(CGAffineTransformMakeScale(2, 2));
    // The scale works about the centre (60, 45): the doubled size of 200 x 100 reaches 100 to the
    // left and 50 up, which gives the origin (-40, -5).
    expectRect(view->frame(), CGRectMake(-40, -5, 200, 100));
    EXPECT_EQ(view->bounds().size, CGSizeMake(100, 50)) << "a transform leaves the bounds alone";
    view->setTransform(CGAffineTransformIdentity);
    view->setCenter(CGPointMake(0, 0));
    expectRect(view->frame(), CGRectMake(-50, -25, 100, 50));
}

TEST(UIView, FrameOfATurnedViewFitsItsBoundsWithTheSidesSwapped)
{
    // A landscape root view turned a quarter inside a portrait screen, then laid out by its container.
    auto view = makeView(CGRectMake(0, 0, 568, 320));
    // The turn keeps the bounds at 568 x 320 but makes the frame 320 x 568. Centred on (160, 284),
    // half of each side away, that frame starts at the origin.
    view->setTransform(CGAffineTransformMakeRotation(M_PI / 2));
    view->setCenter(CGPointMake(160, 284));
    expectRect(view->frame(), CGRectMake(0, 0, 320, 568));
    // Setting the frame has to take the size back through the transform. Copying 320 x 568
    // straight into the bounds would swap the sides of the view's own content.
    view->setFrame(CGRectMake(0, 0, 320, 568));
    EXPECT_NEAR(view->bounds().size.width, 568, 1e-6) << "the long side stays the turned view's width";
    EXPECT_NEAR(view->bounds().size.height, 320, 1e-6);
    expectRect(view->frame(), CGRectMake(0, 0, 320, 568));
    // Scaled and turned: each side divides by the scale.
    view->setTransform(CGAffineTransformScale(CGAffineTransformMakeRotation(M_PI / 2), 2, 2));
    // The quarter turn makes the frame's height the bounds' width, so 300 / 2 gives 150, and the
    // frame's width gives the height, 100 / 2 = 50.
    view->setFrame(CGRectMake(0, 0, 100, 300));
    EXPECT_NEAR(view->bounds().size.width, 150, 1e-6);
    EXPECT_NEAR(view->bounds().size.height, 50, 1e-6);
}

TEST(UIView, ConvertsPointsThroughOffsetsBoundsAndTransforms)
{
    auto root = makeView(CGRectMake(0, 0, 320, 568));
    auto panel = makeView(CGRectMake(10, 100, 200, 200));
    panel->setBounds(CGRectMake(0, 50, 200, 200)); // scrolled down by 50
    auto inner = makeView(CGRectMake(20, 60, 40, 40));
    auto scaled = makeView(CGRectMake(100, 100, 20, 20));
    scaled->setTransform(CGAffineTransformMakeScale(2, 2));
    root->addSubview(panel);
    panel->addSubview(inner);
    root->addSubview(scaled);

    // The inner origin is (20, 60) in the panel. Taking off the bounds origin (0, 50) leaves (20,
    // 10), and adding the panel's position (10, 100) gives (30, 110).
    EXPECT_EQ(inner->convertPointToView(CGPointMake(0, 0), root.get()), CGPointMake(30, 110));
    EXPECT_EQ(root->convertPointToView(CGPointMake(30, 110), inner.get()), CGPointMake(0, 0));
    EXPECT_EQ(inner->convertPointFromView(CGPointMake(30, 110), root.get()), CGPointMake(0, 0));
    // Scaled by two about its centre (110, 110), the 20 x 20 view covers 90 to 130 on both axes,
    // so its own origin shows at (90, 90).
    EXPECT_EQ(scaled->convertPointToView(CGPointMake(0, 0), root.get()), CGPointMake(90, 90));
    // The way goes up to the common ancestor and down again: (30, 110) is (-60, 20) from the
    // scaled view's corner, and halving that undoes its scale.
    EXPECT_EQ(inner->convertPointToView(CGPointMake(0, 0), scaled.get()), CGPointMake(-30, 10));
    expectRect(inner->convertRectToView(inner->bounds(), nullptr), CGRectMake(30, 110, 40, 40));
}

struct ResizeCase {
    unsigned mask;
    CGRect expected;
};

TEST(UIView, AutoresizingSharesTheChangeAmongFlexibleParts)
{
    // A 30 x 30 child at (10, 10) in a 100 x 100 view that grows to 200 x 150.
    const ResizeCase cases[] = {
        { UIViewAutoresizingNone, CGRectMake(10, 10, 30, 30) },
        { UIViewAutoresizingFlexibleWidth, CGRectMake(10, 10, 130, 30) },
        { UIViewAutoresizingFlexibleLeftMargin, CGRectMake(110, 10, 30, 30) },
        { UIViewAutoresizingFlexibleRightMargin, CGRectMake(10, 10, 30, 30) },
        { UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin, CGRectMake(10 + 100.0 * 10 / 70, 10, 30, 30) },
        { UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleRightMargin, CGRectMake(20, 10, 60, 30) },
        { UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight, CGRectMake(10, 10, 130, 80) },
        { UIViewAutoresizingFlexibleTopMargin, CGRectMake(10, 60, 30, 30) },
        { UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin, CGRectMake(10, 10 + 50.0 * 10 / 70, 30, 30) },
    };
    // The width grows by 100 and the height by 50, shared in proportion to the flexible parts' old
    // sizes. Margins of 10 and 60 give the left one 100 * 10 / 70, about 14.3. With the width
    // flexible too, the parts 10, 30 and 60 simply double.
    for (auto& c : cases) {
        auto parent = makeView(CGRectMake(0, 0, 100, 100));
        auto child = makeView(CGRectMake(10, 10, 30, 30));
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        // The mask and the parent have to be set before this, because the child is adjusted as
        // part of the frame change itself; no layout pass is run here.
        parent->setFrame(CGRectMake(0, 0, 200, 150));
        SCOPED_TRACE(c.mask);
        expectRect(child->frame(), c.expected);
    }
    // Shrinking never gives a negative size; switching autoresizing off keeps children as they are.
    auto parent = makeView(CGRectMake(0, 0, 100, 100));
    auto child = makeView(CGRectMake(10, 10, 30, 30));
    child->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    parent->addSubview(child);
    // The parent loses 90 points and the child is only 30 wide, so the plain sum would be -60; the
    // width stops at zero.
    parent->setFrame(CGRectMake(0, 0, 10, 100));
    EXPECT_EQ(child->frame().size.width, 0);
    parent->setAutoresizesSubviews(false);
    parent->setFrame(CGRectMake(0, 0, 300, 100));
    EXPECT_EQ(child->frame().size.width, 0);
}

class CountingLayoutView : public UIView {
public:
    using UIView::UIView;
    void layoutSubviews() override { ++layouts; }
    int layouts { 0 };
};

TEST(UIView, LayoutRunsOncePerRequestAndOnResize)
{
    auto view = std::make_shared<CountingLayoutView>(CGRectMake(0, 0, 50, 50));
    // A new view starts out needing layout, so the first call runs it without a request. The
    // second call finds nothing pending.
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 1);
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 1);
    view->setFrame(CGRectMake(5, 5, 50, 50));
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 1) << "moving is not resizing";
    // The resize and the explicit request both ask for layout before the pass, and together they
    // cost one run.
    view->setFrame(CGRectMake(5, 5, 60, 50));
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 2);
    auto parent = makeView(CGRectMake(0, 0, 100, 100));
    parent->addSubview(view);
    parent->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 3) << "a view added to another lays out again";
}

TEST(UIView, ALayoutPassReachesEveryViewThatAskedHoweverDeepAndWhateverTheOrder)
{
    // root - middle - { first, leaf (deep below a chain), last }; the pass skips what has nothing to do.
    auto root = std::make_shared<CountingLayoutView>(CGRectMake(0, 0, 300, 300));
    auto middle = std::make_shared<CountingLayoutView>(CGRectMake(0, 0, 300, 300));
    auto chain = std::make_shared<CountingLayoutView>(CGRectMake(0, 0, 300, 300));
    auto leaf = std::make_shared<CountingLayoutView>(CGRectMake(0, 0, 10, 10));
    root->addSubview(middle);
    middle->addSubview(chain);
    chain->addSubview(leaf);
    root->layoutIfNeeded();
    for (auto* view : { root.get(), middle.get(), chain.get(), leaf.get() })
        EXPECT_EQ(view->layouts, 1);

    // Only the leaf is marked, and the views above it have no layout of their own to do. The pass
    // must still find its way down through them without laying them out.
    leaf->setNeedsLayout();
    root->layoutIfNeeded();
    EXPECT_EQ(leaf->layouts, 2) << "a view deep below views with nothing to do";
    EXPECT_EQ(chain->layouts, 1);
    EXPECT_EQ(root->layouts, 1);

    // A subtree that asked before it was moved under another view is laid out there.
    auto other = std::make_shared<CountingLayoutView>(CGRectMake(0, 0, 300, 300));
    // This settles the new parent first, so that what the later pass does comes from the moved
    // subtree alone. The leaf's request was made under the old tree and has to travel with the
    // chain.
    other->layoutIfNeeded();
    leaf->setNeedsLayout();
    chain->removeFromSuperview();
    other->addSubview(chain);
    other->layoutIfNeeded();
    EXPECT_EQ(leaf->layouts, 3);

    // A view laid out earlier in the pass that a later one marks again waits for the next pass, as it
    // would without the skipping.
    struct Marking : CountingLayoutView {
        using CountingLayoutView::CountingLayoutView;
        void layoutSubviews() override
        {
            CountingLayoutView::layoutSubviews();
            if (auto target = toMark.lock())
                target->setNeedsLayout();
            // The target is forgotten after one use, so this view marks it in one pass only.
            // Otherwise each later layout of this view could ask again and blur the counts below.
            toMark.reset();
        }
        std::weak_ptr<UIView> toMark;
    };
    auto first = std::make_shared<CountingLayoutView>(CGRectMake(0, 0, 10, 10));
    auto marking = std::make_shared<Marking>(CGRectMake(0, 0, 10, 10));
    other->addSubview(first);
    other->addSubview(marking);
    marking->toMark = first;
    // The first view was added earlier and is laid out before the marking one, so the mark arrives
    // when its turn has passed. The request must survive to the next pass, which runs it, and be
    // gone by the third.
    other->layoutIfNeeded();
    EXPECT_EQ(first->layouts, 1);
    other->layoutIfNeeded();
    EXPECT_EQ(first->layouts, 2);
    other->layoutIfNeeded();
    EXPECT_EQ(first->layouts, 2);
}

class CountingDrawView : public UIView {
public:
    using UIView::UIView;
    void drawRect(CGContext&) override { ++draws; }
    int draws { 0 };
};

TEST(UIView, RowsOutsideTheClipCostNothingUnlessSomethingOfThemReachesIn)
{
    auto list = makeView(CGRectMake(0, 0, 100, 100));
    list->setClipsToBounds(true);
    // Rows far below the list's clip: one whose cells lie within it, one whose cell pokes up into view,
    // and one whose cell has a cell of its own that does.
    auto far = makeView(CGRectMake(0, 500, 100, 40));
    auto farCell = std::make_shared<CountingDrawView>(CGRectMake(0, 0, 50, 40));
    far->addSubview(farCell);
    auto reaching = makeView(CGRectMake(0, 200, 100, 40));
    // The cell's negative offset lifts it out of its row: 200 - 150 puts it at 50 to 90 in the
    // list, in view although the row itself starts at 200.
    auto reachingCell = std::make_shared<CountingDrawView>(CGRectMake(0, -150, 50, 40));
    reachingCell->setBackgroundColor(UIColor::redColor());
    reaching->addSubview(reachingCell);
    auto deep = makeView(CGRectMake(0, 300, 100, 40));
    auto deepCell = makeView(CGRectMake(0, 0, 100, 40));
    // Two levels below the row, this one lands at 300 - 290 = 10, so it covers 10 to 30. A check
    // of the row and its direct cells alone would miss it.
    auto deepest = std::make_shared<CountingDrawView>(CGRectMake(60, -290, 30, 20));
    deepest->setBackgroundColor(UIColor::blueColor());
    deep->addSubview(deepCell);
    deepCell->addSubview(deepest);
    for (auto& row : { far, reaching, deep })
        list->addSubview(row);

    // At a scale of 1 a pixel is a point, so (10, 70) falls in the red cell and (70, 15) in the
    // blue one.
    auto context = CGContext::bitmap({ 100, 100 }, 1);
    list->renderInContext(*context);
    EXPECT_EQ(farCell->draws, 0);
    EXPECT_EQ(reachingCell->draws, 1);
    EXPECT_EQ(deepest->draws, 1);
    EXPECT_EQ(context->pixel(10, 70), (RGBA8 { 255, 0, 0, 255 }));
    EXPECT_EQ(context->pixel(70, 15), (RGBA8 { 0, 0, 255, 255 }));

    // Scrolled down to the far row, it is drawn.
    list->setBounds(CGRectMake(0, 480, 100, 100));
    list->renderInContext(*context);
    EXPECT_EQ(farCell->draws, 1);
}

TEST(UIView, HitTestingFindsTheDeepestInteractiveView)
{
    auto root = makeView(CGRectMake(0, 0, 300, 300), 1);
    auto box = makeView(CGRectMake(50, 50, 100, 100), 2);
    // In the root's coordinates this view covers 130 to 230, while the box ends at 150. So (140,
    // 140) can reach it, but (170, 170) cannot.
    auto spill = makeView(CGRectMake(80, 80, 100, 100), 3); // reaches outside the box
    auto top = makeView(CGRectMake(0, 0, 50, 50), 4);
    root->addSubview(box);
    box->addSubview(spill);
    box->addSubview(top);
    auto hit = [&](double x, double y) {
        auto v = root->hitTest(CGPointMake(x, y), nullptr);
        return v ? v->tag() : -1;
    };
    EXPECT_EQ(hit(60, 60), 4);
    EXPECT_EQ(hit(140, 140), 3);
    EXPECT_EQ(hit(170, 170), 1) << "outside the box, its subviews are not reached";
    EXPECT_EQ(hit(120, 60), 2);
    EXPECT_EQ(hit(400, 10), -1);
    top->setHidden(true);
    EXPECT_EQ(hit(60, 60), 2);
    // A view this close to transparent counts as invisible for touches, and its subviews go with
    // it, so the point falls through to the root.
    box->setAlpha(0.001);
    EXPECT_EQ(hit(60, 60), 1);
    box->setAlpha(1);
    box->setUserInteractionEnabled(false);
    EXPECT_EQ(hit(140, 140), 1) << "switching interaction off takes the whole subtree";
}

class UIViewDrawingTest : public ::testing::Test {
protected:
    // Each call draws into a fresh bitmap, so nothing from an earlier rendering can show through.
    // The view is drawn at its frame's position, and the point is given in those same coordinates,
    // not in pixels.
    RGBA8 renderAndRead(UIView& view, CGPoint p)
    {
        auto context = CGContext::bitmap(CGSizeMake(100, 100), 2);
        view.renderInContext(*context);
        return context->colorAt(p);
    }
};

TEST_F(UIViewDrawingTest, BackgroundCornersAlphaClippingAndHidden)
{
    auto view = makeView(CGRectMake(10, 10, 60, 60));
    view->setBackgroundColor(UIColor::redColor());
    view->layer().setCornerRadius(20);
    EXPECT_EQ(renderAndRead(*view, CGPointMake(40, 40)), (RGBA8 { 255, 0, 0, 255 }));
    // The point is (1, 1) in the view. The corner's arc is centred on (20, 20), about 26.9 away
    // and so beyond the radius of 20.
    EXPECT_EQ(renderAndRead(*view, CGPointMake(11, 11)).a, 0) << "the rounded corner is left out";
    EXPECT_EQ(renderAndRead(*view, CGPointMake(80, 80)).a, 0);

    auto child = makeView(CGRectMake(40, 40, 60, 60));
    child->setBackgroundColor(UIColor::blueColor());
    // The child covers 50 to 110 here and its parent ends at 70, so (80, 80) shows the child only
    // while the parent does not clip.
    view->addSubview(child);
    EXPECT_EQ(renderAndRead(*view, CGPointMake(80, 80)), (RGBA8 { 0, 0, 255, 255 })) << "not clipped by default";
    view->setClipsToBounds(true);
    EXPECT_EQ(renderAndRead(*view, CGPointMake(80, 80)).a, 0);

    view->setAlpha(0.5);
    RGBA8 half = renderAndRead(*view, CGPointMake(30, 30));
    EXPECT_NEAR(half.a, 128, 2);
    view->setHidden(true);
    EXPECT_EQ(renderAndRead(*view, CGPointMake(30, 30)).a, 0);
}

TEST_F(UIViewDrawingTest, BorderIsDrawnInsideTheBoundsAboveSubviews)
{
    auto view = makeView(CGRectMake(0, 0, 50, 50));
    auto child = makeView(CGRectMake(0, 0, 50, 50));
    child->setBackgroundColor(UIColor::whiteColor());
    view->addSubview(child);
    view->layer().setBorderWidth(4);
    view->layer().setBorderColor(UIColor::greenColor());
    // The white child fills the bounds up to the edge, so green at x = 1 means the border is
    // painted after it. The empty point at x = 51 shows that no part of the border reaches
    // outwards.
    EXPECT_EQ(renderAndRead(*view, CGPointMake(1, 25)), (RGBA8 { 0, 255, 0, 255 }));
    EXPECT_EQ(renderAndRead(*view, CGPointMake(25, 25)), (RGBA8 { 255, 255, 255, 255 }));
    EXPECT_EQ(renderAndRead(*view, CGPointMake(51, 25)).a, 0);
}

TEST(UIViewAnimation, NewValuesApplyAtOnceAndCompletionWaitsForTheClock)
{
    NSRunLoop::resetForTesting();
    auto clock = ManualClock::install();
    auto view = makeView(CGRectMake(0, 0, 10, 10));
    int completions = 0;
    // The change block runs within the call, so alpha reads its final value straight away. Adding
    // the flag counts the completion only when it reports a finished animation.
    UIView::animateWithDuration(0.3, [&] { view->setAlpha(0); }, [&](bool finished) { completions += finished; });
    EXPECT_EQ(view->alpha(), 0);
    clock->advance(0.29);
    EXPECT_EQ(completions, 0);
    clock->advance(0.01);
    EXPECT_EQ(completions, 1);
    // Without a duration the completion still comes later, on the next turn of the loop.
    UIView::animateWithDuration(0, [&] { view->setAlpha(1); }, [&](bool) { ++completions; });
    EXPECT_EQ(completions, 1);
    // The clock is not advanced here: running the loop is enough to deliver the completion of an
    // animation without a duration.
    NSRunLoop::main().runUntilIdle();
    EXPECT_EQ(completions, 2);
    int stops = 0;
    UIView::beginAnimations();
    UIView::setAnimationDuration(0.5);
    UIView::setAnimationDidStopCallback([&] { ++stops; });
    // The duration and the stop callback are set before the change they apply to. The centre takes
    // its new value at once, and the callback comes when the clock has moved the full 0.5 seconds.
    view->setCenter(CGPointMake(50, 50));
    UIView::commitAnimations();
    EXPECT_EQ(view->center(), CGPointMake(50, 50));
    clock->advance(0.5);
    EXPECT_EQ(stops, 1);
    NSRunLoop::resetForTesting();
    Clock::setCurrent(std::make_shared<SystemClock>());
}

}
