#pragma once
// The watch-list editor (编辑自选): the current group's stocks in a table that is always in editing mode.
// Rows are reordered by dragging and removed with the delete control; each change rewrites the group in
// the settings archive at once (an extra group's name first). The list is asked afresh on every
// appearance, so stocks added through the search show. It continues the first-use guide with two
// pictures and then closes itself. Main thread only.
#include "network/KAVStock.h"
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "shell/ShellNeighbours.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class RMQTEditStockViewController : public KAVViewControllers, public RMQTEditStockViewControllerServices,
                                    public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "stockCell";
    static constexpr int kBadgeTag = 700;

    RMQTEditStockViewController() = default;
    ~RMQTEditStockViewController() override;
    static std::shared_ptr<RMQTEditStockViewController> make() { return std::make_shared<RMQTEditStockViewController>(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void setNavigationLeftBtn();
    void setNavigationRightBtn();
    // Writes the table order back to the group and saves the archive.
    void saveAfterReordered();
    void showGuideView();
    void showGuideImage(const std::string& name);

    // Table.
    int numberOfRowsInSection(UITableView& tableView, int section) override { return int(stocksArray.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    bool canMoveRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return true; }
    void commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle style, const NSIndexPath& indexPath) override;
    bool commitsEditingStyle() const override { return true; }
    void moveRowAtIndexPath(UITableView& tableView, const NSIndexPath& from, const NSIndexPath& to) override;
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 50; }
    UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override
    {
        return UITableViewCellEditingStyle::Delete;
    }
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return "删除"; }

    std::vector<std::shared_ptr<KAVStock>> stocksArray;
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }
    const std::string& selectedGroupKeyName() const { return m_selectedGroupKeyName; }

private:
    std::shared_ptr<UITableView> m_tableView;
    std::string m_selectedGroupKeyName;
    std::optional<std::string> m_groupName;
};
