/*
 * Keeps the view tree, its geometry, and the layout, hit-testing and responder rules built on it.
 * A superview owns its subviews through shared pointers, and each child points back with a plain
 * pointer that attaching and detaching keep in step. Position is stored as bounds, centre and
 * transform; the frame is worked out from them. The animatable setters record the change for a
 * running animation block, store the value, then report a display change. A new size goes on to
 * the subviews and marks layout, which layoutIfNeeded later carries out from the top down.
 */
#include "platform/ui/UIView.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSAutoreleasePool.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIViewAnimationState.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

#include <algorithm>
#include <cmath>

void CALayer::changed()
{
    UIView::noteDisplayChange();
}

UIView::UIView()
    : UIView(CGRectZero)
{
}

// Fills the fields directly instead of calling setFrame, so no size hooks run during construction.
// A frame of 100 x 50 at (10, 20) gives bounds at the origin and the centre (60, 45).
UIView::UIView(const CGRect& frame)
{
    m_bounds = CGRectMake(0, 0, frame.size.width, frame.size.height);
    m_center = CGPointMake(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2);
}

UIView::~UIView()
{
    if (isFirstResponder())
        resignFirstResponder();
    // Subviews and recognisers may be held elsewhere and outlive this view; their plain pointers
    // back to it have to be cleared.
    for (auto& child : m_subviews)
        child->m_superview = nullptr;
    for (auto& recognizer : m_gestureRecognizers)
        recognizer->attachTo(nullptr);
}

// Animated properties -------------------------------------------------------------------------------

template<typename T, typename Slot>
void UIView::trackChange(Slot UIViewAnimationState::*slot, const T& shown, const T& value, bool changed)
{
    // Setters call this before storing, passing the value seen on screen. Outside an animation
    // block a real change drops the running animation of that property, so the new value shows at
    // once, while setting the same value again lets it run on.
    auto timing = UIViewAnimationState::currentTiming();
    if (!timing) {
        if (changed && m_animationState)
            (m_animationState.get()->*slot).reset();
        return;
    }
    // The same value again with nothing moving: nothing to show.
    if (!changed && !(m_animationState && (m_animationState.get()->*slot)))
        return;
    if (!m_animationState)
        m_animationState = std::make_unique<UIViewAnimationState>();
    // The new animation starts from the shown value, so one that interrupts another carries on
    // from where the view appears to be. It replaces the earlier animation of this property and
    // leaves the other properties' slots alone.
    m_animationState.get()->*slot = UIViewPropertyAnimation<T> { shown, value, timing };
    registerAnimating();
}

// Geometry ------------------------------------------------------------------------------------------

CGRect UIView::frame() const
{
    // The transform works around the view's centre, so the box is built around zero, transformed,
    // then moved. A 100 x 50 view centred at (60, 45) and turned by a quarter has the frame (35,
    // -5) with size 50 x 100.
    CGRect local = CGRectMake(-m_bounds.size.width / 2, -m_bounds.size.height / 2, m_bounds.size.width, m_bounds.size.height);
    if (!CGAffineTransformIsIdentity(m_transform))
        local = CGRectApplyAffineTransform(local, m_transform);
    return CGRectOffset(local, m_center.x, m_center.y);
}

