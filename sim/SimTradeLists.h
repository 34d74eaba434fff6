#pragma once
// The trade book's lists as the queries answer them, for a side: the balance per currency (可取 as the
// cash keeps it), the holdings valued at the clock, today's and a date range's orders and deals, the fund
// flow, and today's orders still open to cancel. Prices are written with their instrument's decimals.
// It keeps nothing of its own: each list reads the one book under its lock. Any thread.
#include "sim/RecordSetWriter.h"
#include "sim/SimTradeBook.h"

#include <cstdint>
#include <string>
#include <vector>

class SimTradeLists {
public:
    explicit SimTradeLists(SimTradeBook& book) : m_book(book) { }

    // Ranges are "yyyyMMdd" (inclusive, empty = open); a limit above 0 is the most records a list answers
    // (the request's "request_num" or "count").
    // The yuan row's stock value counts `otherValue` (yuan of holdings kept in another book) and the side's fund
    // shares with its own stocks.
    RecordSetWriter balanceSet(bool credit, double otherValue = 0);
    // Every holding, or only the stock of `onlyCode` when one is given.
    RecordSetWriter holdingSet(bool credit, bool withStkname = false, const std::string& onlyCode = {});
    // "~entrust_prop" names the kind of order: "买卖" for the book's, "基金申赎" for `others`.
    RecordSetWriter todayOrderSet(bool credit, int64_t limit = 0, bool withSubscriptions = false,
        const std::vector<SimTradeBook::Order>& others = {});
    RecordSetWriter todayDealSet(bool credit, int64_t limit = 0);
    RecordSetWriter historyOrderSet(bool credit, const std::string& from, const std::string& to, int64_t limit = 0);
    RecordSetWriter historyDealSet(bool credit, const std::string& from, const std::string& to, int64_t limit = 0);
    RecordSetWriter flowSet(bool credit, const std::string& from, const std::string& to);
    // Today's orders with a part still open to cancel.
    RecordSetWriter cancellableSet(bool credit, bool creditList = false);

    // An order's price as the lists write it: a share's two decimals, a listed fund's three.
    std::string priceText(const SimTradeBook::Order& order, double price) const;

private:
    SimTradeBook& m_book;
};
