#pragma once
// A rectangle on screen that draws itself and its subviews and receives touches.
// Geometry as on the platform: `center` and `bounds` are stored, `frame` is derived from them and the
// transform. A view owns its subviews; its superview pointer is only a back-link, valid from the
// constructor on, so views may build their subviews in their constructors. Main thread only.
#include "platform/graphics/Geometry.h"
#include "platform/graphics/UIColor.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIResponder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CGContext;
class UIGestureRecognizer;
class UIViewAnimationState;
class UIViewController;
class UIWindow;

enum UIViewAutoresizing : unsigned {
    UIViewAutoresizingNone = 0,
    UIViewAutoresizingFlexibleLeftMargin = 1 << 0,
    UIViewAutoresizingFlexibleWidth = 1 << 1,
    UIViewAutoresizingFlexibleRightMargin = 1 << 2,
    UIViewAutoresizingFlexibleTopMargin = 1 << 3,
    UIViewAutoresizingFlexibleHeight = 1 << 4,
    UIViewAutoresizingFlexibleBottomMargin = 1 << 5,
};

enum class UIViewContentMode {
    ScaleToFill, ScaleAspectFit, ScaleAspectFill, Redraw, Center, Top, Bottom, Left, Right,
    TopLeft, TopRight, BottomLeft, BottomRight,
};

enum UIViewAnimationOptions : unsigned {
    UIViewAnimationOptionNone = 0,
    UIViewAnimationOptionAllowUserInteraction = 1 << 1,
    UIViewAnimationOptionBeginFromCurrentState = 1 << 2,
    UIViewAnimationOptionCurveEaseInOut = 0 << 16,
    UIViewAnimationOptionCurveEaseIn = 1 << 16,
    UIViewAnimationOptionCurveEaseOut = 2 << 16,
    UIViewAnimationOptionCurveLinear = 3 << 16,
    UIViewAnimationOptionTransitionNone = 0 << 20,
    UIViewAnimationOptionTransitionFlipFromLeft = 1 << 20,
    UIViewAnimationOptionTransitionFlipFromRight = 2 << 20,
    UIViewAnimationOptionTransitionCurlUp = 3 << 20,
    UIViewAnimationOptionTransitionCurlDown = 4 << 20,
    UIViewAnimationOptionTransitionCrossDissolve = 5 << 20,
    UIViewAnimationOptionTransitionFlipFromTop = 6 << 20,
    UIViewAnimationOptionTransitionFlipFromBottom = 7 << 20,
};

class UIView : public UIResponder {
public:
    UIView();
    explicit UIView(const CGRect& frame);
    ~UIView() override;

    // Geometry.
    CGRect frame() const;
    virtual void setFrame(const CGRect& frame);
    CGRect bounds() const { return m_bounds; }
    virtual void setBounds(const CGRect& bounds);
    CGPoint center() const { return m_center; }
    void setCenter(CGPoint center);
    CGAffineTransform transform() const { return m_transform; }
    void setTransform(const CGAffineTransform& transform);

