#pragma once
// The message centre (消息中心): three tabs side by side, system messages fetched by id and kept in the
// local store, alert notices fetched by the device's push token and kept in memory, personal messages
// fetched by customer number and kept in the store. Choosing a stored message marks it read (locally at
// once, on the server by request) and opens the detail when the server answers; choosing a notice opens
// the detail at once. The application delegate asks it to refresh when a push arrives. Main thread only.
#include "info/XiaoXiMessageStore.h"
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "shell/ShellNeighbours.h"

#include <array>
#include <memory>

class RMQTMyRefreshControl;
class RMQTNewTitleMenuView;
class UIScrollView;

class RMQTXiaoXiViewController : public KAVViewControllers, public RMQTXiaoXiViewControllerServices,
                                 public UITableViewDelegate, public UITableViewDataSource {
public:
    static constexpr int kPagingTag = 8000;
    static constexpr int kTableTags[3] = { 1000, 2000, 3000 };
    static constexpr int64_t kPageRows = 100;
    static constexpr double kRowHeight = 60;
    static constexpr const char* kPageName = "消息中心";

    // Makes sure the store's tables exist.
    RMQTXiaoXiViewController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void setRefreshList() override;

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    // Table data source and delegate.
    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return kRowHeight; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint* targetContentOffset) override;

    void initData();
    void initUI();
    void swtichTitleView(int64_t index);
    void downRefresh();
    void finishRefresh();
    void setReadStatus();
    void saveMsgCache();
    void queryTable(XiaoXiMessageStore::Table table);

    const ValueArray& arrayDataOne() const { return m_lists[0]; }
    void setArrayDataOne(ValueArray list) { m_lists[0] = std::move(list); }
    const ValueArray& arrayDataTwo() const { return m_lists[1]; }
    void setArrayDataTwo(ValueArray list) { m_lists[1] = std::move(list); }
    const ValueArray& arrayDataThree() const { return m_lists[2]; }
    void setArrayDataThree(ValueArray list) { m_lists[2] = std::move(list); }

    int64_t m_iMsgID { 0 };
    std::string m_strClientID { "0" };
    int64_t m_iPageIndex { 0 };
    int64_t m_iIndex { 0 };
    bool m_bScrollView { false };

    const std::shared_ptr<RMQTNewTitleMenuView>& titleView() const { return m_titleView; }
    const std::shared_ptr<UIScrollView>& pagingView() const { return m_pagingView; }
    std::shared_ptr<UITableView> tableView(int tab) const { return m_tables[tab]; }
    std::shared_ptr<RMQTMyRefreshControl> refreshControl(int tab) const { return m_refresh[tab]; }

private:
    // The tab a table shows; -1 for another view.
    int tabOf(const UIView& view) const;
    // The error box of the message centre.
    void showError(const std::string& message);
    void openDetail(const ValueDictionary& message, int64_t type);

    std::array<ValueArray, 3> m_lists;
    std::shared_ptr<RMQTNewTitleMenuView> m_titleView;
    std::shared_ptr<UIScrollView> m_pagingView;
    std::array<std::shared_ptr<UITableView>, 3> m_tables;
    std::array<std::shared_ptr<RMQTMyRefreshControl>, 3> m_refresh;
    // The stored message whose read mark is on its way; the detail opens with it.
    ValueDictionary m_chosen;
};
