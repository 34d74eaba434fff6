#pragma once
// The assets page (资产) of the stock trade screen: the balance of one currency at a time (500/2, read by
// position) under three currency tabs, the total profit and loss of the holdings, and one of two lists
// below: the stock holdings (500/629) or the fund shares (500/41). The container shows it as a page and
// calls makeRequest each time it comes to the front; the holdings follow the balance's answer.
// Main thread only.
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIScrollView.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/HoldingsBalanceHeader.h"
#include "trade/kit/KAVTradeQueryViewController.h"
#include "trade/kit/StockTradeNeighbours.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UIButton;
class UILabel;
class UITapGestureRecognizer;

class RMQTTradeHoldViewController : public KAVViewControllers, public RMQTTradeHoldViewControllerServices, public UIScrollViewDelegate,
                                    public UIGestureRecognizerDelegate, public KAVTradeQueryDelegate {
public:
    static constexpr int kFirstCurrencyTag = 10001;
    static constexpr double kHeaderHeight = 175;
    static constexpr const char* kStockLink = "tradequery?tc_mfuncno=500&tc_sfuncno=629&sign=income&position=poststr&unlist=|market|";
    static constexpr const char* kFundLink = "of_fecx?tc_mfuncno=500&tc_sfuncno=41";

    void initWithType(int64_t type) override { enumHoldQueryType = static_cast<int>(type); }

    void viewWillDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    ~RMQTTradeHoldViewController() override;
    void setNavigationRightExitButton() override;
    void exitTradeLogin(UIButton* sender);

    std::optional<std::string> buildRequestString() override;
    // Logged in anew after a lost session, the page asks again for what it shows.
    bool asksAgainAfterLogin() const override { return true; }
    void parsResponseWithData(const Bytes& data, int status) override;
    void handleResponseData(const std::vector<std::vector<std::string>>& rows, KAVTradeQueryViewController& controller) override;
    void responseMyHold(float total) override;

    void getMoney(UIButton* sender);
    void setbuttontitlecolor(int tag);
    void showStockDetail();
    void showFundDetail();
    void setTableviewFrame(KAVTradeQueryViewController& list);
    void selectedMenuIndex(int index);
    void hideKeyboardForCountField(UIGestureRecognizer* recognizer);

    // Parts, for tests.
    const std::vector<std::vector<std::string>>& moneyRows() const { return m_Moenydata; }
    const std::shared_ptr<KAVTradeQueryViewController>& stockList() const { return queryMyBalanceController; }
    const std::shared_ptr<KAVTradeQueryViewController>& fundList() const { return queryMyFundController; }
    // The value labels: 总资产, 现金, 可取, 可用, 总市值, 总盈亏, 融资负债, 融券负债, 费用负债.
    std::vector<std::shared_ptr<UILabel>> valueLabels() const;
    std::shared_ptr<UIButton> currencyTab(int index) const;
    const std::shared_ptr<UIButton>& stockButton() const { return leftButton; }
    const std::shared_ptr<UIButton>& fundButton() const { return rightButton; }
    int listChoice() const { return m_flagForFinaccing; }

private:
    // What the page does with loaded rows; `ownBalance` when they are this page's balance rows.
    void handleRows(const std::vector<std::vector<std::string>>& rows, bool ownBalance);
    void buildHeader(UIView& page);

    int enumHoldQueryType { 0 };
    std::vector<std::vector<std::string>> m_Moenydata;
    std::shared_ptr<KAVTradeQueryViewController> queryMyBalanceController;
    std::shared_ptr<KAVTradeQueryViewController> queryMyFundController;
    std::shared_ptr<UIButton> leftButton;
    std::shared_ptr<UIButton> rightButton;
    int m_flagForFinaccing { 0 };
    std::shared_ptr<UIScrollView> detailContentView;
    std::unique_ptr<HoldingsBalanceHeader> m_header;
    std::vector<std::string> tabMenuTitles;
    double fSubmenuViewHeight { 40 };
    double fTableViewHeight { 0 };
    std::shared_ptr<UITapGestureRecognizer> hideKeyboardRecognizer;
};
