#pragma once
// The panel the simulated-holdings screens share: the holdings screen opens it to add a holding, the
// holding editor to add one or to change the cost and quantity of a stored one. An addition finds the stock
// by a code search: its results show in a list under the code field that follows the code as it is typed,
// the keyboard staying with the field, and a pick prices the stock. The holding is stored, newest first,
// after a confirm lookup of the code. While a field is edited the whole panel stands between the bars and
// the keyboard; a tap on the panel (not on the list) ends the editing and puts it back. The panel's
// requests go through the screen's request cycle with frameStatus 1 (confirm lookup), 2 (code search) and
// 3 (price quote). Main thread only.
#include "network/RMQTTCRS.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KAVStock;
class UIGestureRecognizer;

class HoldPanelScreen : public KAVViewControllers, public UITextFieldDelegate, public UITableViewDataSource, public UITableViewDelegate {
public:
    // Where the panel's top stands when built. While the keypad is up the whole panel stands between the
    // bars and the keypad; a tap on the panel or the keypad's closing puts it back where it stood before.
    static constexpr double kPanelRestY = -10;

    void onConfirm();
    void onCancel();
    // The result list's cancel: the list goes without a pick; the typing goes on.
    void popViewHide();
    // Every edit of the code: more than 4 characters start the code search, fewer take the list away.
    void stockCodeFieldChange();
    // A tap on the panel outside the result list: the typing ends and the panel goes back to its place.
    void handleGesture(UIGestureRecognizer* gesture);

    void textFieldDidBeginEditing(UITextField& textField) override;
    // The keypad closed with no other field of the panel taking it: the panel goes back to its place.
    void textFieldDidEndEditing(UITextField& textField) override;
    bool shouldChangeCharactersInRange(UITextField& textField, NSRange range, const std::string& replacement) override;

    // The result list's table.
    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // State, for the screens' tests.
    const std::shared_ptr<UIView>& panel() const { return m_panel; }
    const std::shared_ptr<UITextField>& nameField() const { return m_nameField; }
    const std::shared_ptr<UITextField>& realNameField() const { return m_realNameField; }
    const std::shared_ptr<UITextField>& priceField() const { return m_priceField; }
    const std::shared_ptr<UITextField>& countField() const { return m_countField; }
    const std::shared_ptr<UITableView>& stockTable() const { return m_stockTable; }
    const std::vector<std::shared_ptr<KAVStock>>& resoult() const { return m_resoult; }
    bool panelShown() const { return showTradeControllerAlertView != nullptr; }
    bool overlayShown() const;

protected:
    // Builds and shows the panel: an addition when `changed` is null, else a change of that stored record
    // (titled "编辑", code hidden, name shown, the rows below the code 40 higher, the panel 240 high).
    void openHoldPanel(const Value* changed);
    // The search-result list, its table tagged `tableTag`; each addition panel shows it under its code field.
    void createPopView(int tableTag);
    // The panel's request by frameStatus: 2 code search, 3 price quote, any other the confirm lookup.
    std::optional<std::string> panelRequestString() const;
    // The reply to the panel's request in flight.
    void takePanelReply(const Bytes& data);
    // The quantity takes at most 10 characters (the holdings screen's panel).
    void setQuantityLimited(bool limited) { m_quantityLimited = limited; }
    bool isChangePanel() const { return m_changePanel; }

    // After the confirm lookup stored a new holding (before the "添加持仓成功" note).
    virtual void holdingAdded() { }
    // A confirmed change with its cost and quantity texts.
    virtual void holdingChanged(const std::string& cost, const std::string& count) { }

private:
    std::shared_ptr<HoldPanelScreen> self() { return sharedAs<HoldPanelScreen>(); }
    void closePanel();
    void hideResultList();
    void raisePanel();
    void lowerPanel();
    void parseSearch(RMQTTCRS& set);
    void parsePrice(RMQTTCRS& set);
    void parseConfirm(RMQTTCRS& set);

    std::shared_ptr<UIView> m_panel;
    std::shared_ptr<UITextField> m_nameField;
    std::shared_ptr<UITextField> m_realNameField;
    std::shared_ptr<UITextField> m_priceField;
    std::shared_ptr<UITextField> m_countField;
    bool m_changePanel { false };
    bool m_quantityLimited { false };
    // Where the panel stood (as its box showed it) before the editing raised it.
    std::optional<double> m_panelPlaceY;
    // Copies of cost, quantity, code and name taken on confirm.
    std::string stockPrice;
    std::string stockCount;
    std::string m_stockName;
    std::string m_realName;
    std::shared_ptr<UIView> m_popView;
    std::shared_ptr<UITableView> m_stockTable;
    std::vector<std::shared_ptr<KAVStock>> m_resoult;
    // The stock last picked in the result list.
    std::string m_stockCode;
    int64_t m_stockMarket { 0 };
};
