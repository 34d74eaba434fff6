#pragma once
// Sets how a held open-end fund pays its dividends (500/39): "红利转投" (reinvest) or "现金分红" (cash).
// Every request that is not an order asks for the holdings (500/41) and shows the first one again; the
// hub asks when its tab is chosen. The user picks a holding and the method and confirms in a sheet.
// Main thread only.
#include "trade/Funds/KAVJJOrderPage.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class RMQTCustomLabel;
class UILabel;

class KAVJJFHViewController : public KAVJJOrderPage {
public:
    static constexpr const char* kNoFundYet = "没有相关基金";
    // The holdings answer without rows (its own exclamation mark).
    static constexpr const char* kNoHoldings = "没有可选基金!";
    static constexpr const char* kDone = "设置已提交，请在当日委托中查询。";

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void onCommandOK() override;
    void Reset() override;
    void choicePickViewContent(int slot) override;

    // State and parts, for tests.
    const std::shared_ptr<UILabel>& fundName() const { return m_fundName; }
    const std::shared_ptr<RMQTCustomLabel>& fundCode() const { return m_fundCode; }
    const std::shared_ptr<RMQTCustomLabel>& fundPrice() const { return m_fundPrice; }
    const std::shared_ptr<UILabel>& fundFH() const { return m_fundFH; }
    const std::vector<std::string>& myFundsdata() const { return m_myFundsdata; }

protected:
    const std::vector<std::string>& pickerList(int tag) const override { return tag == 0 ? m_myFundsdata : m_fenHongData; }
    void chooseRow(int row) override;

private:
    void holdingsAnswer(const std::vector<std::shared_ptr<KAVTCRS>>& sets);
    void showHolding(const KAVTCRS& set);

    std::shared_ptr<UILabel> m_fundName;
    std::shared_ptr<RMQTCustomLabel> m_fundCode;
    std::shared_ptr<RMQTCustomLabel> m_fundPrice;
    std::shared_ptr<UILabel> m_fundFH;
    const std::vector<std::string> m_fenHongData { "红利转投", "现金分红" };
    std::vector<std::string> m_myFundsdata;
};
