#include "trade/Margin/KAVRZRQDBPZQSelectViewController.h"

#include "network/KAVParamter.h"
#include "network/LinkParameters.h"
#include "platform/foundation/StringFormat.h"

std::optional<std::string> KAVRZRQDBPZQSelectViewController::buildRequestString()
{
    if (!myMenu || inLookup())
        return KAVTradeQueryViewController::buildRequestString();
    auto pairs = parseLinkParameters(myMenu->link());
    if (!pairs)
        return std::nullopt;
    pairs->set("count", Value(stringWithFormat("%zd", T_pageSize)));
    if (!_LastPoststr.empty() && !m_strPostionName.empty())
        pairs->set(m_strPostionName, Value(_LastPoststr.back()));
    auto request = toParamtersWithSepretor(*pairs, "&");
    if (!request)
        return std::nullopt;
    // The code was given by the opener; only what cannot change the request's structure goes in.
    return *request + "&" + KAVParamter::shareParamter().getStringForKey("tradeRZRQUserInfo").value_or("") + "&stkcode="
        + plainParameterValue(tempBuf);
}
