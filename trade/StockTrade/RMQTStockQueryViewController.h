#pragma once
// One page of deals or orders shown as cards, one card per record: 0 today's deals (500/628), 1 history
// deals (500/10), 2 today's orders (500/627), 3 history orders (500/18). The creator gives it the record
// fields to keep; the history kinds have a date bar whose search button sends the request. Nothing is
// sent at load: the query container asks with makeRequest. Tapping a card opens the record's detail.
// Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class UIButton;

class RMQTStockQueryViewController : public KAVViewControllers, public UITableViewDataSource, public UITableViewDelegate {
public:
    enum Kind : int64_t { TodayDeals = 0, HistoryDeals = 1, TodayOrders = 2, HistoryOrders = 3 };
    static constexpr double kDateBarHeight = 70;
    static constexpr double kCardHeight = 120;
    static constexpr double kSearchLockSeconds = 3;
    static constexpr int64_t kMaxRecords = 1000;
    static constexpr const char* kDateFormat = "yyyy-MM-dd";

    RMQTStockQueryViewController() = default;
    explicit RMQTStockQueryViewController(int64_t kind) : m_emQueryType(kind) { }
    static std::shared_ptr<RMQTStockQueryViewController> initWithType(int64_t kind);

    int64_t queryType() const { return m_emQueryType; }
    const std::vector<std::string>& arrayEnglishTitles() const { return m_arrayEnglishTitles; }
    void setArrayEnglishTitles(std::vector<std::string> names) { m_arrayEnglishTitles = std::move(names); }
    const std::vector<std::string>& arrayChineseTitles() const { return m_arrayChineseTitles; }
    const std::vector<ValueDictionary>& arrayQueryList() const { return m_arrayQueryList; }
    const std::vector<std::vector<std::string>>& arrayQueryListMore() const { return m_arrayQueryListMore; }

    void viewDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    // Logged in anew after a lost session, the page asks again for what it shows.
    bool asksAgainAfterLogin() const override { return true; }
    void parsResponseWithData(const Bytes& data, int status) override;

    // Date bar.
    void chooseBeginDate(UIButton* sender);
    void chooseEndDate(UIButton* sender);
    void choicePickViewContent(int slot) override;
    void searchData(UIButton* sender);
    const std::string& startDate() const { return m_startDate; }
    const std::string& stopDate() const { return m_stopDate; }
    const std::shared_ptr<UIView>& dateBar() const { return m_viewDate; }
    const std::shared_ptr<UIButton>& startButton() const { return m_btnStart; }
    const std::shared_ptr<UIButton>& endButton() const { return m_btnEnd; }
    const std::shared_ptr<UIButton>& searchButton() const { return m_btnSearch; }
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }

    // Cards.
    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kCardHeight; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
    bool isHistory() const { return m_emQueryType == HistoryDeals || m_emQueryType == HistoryOrders; }
    void buildDateBar();
    void chooseDate(int slot, const std::string& text);
    // The record field behind a card key for this kind; empty when the kind has no such key.
    std::string fieldForCardKey(const std::string& key) const;

    int64_t m_emQueryType { TodayDeals };
    std::vector<std::string> m_arrayEnglishTitles;
    std::vector<std::string> m_arrayChineseTitles;
    std::vector<ValueDictionary> m_arrayQueryList;
    std::vector<std::vector<std::string>> m_arrayQueryListMore;
    std::string m_startDate;
    std::string m_stopDate;
    std::shared_ptr<UIButton> m_btnStart;
    std::shared_ptr<UIButton> m_btnEnd;
    std::shared_ptr<UIButton> m_btnSearch;
    std::shared_ptr<UIView> m_viewDate;
    std::shared_ptr<UITableView> m_tableView;
};
