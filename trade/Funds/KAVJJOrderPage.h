#pragma once
// What the four open-end fund order pages share: the form (a plain table of DisplayCells, 50-point rows,
// a title and a value view each), the shown values and drop-down boxes, the "重 置" / "确 定" buttons,
// the pull-down pickers, the submission flag `doTradeNow` with the one order it may send, the order
// prefix with the no-retry flag, the answer checks, the holdings kept under "the funds you have", the
// order sheet and the lift of the view for the keyboard. Main thread only.
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVRZRQConfirm.h"
#include "trade/kit/TradeFormParts.h"
#include "uikit/KAVTextFieldDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KAVTCRS;
class RMQTCustomLabel;

class KAVJJOrderPage : public KAVViewControllers, public UITableViewDelegate, public UITableViewDataSource, public UIActionSheetDelegate,
                       public KAVTextFieldDelegate {
public:
    static constexpr const char* kFundsYouHave = "the funds you have";
    // An order answer that decodes to no record set: whether the order stands is not known.
    static constexpr const char* kOddAnswer = "返回结果异常，请进入当日委托查询";
    // An order asked for again after its connection broke is not sent.
    static constexpr const char* kUnconfirmed = "网络异常，委托结果未知，请进入当日委托查询";
    static constexpr const char* kNoFunds = "没有可选基金！";
    static constexpr const char* kChooseFund = "请选择持有的基金";
    static constexpr int kSheetTag = 100;

    // The submission flag: set from the confirmation to the order's answer.
    bool doTradeNow() const { return m_doTradeNow; }
    // A transport failure ends the submission (the base alert stays): the next request is never an order
    // the user did not confirm, and the order is not sent again.
    void requestErrorWithError(const NSError& error) override;

    // The pages that show holdings (redemption, conversion) ask for them again whenever the hub shows them
    // and after their own accepted order: any order of the hub may have moved the shares they offer.
    void askHoldingsAgain();

    virtual void onCommandOK() = 0;
    virtual void Reset() = 0;
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;

    // The form.
    int numberOfRowsInSection(UITableView& tableView, int section) override { return static_cast<int>(m_rows.size()); }
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // The pickers: tag 0 the fund list, other tags the page's fixed options.
    int numberOfComponentsInPickerView(UIPickerView& pickerView) override { return 1; }
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;

    // Keyboard lift of the amount field.
    bool myTextFieldWillShowKeyboard(KAVTextField& field) override;
    void myTextFieldDidHideKeyboard(KAVTextField& field) override;

    // Parts, for tests.
    const std::shared_ptr<UITableView>& myTableView() const { return m_myTableView; }
    const std::shared_ptr<UIActionSheet>& sheet() const { return m_sheet; }
    const std::shared_ptr<UIButton>& resetButton() const { return m_resetButton; }
    const std::shared_ptr<UIButton>& confirmButton() const { return m_confirmButton; }

protected:
    struct FormRow {
        std::string title;
        std::shared_ptr<UIView> view;
        double height { 50 };
    };
    // Where the rows put their parts: the title at x 30 (width 100), the value at valueX.
    void buildForm(const CGRect& frame, std::vector<FormRow> rows, double valueX, double valueWidth);
    // The two buttons: under the form (content view's bottom − 50 − 45) or, when `inRow` is a row,
    // in that row at y 5. `confirmAtRight` puts "确 定" at screen width − 20 − w, else beside "重 置".
    void addButtons(std::optional<size_t> inRow, double height, bool confirmAtRight, const std::string& confirmImage);
    // A shown value: 100 x 38, text inset 5, left aligned, the default font.
    static std::shared_ptr<RMQTCustomLabel> makeShownLabel();
    // A drop-down box of the given width (38 high); its button runs the row's choice.
    TradeChooserBox makeDropDown(double width, int row);

    // Orders: `beginOrder` from the sheet's "确定" (or a re-send the user asked for); `orderRequest` the
    // order's text on the trade prefix, no-retry set, or nothing when the flag is not armed.
    void beginOrder();
    std::optional<std::string> orderRequest(int subFunction, const std::string& tail);
    // Leaves the submitted state without an answer (input refused when the order was built).
    void endOrder();
    // The record sets of an answer (sets without columns left out).
    static std::vector<std::shared_ptr<KAVTCRS>> answerSets(const Bytes& data);
    // An order's answer: clears `doTradeNow`; no record sets gives kOddAnswer, an error its alert; true
    // for an answer the order stands by.
    bool orderAnswered(const std::vector<std::shared_ptr<KAVTCRS>>& sets);
    void showOrderSheet(const std::string& title);
    static void alert(const std::string& text);
    static std::string text(const KAVTCRS& set, const char* field);

    // Holdings: the set stored under kFundsYouHave (its cursor on the first row) and its "ofname" list.
    std::vector<std::string> keepHoldings(const std::shared_ptr<KAVTCRS>& set);
    static std::shared_ptr<KAVTCRS> storedHoldings();
    // The row of the holding with that fund code, else `fallback` (the first row when past the end).
    static int holdingRow(KAVTCRS& set, const std::string& code, int fallback);
    // Opens a pull-down slot on the list, at the shown value (−2 when absent).
    void openPicker(int slot, int tag, const std::vector<std::string>& list, const std::string& shown);
    // The row of the picker in that slot, when it has rows.
    std::optional<int> pickedRow(int slot);
    virtual const std::vector<std::string>& pickerList(int tag) const = 0;
    // A row of the form was chosen (a drop-down's button or the row).
    virtual void chooseRow(int row) { }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { chooseRow(indexPath.row); }

    bool m_doTradeNow { false };
    // The lift for the keyboard (0: none) and the field that lifts.
    double m_keyboardLift { 0 };
    KAVTextField* m_liftingField { nullptr };
    bool m_lifted { false };

private:
    void confirmTapped(UIButton*) { onCommandOK(); }
    void resetTapped(UIButton*) { Reset(); }
    void dropDownTapped(UIButton* button) { chooseRow(button ? button->tag() : -1); }

    std::vector<FormRow> m_rows;
    double m_valueX { 0 };
    double m_valueWidth { 0 };
    std::shared_ptr<UITableView> m_myTableView;
    std::shared_ptr<UIButton> m_resetButton;
    std::shared_ptr<UIButton> m_confirmButton;
    std::optional<size_t> m_buttonRow;
    std::shared_ptr<UIView> m_buttonRowView;
    std::shared_ptr<UIActionSheet> m_sheet;
    // One confirmation sends one order, even when the request core asks again after a broken connection.
    KAVRZRQConfirm::OrderLatch m_orderLatch;
};
