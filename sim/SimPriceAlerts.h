#pragma once
// The price alerts the server keeps per push token and the notices they make. Each alert watches its
// stock along the universe's price path from the moment it was set (or last changed) and makes one
// notice each time the price crosses one of its levels: up to the rise-to price, down to the fall-to price,
// or the day's change out to the percentage; the notice keeps the moment of the crossing and the price of
// that moment. Alerts and notices are kept in the state file. Thread-safe.
#include "platform/foundation/Value.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class SimMarketUniverse;

// One price alert as the push-account reply lists it.
struct SimPriceAlert {
    std::string markid;
    std::string code;
    std::string high;
    std::string low;
    std::string percent;
};

// One alert notice as 505/7 lists it.
struct SimAlertNotice {
    int64_t id { 0 };
    std::string msgid;
    std::string msgtype { "10000" };
    std::string apptype { "1" };
    std::string contenttype { "1" };
    std::string msgtime; // "yyyy-MM-dd HH:mm:ss", Beijing
    std::string msgtitle;
    std::string msgcontent;
    std::string exdata; // the stock's code
};

class SimPriceAlerts {
public:
    static constexpr size_t kMaximumAlerts = 100;
    // A level the fall-to price may not exceed.
    static constexpr const char* kLowAboveHigh = "预警下跌价不能高于上涨价";

    // The alerts of a token in the order they were added.
    std::vector<SimPriceAlert> alerts(const std::string& token) const;
    // Puts a token's alerts in place as if each had been set at `now` (a wall time).
    void setAlerts(const std::string& token, std::vector<SimPriceAlert> alerts, const SimMarketUniverse& universe, double now);
    // Adds the alert, or changes the token's alert of its stock, watched from `now`; the refusal's text when
    // its levels do not read, are all empty, or have the fall-to price above the rise-to price.
    std::optional<std::string> keep(const std::string& token, const SimPriceAlert& alert, const SimMarketUniverse& universe, double now);
    void remove(const std::string& token, const std::string& markid, const std::string& code, const SimMarketUniverse& universe, double now);

    // The notices of a token, newest first, after the alerts have been walked up to `now`.
    std::vector<SimAlertNotice> notices(const std::string& token, const SimMarketUniverse& universe, double now);
    std::optional<SimAlertNotice> notice(int64_t id, const SimMarketUniverse& universe, double now);
    // A notice the back office sends; answers its id.
    int64_t addNotice(const std::string& token, SimAlertNotice notice);
    void clearNotices();

    Value state() const;
    bool setState(const Value& state);

    // What a notice of a price level says: the price reached (已达到) a level it equals at the stock's
    // decimals, else it went above (已高于) a rise-to or below (已低于) a fall-to level.
    static std::string priceNoticeContent(const std::string& name, int decimals, double price, double level, bool rising);

private:
    struct Watched {
        std::string token;
        SimPriceAlert alert;
        // How far along the path the alert has been looked at (a wall time), and which of its conditions
        // held there: a notice is made when one comes to hold.
        double walked { 0 };
        bool highHeld { false };
        bool lowHeld { false };
        bool percentHeld { false };
    };
    struct Stored {
        std::string token;
        SimAlertNotice notice;
    };
    template <typename V> friend void watchedFields(V&, Watched&);
    template <typename V> friend void storedFields(V&, Stored&);

    void catchUp(const SimMarketUniverse& universe, double now);
    void walk(Watched& watched, const SimMarketUniverse& universe, double now);
    // Looks at the alert's stock at a wall time: notes which conditions hold and makes a notice for each
    // that came to hold there.
    void look(Watched& watched, const SimMarketUniverse& universe, size_t instrument, double time, bool notify);
    void startWatching(Watched& watched, const SimMarketUniverse& universe, double now);
    int64_t store(const std::string& token, SimAlertNotice notice);

    mutable std::mutex m_mutex;
    std::vector<Watched> m_alerts;
    std::vector<Stored> m_notices;
    int64_t m_nextNotice { 1 };
};
