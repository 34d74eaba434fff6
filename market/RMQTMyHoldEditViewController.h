#pragma once
// The holding editor (编辑持仓): the stored simulated holdings with name, cost and quantity, in editing
// mode: a record is deleted with the table's delete control, moved by its reorder control, and its cost and
// quantity changed in a panel; the add button adds a holding through the holdings screen's add panel. Every
// change is written to the store at once. Main thread only.
#include "market/HoldPanelScreen.h"

#include <memory>
#include <string>

class RMQTMyHoldEditViewController : public HoldPanelScreen {
public:
    void viewDidLoad() override;
    std::optional<std::string> buildRequestString() override { return panelRequestString(); }
    void parsResponseWithData(const Bytes& data, int) override;

    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath&) override { return isResultTable(tableView) ? UITableViewAutomaticDimension : 40; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    bool canMoveRowAtIndexPath(UITableView& tableView, const NSIndexPath&) override { return !isResultTable(tableView); }
    UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView& tableView, const NSIndexPath&) override
    {
        return isResultTable(tableView) ? UITableViewCellEditingStyle::None : UITableViewCellEditingStyle::Delete;
    }
    void commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle style, const NSIndexPath& indexPath) override;
    bool commitsEditingStyle() const override { return true; }
    void moveRowAtIndexPath(UITableView& tableView, const NSIndexPath& from, const NSIndexPath& to) override;

    // The panel: a change of the record at `selectRecordIndex` after a tap on it, else an addition.
    void addHoldStock();
    // The check-mark button: back to the holdings.
    void onDone() { backAction(nullptr); }

    // State, for the screen's tests.
    const std::shared_ptr<UITableView>& holdTable() const { return m_holdTable; }

private:
    std::shared_ptr<RMQTMyHoldEditViewController> self() { return sharedAs<RMQTMyHoldEditViewController>(); }
    void createTopTitleView();
    void setHoldNavigationRightButtons();
    bool isResultTable(const UITableView& tableView) const { return &tableView != m_holdTable.get(); }
    void holdingAdded() override;
    void holdingChanged(const std::string& cost, const std::string& count) override;

    std::shared_ptr<UITableView> m_holdTable;
    bool isModifyMyHold { false };
    int64_t selectRecordIndex { -1 };
};
