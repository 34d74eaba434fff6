#pragma once
// The window a system dialog shows in: over the application at alert level, the screen dimmed, a
// panel with an optional title and message above a column of buttons. A tap on a button reports its
// index; the alert and the action sheet decide the indexes and the panel's place. Main thread only.
#include "platform/ui/UIWindow.h"

#include <functional>
#include <string>
#include <vector>

class UIButton;
class UILabel;
class UITextField;

class UIDialogWindow : public UIWindow {
public:
    struct Button {
        std::string title;
        bool bold { false };
        bool destructive { false };
    };
    enum class Placement { Centre, Bottom };

    UIDialogWindow(const std::string& title, const std::string& message, std::vector<Button> buttons,
        Placement placement, std::function<void(int index)> onTap);

    // Shows the window in front and makes it key, remembering the key window it covers.
    void present();
    // Hides it and gives the key back to the window it covered.
    void dismiss();
    // What closing with the screen it was shown for does instead of a plain dismiss (its owner lets go).
    void setCloseWithScreen(std::function<void()> close) { m_closeWithScreen = std::move(close); }

    // Text inputs shown between the message and the buttons.
    void addTextField(const std::shared_ptr<UITextField>& field);
    // Any other input (a text view) of the given height, in the same place.
    void addInputView(const std::shared_ptr<UIView>& view, double height);

    // A view of the caller's own shown in place of the panel: at the bottom (a sheet) or in the middle,
    // as wide as the screen, at the view's own height.
    void setContentView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& contentView() const { return m_contentView; }

    const std::shared_ptr<UIView>& panel() const { return m_panel; }
    const std::vector<std::shared_ptr<UIButton>>& buttons() const { return m_buttons; }
    // The texts shown (empty when there is none).
    std::string titleText() const;
    std::string messageText() const;

    void layoutSubviews() override;

protected:
    void closeWithOpeningScreen() override;

private:
    void buttonTapped(UIButton* button);

    Placement m_placement;
    std::shared_ptr<UIView> m_panel;
    std::shared_ptr<UIView> m_contentView;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_message;
    std::vector<std::shared_ptr<UIButton>> m_buttons;
    // Which buttons are bold (an alert's or a sheet's cancel button).
    std::vector<bool> m_bold;
    // The inputs and their heights, top to bottom.
    std::vector<std::pair<std::shared_ptr<UIView>, double>> m_fields;
    std::function<void(int)> m_onTap;
    std::function<void()> m_closeWithScreen;
    std::weak_ptr<UIWindow> m_previousKey;
};
