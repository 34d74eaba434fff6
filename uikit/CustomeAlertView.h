#pragma once
// The application's own modal box: a window of its own over the screen, a dimmed backdrop and a
// centred panel that bounces in and fades out. The panel shows either a standard body (title,
// message, one wide or two half buttons tagged 101 and 102) or a panel the caller built and put in
// as the content view. A shown alert keeps itself alive until its fade has ended, so a caller may let
// go of it right after dismiss(). When the setting "use_for_hidden_button" is on, the next alert
// created gets a transparent button under everything in its panel (and the setting is turned off).
// Shown, it belongs to the screen set as its opening screen, else to its delegate's screen, and is
// dismissed when that screen leaves its stack or is destroyed, as its buttons would answer nothing then.
// Main thread only.
#include "platform/ui/UIWindow.h"
#include "uikit/CustomizedAlertAnimation.h"

#include <memory>
#include <optional>
#include <string>

class CustomeAlertView;
class UIButton;
class UIImageView;

// Every operation is optional.
class CustomeAlertViewDelegate {
public:
    virtual ~CustomeAlertViewDelegate() = default;
    // A standard button was tapped (tag 101 or 102); the alert dismisses itself afterwards.
    virtual void clickButtonIndex(CustomeAlertView& alert, int index) { }
    // The fade has finished.
    virtual void CustomeAlertViewDismiss(CustomeAlertView& alert) { }
    // The transparent one-shot button was tapped; the alert stays.
    virtual void CustomeAlertViewHiddenButton(CustomeAlertView& alert) { }
};

class CustomeAlertView : public UIWindow, public CustomizedAlertAnimationDelegate {
public:
    static constexpr int kCancelButtonTag = 101;
    static constexpr int kOtherButtonTag = 102;
    static constexpr int kButtonHeight = 45;
    // The setting that gives the next alert the transparent button.
    static constexpr const char* kHiddenButtonKey = "use_for_hidden_button";

    CustomeAlertView();
    ~CustomeAlertView() override;

    // Stores the delegate, texts (each may be nil) and type, sets the panel height by the type and
    // places the panel: type 1 170, 2 220, 4 140, any other 250 points high.
    void setDelegate(std::weak_ptr<CustomeAlertViewDelegate> delegate, std::optional<std::string> title,
        std::optional<std::string> message, std::optional<std::string> cancelButton,
        std::optional<std::string> otherButton, int type);
    static int panelHeightForType(int type);
    void reSetViewFrame();
    // Builds the body, shows the window as key and bounces the panel in.
    void show();
    // Shows and bounces again without building the body.
    void reShow();
    void createView();
    // Hides the window, gives up the key and fades the panel; the delegate hears when the fade ends.
    void dismiss();
    void pressoKButton(UIButton* button);
    void pressHideButton();
    // The panel covers the window and the content view is centred on the screen.
    void resetMyViewAndmyContentViewFrame();
    // The same, with the content view centred 50 points above the bottom edge.
    void resetMyViewAndmyContentViewFrameForLogin();
    int cancelButtonIndex() const { return kCancelButtonTag; }
    void setCustomTag(int tag) { myTag = tag; }
    int getCustomTag() const { return myTag; }
    void setFlagOfContentValue() { m_flagOfContent = 1; }
    int flagOfContent() const { return m_flagOfContent; }

    void showCustomizedAlertAnimationIsOverWithUIView(UIView& view) override;
    void dismissCustomizedAlertAnimationIsOverWithUIView(UIView& view) override;

    int alertWidth() const { return m_alertWidth; }
    int alertHeigh() const { return m_alertHeigh; }
    int myType() const { return m_myType; }
    const std::shared_ptr<UIView>& myView() const { return m_myView; }
    void setMyView(std::shared_ptr<UIView> view) { m_myView = std::move(view); }
    const std::shared_ptr<UIImageView>& myViewBackImage() const { return m_myViewBackImage; }
    void setMyViewBackImage(std::shared_ptr<UIImageView> view) { m_myViewBackImage = std::move(view); }
    const std::shared_ptr<UIView>& myBackgroundView() const { return m_myBackgroundView; }
    void setMyBackgroundView(std::shared_ptr<UIView> view) { m_myBackgroundView = std::move(view); }
    const std::shared_ptr<UIView>& myContentView() const { return m_myContentView; }
    void setMyContentView(std::shared_ptr<UIView> view) { m_myContentView = std::move(view); }
    const std::optional<std::string>& myTitle() const { return m_myTitle; }
    void setMyTitle(std::optional<std::string> text) { m_myTitle = std::move(text); }
    const std::optional<std::string>& myMessage() const { return m_myMessage; }
    void setMyMessage(std::optional<std::string> text) { m_myMessage = std::move(text); }
    const std::optional<std::string>& myStrCancel() const { return m_myStrCancel; }
    void setMyStrCancel(std::optional<std::string> text) { m_myStrCancel = std::move(text); }
    const std::optional<std::string>& myStrOther() const { return m_myStrOther; }
    void setMyStrOther(std::optional<std::string> text) { m_myStrOther = std::move(text); }
    const std::shared_ptr<CustomizedAlertAnimation>& animation() const { return m_animation; }
    void setAnimation(std::shared_ptr<CustomizedAlertAnimation> animation) { m_animation = std::move(animation); }
    std::shared_ptr<CustomeAlertViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<CustomeAlertViewDelegate> delegate) { m_delegate = std::move(delegate); }
    // The transparent one-shot button, when this alert got it.
    const std::shared_ptr<UIButton>& hiddenButton() const { return m_hiddenButton; }

protected:
    void closeWithOpeningScreen() override { dismiss(); }

private:
    // Held until the fade ends, and owned by its screen.
    void keepSelfAlive();

    int m_alertWidth { 280 };
    int m_alertHeigh { 220 };
    int m_myType { 0 };
    int myTag { 0 };
    int m_flagOfContent { 0 };
    std::shared_ptr<UIView> m_myView;
    std::shared_ptr<UIImageView> m_myViewBackImage;
    std::shared_ptr<UIView> m_myBackgroundView;
    std::shared_ptr<UIView> m_myContentView;
    std::optional<std::string> m_myTitle;
    std::optional<std::string> m_myMessage;
    std::optional<std::string> m_myStrCancel;
    std::optional<std::string> m_myStrOther;
    std::shared_ptr<CustomizedAlertAnimation> m_animation;
    std::weak_ptr<CustomeAlertViewDelegate> m_delegate;
    std::shared_ptr<UIButton> m_hiddenButton;
    // Held while shown, let go when the fade ends.
    std::shared_ptr<CustomeAlertView> m_self;
};
