#pragma once
// What the two new-share order forms (the subscription form and the one-tap form) share: the shareholder
// account they show and send with its picker, the "完成" key over the number pad with the 80-point lift
// of the view while a lower field is edited, the search button of the code field, the "全部" button, the
// "重置"/submit pair under the form, the field checks before the confirmation and its text.
// Main thread only.
#include "platform/graphics/Geometry.h"
#include "platform/ui/UIControl.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class KAVKeyboardDoneKey;
class KAVViewControllers;
class UIButton;
class UIGestureRecognizer;
class UIGestureRecognizerDelegate;
class UILabel;
class UIPickerView;
class UITextField;
class UIView;

inline constexpr const char* kNewShareCheckPrice = "请检查价格是否正确";
inline constexpr const char* kNewShareChooseStock = "请选择股票";
inline constexpr const char* kNewShareWrongPrice = "价格输入错误";
inline constexpr const char* kNewShareEnterQuantity = "请输入数量";

// The shareholder account of a new-share order: the rows of the logged-in normal account
// ("tradeUserTCRS"), the account shown in the form's label and its request pair "market=..&secuid=..",
// unset until an account is matched or picked.
class NewShareAccountChoice {
public:
    // One row; `complete` when it has its market, market name and shareholder code.
    struct Row {
        std::string market;
        std::string marketName;
        std::string secuid;
        std::string fundid;
        std::string mainFlag;
        bool complete { false };
    };
    static std::vector<Row> rows();
    // The picker's texts: " " + market name + shareholder code of each complete row.
    static std::vector<std::string> texts();

    // Reads the rows; the label shows the first one when it is complete and `showFirst` holds.
    void fill(const std::shared_ptr<UILabel>& label, bool showFirst = true);
    // The main account ("main_flag" 1) of the market code; nothing changes when the market has none.
    void takeMainAccountOf(const std::string& market);
    // The row at the index, as picked; nothing changes for an index outside the rows.
    void choose(int index);
    // Puts the keyboard away and, 0.4 s later, opens the picker (made once) in the form's pull-down slot 1
    // on the row shown.
    void open(KAVViewControllers& form);
    // The pull-down's confirm button of slot 1: takes the picker's row.
    void confirm(int slot);
    int rowCount() const { return static_cast<int>(rows().size()); }
    std::string titleForRow(int row) const;

    const std::optional<std::string>& code() const { return m_code; }
    // The shareholder code of the chosen pair; empty while none is chosen.
    std::string secuid() const;
    const std::vector<std::string>& accountTexts() const { return m_texts; }
    const std::shared_ptr<UIPickerView>& picker() const { return m_picker; }
    // The fund-account piece "&fundid=.." of the row whose shareholder code ends the chosen pair; empty
    // without one.
    std::string fundAccountPiece() const;

private:
    void show(std::string code, std::string text);

    std::shared_ptr<UILabel> m_label;
    std::optional<std::string> m_code;
    std::vector<std::string> m_texts;
    std::shared_ptr<UIPickerView> m_picker;
};

// The "完成" key that puts the number pad away and the lift that keeps the lower fields above the keyboard.
class NewShareFormKeys {
public:
    static constexpr double kLift = 80;

    // `done` is the form's action of the key (it ends the editing of the form's fields).
    NewShareFormKeys(KAVViewControllers& form, UIControl::Action done);
    // Makes the key once; 0.2 s later lays it on the frontmost window (x 0, y content height + 12, a third
    // of the screen wide, 50 high) unless it is shown already or `wanted` no longer holds.
    void showKeySoon(std::function<bool()> wanted);
    void removeKey();
    // The view 80 points up, or back, in an animation of `duration` seconds; a second move the same way
    // does nothing.
    void lift(bool up, double duration = 0.3);
    bool isLifted() const { return m_lifted; }
    const std::shared_ptr<KAVKeyboardDoneKey>& doneKey() const { return m_key; }
    // Ends the editing of the fields that have the keyboard and takes the key away.
    void endEditing(std::initializer_list<UITextField*> fields);
    // One tap on the view itself (touches neither cancelled nor delayed) runs `done`; a touch on one of its
    // subviews (a field being tapped into, a button) is not taken.
    void endEditingOnTap(UIView& view);

private:
    KAVViewControllers& m_form;
    UIControl::Action m_done;
    std::shared_ptr<KAVKeyboardDoneKey> m_key;
    std::shared_ptr<UIGestureRecognizer> m_tap;
    std::shared_ptr<UIGestureRecognizerDelegate> m_tapFilter;
    bool m_lifted { false };
};

// The 26-point search button always shown at the right of the code field.
void addNewShareSearchButton(UITextField& code, UIControl::Action action);
// The red "全部" button at the right of the maximum row.
std::shared_ptr<UIButton> makeNewShareAllButton(const CGRect& frame, UIControl::Action action);
// "重置" (grey) and the submit button (red), 45 high, side by side at the top `y` of the view.
void addNewShareFormButtons(UIView& view, double y, const std::string& submitTitle, UIControl::Action reset, UIControl::Action submit);
// The first problem of the fields before the confirmation ("请选择股票", "价格输入错误", "请输入数量");
// nothing when they pass. `marketPrice` is a price text that passes as it is (none for the subscription).
std::optional<std::string> newShareFieldProblem(const std::string& code, const std::string& price, const std::string& quantity,
    const char* marketPrice);
// The confirmation sheet's title for a buy or a sell.
std::string newShareConfirmTitle(bool sell, const std::string& name, const std::string& price, const std::string& quantity);