void UIView::setFrame(const CGRect& frameIn)
{
    // A negative width or height is turned into the same area with positive sides before anything
    // is derived from it.
    CGRect frame = CGRectStandardize(frameIn);
    CGSize oldSize = m_bounds.size;
    CGSize newSize = frame.size;
    if (!CGAffineTransformIsIdentity(m_transform)) {
        // With a transform, the frame is the transformed box: keep the transform and fit the size into it.
        // The box of a w x h bounds is (|a|w + |c|h) x (|b|w + |d|h); solved for w and h, so a view turned
        // by a quarter swaps its sides. Where that has no single answer (45 degrees), scale as a unit square.
        double a = std::fabs(m_transform.a), b = std::fabs(m_transform.b), c = std::fabs(m_transform.c), d = std::fabs(m_transform.d);
        double determinant = a * d - b * c;
        CGRect unit = CGRectApplyAffineTransform(CGRectMake(0, 0, 1, 1), m_transform);
        if (std::fabs(determinant) > 1e-9) {
            // For a quarter turn a and d are 0, b and c are 1, and the determinant is -1. A frame
            // of 50 x 100 then gives a width of -100 / -1 = 100 and a height of -50 / -1 = 50.
            newSize = CGSizeMake((d * frame.size.width - c * frame.size.height) / determinant,
                (a * frame.size.height - b * frame.size.width) / determinant);
            // Some boxes cannot come from the given angle. At 30 degrees a frame of 100 x 10
            // solves to a height of about -83, which is held at zero.
            newSize = CGSizeMake(std::max(newSize.width, 0.0), std::max(newSize.height, 0.0));
        } else if (unit.size.width > 0 && unit.size.height > 0) {
            // At 45 degrees the unit square's box is about 1.414 wide, so a frame of 141.4 x 141.4
            // gives bounds of 100 x 100.
            newSize = CGSizeMake(frame.size.width / unit.size.width, frame.size.height / unit.size.height);
        }
    }
    CGPoint newCenter = CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame));
    // The bounds origin is kept, so setting a frame does not move scrolled content.
    CGRect newBounds = CGRectMake(m_bounds.origin.x, m_bounds.origin.y, newSize.width, newSize.height);
    trackChange(&UIViewAnimationState::center, presentationCenter(), newCenter, newCenter != m_center);
    trackChange(&UIViewAnimationState::bounds, presentationBounds(), newBounds, newBounds != m_bounds);
    // Compared before the fields are overwritten; afterwards old and new would be equal.
    bool moved = newCenter != m_center || newBounds != m_bounds;
    m_center = newCenter;
    m_bounds = newBounds;
    // The same frame again changes nothing on screen (an animation block notes its own change).
    if (moved)
        noteDisplayChange();
    // Runs once centre and bounds are stored, so the hooks read the new geometry. A move without a
    // new size starts no layout.
    if (oldSize != newSize)
        sizeDidChange(oldSize);
}

// The centre stays, so the view grows evenly to both sides: widening from 100 to 200 around the
// centre x 60 moves the frame's left edge from 10 to -40. Changing just the origin shifts the
// content and does not call sizeDidChange.
void UIView::setBounds(const CGRect& boundsIn)
{
    CGRect bounds = CGRectStandardize(boundsIn);
    CGSize oldSize = m_bounds.size;
    bool changed = bounds != m_bounds;
    trackChange(&UIViewAnimationState::bounds, presentationBounds(), bounds, changed);
    m_bounds = bounds;
    if (changed)
        noteDisplayChange();
    if (oldSize != bounds.size)
        sizeDidChange(oldSize);
}

void UIView::setCenter(CGPoint center)
{
    bool changed = center != m_center;
    trackChange(&UIViewAnimationState::center, presentationCenter(), center, changed);
    m_center = center;
    if (changed)
        noteDisplayChange();
}

// Bounds and centre keep their values, so a scale or a turn runs no autoresizing and asks for no
// layout, though frame() now answers differently.
void UIView::setTransform(const CGAffineTransform& transform)
{
    bool changed = !(transform == m_transform);
    trackChange(&UIViewAnimationState::transform, presentationTransform(), transform, changed);
    m_transform = transform;
    if (changed)
        noteDisplayChange();
}

void UIView::sizeDidChange(CGSize oldSize)
{
    if (m_autoresizesSubviews) {
        // Subviews are resized first, by a copy of the list because their size hooks may change
        // it. By the time boundsSizeDidChange runs, they already have their new frames.
        for (auto& child : std::vector(m_subviews))
            child->applyAutoresizing(oldSize, m_bounds.size);
    }
    setNeedsLayout();
    // The superview may place its subviews by their sizes, so it is laid out again too.
    if (m_superview)
        m_superview->setNeedsLayout();
    boundsSizeDidChange(oldSize);
}

