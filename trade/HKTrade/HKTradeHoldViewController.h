#pragma once
// The Hong Kong holdings page: the balance of one currency at a time (500/2, read by position) under the
// currency buttons 人民币, 美元 and 港币, the holdings' total profit, and two lists that take turns: the
// share holdings (500/3) and the fund shares (500/41). Each appearance asks for the balance; its answer
// fills the header and asks for the holdings. No entry of the app opens it. Main thread only.
#include "shell/KAVViewControllers.h"
#include "trade/kit/HoldingsBalanceHeader.h"
#include "trade/kit/KAVTradeQueryViewController.h"

#include <memory>
#include <string>
#include <vector>

class UIButton;
class UILabel;
class UITapGestureRecognizer;

class HKTradeHoldViewController : public KAVViewControllers, public KAVTradeQueryDelegate {
public:
    static constexpr int kFirstCurrencyTag = 100;
    static constexpr int kStockTabTag = 110;
    static constexpr int kFundTabTag = 111;
    static constexpr double kListTop = 255;
    static constexpr const char* kStockLink = "tradequery?tc_mfuncno=500&tc_sfuncno=3&sign=income&position=poststr&unlist=|market|";
    static constexpr const char* kFundLink = "of_fecx?tc_mfuncno=500&tc_sfuncno=41";

    HKTradeHoldViewController();
    ~HKTradeHoldViewController() override;
    void init() { }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void handleResponseData(const std::vector<std::vector<std::string>>& rows, KAVTradeQueryViewController& controller) override;
    void responseMyHold(float total) override;

    void getMoney(UIButton* sender);
    void setbuttontitlecolor(int tag);
    void showStockDetail();
    void showFundDetail();
    void setTableviewFrame(KAVTradeQueryViewController& list);
    void hideKeyboardForCountField(UIGestureRecognizer* recognizer);

    // Parts, for tests.
    const std::vector<std::vector<std::string>>& moneyRows() const { return m_Moenydata; }
    const std::shared_ptr<KAVTradeQueryViewController>& stockList() const { return m_queryMyBalanceController; }
    const std::shared_ptr<KAVTradeQueryViewController>& fundList() const { return m_queryMyFundController; }
    std::vector<std::shared_ptr<UILabel>> valueLabels() const;
    std::shared_ptr<UIButton> currencyTab(int index) const;
    const std::shared_ptr<UIButton>& stockButton() const { return m_stockButton; }
    const std::shared_ptr<UIButton>& fundButton() const { return m_fundButton; }

private:
    std::vector<std::vector<std::string>> m_Moenydata;
    std::unique_ptr<HoldingsBalanceHeader> m_header;
    std::shared_ptr<KAVTradeQueryViewController> m_queryMyBalanceController;
    std::shared_ptr<KAVTradeQueryViewController> m_queryMyFundController;
    std::shared_ptr<UIButton> m_stockButton;
    std::shared_ptr<UIButton> m_fundButton;
    std::shared_ptr<UITapGestureRecognizer> hideKeyboardRecognizer;
};
