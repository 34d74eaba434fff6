/*
 * Fits the inherited order form to listed funds by replacing its request builders, its market step
 * and its fourth row. The base class keeps control of the sequence: information, then funds, then
 * the order once confirmed. m_iMarket ties the steps together, since the market taken from the
 * information answer is what the order later sends.
 */
#include "trade/Funds/RMQTCNJJSGViewController.h"

#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/StringFormat.h"
#include "uikit/RMQTCustomLabel.h"

#include <cstdlib>

std::string RMQTCNJJSGViewController::successText() const
{
    return std::string(m_etfTradeType == 2 ? "赎回已提交，" : "申购已提交，") + "请到当日委托中查询！";
}

std::optional<std::string> RMQTCNJJSGViewController::informationRequest(const std::string& code)
{
    if (m_etfTradeType == 1)
        return makeTradeRequestString(4) + stringWithFormat("&stkcode=%@&hbjjsh=0&creditflag=5", code);
    if (m_etfTradeType == 2)
        return makeTradeRequestString(5) + stringWithFormat("&stkcode=%@&hbjjsh=1&creditflag=54", code);
    return std::nullopt;
}

std::optional<std::string> RMQTCNJJSGViewController::fundsRequest(const std::string& code)
{
    if (m_etfTradeType == 1)
        return makeTradeRequestString(2);
    // Redeemable units belong to one fund, so this request names the code; the purchase request
    // asks for money and needs none.
    if (m_etfTradeType == 2)
        return makeTradeRequestString(54) + stringWithFormat("&stkcode=%@", code);
    return std::nullopt;
}

std::optional<std::string> RMQTCNJJSGViewController::orderRequest(const std::string& code, const std::string& amount)
{
    if (m_etfTradeType != 1 && m_etfTradeType != 2)
        return std::nullopt;
    const std::string market = std::to_string(m_iMarket);
    const std::string session = KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("");
    // Only the purchase carries an entrust_price; the redemption differs by entrust_bs=2 and sends
    // no price.
    return std::string("tc_mfuncno=500&tc_sfuncno=278") + (m_etfTradeType == 1 ? "&entrust_prop=L&entrust_bs=1&entrust_price=1" : "&entrust_prop=L&entrust_bs=2")
        + "&exchange_type=" + market + "&" + session + orderTail(code, amount) + "&exchange_type=" + market;
}

void RMQTCNJJSGViewController::takeMarket(const std::string& market)
{
    RMQTEtfTradeController::takeMarket(market);
    // Leading digits are read as a number, so "01" becomes 1 and text without a number becomes 0.
    // The base class still gets the original text.
    m_iMarket = std::atoll(market.c_str());
}

void RMQTCNJJSGViewController::showFourthRow(KAVTCRS& set)
{
    if (m_etfTradeType != 2) {
        RMQTEtfTradeController::showFourthRow(set);
        return;
    }
    // Cuts the amount to whole units, so "1500.00" shows as 1500. An answer without the field
    // leaves the row unchanged.
    if (auto units = set.toStringWithFieldName("enable_amount"))
        availableFund()->setText(std::to_string(std::atoll(units->c_str())));
}