namespace {

// Shares a change of the superview's extent among the flexible parts of one axis (margin before, size,
// margin after), in proportion to their current lengths, or evenly when they are all zero.
void resizeAxis(double delta, bool flexBefore, bool flexSize, bool flexAfter, double& before, double& size, double after)
{
    int count = int(flexBefore) + int(flexSize) + int(flexAfter);
    if (count == 0 || delta == 0)
        return;
    // Fixed parts stay out of the total. With 100 to share, a flexible margin of 20 and a flexible
    // size of 60 make 80, so the margin gains 25 and the size 75.
    double total = (flexBefore ? before : 0) + (flexSize ? size : 0) + (flexAfter ? after : 0);
    double shareBefore, shareSize;
    if (total > 0) {
        shareBefore = flexBefore ? delta * before / total : 0;
        shareSize = flexSize ? delta * size / total : 0;
    } else {
        // With nothing to be in proportion to, each flexible part takes an equal share: 30 among
        // three gives 10 each. The share of the far margin is not returned, since it follows from
        // the other two.
        shareBefore = flexBefore ? delta / count : 0;
        shareSize = flexSize ? delta / count : 0;
    }
    before += shareBefore;
    size = std::max(0.0, size + shareSize);
}

}

void UIView::applyAutoresizing(CGSize oldSuper, CGSize newSuper)
{
    unsigned m = m_autoresizingMask;
    if (m == UIViewAutoresizingNone)
        return;
    CGRect f = frame();
    // The far margins are measured against the old superview size. A child 280 wide at x 20 in 320
    // has 20 on the right; with flexible width alone and a superview of 480 it becomes 440 wide
    // and still has 20 there.
    double x = f.origin.x, w = f.size.width, right = oldSuper.width - f.origin.x - f.size.width;
    double y = f.origin.y, h = f.size.height, bottom = oldSuper.height - f.origin.y - f.size.height;
    resizeAxis(newSuper.width - oldSuper.width, m & UIViewAutoresizingFlexibleLeftMargin,
        m & UIViewAutoresizingFlexibleWidth, m & UIViewAutoresizingFlexibleRightMargin, x, w, right);
    resizeAxis(newSuper.height - oldSuper.height, m & UIViewAutoresizingFlexibleTopMargin,
        m & UIViewAutoresizingFlexibleHeight, m & UIViewAutoresizingFlexibleBottomMargin, y, h, bottom);
    setFrame(CGRectMake(x, y, w, h));
}

// Appearance ----------------------------------------------------------------------------------------

void UIView::setAlpha(double alpha)
{
    // Limited before the comparison, so setting 1.5 on an opaque view counts as no change.
    double value = std::clamp(alpha, 0.0, 1.0);
    bool changed = value != m_alpha;
    trackChange(&UIViewAnimationState::alpha, presentationAlpha(), value, changed);
    m_alpha = value;
    if (changed)
        noteDisplayChange();
}

void UIView::setHidden(bool hidden)
{
    if (m_hidden == hidden)
        return;
    m_hidden = hidden;
    // A hidden view must not keep receiving keys, so a first responder in this subtree is asked to
    // resign. The flag is already set when its callbacks run.
    if (hidden && UIResponder::currentFirstResponder()) {
        if (auto* view = dynamic_cast<UIView*>(UIResponder::currentFirstResponder()); view && (view == this || view->isDescendantOfView(this)))
            view->resignFirstResponder();
    }
    // Shown or hidden under a hidden view (a spinner in a page that is not shown) changes nothing seen.
    if (m_superview ? m_superview->isShownInWindow() : dynamic_cast<UIWindow*>(this) != nullptr)
        noteDisplayChange();
}

void UIView::setBackgroundColor(std::optional<UIColor> color)
{
    bool changed = color != m_backgroundColor;
    trackChange(&UIViewAnimationState::backgroundColor, presentationBackgroundColor(), color, changed);
    m_backgroundColor = std::move(color);
    if (changed)
        noteDisplayChange();
}

