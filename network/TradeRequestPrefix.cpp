#include "network/TradeRequestPrefix.h"

#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "platform/foundation/StringFormat.h"

#include <algorithm>
#include <initializer_list>

namespace {
// Rewinds the stored account set (callers rely on it being at its first record afterwards) and answers
// "&fundid=<fund>" when fundId is set.
std::string rewindAccountSet(const char* setKey, bool fundId)
{
    auto set = KAVParamter::shareParamter().getObjectForKey<KAVTCRS>(setKey);
    if (!set)
        return {};
    set->fetchFirst();
    if (!fundId)
        return {};
    // The fund id comes from a reply; it must not add fields to a trade request.
    return stringWithFormat("&fundid=%@", plainParameterValue(set->toStringWithFieldName("fundid").value_or("")));
}

std::string sessionText(const char* key)
{
    return KAVParamter::shareParamter().getStringForKey(key).value_or("");
}

bool isOneOf(int64_t n, std::initializer_list<int64_t> list)
{
    return std::find(list.begin(), list.end(), n) != list.end();
}
}

std::string makeTradeRequestString(int64_t n)
{
    std::string session = sessionText("tradeUserInfo") + rewindAccountSet("tradeUserTCRS", !isOneOf(n, { 6, 7 }));
    return stringWithFormat("tc_mfuncno=%@&tc_sfuncno=%zd&%@", "500", n, session);
}

std::string makeCreditTradeRequestString(int64_t n)
{
    bool fundId = !isOneOf(n, { 6, 7, 133, 135, 142, 161 });
    std::string session = sessionText("tradeRZRQUserInfo") + rewindAccountSet("tradeRZRQUserTCRS", fundId);
    return stringWithFormat("tc_mfuncno=500&tc_sfuncno=%zd&%@", n, session);
}

std::string makeTradeRequestStringWithFunction(int64_t m, int64_t n, bool withFund)
{
    std::string session = sessionText("tradeUserInfo");
    if (withFund)
        session += rewindAccountSet("tradeUserTCRS", true);
    return stringWithFormat("tc_mfuncno=%zd&tc_sfuncno=%zd&%@", m, n, session);
}

std::optional<std::string> normalTradeSession()
{
    auto session = KAVParamter::shareParamter().getStringForKey("tradeUserInfo");
    if (!session || session->empty())
        return std::nullopt;
    return session;
}
