#pragma once
// A view registered for firm-press previews, and the press that drives them: a firm press on the view
// asks the delegate for a screen to preview at that place (none: the touch goes on as usual) and shows
// it over the dimmed app, presented by the registering screen; sliding up reveals the screen's preview
// actions; pressing all the way commits (the delegate acts, usually showing the screen for real); lifting
// the finger otherwise closes the preview. Main thread only.
#include "platform/graphics/Geometry.h"

#include <memory>

class UIGestureRecognizer;
class UIPreviewAction;
class UIView;
class UIViewController;
class UIViewControllerPreviewing;
class UIWindow;

class UIViewControllerPreviewingDelegate {
public:
    virtual ~UIViewControllerPreviewingDelegate() = default;
    // The screen to preview for a press at the location (in the source view's coordinates), or null.
    virtual std::shared_ptr<UIViewController> viewControllerForLocation(UIViewControllerPreviewing& previewingContext, CGPoint location) { return nullptr; }
    virtual void commitViewController(UIViewControllerPreviewing& previewingContext, const std::shared_ptr<UIViewController>& viewControllerToCommit) { }
};

class UIViewControllerPreviewing : public std::enable_shared_from_this<UIViewControllerPreviewing> {
public:
    // Force, as a share of the most a finger can press, at which a preview shows and at which it commits.
    static constexpr double kPeekForce = 0.5;
    static constexpr double kPopForce = 0.95;

    UIViewControllerPreviewing(UIViewController* host, std::weak_ptr<UIViewControllerPreviewingDelegate> delegate,
        const std::shared_ptr<UIView>& sourceView);
    ~UIViewControllerPreviewing();

    std::shared_ptr<UIViewControllerPreviewingDelegate> delegate() const { return m_delegate.lock(); }
    std::shared_ptr<UIView> sourceView() const { return m_sourceView.lock(); }
    // The part of the source view kept sharp around the press (the delegate may set it).
    CGRect sourceRect() const { return m_sourceRect; }
    void setSourceRect(const CGRect& rect) { m_sourceRect = rect; }
    std::shared_ptr<UIGestureRecognizer> previewingGestureRecognizerForFailureRelationship() const { return m_recognizer; }

    // The screen being previewed now, or null.
    const std::shared_ptr<UIViewController>& previewedViewController() const { return m_previewed; }
    bool isShowingActions() const { return m_showingActions; }

    // Starts watching the source view's touches (done by the registering controller).
    void attach();
    // Driven by the press on the source view.
    bool peekAt(CGPoint location);
    void revealActions();
    void commit();
    // Closes the preview and runs the action's handler with the previewed screen.
    void runAction(const std::shared_ptr<UIPreviewAction>& action);
    // Closes the preview without committing.
    void close();
    // Stops watching the source view and closes any preview.
    void detach();

private:
    class Recognizer;
    class PreviewWindow;

    UIViewController* m_host;
    std::weak_ptr<UIViewControllerPreviewingDelegate> m_delegate;
    std::weak_ptr<UIView> m_sourceView;
    CGRect m_sourceRect;
    std::shared_ptr<UIGestureRecognizer> m_recognizer;
    std::shared_ptr<UIViewController> m_previewed;
    std::shared_ptr<PreviewWindow> m_window;
    std::weak_ptr<UIWindow> m_previousKey;
    bool m_showingActions { false };
};
