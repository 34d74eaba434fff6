#pragma once
// The market-data side of the simulated broker server, over one SimMarketUniverse: quotes by code list
// (31000/4), code search (31000/10), rankings (31000/12), the watch-list copy kept per device
// (501/24 upload, 501/25 download), boards and their members (501/26, 501/27), and the price alerts kept
// per push token with the notices they make (800/3 add, 800/4 delete, 800/6 modify; the push-account
// registration 800/1 lists them; the message centre's 505/7 the notices).
// Quotes are those of the moment the request arrived. Handlers run one at a time; the settings and the
// stores may be read and changed from tests at any time.
#include "sim/RecordSetWriter.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimPriceAlerts.h"
#include "sim/SimReply.h"
#include "sim/SimRequest.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class BrokerSimulator;

class SimMarket {
public:
    SimMarket();
    // Registers the market functions with the simulator.
    void install(BrokerSimulator& simulator);

    // Makes the universe anew from a seed; frozen, it shows one fixed moment whatever the clock says.
    // Only while no request is in flight.
    void reset(uint64_t seed, bool frozen);
    const SimMarketUniverse& universe() const { return *m_universe; }
    // The instrument of a request's code entry: "code.market", "code.market.type" or a bare code.
    std::optional<size_t> findEntry(std::string_view entry) const;

    // The price alerts of a push token, in the order they were added; set as if at the clock's now.
    std::vector<SimPriceAlert> priceAlerts(const std::string& token) const;
    void setPriceAlerts(const std::string& token, std::vector<SimPriceAlert> alerts);
    // The alerts with their notices, as the state file keeps them.
    SimPriceAlerts& alertBook() { return m_priceAlerts; }
    // Runs after every answer that may have changed the alerts (the state file's save).
    void setAfterAnswer(std::function<void()> after) { m_afterAnswer = std::move(after); }
    // The push-account reply set: "field1" .. "field5" (market id, code, rise-to, fall-to, percent).
    RecordSetWriter priceAlertSet(const std::string& token) const;

    // The watch list a device uploaded ("Usr_optional"); nothing when it never did.
    std::optional<std::string> watchList(const std::string& user) const;
    // Keeps a device's list as if it had uploaded it; nothing forgets it.
    void setWatchList(const std::string& user, std::optional<std::string> list);

    static constexpr size_t kMaximumAlerts = SimPriceAlerts::kMaximumAlerts;
    static constexpr size_t kMaximumWatchListLength = 8192;
    static constexpr int64_t kMaximumCount = 500;

    SimReply quotes(const SimRequest& request) const;
    SimReply search(const SimRequest& request) const;
    SimReply ranking(const SimRequest& request) const;
    SimReply uploadWatchList(const SimRequest& request);
    SimReply downloadWatchList(const SimRequest& request) const;
    SimReply boardList(const SimRequest& request) const;
    SimReply boardMembers(const SimRequest& request) const;
    // 800/3 (add), 800/6 (modify): both keep the command's alert for its stock; 800/4 deletes it.
    SimReply keepPriceAlert(const SimRequest& request);
    SimReply deletePriceAlert(const SimRequest& request);

private:
    std::unique_ptr<SimMarketUniverse> m_universe;
    mutable std::mutex m_mutex; // watch lists
    SimPriceAlerts m_priceAlerts;
    std::function<void()> m_afterAnswer;
    std::map<std::string, std::string> m_watchLists;
};
