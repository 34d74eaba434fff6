/*
 * Maps market codes to display names and quote ids and formats raw record values, all by stateless
 * lookups.
 */
#include "trade/kit/TradeRecordText.h"

#include "network/SharedFunctions.h"

#include <algorithm>
#include <cctype>

std::optional<std::string> tradeMarketName(const std::string& code)
{
    if (code == "0" || code == "2")
        return "深圳";
    if (code == "1" || code == "3")
        return "上海";
    return std::nullopt;
}

std::optional<int64_t> tradeQuoteMarketId(const std::string& code)
{
    if (code == "0" || code == "2")
        return 1;
    if (code == "1" || code == "3")
        return 2;
    if (code == "6")
        return 5;
    return std::nullopt;
}

std::string tradeTimeText(const std::string& text)
{
    // Length and digits are checked, ranges are not: "93005" becomes "09:30:05", but "996199"
    // would become "99:61:99". The lambda takes unsigned char because isdigit is undefined for
    // negative values.
    if ((text.size() != 5 && text.size() != 6) || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return text;
    std::string digits = text.size() == 5 ? "0" + text : text;
    return digits.substr(0, 2) + ":" + digits.substr(2, 2) + ":" + digits.substr(4, 2);
}

std::string tradeFieldText(const std::string& field, const std::string& text)
{
    // The size test keeps a field named just "_time" out of the time branch.
    return field == "time" || (field.size() > 5 && field.ends_with("_time")) ? tradeTimeText(text) : unsignedZeroText(text);
}
