#pragma once
// The demo customer's income certificates (收益凭证), a book of their own beside the trade book: 500/905 the
// certificates held, 500/906 the products on offer with their status of the clock's day, dates and expected
// yield (one of them not held), 500/907 the certificate orders whose date lies in the request's range
// ("strdate", "enddate"). Every request must carry a normal session issued by SimTradeAccounts.
// The book is filled on first use around the clock's day (the books' first day) and keeps its dates from
// then on: the holdings began on trading days before it, one ends within the following weeks and one later,
// and each was bought on the trading day before it began. On its end date a product shows 产品终止; at 09:00
// of the next trading day the certificate's principal and interest (the expected ratio over the days held, a
// year of 365 days, to the cent) come into the normal account's purse, usable and withdrawable, with a line
// in its fund flow, and the certificate leaves the holdings. The payment is worked out from the product's
// own dates whenever a trade function answers, so it holds across midnight and a restart on the state file,
// and the holding's paid day keeps it from being paid twice.
// Thread-safe; lock order: this book, then the trade book.
#include "platform/foundation/Value.h"
#include "sim/SimReply.h"
#include "sim/SimRequest.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class BrokerSimulator;
class SimTradeAccounts;
class SimTradeBook;

class SimIncomeCertificates {
public:
    // A product on offer. Dates "yyyyMMdd"; `ratio` the expected yearly yield as sent ("0.055"); `status`
    // the code it shows while it runs, from its 起息日 until its end date.
    struct Product {
        std::string code;
        std::string name;
        std::string status;
        std::string beginDate;
        std::string endDate;
        std::string ratio;
    };
    // A certificate held on the normal account: its principal, and the day its principal and interest were
    // paid ("" while it is held).
    struct Holding {
        std::string code;
        double amount { 0 };
        std::string paidDay {};
    };
    // A certificate order; date "yyyyMMdd", time "HHmmss" as the counter sends it.
    struct Order {
        std::string code;
        std::string name;
        std::string date;
        std::string time;
        double balance { 0 };
    };

    // The status codes a product shows before its 起息日 and from its end date on.
    static constexpr const char* kSubscribing = "2";
    static constexpr const char* kEnded = "5";
    // The fund-flow summary of a payment, and the moment of its day at which it is made ("HHmmss", Beijing).
    static constexpr const char* kPayment = "收益凭证兑付";
    static constexpr const char* kPayTime = "090000";

    SimIncomeCertificates(SimTradeAccounts& accounts, SimTradeBook& book) : m_accounts(accounts), m_book(book) { }
    // Registers 905-907 and has every answer of the trade book see the day's payments made.
    void install(BrokerSimulator& simulator);

    // The status code a product shows on a day "yyyyMMdd".
    static std::string statusOn(const Product& product, const std::string& day);
    // The day a product's certificates are paid: the trading day after its end date; "" when it does not read.
    static std::string payDay(const Product& product);
    // The calendar days from a product's 起息日 to its end date (0 when its dates do not read).
    static int64_t daysHeld(const Product& product);
    // The interest a principal earns over the product's days held, to the cent.
    static double interestOf(const Product& product, double principal);

    // Pays every certificate whose moment has come by the clock (see above).
    void payDue();

    std::vector<Product> products();
    void setProducts(std::vector<Product> products);
    // Forgets the book, so the next use fills it again around the clock's day.
    void reset();
    // The book for the state file; false (nothing changed) when the value does not read as one.
    Value state();
    bool setState(const Value& state);
    // Runs after every answer that may change the book, with no lock held: the state file keeps the change.
    void setAfterAnswer(std::function<void()> after) { m_afterAnswer = std::move(after); }

private:
    SimReply answer(const SimRequest& request, int subFunction);
    // Fills the empty book around the clock's day (lock held).
    void fill();
    // payDue with the lock held.
    void payDueLocked();
    const Product* productOf(const std::string& code) const;

    SimTradeAccounts& m_accounts;
    SimTradeBook& m_book;
    std::function<void()> m_afterAnswer;
    std::mutex m_mutex;
    bool m_filled { false };
    std::vector<Product> m_products;
    std::vector<Holding> m_holdings;
    std::vector<Order> m_orders;
};
