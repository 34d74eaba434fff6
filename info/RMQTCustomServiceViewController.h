#pragma once
// The customer-service menu: the description of the SMS and e-mail services, SMS ordering, e-mail
// ordering and the user's own services, each pushed with a menu item whose link only the description
// page reads. Sends no request. Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"

#include <memory>

class RMQTCustomServiceViewController : public KAVViewControllers, public UITableViewDelegate, public UITableViewDataSource {
public:
    struct Row {
        const char* rowTitle;
        const char* image;
        const char* screenTitle;
        const char* link;
    };
    static const Row kRows[4];

    void viewWillDidLoad() override;

    int numberOfSectionsInTableView(UITableView&) override { return 1; }
    int numberOfRowsInSection(UITableView&, int) override { return 4; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 50; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // The screen a row pushes, with its menu item and title set.
    static std::shared_ptr<KAVViewControllers> screenOfRow(int row);
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }

private:
    std::shared_ptr<UITableView> m_tableView;
};
