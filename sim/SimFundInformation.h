#pragma once
// The information server's fund data over the market universe's open-end funds: the market list by
// type, status and rating, 20 a page (504/46), the search by pinyin initials or code (504/45), one
// fund's facts (504/47) and its net values between two dates (504/48), and the code form of the fund
// look-up (504/24 with "ofcode", which the fund desk's handler hands over). Net values are the daily
// closes of each fund's price path; type, status, rating and the other facts follow from the code, so
// a fund always shows the same ones. Thread-safe: it keeps no state and reads the universe.
#include "sim/RecordSetWriter.h"
#include "sim/SimReply.h"
#include "sim/SimRequest.h"

#include <optional>
#include <string>
#include <vector>

class BrokerSimulator;
class SimMarket;
struct SimInstrument;

class SimFundInformation {
public:
    // What the information server knows of a fund beyond its prices.
    struct Facts {
        std::string type;   // "1".."9", "a".."d", "s"
        std::string status; // "0" open, "1" subscription period, "2".."9", "b"
        std::string level;  // rating "1".."5"
        std::string manager;
        std::string company;
        std::string established; // "yyyy-MM-dd HH:mm:ss"
        std::string managementFee;
        std::string custodyFee;
        std::string minimumPurchase;
    };

    explicit SimFundInformation(const SimMarket& market) : m_market(market) { }
    void install(BrokerSimulator& simulator);

    // The open-end funds in code order (indexes into the universe).
    std::vector<size_t> funds() const;
    Facts facts(const SimInstrument& fund) const;

    SimReply marketList(const SimRequest& request) const;
    SimReply search(const SimRequest& request) const;
    SimReply fundFacts(const SimRequest& request) const;
    SimReply netValues(const SimRequest& request) const;
    SimReply fundByCode(const SimRequest& request) const;

private:
    // The open-end fund with that code in the universe, or none.
    std::optional<size_t> openFund(const std::string& code) const;
    // The fund's latest published net value and the one before, at the request's time.
    std::pair<double, double> latestValues(size_t fund, double time) const;

    const SimMarket& m_market;
};