void UIView::setContentMode(UIViewContentMode mode)
{
    if (mode == m_contentMode)
        return;
    m_contentMode = mode;
    noteDisplayChange();
}

// The nearest view with its own tint decides, starting here; when none has one, the answer is a
// standard blue. Nothing is cached, so moving a view to another superview changes its answer.
UIColor UIView::tintColor() const
{
    for (const UIView* v = this; v; v = v->m_superview) {
        if (v->m_tintColor)
            return *v->m_tintColor;
    }
    return UIColor::colorWithRed(0, 122.0 / 255, 1, 1);
}

void UIView::setTintColor(std::optional<UIColor> color)
{
    m_tintColor = std::move(color);
    noteDisplayChange();
    notifyTintChange();
}

void UIView::notifyTintChange()
{
    // The hook runs before the walk, so a view may rebuild its own subviews in it, as the toolbar
    // does. The list is walked directly, so a subview's hook must leave its superview's list
    // alone.
    tintColorDidChange();
    for (auto& subview : m_subviews) {
        // A subview with its own tint shields everything below it, whose colour has not changed.
        if (!subview->m_tintColor)
            subview->notifyTintChange();
    }
}

std::shared_ptr<UIView> UIView::viewWithTag(int tag)
{
    // Depth first, this view before its subviews: with duplicate tags an ancestor wins over its
    // descendants, and an earlier sibling's subtree over a later one.
    if (m_tag == tag)
        return sharedAs<UIView>();
    for (auto& child : m_subviews) {
        if (auto found = child->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

// The tree ------------------------------------------------------------------------------------------

std::shared_ptr<UIView> UIView::superviewShared() const
{
    return m_superview ? m_superview->sharedAs<UIView>() : nullptr;
}

UIWindow* UIView::window() const
{
    // Found by climbing to the top each time, so it costs the depth of the tree. A window answers
    // itself; a tree that is not in a window answers null.
    const UIView* v = this;
    while (v->m_superview)
        v = v->m_superview;
    return dynamic_cast<UIWindow*>(const_cast<UIView*>(v));
}

bool UIView::isShownInWindow() const
{
    // One hidden view on the path is enough for false, the window included. Alpha is not
    // considered.
    const UIView* v = this;
    for (; v->m_superview; v = v->m_superview) {
        if (v->m_hidden)
            return false;
    }
    return !v->m_hidden && dynamic_cast<const UIWindow*>(v);
}

bool UIView::isDescendantOfView(const UIView* view) const
{
    for (const UIView* v = this; v; v = v->m_superview) {
        if (v == view)
            return true;
    }
    return false;
}

void UIView::notifyWindowChange(UIWindow* newWindow, bool before)
{
    // A controller's root view tells its controller, which may appear or disappear with it.
    auto controller = m_viewController ? m_viewController->weak_from_this().lock() : nullptr;
    // Called twice for a change of window: before the tree is altered and after. Each view hears
    // it ahead of its subviews, and its controller right after it; the controller is held for the
    // duration because a hook may release it.
    if (before) {
        willMoveToWindow(newWindow);
        if (m_viewController)
            m_viewController->viewWillMoveToWindow(newWindow);
    } else {
        didMoveToWindow();
        if (m_viewController)
            m_viewController->viewDidMoveToWindow();
    }
    // The hooks may add or remove subviews, so a copy is walked, which also keeps each of them
    // alive until its turn is over.
    for (auto& child : std::vector(m_subviews))
        child->notifyWindowChange(newWindow, before);
}

void UIView::detachFromSuperview(bool notify)
{
    UIView* parent = m_superview;
    if (!parent)
        return;
    // Has to be read while the view is still attached; after the link is cut window() would no
    // longer find it.
    UIWindow* oldWindow = window();
    // attachSubview passes false when it moves a view to a new superview and sends the hooks for
    // the whole move itself.
    if (notify) {
        parent->willRemoveSubview(this);
        willMoveToSuperview(nullptr);
        if (oldWindow)
            notifyWindowChange(nullptr, true);
    }
    // A first responder in this subtree resigns while the tree is intact, so its callbacks can
    // still find their window and superview.
    if (oldWindow) {
        if (auto* responder = UIResponder::currentFirstResponder()) {
            if (auto* view = dynamic_cast<UIView*>(responder); view && view->isDescendantOfView(this))
                view->resignFirstResponder();
        }
    }
    auto& siblings = parent->m_subviews;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& v) { return v.get() == this; });
    std::shared_ptr<UIView> keepAlive;
    if (it != siblings.end()) {
        // The superview's list may hold the last reference; without this copy, erasing would
        // destroy the view in the middle of the method.
        keepAlive = *it;
        siblings.erase(it);
    }
    m_superview = nullptr;
    parent->setNeedsLayout();
    noteDisplayChange();
    if (notify) {
        didMoveToSuperview();
        if (oldWindow)
            notifyWindowChange(nullptr, false);
    }
    // A view may be removed from inside one of its own calls (a panel closing from its button): it lives
    // until that call has returned.
    NSAutoreleasePool::autorelease(std::move(keepAlive));
}

void UIView::attachSubview(const std::shared_ptr<UIView>& view, size_t index)
{
    // Attaching a view to itself or to one of its descendants would close a loop, and the climbs
    // through m_superview would never end. Such calls, and a null view, are ignored.
    if (!view || view.get() == this || isDescendantOfView(view.get()))
        return;
    if (view->m_superview == this) {
        // Only a move within the same superview.
        auto it = std::find(m_subviews.begin(), m_subviews.end(), view);
        size_t from = size_t(it - m_subviews.begin());
        m_subviews.erase(it);
        // The index counts places before the removal. Moving A to index 2 in A, B, C leaves B, C
        // and lowers the index to 1, giving B, A, C: A still lands in front of C in the list.
        if (index > from)
            --index;
        m_subviews.insert(m_subviews.begin() + std::min(index, m_subviews.size()), view);
        noteDisplayChange();
        return;
    }
    std::shared_ptr<UIView> keep = view;
    UIWindow* newWindow = window();
    // Both windows are read before the view is detached. When they are the same, the window hooks
    // stay silent, so a move inside one window does not look like a disappearance.
    UIWindow* oldWindow = view->window();
    if (view->m_superview)
        view->detachFromSuperview(false);
    view->willMoveToSuperview(this);
    if (newWindow != oldWindow)
        view->notifyWindowChange(newWindow, true);
    // The index is limited here and not earlier, because the hooks just called may have changed
    // the number of subviews.
    m_subviews.insert(m_subviews.begin() + std::min(index, m_subviews.size()), view);
    view->m_superview = this;
    // Must follow the assignment of the superview: the mark climbs through it, and otherwise the
    // new ancestors would not know there is layout to do below them.
    view->setNeedsLayout();
    setNeedsLayout();
    noteDisplayChange();
    view->didMoveToSuperview();
    if (newWindow != oldWindow)
        view->notifyWindowChange(newWindow, false);
    didAddSubview(view.get());
}

void UIView::addSubview(const std::shared_ptr<UIView>& view)
{
    // On top of whatever is there once it lands, even siblings its willMoveToSuperview adds.
    attachSubview(view, SIZE_MAX);
}

void UIView::insertSubview(const std::shared_ptr<UIView>& view, size_t index)
{
    attachSubview(view, index);
}

void UIView::insertSubviewAbove(const std::shared_ptr<UIView>& view, const UIView* sibling)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [sibling](const auto& v) { return v.get() == sibling; });
    // One place after the sibling, or on top when it is not a subview here.
    attachSubview(view, it == m_subviews.end() ? m_subviews.size() : size_t(it - m_subviews.begin()) + 1);
}

