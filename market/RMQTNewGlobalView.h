#pragma once
// Page 3 (全球) of the quote home: six fixed index regions; a row opens the region's index list with the
// server menu item of the same position under the global-index block ("BlockMenuItems" entry 3). Main
// thread only.
#include "platform/ui/UITableView.h"

#include <memory>
#include <string>
#include <vector>

class KAVMenu;

class RMQTNewGlobalView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr double kRowHeight = 60;

    static std::shared_ptr<RMQTNewGlobalView> initWithFrame(const CGRect& frame);
    explicit RMQTNewGlobalView(const CGRect& frame);
    void initData();
    void initUI();

    int numberOfRowsInSection(UITableView&, int) override { return int(m_arrayGlobalIndexData.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kRowHeight; }
    bool shouldHighlightRowAtIndexPath(UITableView&, const NSIndexPath&) override { return false; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<KAVMenu>& menuGlobal() const { return m_menuGlobal; }
    const std::vector<std::shared_ptr<KAVMenu>>& globalSubMenus() const { return m_globalSubMenus; }

private:
    std::shared_ptr<UITableView> m_tableView;
    std::vector<std::string> m_arrayGlobalIndexData;
    std::shared_ptr<KAVMenu> m_menuGlobal;
    std::vector<std::shared_ptr<KAVMenu>> m_globalSubMenus;
};

// The row of the category lists (the global page, the 指数 / 基金 / 债券 lists): 60 high, the title with a
// disclosure indicator, no highlight, a thin grey line at the bottom.
std::shared_ptr<UITableViewCell> marketListTitleCell(UITableView& tableView, const std::string& title);
