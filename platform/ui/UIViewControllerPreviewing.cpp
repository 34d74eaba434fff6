/*
 * Runs a preview from a single tracked touch to its end. A gesture recognizer turns the touch's
 * force and upward travel into calls to peekAt, commit, revealActions and close, while a separate
 * window draws the card and the action buttons and sends taps back to the same object. m_previewed
 * and m_window are set together in peekAt and cleared together in close, and the other steps test
 * one of them to learn whether a preview is open. Committing, running an action and detaching all
 * go through close first.
 */
#include "platform/ui/UIViewControllerPreviewing.h"

#include "platform/foundation/NSAutoreleasePool.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPreviewAction.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

#include <algorithm>

namespace {
constexpr double kPreviewMargin = 8;
constexpr double kActionHeight = 57;
// How far the finger slides up before the actions show.
constexpr double kRevealDistance = 40;
}

// Watches the source view's touches for a firm press.
class UIViewControllerPreviewing::Recognizer : public UIGestureRecognizer {
public:
    // Weak because the context owns this recognizer through m_recognizer; a strong pointer back
    // would keep both alive forever.
    explicit Recognizer(std::weak_ptr<UIViewControllerPreviewing> context) : m_context(std::move(context)) { }

    // Follows one finger at a time: while m_touch is set, further touches are ignored, and reset()
    // makes room for the next gesture.
    void touchesBegan(const UITouchSet& touches, UIEvent*) override
    {
        auto touch = anyTouch(touches);
        if (!touch || m_touch)
            return;
        m_touch = touch.get();
        // Taken with a null view, as in pressed(), so that the two points can be subtracted in one
        // coordinate space that does not follow the source view.
        m_start = touch->locationInView(nullptr);
        pressed(*touch);
    }
    void touchesMoved(const UITouchSet& touches, UIEvent*) override
    {
        auto touch = anyTouch(touches);
        if (touch && touch.get() == m_touch)
            pressed(*touch);
    }
    void touchesEnded(const UITouchSet& touches, UIEvent*) override
    {
        auto touch = anyTouch(touches);
        if (!touch || touch.get() != m_touch)
            return;
        if (hasRecognized()) {
            auto context = m_context.lock();
            // Let go with the actions shown, the preview stays for a tap on one of them.
            if (context && context->previewedViewController() && !context->isShowingActions())
                context->close();
            // Reached even when a full press has already committed and closed the preview; the
            // gesture still has to end.
            setState(UIGestureRecognizerState::Ended);
        } else {
            setState(UIGestureRecognizerState::Failed);
        }
    }
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override
    {
        auto touch = anyTouch(touches);
        if (!touch || touch.get() != m_touch)
            return;
        if (auto context = m_context.lock(); context && hasRecognized() && !context->isShowingActions())
            context->close();
        UIGestureRecognizer::touchesCancelled(touches, event);
    }
    void reset() override
    {
        UIGestureRecognizer::reset();
        m_touch = nullptr;
    }

private:
    // Handles one force reading. The steps fall through, so a first reading of 0.97 of the maximum
    // peeks and commits in the same call, while 0.6 only peeks.
    void pressed(UITouch& touch)
    {
        // The locked pointer also keeps the context alive until this call returns, whatever the
        // delegate does meanwhile.
        auto context = m_context.lock();
        if (!context)
            return;
        double share = touch.force() / touch.maximumPossibleForce();
        if (state() == UIGestureRecognizerState::Possible) {
            if (share < kPeekForce)
                return;
            // A finger already dragging the list beneath, or that caught it gliding, does not peek: the row
            // under it is not the row the person aimed at.
            if (touchesTakenByOther() || !context->peekAt(touch.locationInView(view()))) {
                // Failing here ends the attempt for this touch: pressing harder later does not ask
                // the delegate again, since peeking needs the Possible state.
                setState(UIGestureRecognizerState::Failed);
                return;
            }
            setState(UIGestureRecognizerState::Began);
            // The preview has the whole gesture from here: sliding up to its actions and lifting move
            // nothing beneath it.
            takeTouchesFromOthers();
        } else if (hasRecognized() && context->previewedViewController()) {
            setState(UIGestureRecognizerState::Changed);
        } else {
            // The finger may still be down after a commit has closed the preview; its further
            // moves do nothing.
            return;
        }
        if (share >= kPopForce) {
            context->commit();
            return;
        }
        // y grows downwards, so a start at 500 and a finger at 460 give 40 and reveal the actions.
        // Later moves repeat the call harmlessly, and sliding back down does not hide them.
        if (m_start.y - touch.locationInView(nullptr).y >= kRevealDistance)
            context->revealActions();
    }

    std::weak_ptr<UIViewControllerPreviewing> m_context;
    // Only compared with incoming touches, never dereferenced.
    const UITouch* m_touch { nullptr };
    CGPoint m_start;
};