    // Appearance.
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    bool isHidden() const { return m_hidden; }
    virtual void setHidden(bool hidden);
    // Null (the default) draws nothing behind the content.
    const std::optional<UIColor>& backgroundColor() const { return m_backgroundColor; }
    virtual void setBackgroundColor(std::optional<UIColor> color);
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque) { m_opaque = opaque; }
    bool clipsToBounds() const { return m_layer.masksToBounds(); }
    void setClipsToBounds(bool clips) { m_layer.setMasksToBounds(clips); }
    UIViewContentMode contentMode() const { return m_contentMode; }
    void setContentMode(UIViewContentMode mode);
    // Corner radius, border and shadow.
    CALayer& layer() { return m_layer; }
    const CALayer& layer() const { return m_layer; }
    UIColor tintColor() const;
    void setTintColor(std::optional<UIColor> color);
    // Called on the view and the descendants that take its tint when the tint changes.
    virtual void tintColorDidChange() { }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // This view or the first descendant (depth first, in subview order) with the tag.
    std::shared_ptr<UIView> viewWithTag(int tag);
    // What the view is called for assistive tools (a key's character, "delete"); empty when unnamed.
    const std::string& accessibilityLabel() const { return m_accessibilityLabel; }
    void setAccessibilityLabel(std::string label) { m_accessibilityLabel = std::move(label); }

    // Input switches.
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    bool isMultipleTouchEnabled() const { return m_multipleTouchEnabled; }
    void setMultipleTouchEnabled(bool enabled) { m_multipleTouchEnabled = enabled; }
    bool isExclusiveTouch() const { return m_exclusiveTouch; }
    void setExclusiveTouch(bool exclusive) { m_exclusiveTouch = exclusive; }

    // The tree. Subviews are ordered back to front.
    UIView* superview() const { return m_superview; }
    std::shared_ptr<UIView> superviewShared() const;
    const std::vector<std::shared_ptr<UIView>>& subviews() const { return m_subviews; }
    void addSubview(const std::shared_ptr<UIView>& view);
    void insertSubview(const std::shared_ptr<UIView>& view, size_t index);
    void insertSubviewAbove(const std::shared_ptr<UIView>& view, const UIView* sibling);
    void insertSubviewBelow(const std::shared_ptr<UIView>& view, const UIView* sibling);
    void bringSubviewToFront(const UIView* view);
    void sendSubviewToBack(const UIView* view);
    void exchangeSubviewAtIndex(size_t a, size_t b);
    void removeFromSuperview();
    bool isDescendantOfView(const UIView* view) const;
    // The window this view is in, or null.
    virtual UIWindow* window() const;
    // Whether the view can be seen: neither it nor any view above it is hidden, and its window shows.
    bool isShownInWindow() const;

    // Hooks around tree changes.
    virtual void willMoveToSuperview(UIView* newSuperview) { }
    virtual void didMoveToSuperview() { }
    virtual void willMoveToWindow(UIWindow* newWindow) { }
    virtual void didMoveToWindow() { }
    virtual void didAddSubview(UIView* subview) { }
    virtual void willRemoveSubview(UIView* subview) { }

    // Layout.
    unsigned autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(unsigned mask) { m_autoresizingMask = mask; }
    bool autoresizesSubviews() const { return m_autoresizesSubviews; }
    void setAutoresizesSubviews(bool on) { m_autoresizesSubviews = on; }
    virtual void layoutSubviews() { }
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    // Lays out this view and, below it, every view that asked for it.
    void layoutIfNeeded();
    virtual CGSize sizeThatFits(CGSize size) const { return bounds().size; }
    void sizeToFit();

    // Drawing: subclasses draw their content here, in bounds coordinates, after the background.
    virtual void drawRect(CGContext& context) { }
    // Drawn over the subviews, within the clip (a scroll view's indicators).
    virtual void drawAboveSubviews(CGContext& context) { }
    // Asks for the view to be drawn again. A view that cannot be seen (hidden, under a hidden view, or in
    // no shown window) asks for nothing: it is drawn as it then is when it shows again.
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const CGRect&) { setNeedsDisplay(); }

    // Makes the first responder in this view's tree resign (the text inputs' should-end is skipped when
    // forced); answers whether no responder in the tree is first any more.
    bool endEditing(bool force);
    // True while endEditing(true) asks a responder to resign.
    static bool isEndingEditingByForce() { return s_endingByForce; }

    // Hit testing: the deepest visible, interactive view containing the point (in this view's coordinates).
    virtual std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent* event);
    virtual bool pointInside(CGPoint point, UIEvent* event) const;

    // Coordinate conversion; a null view means the window (or, out of a window, the topmost ancestor).
    CGPoint convertPointToView(CGPoint point, const UIView* view) const;
    CGPoint convertPointFromView(CGPoint point, const UIView* view) const;
    CGRect convertRectToView(const CGRect& rect, const UIView* view) const;
    CGRect convertRectFromView(const CGRect& rect, const UIView* view) const;

    // Gesture recognisers attached to this view; the window offers them the view's touches first.
    void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const UIGestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return m_gestureRecognizers; }

    UIResponder* nextResponder() const override;
    // The controller whose root view this is, if any.
    UIViewController* owningViewController() const { return m_viewController; }
    void setOwningViewController(UIViewController* controller) { m_viewController = controller; }

    // Animations: the new values apply at once (the model values that callers read and hit testing uses);
    // what is drawn moves from the shown value to the new one over the block's delay, duration and curve.
    // The completion runs after delay + duration on the main run loop. Setting a property to a new value
    // outside a block stops its animation.
    static void animateWithDuration(double duration, const std::function<void()>& animations,
        std::function<void(bool finished)> completion = {});
    static void animateWithDuration(double duration, double delay, unsigned options,
        const std::function<void()>& animations, std::function<void(bool finished)> completion = {});
    // The spring form; damping and initial velocity only shape what a host may draw in between.
    static void animateWithDuration(double duration, double delay, double damping, double velocity, unsigned options,
        const std::function<void()>& animations, std::function<void(bool finished)> completion = {});
    // A transition (flip, curl, dissolve in the options) over the view while the changes apply.
    static void transitionWithView(const std::shared_ptr<UIView>& view, double duration, unsigned options,
        const std::function<void()>& animations, std::function<void(bool finished)> completion = {});
    // Puts `to` in place of `from` in from's superview (at once), with a transition.
    static void transitionFromView(const std::shared_ptr<UIView>& from, const std::shared_ptr<UIView>& to, double duration,
        unsigned options, std::function<void(bool finished)> completion = {});
    // The block-less form: values set between begin and commit apply at once; the stop callback
    // runs after the duration.
    static void beginAnimations(const std::string& name = {});
    static void setAnimationDuration(double duration);
    static void setAnimationDelay(double delay);
    // 0 ease in and out, 1 ease in, 2 ease out, 3 linear.
    static void setAnimationCurve(int curve);
    static void setAnimationDidStopCallback(std::function<void()> callback);
    static void commitAnimations();
    static void setAnimationsEnabled(bool enabled) { }

    // The values drawn at the clock's current time (the model values when nothing animates).
    double presentationAlpha() const;
    CGPoint presentationCenter() const;
    CGRect presentationBounds() const;
    CGAffineTransform presentationTransform() const;
    std::optional<UIColor> presentationBackgroundColor() const;
    CGRect presentationFrame() const;
    // True while a property animation or a layer transition of a live view has not reached its end.
    static bool animationsInFlight();
    // Called by the layer when it starts a transition.
    void noteLayerTransitionStarted();

    // Draws this view and its subviews into the context, whose current transform maps this view's
    // superview coordinates. Used by the hosts and for snapshots.
    void renderInContext(CGContext& context);
    // Draws only this view's own coordinate space (bounds), as used for snapshots of a single view.
    void renderContentsInContext(CGContext& context);

    // Counts every visible change anywhere; hosts redraw when it has moved.
    static uint64_t displayGeneration() { return s_displayGeneration; }
    static void noteDisplayChange() { ++s_displayGeneration; }

