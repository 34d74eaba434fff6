#pragma once
// The holding editor (编辑持仓): the stored simulated holdings with name, cost and quantity, in editing
// mode: a record is deleted with the table's delete control, moved by its reorder control, and its cost and
// quantity changed in a panel. Every change is written to the store at once. Main thread only.
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"

#include <memory>
#include <string>

class UIView;

class RMQTMyHoldEditViewController : public KAVViewControllers, public UITableViewDataSource, public UITableViewDelegate,
                                     public UITextFieldDelegate {
public:
    void viewDidLoad() override;

    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 40; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    bool canMoveRowAtIndexPath(UITableView&, const NSIndexPath&) override { return true; }
    UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return UITableViewCellEditingStyle::Delete; }
    void commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle style, const NSIndexPath& indexPath) override;
    void moveRowAtIndexPath(UITableView& tableView, const NSIndexPath& from, const NSIndexPath& to) override;

    // The change panel of the record at `selectRecordIndex`.
    void addHoldStock();
    void onConfirm();
    void onCancel();
    // The check-mark button: back to the holdings.
    void onDone() { backAction(nullptr); }

    // State, for the screen's tests.
    const std::shared_ptr<UITableView>& holdTable() const { return m_holdTable; }
    const std::shared_ptr<UITextField>& realNameField() const { return m_realNameField; }
    const std::shared_ptr<UITextField>& priceField() const { return m_priceField; }
    const std::shared_ptr<UITextField>& countField() const { return m_countField; }
    bool panelShown() const { return showTradeControllerAlertView != nullptr; }

private:
    std::shared_ptr<RMQTMyHoldEditViewController> self() { return sharedAs<RMQTMyHoldEditViewController>(); }
    void createTopTitleView();

    std::shared_ptr<UITableView> m_holdTable;
    std::shared_ptr<UIView> m_panel;
    std::shared_ptr<UITextField> m_realNameField;
    std::shared_ptr<UITextField> m_priceField;
    std::shared_ptr<UITextField> m_countField;
    bool isModifyMyHold { false };
    int64_t selectRecordIndex { -1 };
};
