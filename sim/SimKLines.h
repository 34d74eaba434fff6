#pragma once
// The K-line function of the quote server (31000/2): for an instrument, a period ("type") and an
// indicator ("techname") it answers up to "count" records, oldest first, read from the market universe's
// one price path: minute bars gather the path's steps, day bars are its days, longer bars gather days, so
// the newest record closes at the quote of the same moment. Histories begin when the exchanges opened.
// Prices, volumes and amounts travel as fixed-point numbers; the moving averages and the indicator values
// are computed here, as the real server does.
#include "sim/RecordSetWriter.h"
#include "sim/SimReply.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimRequest.h"

#include <cstdint>
#include <string>
#include <vector>

class BrokerSimulator;
class SimMarket;

class SimKLines {
public:
    // One period of the walk; prices and amount in money, volume in the unit its label names (see
    // SimQuoteFields::sharesPerUnit).
    struct Bar {
        int32_t date { 0 }; // yyyymmdd
        double open { 0 };
        double high { 0 };
        double low { 0 };
        double close { 0 };
        double prevClose { 0 };
        int64_t volume { 0 };
        double amount { 0 };
        int32_t time { 0 }; // HHmm at the end of a minute period; 0 for longer ones
    };

    static constexpr int kDefaultCount = 320;
    static constexpr int kMostCount = 2000;
    // Periods walked before the first one answered, so every average and indicator is warmed up.
    static constexpr int kWarmUp = 60;

    SimKLines() = default;
    explicit SimKLines(const SimMarket& market) : m_market(&market) { }
    // Registers the function over the simulator's market.
    void install(BrokerSimulator& simulator);

    // The first day the exchanges traded: no history goes further back.
    static constexpr int32_t kFirstTradingDate = 19901219;

    // Whether the period code is one of the chart's periods.
    static bool knownPeriod(int64_t type);
    // The newest `count` + kWarmUp periods of an instrument for the period code up to a wall time (the
    // frozen moment when frozen), oldest first, fewer where the history begins. Prices are in the
    // instrument's decimals. Empty for an unknown period code.
    static std::vector<Bar> bars(const SimMarketUniverse& universe, size_t instrument, int64_t type, int count, double time);
    // Whether the indicator code is one the server computes ("" = volume only).
    static bool knownIndicator(const std::string& techname);
    // The chart set of the reply: the newest `shown` bars (the older ones only warm the averages up) with
    // their fields by name, prices with `decimals`, the averages at 11-13 (30, 10 and 5 periods, named
    // "MA3", "MA2", "MA1") and the indicator's values from 14.
    static RecordSetWriter chartSet(const std::vector<Bar>& bars, const std::string& techname, size_t shown, int decimals = 2);
    // The wire integer of a number with `unit` decimals.
    static int64_t wire(double value, int unit);

    SimReply answer(const SimRequest& request) const;

private:
    const SimMarket* m_market { nullptr };
};
