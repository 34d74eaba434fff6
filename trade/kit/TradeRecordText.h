#pragma once
// How the trade lists show a record's raw codes: the market a market code names, and a time of day the
// server sends as digits. Shared by the query table and the record card so every list reads the same.
#include <cstdint>
#include <optional>
#include <string>

// "0" and "2" Shenzhen, "1" and "3" Shanghai (the new-share and allotment lists count the second pair);
// nothing for any other code.
std::optional<std::string> tradeMarketName(const std::string& code);
// The quote market id of a trade market code: "0"/"2" Shenzhen 1, "1"/"3" Shanghai 2, "6" NEEQ 5;
// nothing for any other code.
std::optional<int64_t> tradeQuoteMarketId(const std::string& code);
// A time of five or six digits (hmmss, hhmmss) as hh:mm:ss; any other text as it is.
std::string tradeTimeText(const std::string& text);
// The value of a record field as the lists show it: times of day ("time", "entrust_time",
// "business_time", "report_time" ...) as hh:mm:ss, a zero without a minus sign, everything else as
// received.
std::string tradeFieldText(const std::string& field, const std::string& text);
