#pragma once
// The shareholder accounts as the trade login stored them (the credit account's "tradeRZRQUserTCRS", the
// normal account's "tradeUserTCRS"), read into plain rows, and the two forms the credit forms show and
// send them in. Main thread only.
#include <optional>
#include <string>
#include <vector>

struct KAVRZRQAccountRow {
    std::string market;     // "market": "0" Shenzhen, "1" Shanghai
    std::string marketName; // "~market"
    std::string secuid;
    std::string fundid;
    std::string seatNo;     // "seat_no"
    std::string mainFlag;   // "main_flag": "1" marks the main account of its market
    // The row has all of "market", "~market" and "secuid" (a set may lack a field).
    bool complete { false };
    std::string fundRiskLevelName; // "fund_risklevel_name": the customer's risk tolerance

    // "%@%@" of "~market" and "secuid", as the forms show the account.
    std::string label() const { return marketName + secuid; }
    // "market=%@&secuid=%@", the account part of an order; reply texts cannot add fields to it.
    std::string requestPart() const;
};

// Every row of a stored shareholder account set (by its key), in its order; empty without it.
// The set's cursor is left on its first record.
std::vector<KAVRZRQAccountRow> storedAccountRows(const char* setKey);
// Every row of the stored credit account set, in its order; empty without a credit login.
std::vector<KAVRZRQAccountRow> creditAccountRows();
// The fund account of the first row whose "secuid" is the code, or with `bySuffix` the first whose
// non-empty "secuid" ends it (an account part such as "market=0&secuid=A1"); nothing when none matches.
std::optional<std::string> fundAccountOf(const std::vector<KAVRZRQAccountRow>& rows, const std::string& secuid, bool bySuffix);
// The first row whose "market" is the market.
std::optional<KAVRZRQAccountRow> creditAccountForMarket(const std::string& market);