// The dimmed screen with the previewed screen in a rounded card, and the actions under it once revealed.
class UIViewControllerPreviewing::PreviewWindow : public UIWindow {
public:
    PreviewWindow(UIViewControllerPreviewing* context, const std::shared_ptr<UIViewController>& previewed)
        : UIWindow(UIScreen::mainScreen().bounds())
        , m_context(context)
        , m_previewed(previewed)
    {
        setWindowLevel(UIWindowLevelAlert);
        setBackgroundColor(UIColor::colorWithWhite(0, 0.45));
        m_card = std::make_shared<UIView>();
        m_card->layer().setCornerRadius(13);
        m_card->setClipsToBounds(true);
        m_card->setBackgroundColor(UIColor::whiteColor());
        addSubview(m_card);
        m_actions = std::make_shared<UIView>();
        m_actions->layer().setCornerRadius(13);
        m_actions->setClipsToBounds(true);
        // layoutSubviews() reads this flag to choose between the centred card and the one raised
        // above the actions.
        m_actions->setHidden(true);
        addSubview(m_actions);
        for (auto& item : previewed->previewActionItems()) {
            auto button = UIButton::buttonWithType(UIButtonType::System);
            button->setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
            button->setTitle(item->title(), UIControlStateNormal);
            button->titleLabel()->setFont(UIFont::systemFontOfSize(20));
            if (item->style() == UIPreviewActionStyle::Destructive)
                button->setTintColor(UIColor::rgb255(255, 59, 48));
            // runAction receives a reference to the item captured here, so the button must outlive
            // the call even though the call closes the window.
            button->addTarget(UIControl::Action(lifetimeToken(), [this, item](UIControl*) { m_context->runAction(item); }), UIControlEventTouchUpInside);
            m_actions->addSubview(button);
            m_buttons.push_back(button);
        }
    }

    bool hasActions() const { return !m_buttons.empty(); }
    void showActions()
    {
        m_actions->setHidden(false);
        setNeedsLayout();
    }
    // Lays out at once, so that the previewed view has its final frame before peekAt ends the
    // appearance transition.
    void showCard(const std::shared_ptr<UIView>& view)
    {
        view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        m_card->addSubview(view);
        setNeedsLayout();
        layoutIfNeeded();
    }

    // On a 375 by 667 screen with no preferred height, the card is 480.24 high with its top at
    // 93.38. Revealing three actions (171 high) puts the lowest card edge at 480, so the top stops
    // at 28 and 452 of the card shows. With a preferred height of 300 the top only moves from
    // 183.5 to 180 and nothing is cut.
    void layoutSubviews() override
    {
        UIWindow::layoutSubviews();
        CGSize screen = bounds().size;
        CGSize preferred = m_previewed->preferredContentSize();
        double width = screen.width - 2 * kPreviewMargin;
        // Only the preferred height counts, capped to leave 40 above and below; the width always
        // fills the screen less its margins.
        double height = preferred.height > 0 ? std::min(preferred.height, screen.height - 80) : screen.height * 0.72;
        double actionsHeight = m_buttons.size() * kActionHeight;
        double top = (screen.height - height) / 2;
        double shown = height;
        if (!m_actions->isHidden()) {
            // The card moves up to make room for the actions below it, but no higher than under the status
            // bar: the top of the preview (what it is of) stays in sight, and the card shows less of its foot.
            const double lowest = screen.height - kPreviewMargin - actionsHeight - kPreviewMargin;
            top = std::max(std::min(top, lowest - height), 20.0 + kPreviewMargin);
            shown = std::max(0.0, std::min(height, lowest - top));
        }
        m_card->setFrame(CGRectMake(kPreviewMargin, top, width, shown));
        // Set after the card's own frame, because the flexible mask resizes the content along with
        // the card. Keeping the full height lets the card clip the foot instead of squeezing the
        // screen.
        for (auto& sub : m_card->subviews())
            sub->setFrame(CGRectMake(0, 0, width, height));
        m_actions->setFrame(CGRectMake(kPreviewMargin, screen.height - kPreviewMargin - actionsHeight, width, actionsHeight));
        for (size_t i = 0; i < m_buttons.size(); ++i)
            m_buttons[i]->setFrame(CGRectMake(0, i * kActionHeight, width, kActionHeight - 0.5));
        // The hairlines between the actions show the panel's darker base through the gaps.
        m_actions->setBackgroundColor(UIColor::colorWithWhite(0.8, 1));
    }

    // close() gives up the context's hold on this window while its method is running; the
    // autorelease there keeps it alive until the call is over.
    void touchesEnded(const UITouchSet&, UIEvent*) override
    {
        // A tap beside the card closes the preview.
        m_context->close();
    }

private:
    // Plain pointer back to the owner, which holds this window in m_window.
    UIViewControllerPreviewing* m_context;
    std::shared_ptr<UIViewController> m_previewed;
    std::shared_ptr<UIView> m_card;
    std::shared_ptr<UIView> m_actions;
    std::vector<std::shared_ptr<UIButton>> m_buttons;
};

