#pragma once
// The price-alert list (我的预警): the alerts the server keeps for this device's push token (800/1), each
// with its stock's latest price (31000/4, refreshed by a timer); add through the stock finder, change in
// the alert editor, delete from a row's action panel (800/4). The list itself is the application
// delegate's `arrayYuJing`, shared with the start-up screen, the editor and the stock detail. Without a
// push token nothing is asked of the server and the list shows empty. Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "shell/ShellNeighbours.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class NSTimer;
class RMQTMyRefreshControl;
class UIButton;

class RMQTYuJingViewController : public KAVViewControllers, public RMQTYuJingViewControllerServices,
                                 public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "yujingCell";

    RMQTYuJingViewController() = default;
    ~RMQTYuJingViewController() override;
    static std::shared_ptr<RMQTYuJingViewController> make() { return std::make_shared<RMQTYuJingViewController>(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // 0 the alert list (800/1), 1 the quotes (31000/4), 2 a delete (800/4).
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    // The push token as a request may carry it; nothing when there is none or it is unsafe.
    static std::optional<std::string> pushToken();

    void downRefresh();
    void gotoStockFinder();
    void editAction(UIButton* sender);
    void deleteAction(UIButton* sender);

    void startYuJingTimer();
    void stopYuJingTimer();
    void onTimerRefreshYJ();

    // Table.
    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 70; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // State, for the screen's tests.
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<UIView>& actionPanel() const { return m_viewAction; }
    int64_t chosenRow() const { return m_iIndex; }
    const std::string& strCodeMarkID() const { return m_strCodeMarkID; }
    const std::shared_ptr<NSTimer>& refreshTimer() const { return m_timerYuJing; }

private:
    std::shared_ptr<RMQTYuJingViewController> self() { return sharedAs<RMQTYuJingViewController>(); }
    std::weak_ptr<const void> owner() { return std::weak_ptr<const void>(weak_from_this().lock()); }
    void showError(const std::string& message);
    void hidePanel();
    // The alert of the chosen row; nothing when the row no longer names one.
    std::optional<Value> chosenAlert() const;

    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<RMQTMyRefreshControl> m_downRefresh;
    std::shared_ptr<UIView> m_viewAction;
    int64_t m_iIndex { -1 };
    std::shared_ptr<NSTimer> m_timerYuJing;
    std::string m_strCodeMarkID;
    // The alert a confirmed delete describes.
    std::optional<Value> m_deleting;
};
