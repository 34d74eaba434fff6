#pragma once
// A news list set up by a menu item: a link whose page is "newslist" fetches article titles with the
// request its parameters form; "collist" shows the children of a menu-tree node. Choosing an entry marks
// it read and opens a deeper list or the article page. Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"

#include <memory>
#include <vector>

class KAVMenu;

class RMQTNewsListViewController : public KAVViewControllers, public UITableViewDelegate, public UITableViewDataSource {
public:
    static constexpr double kRowHeight = 60;

    void setMenus(std::vector<std::shared_ptr<KAVMenu>> entries) { menus = std::move(entries); }

    void viewDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    std::vector<std::shared_ptr<KAVMenu>> menus;
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }

private:
    // The article page for an entry, fed a one-row list (id, title, category) so it can ask for the article.
    void openArticle(const KAVMenu& entry);

    std::shared_ptr<UITableView> m_tableView;
};