void UIView::insertSubviewBelow(const std::shared_ptr<UIView>& view, const UIView* sibling)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [sibling](const auto& v) { return v.get() == sibling; });
    // Taking the sibling's own index pushes it one place up. An unknown sibling puts the view at
    // the very back.
    attachSubview(view, it == m_subviews.end() ? 0 : size_t(it - m_subviews.begin()));
}

void UIView::bringSubviewToFront(const UIView* view)
{
    // The last subview is the front one, which hit testing tries first. Reordering sends no hooks
    // and asks for no layout; a view that is not a subview here is ignored.
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [view](const auto& v) { return v.get() == view; });
    if (it == m_subviews.end())
        return;
    auto keep = *it;
    m_subviews.erase(it);
    m_subviews.push_back(keep);
    noteDisplayChange();
}

void UIView::sendSubviewToBack(const UIView* view)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [view](const auto& v) { return v.get() == view; });
    if (it == m_subviews.end())
        return;
    // The copy keeps the view alive between leaving the list and going back in.
    auto keep = *it;
    m_subviews.erase(it);
    m_subviews.insert(m_subviews.begin(), keep);
    noteDisplayChange();
}

void UIView::exchangeSubviewAtIndex(size_t a, size_t b)
{
    // An index past the end leaves the order untouched.
    if (a >= m_subviews.size() || b >= m_subviews.size())
        return;
    std::swap(m_subviews[a], m_subviews[b]);
    noteDisplayChange();
}

