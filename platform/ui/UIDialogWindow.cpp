/*
 * Builds a dialog out of plain views, places them by hand and reports taps by button index. The
 * constructor makes the panel, labels and buttons; layoutSubviews() then stacks them with a
 * running y, whose final value gives the panel's height. present() and dismiss() belong together
 * through m_previousKey, which carries the key window from one to the other. A tap only calls the
 * callback, so closing the window is up to the receiver.
 */
#include "platform/ui/UIDialogWindow.h"

#include "platform/graphics/UIFont.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextField.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kAlertWidth = 270;
constexpr double kDialogMargin = 16;
constexpr double kButtonHeight = 44;

std::shared_ptr<UILabel> makeLabel(const std::string& text, const UIFont& font)
{
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(font);
    label->setTextAlignment(NSTextAlignmentCenter);
    // Zero means no limit on lines, so long text wraps and layoutSubviews() measures the height it
    // needs.
    label->setNumberOfLines(0);
    label->setBackgroundColor(std::nullopt);
    return label;
}
}

UIDialogWindow::UIDialogWindow(const std::string& title, const std::string& message, std::vector<Button> buttons,
    Placement placement, std::function<void(int)> onTap)
    : UIWindow(UIScreen::mainScreen().bounds())
    , m_placement(placement)
    , m_onTap(std::move(onTap))
{
    setWindowLevel(UIWindowLevelAlert);
    // An alert with an input moves up out of the keyboard's way, and back down when it goes.
    for (const char* name : { UIKeyboardWillShowNotification, UIKeyboardWillHideNotification })
        NSNotificationCenter::defaultCenter().addObserver(lifetimeToken(), name, [this](const NSNotification&) {
            // One handler serves both notifications because layoutSubviews() asks the keyboard
            // itself whether it is visible.
            setNeedsLayout();
            layoutIfNeeded();
        });
    setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    m_panel = std::make_shared<UIView>();
    m_panel->setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
    m_panel->layer().setCornerRadius(placement == Placement::Centre ? 12 : 0);
    // Without clipping, the square white buttons would cover the rounded lower corners.
    m_panel->setClipsToBounds(true);
    addSubview(m_panel);
    // An empty text makes no label at all; the layout and titleText() test for the null pointer.
    if (!title.empty()) {
        m_title = makeLabel(title, UIFont::boldSystemFontOfSize(17));
        m_panel->addSubview(m_title);
    }
    if (!message.empty()) {
        m_message = makeLabel(message, UIFont::systemFontOfSize(13));
        m_panel->addSubview(m_message);
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto button = UIButton::buttonWithType(UIButtonType::System);
        button->setTitle(buttons[i].title, UIControlStateNormal);
        button->setTitleColor(buttons[i].destructive ? UIColor::colorWithRed(1, 0.23, 0.19) : UIColor::colorWithRed(0, 0.48, 1), UIControlStateNormal);
        button->titleLabel()->setFont(buttons[i].bold ? UIFont::boldSystemFontOfSize(17) : UIFont::systemFontOfSize(17));
        button->setBackgroundColor(UIColor::whiteColor());
        // The tag keeps the button's index in the caller's list, so a tap reports correctly even
        // where the layout reorders the buttons.
        button->setTag(static_cast<int>(i));
        button->addTarget(this, &UIDialogWindow::buttonTapped, UIControlEventTouchUpInside);
        m_panel->addSubview(button);
        m_buttons.push_back(button);
        // Runs parallel to m_buttons: the layout looks up both with the same index.
        m_bold.push_back(buttons[i].bold);
    }
}

void UIDialogWindow::setContentView(std::shared_ptr<UIView> view)
{
    if (m_contentView)
        m_contentView->removeFromSuperview();
    m_contentView = std::move(view);
    // The panel is hidden, not removed, so passing null brings it back with its contents.
    m_panel->setHidden(m_contentView != nullptr);
    if (m_contentView)
        addSubview(m_contentView);
    setNeedsLayout();
}

