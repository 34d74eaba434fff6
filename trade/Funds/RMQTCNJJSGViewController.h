#pragma once
// The exchange-listed fund (场内基金) order form: the money-fund order form with the listed funds'
// requests. Purchase (type 1): information 500/4, available funds 500/2; redemption (type 2): information
// 500/5 ("creditflag=54"), redeemable units 500/54. The order is 500/278 "entrust_prop=L" with the
// fund's market as a whole number, sent twice as "exchange_type". Other types send nothing. Main thread only.
#include "trade/Funds/RMQTEtfTradeController.h"

#include <cstdint>

class RMQTCNJJSGViewController : public RMQTEtfTradeController {
public:
    int64_t marketNumber() const { return m_iMarket; }

protected:
    std::string fourthRowTitle() const override { return m_etfTradeType == 2 ? "可赎数量" : "可用资金"; }
    // A listed fund is no money-market fund: the confirmation names it as what it is.
    std::string fundKindTitle() const override { return "场内基金"; }
    std::string successText() const override;
    std::optional<std::string> informationRequest(const std::string& code) override;
    std::optional<std::string> fundsRequest(const std::string& code) override;
    std::optional<std::string> orderRequest(const std::string& code, const std::string& amount) override;
    void takeMarket(const std::string& market) override;
    void showFourthRow(KAVTCRS& set) override;

private:
    int64_t m_iMarket { 0 };
};