void UIView::removeFromSuperview()
{
    // The superview may hold the last reference; keep this view alive until the hooks have run.
    auto keep = weak_from_this().lock();
    detachFromSuperview(true);
}

// Layout --------------------------------------------------------------------------------------------

void UIView::setNeedsLayout()
{
    m_needsLayout = true;
    // The climb stops at the first ancestor already marked, since an earlier climb has marked
    // those above it. Marking many views of one subtree therefore costs little.
    for (UIView* above = m_superview; above && !above->m_descendantNeedsLayout; above = above->m_superview)
        above->m_descendantNeedsLayout = true;
    noteDisplayChange();
}

void UIView::layoutIfNeeded()
{
    // Long lists hold many views that have nothing to lay out: their subtrees are not walked.
    if (!m_needsLayout && !m_descendantNeedsLayout)
        return;
    auto keep = weak_from_this().lock();
    // Cleared first, so that what this pass marks again is seen by the next one.
    m_descendantNeedsLayout = false;
    if (m_needsLayout) {
        if (m_viewController)
            m_viewController->viewWillLayoutSubviews();
        // A view is laid out before its subviews, so the frames it gives them here are in place
        // when their own turn comes further down in the same pass.
        layoutSubviews();
        if (m_viewController)
            m_viewController->viewDidLayoutSubviews();
        // Changes the layout itself makes (adding subviews, sizing them) are part of this pass.
        m_needsLayout = false;
    }
    // Layout may add or remove subviews; walk a copy, when there is anything to walk (a long list's
    // copy would cost more than its clean rows).
    bool childWork = std::any_of(m_subviews.begin(), m_subviews.end(),
        [](const std::shared_ptr<UIView>& child) { return child->m_needsLayout || child->m_descendantNeedsLayout; });
    if (!childWork)
        return;
    // Clean subviews return from this call at once; those marked, or with marked descendants, do
    // the work.
    for (auto& child : std::vector(m_subviews))
        child->layoutIfNeeded();
}

void UIView::sizeToFit()
{
    CGSize size = sizeThatFits(m_bounds.size);
    // The frame's top left corner stays in place, not the centre. Going through setFrame lets the
    // new size reach the subviews and the layout marks.
    CGRect f = frame();
    setFrame(CGRectMake(f.origin.x, f.origin.y, size.width, size.height));
}

void UIView::setNeedsDisplay()
{
    // A spinner turning in a page that is not shown costs no frame.
    if (isShownInWindow())
        noteDisplayChange();
}

// Hit testing and coordinates -------------------------------------------------------------------------

