#include "trade/Margin/KAVRZRQDBPZQSelectViewController.h"

#include "network/KAVParamter.h"
#include "network/LinkParameters.h"

std::optional<std::string> KAVRZRQDBPZQSelectViewController::buildRequestString()
{
    if (!myMenu || inLookup())
        return KAVTradeQueryViewController::buildRequestString();
    auto request = linkRequestPairs();
    if (!request)
        return std::nullopt;
    // The code was given by the opener; only what cannot change the request's structure goes in.
    return *request + "&" + KAVParamter::shareParamter().getStringForKey("tradeRZRQUserInfo").value_or("") + "&stkcode="
        + plainParameterValue(tempBuf);
}