// The source view must not be null, as its bounds are read here. The source rect is a copy and
// does not follow later resizing.
UIViewControllerPreviewing::UIViewControllerPreviewing(UIViewController* host, std::weak_ptr<UIViewControllerPreviewingDelegate> delegate,
    const std::shared_ptr<UIView>& sourceView)
    : m_host(host)
    , m_delegate(std::move(delegate))
    , m_sourceView(sourceView)
    , m_sourceRect(sourceView->bounds())
{
}

// Works here because detach() and close() avoid shared_from_this(), which would throw once the
// last owner is gone.
UIViewControllerPreviewing::~UIViewControllerPreviewing()
{
    detach();
}

// Kept out of the constructor because weak_from_this() gives an empty pointer until a shared_ptr
// owns the object. A second call while attached does nothing.
void UIViewControllerPreviewing::attach()
{
    auto view = m_sourceView.lock();
    if (!view || m_recognizer)
        return;
    m_recognizer = std::make_shared<Recognizer>(weak_from_this());
    view->addGestureRecognizer(m_recognizer);
}

// Returning false makes the recognizer fail. A screen that is already presented or has a parent is
// refused, since its view is in use elsewhere.
bool UIViewControllerPreviewing::peekAt(CGPoint location)
{
    if (m_previewed || !m_host)
        return false;
    auto d = delegate();
    auto previewed = d ? d->viewControllerForLocation(*this, location) : nullptr;
    if (!previewed || previewed->presentingViewController() || previewed->parentViewController())
        return false;
    m_previewed = previewed;
    m_showingActions = false;
    m_host->setPreviewPresentation(previewed);
    m_window = std::make_shared<PreviewWindow>(this, previewed);
    // Must be read before the preview window becomes key, or close() would hand the key status
    // back to the preview itself.
    m_previousKey = UIApplication::sharedApplication().keyWindow();
    m_window->makeKeyAndVisible();
    previewed->beginAppearanceTransition(true, true);
    m_window->showCard(previewed->view());
    previewed->endAppearanceTransition();
    return true;
}

void UIViewControllerPreviewing::revealActions()
{
    if (!m_window || m_showingActions || !m_window->hasActions())
        return;
    m_showingActions = true;
    m_window->showActions();
}

void UIViewControllerPreviewing::close()
{
    if (!m_previewed)
        return;
    // The members are emptied before any callback runs, so a close() made from an appearance
    // callback returns at the check above.
    auto previewed = std::move(m_previewed);
    m_previewed.reset();
    m_showingActions = false;
    auto window = std::move(m_window);
    m_window.reset();
    previewed->beginAppearanceTransition(false, true);
    // Asking for view() would load it, hence the isViewLoaded() test.
    if (previewed->isViewLoaded())
        previewed->view()->removeFromSuperview();
    previewed->endAppearanceTransition();
    window->setHidden(true);
    // A previous window that has gone or been hidden in the meantime does not get the key status
    // back.
    if (auto previous = m_previousKey.lock(); previous && !previous->isHidden())
        previous->makeKeyWindow();
    if (m_host)
        m_host->setPreviewPresentation(nullptr);
    // Closed from one of its own buttons, the preview and its window live until the button's call is over.
    NSAutoreleasePool::autorelease(std::move(window));
    NSAutoreleasePool::autorelease(std::move(previewed));
}

void UIViewControllerPreviewing::commit()
{
    auto previewed = m_previewed;
    if (!previewed)
        return;
    // The delegate may drop the last reference to this context during the commit; this holds it
    // until the method returns.
    auto keep = shared_from_this();
    // Closing first takes the view out of the card and clears the host's presentation, so the
    // delegate gets a screen it is free to show.
    close();
    if (auto d = delegate())
        d->commitViewController(*this, previewed);
}

// The local copy keeps the previewed screen for the handler after close() has cleared the member.
// An action without a handler just closes the preview, and a second tap finds nothing previewed
// and returns.
void UIViewControllerPreviewing::runAction(const std::shared_ptr<UIPreviewAction>& action)
{
    auto previewed = m_previewed;
    if (!previewed)
        return;
    auto keep = shared_from_this();
    close();
    if (action->handler())
        action->handler()(*action, *previewed);
}

void UIViewControllerPreviewing::detach()
{
    // Comes before m_host is cleared, because close() still has to reset the host's preview
    // presentation. With no host, peekAt refuses from then on, even if attach() is called again.
    close();
    m_host = nullptr;
    if (auto view = m_sourceView.lock(); view && m_recognizer)
        view->removeGestureRecognizer(m_recognizer.get());
    m_recognizer.reset();
}
