#pragma once
// The rows the pledge forms lay out in their scroll view, all 30 points high: a title 10 points from the
// left, and 20 points right of the title's width up to 10 points from the right edge a pull-down box, a
// text field or a value field; and the check box row. Main thread only.
#include "platform/graphics/Geometry.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIKeyboard.h"
#include "trade/kit/TradeFormParts.h"

#include <functional>
#include <memory>
#include <string>

class KAVViewControllers;
class NewShareFormKeys;
class UIButton;
class UIScrollView;
class UILabel;
class UITextField;
class UIView;

// What both pledge forms set up at load: the back button, no toolbar, encryption and compression on, the
// scroll view that holds the rows (the screen's width, the view's height less 44), the "完成" key with the
// single tap on the form that ends editing (both running `done`), and the keyboard's showing and hiding
// observed for as long as the form lives.
struct PledgeFormFrame {
    std::shared_ptr<UIScrollView> scroll;
    std::unique_ptr<NewShareFormKeys> keys;
};
PledgeFormFrame preparePledgeForm(KAVViewControllers& form, UIControl::Action done, std::function<void()> keyboardShown,
    std::function<void()> keyboardHidden);

class PledgeRowLayout {
public:
    static constexpr double kRowHeight = 30;

    PledgeRowLayout(UIView& view, double width, UIFont font) : m_view(view), m_width(width), m_font(std::move(font)) { }

    // The width of the text in the form's font.
    double titleWidth(const std::string& text) const;
    // A pull-down row: the "input1" box with its arrow, a black 16-point label and a button over it.
    TradeChooserBox chooser(const std::string& title, double y, double labelWidth);
    // A text field row: grey border, white, black text, 5-point inset.
    std::shared_ptr<UITextField> field(const std::string& title, double y, double labelWidth, const std::string& placeholder, UIKeyboardType keyboard);
    // A value row: read-only echoes grey on light grey, results black on white.
    std::shared_ptr<UILabel> value(const std::string& title, double y, double labelWidth, bool readOnly);
    // The 25-point box and its title, centred as a pair; shows "search_list_checked2".
    std::shared_ptr<UIButton> checkBox(const std::string& title, double y);

private:
    void addTitle(const std::string& title, double y, double labelWidth);
    CGRect controlFrame(double y, double labelWidth) const { return CGRectMake(labelWidth + 20, y, m_width - 10 - (labelWidth + 20), kRowHeight); }

    UIView& m_view;
    double m_width;
    UIFont m_font;
};