protected:
    // Called when the bounds size changed (after autoresizing the subviews).
    virtual void boundsSizeDidChange(CGSize oldSize) { }
    // Sets a value that only drawing reads; the view asks to be drawn again only when it changed.
    template<typename T, typename V> void setDrawnValue(T& slot, V&& value)
    {
        if (slot == value)
            return;
        slot = std::forward<V>(value);
        setNeedsDisplay();
    }

private:
    friend class UIWindow;
    friend class CALayer;
    // Ends every property animation at once: the model values show (the layer's removeAllAnimations).
    void dropPropertyAnimations();
    void applyAutoresizing(CGSize oldSuperSize, CGSize newSuperSize);
    void sizeDidChange(CGSize oldSize);
    void detachFromSuperview(bool notify);
    void attachSubview(const std::shared_ptr<UIView>& view, size_t index);
    void notifyWindowChange(UIWindow* newWindow, bool before);
    CGPoint pointToSuperview(CGPoint p) const;
    CGPoint pointFromSuperview(CGPoint p) const;
    void drawOwnContent(CGContext& context);
    void notifyTintChange();
    // Records an animation of the property inside an animation block; outside one, a change stops it.
    template<typename T, typename Slot> void trackChange(Slot UIViewAnimationState::*slot, const T& shown, const T& value, bool changed);
    void registerAnimating();
    void drawTransition(CGContext& context, bool hidden);

    static inline uint64_t s_displayGeneration { 0 };
    static inline bool s_endingByForce { false };

    CGPoint m_center;
    CGRect m_bounds;
    CGAffineTransform m_transform;
    double m_alpha { 1 };
    bool m_hidden { false };
    bool m_opaque { true };
    std::optional<UIColor> m_backgroundColor;
    std::optional<UIColor> m_tintColor;
    UIViewContentMode m_contentMode { UIViewContentMode::ScaleToFill };
    CALayer m_layer { this };
    int m_tag { 0 };
    std::string m_accessibilityLabel;
    bool m_userInteractionEnabled { true };
    bool m_multipleTouchEnabled { false };
    bool m_exclusiveTouch { false };
    unsigned m_autoresizingMask { UIViewAutoresizingNone };
    bool m_autoresizesSubviews { true };
    bool m_needsLayout { true };
    // Some view below needs layout: a layout pass walks only the subtrees where this is set (every view
    // above one that needs layout has it).
    bool m_descendantNeedsLayout { false };

    UIView* m_superview { nullptr };
    std::vector<std::shared_ptr<UIView>> m_subviews;
    UIViewController* m_viewController { nullptr };
    std::vector<std::shared_ptr<UIGestureRecognizer>> m_gestureRecognizers;
    // Made when the view first animates.
    std::unique_ptr<UIViewAnimationState> m_animationState;
};
