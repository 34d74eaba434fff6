#pragma once
// The information server's fund data over the market universe's open-end funds: the market list by
// type, status and rating, 20 a page (504/46), the search by pinyin initials or code (504/45), one
// fund's facts (504/47) and its net values between two dates (504/48), and the code form of the fund
// look-up (504/24 with "ofcode", which the fund desk's handler hands over). Every fund of the universe
// is served, by its own profile (type, status, rating, house and facts) and net values; a code the
// universe knows only as a share is not a fund here. A fund in its subscription period has no net values
// before its subscription opened, and that day is its 成立日期. Thread-safe: it keeps no state and reads
// the universe.
#include "sim/RecordSetWriter.h"
#include "sim/SimReply.h"
#include "sim/SimRequest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class BrokerSimulator;
class SimMarket;
struct SimFundProfile;

class SimFundInformation {
public:
    static constexpr const char* kUnknownFund = "基金代码不存在";

    explicit SimFundInformation(const SimMarket& market) : m_market(market) { }
    void install(BrokerSimulator& simulator);

    // The funds in code order (indexes into the universe).
    std::vector<size_t> funds() const;

    SimReply marketList(const SimRequest& request) const;
    SimReply search(const SimRequest& request) const;
    SimReply fundFacts(const SimRequest& request) const;
    SimReply netValues(const SimRequest& request) const;
    SimReply fundByCode(const SimRequest& request) const;

private:
    // The fund with that code in the universe, or null.
    const SimFundProfile* fundOf(const std::string& code) const;
    // The first trading day of a fund's history: for a fund in its subscription period the day its
    // subscription opened (a few weeks before the day last published), else none.
    std::optional<int64_t> launchDay(const SimFundProfile& fund, int64_t published) const;

    const SimMarket& m_market;
};