bool UIView::pointInside(CGPoint point, UIEvent*) const
{
    return CGRectContainsPoint(m_bounds, point);
}

std::shared_ptr<UIView> UIView::hitTest(CGPoint point, UIEvent* event)
{
    // Any of these rules out the whole subtree, not just this view.
    if (m_hidden || !m_userInteractionEnabled || m_alpha < 0.01)
        return nullptr;
    // Tested before the subviews, so a part of a subview that sticks out of this view receives no
    // touches unless pointInside is overridden.
    if (!pointInside(point, event))
        return nullptr;
    // From front to back, with the point converted into each subview's own coordinates. The first
    // hit wins, and this view answers for itself when no subview does.
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        auto child = *it;
        if (auto hit = child->hitTest(child->pointFromSuperview(point), event))
            return hit;
    }
    return sharedAs<UIView>();
}

CGPoint UIView::pointToSuperview(CGPoint p) const
{
    // Measured from the centre of the bounds, whose origin acts as a scroll offset. With bounds of
    // 100 x 200 at (0, 100) and the centre (50, 100), the point (10, 120) becomes (-40, -80) and
    // then (10, 20).
    CGPoint local = CGPointMake(p.x - m_bounds.origin.x - m_bounds.size.width / 2, p.y - m_bounds.origin.y - m_bounds.size.height / 2);
    if (!CGAffineTransformIsIdentity(m_transform))
        local = CGPointApplyAffineTransform(local, m_transform);
    return CGPointMake(local.x + m_center.x, local.y + m_center.y);
}

CGPoint UIView::pointFromSuperview(CGPoint p) const
{
    // The steps of pointToSuperview undone in reverse order, so (10, 20) in that example comes
    // back as (10, 120). The two have to be changed together.
    CGPoint local = CGPointMake(p.x - m_center.x, p.y - m_center.y);
    if (!CGAffineTransformIsIdentity(m_transform))
        local = CGPointApplyAffineTransform(local, CGAffineTransformInvert(m_transform));
    return CGPointMake(local.x + m_bounds.origin.x + m_bounds.size.width / 2, local.y + m_bounds.origin.y + m_bounds.size.height / 2);
}

namespace {

// The chain from a view up to its topmost ancestor, the view itself first.
std::vector<const UIView*> ancestry(const UIView* view)
{
    std::vector<const UIView*> chain;
    for (const UIView* v = view; v; v = v->superview())
        chain.push_back(v);
    return chain;
}

}

CGPoint UIView::convertPointToView(CGPoint point, const UIView* view) const
{
    if (view == this)
        return point;
    // Both chains start at the view and end at its topmost ancestor, so a step up is an index
    // further and a step down an index back.
    auto up = ancestry(this);
    if (!view) {
        // The window's coordinates, or those of the topmost ancestor out of a window.
        for (size_t i = 0; i + 1 < up.size(); ++i)
            point = up[i]->pointToSuperview(point);
        return point;
    }
    auto down = ancestry(view);
    // Up to the nearest common ancestor, then down to the target.
    size_t common = up.size();
    size_t commonInDown = down.size();
    // The outer loop climbs from this view, so the first match is the nearest common ancestor.
    // Going through that one avoids transforms that would cancel out.
    for (size_t i = 0; i < up.size() && common == up.size(); ++i) {
        for (size_t j = 0; j < down.size(); ++j) {
            if (up[i] == down[j]) {
                common = i;
                commonInDown = j;
                break;
            }
        }
    }
    // Here the topmost views convert as well, unlike in the loop for a null view, so two windows
    // at different places on the screen are told apart.
    if (common == up.size()) {
        // Different trees (two windows): meet in screen coordinates.
        for (auto* v : up)
            point = v->pointToSuperview(point);
        for (size_t j = down.size(); j-- > 0;)
            point = down[j]->pointFromSuperview(point);
        return point;
    }
    // With chains L, P, W and B, Q, W the common index is 2 in both: up through L and P, then down
    // through Q and B. When the target is itself an ancestor, the second loop has nothing to do.
    for (size_t i = 0; i < common; ++i)
        point = up[i]->pointToSuperview(point);
    for (size_t j = commonInDown; j-- > 0;)
        point = down[j]->pointFromSuperview(point);
    return point;
}

