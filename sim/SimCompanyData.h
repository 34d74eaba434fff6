#pragma once
// The company data (F10) of the simulated market: for every stock of the market universe a fixed set of
// news, announcements and research reports with their articles, finance statements, main business,
// profile, executives, ratings and diagnosis, all worked out from the universe's seed and the stock's
// code, so that the same stock always shows the same data; the finance statements and the main business
// are the company's fundamentals (SimFundamentals), which the quote's P/E also reads. Answers the 504
// functions of the F10 pages and of the per-stock news screens, by code alone (the company's where an
// index shares its digits); indexes, funds and unknown codes get sets without rows.
// Thread-safe: it keeps no state of its own and reads the universe of the market it was made with.
#include "sim/RecordSetWriter.h"
#include "sim/SimReply.h"
#include "sim/SimRequest.h"

#include <optional>
#include <string>

class BrokerSimulator;
class SimMarket;
struct SimInstrument;

class SimCompanyData {
public:
    // The per-stock item lists, numbered as the screens' content types.
    enum class Kind { News = 0, Announcement = 1, Report = 2 };

    explicit SimCompanyData(const SimMarket& market) : m_market(market) { }
    // Registers the 504 functions of the company data with the simulator.
    void install(BrokerSimulator& simulator);

    // How many items of a kind the stock has (0 for codes without company data).
    int itemCount(const std::string& code, Kind kind) const;
    // The key ("ID") of an item, newest first from 0.
    std::string itemId(const std::string& code, Kind kind, int index) const;
    // Whether the stock has main-business tables.
    bool hasMainBusiness(const std::string& code) const;

    static constexpr int64_t kMaximumPageRows = 500;

    // 504/49, 51, 69: one page of a list ("code", "curpage" from 1, "pagerows").
    SimReply itemList(const SimRequest& request, Kind kind) const;
    // 504/50, 52, 70: one article by "id".
    SimReply article(const SimRequest& request, Kind kind) const;
    // The single-set F10 functions by sub-function (53-66, 72-75), for "code".
    SimReply companyTable(const SimRequest& request) const;

private:
    const SimInstrument* stock(const std::string& code) const;
    uint64_t stockSeed(const SimInstrument& stock, uint64_t salt) const;

    RecordSetWriter financeSet(int subFunction, const SimInstrument* stock) const;
    RecordSetWriter mainBusinessSet(int subFunction, const SimInstrument* stock) const;
    RecordSetWriter introductionSet(const SimInstrument* stock) const;
    RecordSetWriter profileSet(const SimInstrument* stock) const;
    RecordSetWriter profileTextSet(const SimInstrument* stock) const;
    RecordSetWriter executiveSet(const SimInstrument* stock) const;
    RecordSetWriter ratingSummarySet(const SimInstrument* stock) const;
    RecordSetWriter ratingCountSet(int subFunction, const SimInstrument* stock) const;
    RecordSetWriter likingSet(const SimInstrument* stock) const;
    RecordSetWriter diagnosisTextSet(const SimInstrument* stock) const;
    RecordSetWriter bestPerformerSet(const SimInstrument* stock) const;
    RecordSetWriter scoreSet(const SimInstrument* stock) const;

    const SimMarket& m_market;
};
