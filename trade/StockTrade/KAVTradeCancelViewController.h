#pragma once
// The cancel page (撤单) of the stock trade screen: today's orders that can still be cancelled (500/626),
// one card with a check box per order; the ticked orders are cancelled one after the other (500/625),
// each only after the previous answer, after a confirmation. The container shows it as a page and calls
// queryCommit each time it comes to the front. Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/StockTradeNeighbours.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct NSNotification;
class UIButton;

class KAVTradeCancelViewController : public KAVViewControllers, public KAVTradeCancelViewControllerServices,
                                     public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr int64_t kListStep = 0;
    static constexpr int64_t kCancelStep = 100;
    static constexpr double kRowHeight = 150;
    static constexpr const char* kNothingTicked = "请选择需要撤销的委托单";
    static constexpr const char* kSubmitted = "撤单已提交，请进入当日委托查询";

    ~KAVTradeCancelViewController() override;

    void viewDidLoad() override;
    void queryCommit() override;
    void confirmCommit(UIButton* sender);
    void callRequest();
    void orderSNoChecked(const NSNotification& notification);

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void tradeCancelParsResponseWithData(const std::shared_ptr<class RMQTTCRS>& set);

    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // State, for tests.
    const std::vector<std::string>& tickedNumbers() const { return *m_arrayNo; }
    const std::vector<ValueDictionary>& arrayQueryList() const { return m_arrayQueryList; }
    const std::vector<std::vector<std::string>>& arrayQueryListMore() const { return m_arrayQueryListMore; }
    const std::string& strCancelNo() const { return m_strCancelNo; }
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<UIButton>& cancelButton() const { return m_cancelButton; }

private:
    // The cancel of strCancelNo, or nothing when a value from the list would change the request.
    std::optional<std::string> cancelRequest() const;
    // A failed answer: the box under "错误提示", the ticks dropped (and shown dropped).
    void fail(const std::string& message);

    std::vector<std::string> m_arrayEnglishTitles;
    // Shared with the cards, which read their ticks from it.
    std::shared_ptr<std::vector<std::string>> m_arrayNo { std::make_shared<std::vector<std::string>>() };
    // The numbers the run walks: those ticked when the user confirmed.
    std::vector<std::string> m_runNumbers;
    int64_t m_iCancelCount { 0 };
    std::string m_strCancelNo;
    std::vector<ValueDictionary> m_arrayQueryList;
    std::vector<std::vector<std::string>> m_arrayQueryListMore;
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<UIButton> m_cancelButton;
};
