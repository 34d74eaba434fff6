#pragma once
// What the market universe knows of a fund beyond its price path: its house, kind and the facts the
// fund information and the fund desks show. One profile per fund; every screen reads the same one.
#include <cstddef>
#include <string>

struct SimFundProfile {
    size_t instrument { 0 };  // index into the universe's instruments
    std::string company;      // the house's short name ("…基金"), or the registrar of a cash product
    std::string companyFullName;
    std::string taCode;       // the transfer agent that keeps its shares
    std::string type;         // the market list's type code: "1".."9", "a".."d", "s"
    std::string status;       // "0" open, "1" subscription period, "2".."9", "b"
    std::string rating;       // stars, "1".."5"
    int riskLevel { 3 };      // 1 (low) .. 5 (high)
    bool listed { false };    // traded on an exchange (a money-market fund in units, or a listed fund)
    bool moneyMarket { false };
    std::string manager;
    std::string established;  // "yyyy-MM-dd HH:mm:ss"
    std::string managementFee;
    std::string custodyFee;
    std::string minimumPurchase;
};
