#pragma once
// The intraday trend function of the quote server (31000/1): for a stock code the quote of the moment,
// one point per two minutes of the trading day from the market universe's own intraday prices (the point
// under way at the price of the moment, so the last point is the quote), and the news-radar items of the
// day so far. Like the real server it publishes the first points of the day late, so the client fills
// those points itself.
#include "sim/RecordSetWriter.h"
#include "sim/SimReply.h"
#include "sim/SimRequest.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

class BrokerSimulator;
class SimMarket;

class SimTrend {
public:
    // One two-minute point; prices in units of 10^-decimals, volume in the unit its label names (see
    // SimQuoteFields::sharesPerUnit), amount in money.
    struct Point {
        int hhmm { 0 };
        int64_t price { 0 };
        int64_t average { 0 };
        double volume { 0 };
        double amount { 0 };
    };
    // One news-radar item: minutes since midnight and its id.
    struct RadarItem {
        int minutes { 0 };
        std::string id;
    };

    // Points left out at the start of the day.
    static constexpr int kLateAtOpen = 2;

    explicit SimTrend(const SimMarket& market) : m_market(market) { }
    void install(BrokerSimulator& simulator);

    // The points of an instrument's day up to a wall time: the whole last trading day before the open
    // or on a day without trading; on the mainland from the opening call's match (09:25) today's, whose one point
    // until 09:30 is the call.
    struct Day {
        std::string date;   // yyyymmdd
        int lastUpdate { 0 }; // HHMM of the last point
        std::vector<Point> points;
    };
    Day day(size_t instrument, double time) const;
    // The day's radar items of a code up to an HHMM.
    static std::vector<RadarItem> radar(const std::string& code, int upTo);

    SimReply answer(const SimRequest& request) const;
    // 191/5: the newest "count" ticks (default 15, at most kMostTicks), newest first: "tm" (HHMM as text; left
    // empty on the half-minute ticks, whose time is in "fbtm"), "zjcj" (price as text), "cjsl" (shares)
    // and "direct" (1 up, 2 down, 0 unchanged).
    SimReply ticks(const SimRequest& request) const;
    static constexpr int kMostTicks = 200;

private:
    // The instrument of the request's "code", or the refusal when it names none the market knows.
    std::variant<size_t, SimReply> instrumentOf(const SimRequest& request) const;

    const SimMarket& m_market;
};
