#pragma once
// The K-line function of the quote server (31000/2): for a stock code, a period ("type") and an
// indicator ("techname") it answers up to "count" records, oldest first, from a random walk of its own
// seeded by the code and the period, so the same request always gets the same history. Prices, volumes
// and amounts travel as fixed-point numbers; the moving averages and the indicator values are computed
// here, as the real server does. The walk is kept apart from the rest of the market so that it can later
// be driven by a shared universe.
#include "sim/RecordSetWriter.h"
#include "sim/SimReply.h"
#include "sim/SimRequest.h"

#include <cstdint>
#include <string>
#include <vector>

class BrokerSimulator;
class SimMarket;

class SimKLines {
public:
    // One period of the walk; prices in yuan, volume in hands, amount in yuan.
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

    // Registers the function; the market then names the instruments in the reply's first set.
    void install(BrokerSimulator& simulator);

    // The newest `count` + kWarmUp periods of the code's walk for the period code, ending on the day of
    // `now` (seconds since 1970, China time applied), oldest first. Empty for an unknown period code.
    static std::vector<Bar> walk(const std::string& code, int64_t type, int count, double now);
    // Whether the indicator code is one the server computes ("" = volume only).
    static bool knownIndicator(const std::string& techname);
    // The chart set of the reply: the bars after the warm-up with their fields by name, the averages at
    // 11-13 (30, 10 and 5 periods, named "MA3", "MA2", "MA1") and the indicator's values from 14.
    static RecordSetWriter chartSet(const std::vector<Bar>& bars, const std::string& techname);
    // The wire integer of a number with `unit` decimals.
    static int64_t wire(double value, int unit);

    SimReply answer(const SimRequest& request) const;

private:
    const SimMarket* m_market { nullptr };
};
