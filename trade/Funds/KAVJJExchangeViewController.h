#pragma once
// The order form for converting shares of one held open-end fund into another fund (500/38). The
// holdings (500/41) come when the view loads, whenever the hub shows the page and after an accepted
// order, keeping the fund shown, so the convertible shares follow every order; the sixth character of
// the target code looks its name up (500/50). The user types the shares, picks the large-redemption mode and confirms in a sheet.
// Main thread only.
#include "trade/Funds/KAVJJOrderPage.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KAVTextField;
class RMQTCustomLabel;
class UILabel;

class KAVJJExchangeViewController : public KAVJJOrderPage {
public:
    static constexpr const char* kEnterCode = "请输入基金代码";
    static constexpr const char* kBadShares = "请输入正确的份额";
    static constexpr const char* kUnknownFund = "查无此基金信息！";
    static constexpr const char* kDone = "转换已提交，请在当日委托中查询";

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void onCommandOK() override;
    void Reset() override;
    void choicePickViewContent(int slot) override;
    void myTextField(KAVTextField& field, size_t reachMax) override;

    // State and parts, for tests.
    const std::shared_ptr<UILabel>& fundName() const { return m_fundName; }
    const std::shared_ptr<RMQTCustomLabel>& fundCode() const { return m_fundCode; }
    const std::shared_ptr<KAVTextField>& newFundCode() const { return m_newFundCode; }
    const std::shared_ptr<RMQTCustomLabel>& newFundName() const { return m_newFundName; }
    const std::shared_ptr<KAVTextField>& numOfChange() const { return m_numOfChange; }
    const std::shared_ptr<UILabel>& numCanUsed() const { return m_numCanUsed; }
    const std::shared_ptr<UILabel>& typeLabel() const { return m_typeLabel; }
    const std::vector<std::string>& myFunds() const { return m_myFunds; }

protected:
    const std::vector<std::string>& pickerList(int tag) const override { return tag == 0 ? m_myFunds : m_typeArray; }
    void chooseRow(int row) override;

private:
    void holdingsAnswer(const std::vector<std::shared_ptr<KAVTCRS>>& sets);
    void targetAnswer(const std::vector<std::shared_ptr<KAVTCRS>>& sets);
    void showHolding(const KAVTCRS& set);

    std::shared_ptr<UILabel> m_fundName;
    std::shared_ptr<RMQTCustomLabel> m_fundCode;
    std::shared_ptr<KAVTextField> m_newFundCode;
    std::shared_ptr<RMQTCustomLabel> m_newFundName;
    std::shared_ptr<KAVTextField> m_numOfChange;
    std::shared_ptr<UILabel> m_numCanUsed;
    std::shared_ptr<UILabel> m_typeLabel;
    const std::vector<std::string> m_typeArray { "取消", "顺延" };
    std::vector<std::string> m_myFunds;
};
