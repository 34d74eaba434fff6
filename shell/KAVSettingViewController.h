#pragma once
// The compact network and display settings page: which broker server to use, the network mode, the
// quote refresh interval on cellular networks and the font size. The splash screen opens it when the
// session login fails, so that the user can pick another server. Every control writes its setting at
// once; the page sends no requests. Main thread only.
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITableView.h"
#include "shell/InfoView.h"
#include "shell/KAVViewControllers.h"

#include <array>
#include <memory>
#include <string>

class DisplayCell;
class UISlider;

class KAVSettingViewController : public KAVViewControllers, public UITableViewDataSource, public UITableViewDelegate {
public:
    // Segment titles and the server names they stand for, by index.
    static const std::array<const char*, 6>& serverTitles();
    static const std::array<const char*, 6>& serverNames();
    // The segment of a stored server name: the first five by name, anything else (or none) the sixth.
    static int serverIndexForName(const std::optional<std::string>& name);

    void viewWillDidLoad() override;
    void createControls();

    int numberOfSectionsInTableView(UITableView& tableView) override { return 2; }
    std::string titleForHeaderInSection(UITableView& tableView, int section) override;
    int numberOfRowsInSection(UITableView& tableView, int section) override { return section == 0 ? 4 : 1; }
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 50; }
    std::shared_ptr<DisplayCell> obtainTableCellForRow(UITableView& tableView);
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void updateSever(UISegmentedControl* control);
    void updateNet(UISegmentedControl* control);
    // The switch changes no setting.
    void updateRefresh(UISwitch* control) { }
    void updateRefreshTime(UISlider* slider);
    void updateUserFont(UISlider* slider);

    const std::shared_ptr<UITableView>& myTableView() const { return m_myTableView; }
    const std::shared_ptr<UISegmentedControl>& serverName() const { return m_serverName; }
    const std::shared_ptr<UISwitch>& autoRefreshSwitch() const { return m_autoRefreshSwitch; }
    const std::shared_ptr<InfoView>& freshTimeInfo() const { return m_freshTimeInfo; }
    const std::shared_ptr<InfoView>& userFontInfo() const { return m_userFontInfo; }
    const std::shared_ptr<UISegmentedControl>& netSegment() const { return m_netSegment; }

private:
    std::shared_ptr<UITableView> m_myTableView;
    std::shared_ptr<UISegmentedControl> m_serverName;
    std::shared_ptr<UISwitch> m_autoRefreshSwitch;
    std::shared_ptr<InfoView> m_freshTimeInfo;
    std::shared_ptr<InfoView> m_userFontInfo;
    std::shared_ptr<UISegmentedControl> m_netSegment;
};
