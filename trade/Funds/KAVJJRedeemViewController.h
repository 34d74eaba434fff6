#pragma once
// The order form for redeeming open-end fund shares (500/36). The holdings (500/41) come when the view
// loads, whenever the hub shows the page and after an accepted order (the shares it offers follow every
// order); choosing a holding asks for them again and fills the form from the chosen row. The user types the
// shares, picks the large-redemption mode ("取消" or "顺延") and confirms in a sheet; an accepted order
// empties the shares and the mode, a refused one leaves them. Main thread only.
#include "trade/Funds/KAVJJOrderPage.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KAVTextField;
class RMQTCustomLabel;
class UILabel;

class KAVJJRedeemViewController : public KAVJJOrderPage {
public:
    static constexpr const char* kEnterShares = "请输入份额";
    static constexpr const char* kEnterRedeemShares = "请输入赎回份额";
    static constexpr const char* kDone = "赎回已提交，请在当日委托中查询";

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void onCommandOK() override;
    void Reset() override;
    void choicePickViewContent(int slot) override;

    // State and parts, for tests.
    const std::shared_ptr<UILabel>& fundName() const { return m_fundName; }
    const std::shared_ptr<RMQTCustomLabel>& fundCode() const { return m_fundCode; }
    const std::shared_ptr<RMQTCustomLabel>& fundStatus() const { return m_fundStatus; }
    const std::shared_ptr<RMQTCustomLabel>& fundPrice() const { return m_fundPrice; }
    const std::shared_ptr<RMQTCustomLabel>& numCanUsed() const { return m_numCanUsed; }
    const std::shared_ptr<KAVTextField>& redeemNum() const { return m_redeemNum; }
    const std::shared_ptr<UILabel>& typeLabel() const { return m_typeLabel; }
    const std::vector<std::string>& myFunds() const { return m_myFunds; }
    int mMun() const { return m_m_mun; }

protected:
    const std::vector<std::string>& pickerList(int tag) const override { return tag == 0 ? m_myFunds : m_typeArray; }
    void chooseRow(int row) override;

private:
    void holdingsAnswer(const std::vector<std::shared_ptr<KAVTCRS>>& sets);

    std::shared_ptr<UILabel> m_fundName;
    std::shared_ptr<RMQTCustomLabel> m_fundCode;
    std::shared_ptr<RMQTCustomLabel> m_fundStatus;
    std::shared_ptr<RMQTCustomLabel> m_fundPrice;
    std::shared_ptr<RMQTCustomLabel> m_numCanUsed;
    std::shared_ptr<KAVTextField> m_redeemNum;
    std::shared_ptr<UILabel> m_typeLabel;
    const std::vector<std::string> m_typeArray { "取消", "顺延" };
    std::vector<std::string> m_myFunds;
    int m_m_mun { 0 };
};
