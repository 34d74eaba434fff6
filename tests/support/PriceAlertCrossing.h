#pragma once
// A level a stock's price crosses soon after a moment, found by scanning its path step by step, with the
// first moment it does and the text the notice of that crossing carries (in the notice's own wording, whose
// cases SimPriceAlertTest checks): what an alert set at that level must report.
#include "sim/SimMarketUniverse.h"
#include "sim/SimPriceAlerts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

struct PriceAlertCrossing {
    double level { 0 };
    double time { 0 }; // 0: the path does not move that way within the days looked at
    std::string content;
    // The level as the alert editor writes it.
    std::string levelText() const
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", level);
        return text;
    }

    // Halfway from the price at `from` to the furthest it goes up (or down) within `days`.
    static PriceAlertCrossing ahead(const SimMarketUniverse& universe, size_t n, double from, bool up, int days = 3)
    {
        const SimInstrument& stock = universe.instruments()[n];
        const double unit = std::pow(10.0, -stock.decimals), step = SimMarketUniverse::kStepSeconds;
        const double until = from + days * 86400.0;
        auto priceAt = [&](double t) { return double(universe.quote(n, t).latest) * unit; };
        const double start = priceAt(from);
        double extreme = start;
        for (double t = from; t < until; t += step)
            extreme = up ? std::max(extreme, priceAt(t)) : std::min(extreme, priceAt(t));
        PriceAlertCrossing c;
        c.level = std::round((start + extreme) / 2 / unit) * unit;
        if (up ? c.level <= start : c.level >= start)
            return c;
        for (double t = from; t < until; t += step) {
            const double price = priceAt(t);
            if (up ? price >= c.level - 1e-9 : price <= c.level + 1e-9) {
                c.time = std::floor(t / step) * step;
                c.content = SimPriceAlerts::priceNoticeContent(stock.name, stock.decimals, price, c.level, up);
                break;
            }
        }
        return c;
    }
};