void UIDialogWindow::layoutSubviews()
{
    CGRect b = bounds();
    if (m_contentView) {
        // The view keeps its own height, cut to the window's when it is taller; only its width and
        // position are imposed.
        double h = std::min(m_contentView->frame().size.height, b.size.height);
        double y = m_placement == Placement::Bottom ? b.size.height - h : std::round((b.size.height - h) / 2);
        m_contentView->setFrame(CGRectMake(0, y, b.size.width, h));
        return;
    }
    double width = m_placement == Placement::Centre ? kAlertWidth : b.size.width;
    double inner = width - 2 * kDialogMargin;
    double y = (m_title || m_message) ? kDialogMargin : 0;
    for (auto& label : { m_title, m_message }) {
        if (!label)
            continue;
        // The height offered is large enough not to limit the text, and rounding up avoids cutting
        // off the last line.
        double h = std::ceil(label->sizeThatFits(CGSizeMake(inner, 10000)).height);
        label->setFrame(CGRectMake(kDialogMargin, y, inner, h));
        y += h + 4;
    }
    // Turns the 4 points left after the last label into a full margin. A title 21 high ends at 37,
    // y stands at 41, and adding 12 gives 53, which is 16 below the label.
    if (m_title || m_message)
        y += kDialogMargin - 4;
    for (auto& [field, fieldHeight] : m_fields) {
        field->setFrame(CGRectMake(kDialogMargin, y, inner, fieldHeight));
        y += fieldHeight + 6;
    }
    // The same exchange for the inputs: the last gap of 6 grows to 16.
    if (!m_fields.empty())
        y += kDialogMargin - 6;
    // Two buttons of an alert sit side by side; otherwise they stack.
    bool sideBySide = m_placement == Placement::Centre && m_buttons.size() == 2;
    if (sideBySide) {
        // Leaves a half-point line between the buttons: each is 134.75 wide in a 270 panel, and
        // the second starts at 135.25.
        double half = (width - 0.5) / 2;
        m_buttons[0]->setFrame(CGRectMake(0, y + 0.5, half, kButtonHeight));
        m_buttons[1]->setFrame(CGRectMake(half + 0.5, y + 0.5, half, kButtonHeight));
        y += kButtonHeight + 0.5;
    } else {
        // A sheet's cancel button (the bold one), whatever its index, stands apart at the bottom.
        std::vector<size_t> order;
        std::vector<size_t> last;
        for (size_t i = 0; i < m_buttons.size(); ++i)
            (m_placement == Placement::Bottom && m_bold[i] ? last : order).push_back(i);
        // Holds indexes, not buttons: three sheet buttons with the first one bold are drawn as 1,
        // 2, 0.
        order.insert(order.end(), last.begin(), last.end());
        for (size_t n = 0; n < order.size(); ++n) {
            // A bold button that comes first has nothing above it to stand apart from, so it gets
            // the thin gap.
            bool apart = m_placement == Placement::Bottom && m_bold[order[n]] && n > 0;
            double gap = apart ? 6 : 0.5;
            m_buttons[order[n]]->setFrame(CGRectMake(0, y + gap, width, kButtonHeight));
            y += kButtonHeight + gap;
        }
    }
    // Keeps at least 40 points of the window uncovered; whatever does not fit is clipped by the
    // panel.
    double height = std::min(y, b.size.height - 40);
    double free = b.size.height;
    // With the keyboard up, an alert with inputs is centred in the space above it. Taking at least
    // the panel's own height keeps its top from going above the window.
    if (m_placement == Placement::Centre && UIKeyboard::shared().isVisible() && !m_fields.empty())
        free = std::max(height, b.size.height - UIKeyboardHeight);
    if (m_placement == Placement::Centre)
        m_panel->setFrame(CGRectMake((b.size.width - width) / 2, std::round((free - height) / 2), width, height));
    else
        m_panel->setFrame(CGRectMake(0, b.size.height - height, width, height));
}

void UIDialogWindow::addTextField(const std::shared_ptr<UITextField>& field)
{
    addInputView(field, 28);
}

// Only marks the layout as stale, so several inputs can be added before one pass places them.
void UIDialogWindow::addInputView(const std::shared_ptr<UIView>& field, double height)
{
    m_fields.push_back({ field, height });
    m_panel->addSubview(field);
    setNeedsLayout();
}

std::string UIDialogWindow::titleText() const
{
    return m_title ? m_title->text() : std::string();
}

std::string UIDialogWindow::messageText() const
{
    return m_message ? m_message->text() : std::string();
}

void UIDialogWindow::present()
{
    // Must be read before this window becomes key, or the dialog would remember itself. The
    // reference is weak, so the covered window is not kept alive.
    m_previousKey = UIApplication::sharedApplication().keyWindow();
    makeKeyAndVisible();
    setNeedsLayout();
    layoutIfNeeded();
}

void UIDialogWindow::dismiss()
{
    // Hiding may release the last outside reference, and m_previousKey is still read afterwards.
    auto keep = sharedAs<UIWindow>();
    setHidden(true);
    auto previous = m_previousKey.lock();
    // A window that has since gone or been hidden does not get the key back.
    if (previous && !previous->isHidden())
        previous->makeKeyWindow();
}

void UIDialogWindow::closeWithOpeningScreen()
{
    auto keep = sharedAs<UIWindow>();
    // Runs a copy, so the callback may replace or clear m_closeWithScreen while it is running.
    if (auto close = m_closeWithScreen)
        close();
    else
        dismiss();
}

void UIDialogWindow::buttonTapped(UIButton* button)
{
    if (button && m_onTap)
        m_onTap(button->tag());
}
