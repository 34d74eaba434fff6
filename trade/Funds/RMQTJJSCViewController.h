#pragma once
// The fund market (开放式基金): open-end funds of the information server (504/46) in the report grid, 20 a
// page, narrowed by the type, status and rating the filter keeps in the settings store. Pull-down asks
// for the previous page and pull-up for the next one, 2 s after the pull; a row opens the fund detail
// unless one is already on the stack. The bar holds the filter and the search. Main thread only.
#include "network/RMQTTCRS.h"
#include "shell/KAVViewControllers.h"
#include "trade/Funds/RMQTJJSCSetSearchViewController.h"
#include "uikit/QXWRefreshStrips.h"
#include "uikit/QXWRefreshTableDelegate.h"
#include "uikit/RMQTTableView.h"
#include "uikit/RMQTTableViewDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class RMQTJJSCViewController : public KAVViewControllers, public SetSearchParameterDelegate, public QXWRefreshTableDelegate,
                               public RMQTTableViewDelegate {
public:
    static constexpr int kPageRows = 20;
    static constexpr double kPageDelay = 2.0;
    static constexpr int kFilterButtonTag = 100;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    // The filter's codes.
    void setParameterWithFundType(const std::string& code) override { setM_strFundType(code); }
    void setParameterWithFundStatus(const std::string& code) override { setM_strFundStatus(code); }
    void setParameterWithFundLevel(const std::string& code) override { setM_strFundLevel(code); }
    const std::string& m_strFundType() const { return m_type; }
    void setM_strFundType(const std::string& code) { m_type = code; }
    const std::string& m_strFundStatus() const { return m_status; }
    void setM_strFundStatus(const std::string& code) { m_status = code; }
    const std::string& m_strFundLevel() const { return m_level; }
    void setM_strFundLevel(const std::string& code) { m_level = code; }
    void setInitData();

    // Bar buttons.
    void ShowSetSearchParameterWindow(UIButton* sender);
    void showTheJJFinder(UIButton* sender);

    // Grid.
    void clickAtIndex(RMQTTableView& tableView, int index) override;
    void tableViewscrollViewDidScroll(UIScrollView& contentView) override;
    void tableViewscrollViewDidEndDragging(UIScrollView& contentView, bool decelerate) override;

    // Page steps.
    void qxwRefreshTableDidTriggerRefresh(int position) override { beginToReloadData(position); }
    bool qxwRefreshTableDataSourceIsLoading(UIView&) override { return _reloading; }
    std::optional<NSDate> qxwRefreshTableDataSourceLastUpdated(UIView&) override { return NSDate::date(); }
    void beginToReloadData(int position);
    void upRefreshHQTableView();
    void downRefreshHQTableView();
    void upRefreshFinished() { finishedLoadData(); }
    void downRefreshFinished();
    void finishedLoadData();
    void finishReloadingData();
    void createHeaderView();
    void setFooterView();
    void removeFooterView() { m_strips.removeFooterView(); }

    // The cells of a record: texts and colours of the five columns.
    static std::vector<std::string> rowTexts(const RMQTTCRS& set);
    static std::vector<UIColor> rowColours(const RMQTTCRS& set);

    // State, for the screen's tests.
    const std::shared_ptr<RMQTTableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<RMQTTCRS>& hqrs() const { return m_hqrs; }
    int64_t offset() const { return m_offset; }
    int64_t pageNum() const { return m_pageNum; }
    bool reloading() const { return _reloading; }
    int m_flag_ForJJSC() const { return m_flagForJJSC; }
    const QXWRefreshStrips& strips() const { return m_strips; }
    std::shared_ptr<UIView> filterButton() const;

private:
    std::shared_ptr<RMQTJJSCViewController> self() { return sharedAs<RMQTJJSCViewController>(); }
    // The grid's end of a failed page step: the pull controls leave their loading state, rows untouched.
    void endFailedStep();

    std::shared_ptr<RMQTTableView> m_tableView;
    std::shared_ptr<RMQTTCRS> m_hqrs;
    int64_t m_offset { 0 };
    int64_t m_pageNum { 0 };
    int64_t eRefreshDirect { 0 };
    int m_flagForJJSC { 0 };
    std::string m_type;
    std::string m_status;
    std::string m_level;
    QXWRefreshStrips m_strips;
    bool _reloading { false };
};