CGPoint UIView::convertPointFromView(CGPoint point, const UIView* view) const
{
    if (view)
        return view->convertPointToView(point, this);
    // From the coordinates of this view's window (or topmost ancestor).
    auto up = ancestry(this);
    // Starts below the topmost ancestor, whose coordinates the point is already in. The chain
    // holds at least this view, so the subtraction cannot go below zero.
    for (size_t j = up.size() - 1; j-- > 0;)
        point = up[j]->pointFromSuperview(point);
    return point;
}

namespace {

// The bounding box of a rectangle's corners mapped by the function.
template<typename Map>
CGRect mapRect(const CGRect& rect, Map map)
{
    // Under a rotation any corner may become the outermost, so all four are mapped. The result is
    // a box around them: a 10 x 10 square turned by 45 degrees gives about 14.1 x 14.1, and
    // converting that back gives 20 x 20, not the original.
    CGPoint corners[4] = { rect.origin, CGPointMake(CGRectGetMaxX(rect), rect.origin.y),
        CGPointMake(rect.origin.x, CGRectGetMaxY(rect)), CGPointMake(CGRectGetMaxX(rect), CGRectGetMaxY(rect)) };
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (auto& c : corners) {
        CGPoint p = map(c);
        minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}

}

CGRect UIView::convertRectToView(const CGRect& rect, const UIView* view) const
{
    return mapRect(rect, [&](CGPoint p) { return convertPointToView(p, view); });
}

CGRect UIView::convertRectFromView(const CGRect& rect, const UIView* view) const
{
    return mapRect(rect, [&](CGPoint p) { return convertPointFromView(p, view); });
}

// Gestures and responders -------------------------------------------------------------------------

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer)
{
    if (!recognizer || std::find(m_gestureRecognizers.begin(), m_gestureRecognizers.end(), recognizer) != m_gestureRecognizers.end())
        return;
    // A recogniser belongs to one view at a time. Removal detaches it, so it has to come before
    // attachTo, or the new link would be cleared.
    if (UIView* old = recognizer->view())
        old->removeGestureRecognizer(recognizer.get());
    m_gestureRecognizers.push_back(recognizer);
    recognizer->attachTo(this);
}

void UIView::removeGestureRecognizer(const UIGestureRecognizer* recognizer)
{
    auto it = std::find_if(m_gestureRecognizers.begin(), m_gestureRecognizers.end(), [recognizer](const auto& r) { return r.get() == recognizer; });
    if (it == m_gestureRecognizers.end())
        return;
    // The list may hold the last reference, and the recogniser is still needed after it has been
    // erased.
    auto keep = *it;
    m_gestureRecognizers.erase(it);
    keep->attachTo(nullptr);
    // Removed from inside its own action, the recogniser lives until the action has returned.
    NSAutoreleasePool::autorelease(std::move(keep));
}

UIResponder* UIView::nextResponder() const
{
    // A controller's root view hands events to the controller before they go further up; other
    // views hand them to the superview, and the topmost one to nobody.
    if (m_viewController)
        return m_viewController;
    return m_superview;
}

bool UIView::endEditing(bool force)
{
    auto* view = dynamic_cast<UIView*>(UIResponder::currentFirstResponder());
    // Nothing is being edited in this subtree, which counts as success.
    if (!view || (view != this && !view->isDescendantOfView(this)))
        return true;
    // The flag is static, and resignFirstResponder reads it to skip the delegate's veto, as in the
    // text view. Putting back the previous value instead of false keeps an outer forced end in
    // force when a callback calls this again.
    bool previous = s_endingByForce;
    s_endingByForce = force;
    bool resigned = view->resignFirstResponder();
    s_endingByForce = previous;
    return resigned;
}
