#pragma once
// The boards (板块): index, concept, industry and area boards in four collapsible sections, loaded one
// category after the other when the view loads. A tap on a board opens its member list. Main thread only.
#include "platform/foundation/NSTimer.h"
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class UIGestureRecognizer;

class RMQTBoardViewController : public KAVViewControllers, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr int kSections = 4;
    static constexpr const char* kCategories[kSections] = { "3000", "5000", "1000", "2000" };

    void viewDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    int numberOfSectionsInTableView(UITableView&) override { return kSections; }
    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 60; }
    double heightForHeaderInSection(UITableView&, int) override { return 59; }
    double heightForFooterInSection(UITableView&, int) override { return 1; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, int section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void clickSectionHeader(UIGestureRecognizer* gesture);
    // Opens the member list of the named board of a section.
    void setSelectedSection(int section, const std::string& content);

    // The refresh timer, which nothing starts: the lists load once.
    bool successGetBoardData() const;
    void startFreshTimer();
    void onTimerRefreshBoard();
    void stopFreshTimer();

    // State, for the screen's tests.
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }
    const std::vector<std::string>& namesOfSection(int section) const { return m_names[size_t(section)]; }
    const std::map<std::string, std::string>& boardsOfSection(int section) const { return m_boards[size_t(section)]; }
    bool sectionExpanded(int section) const { return m_bszSwitchSection[size_t(section)]; }
    const std::string& subBlockId() const { return m_iSubBlockId; }

private:
    int64_t m_emBoardType { 0 };
    std::array<std::string, kSections> m_arrayBoard { "指数板块", "概念板块", "行业板块", "地区板块" };
    std::shared_ptr<UITableView> m_tableView;
    std::array<bool, kSections> m_bszSwitchSection {};
    std::array<int64_t, kSections> m_iszListNumber {};
    std::string m_iSubBlockId;
    std::shared_ptr<NSTimer> m_timerFresh;
    // Per section: board name -> board id, and the names in row order.
    std::array<std::map<std::string, std::string>, kSections> m_boards;
    std::array<std::vector<std::string>, kSections> m_names;
};
