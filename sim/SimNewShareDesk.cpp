/*
 * Runs new-share and convertible-bond subscriptions through their course: taken on a trading day,
 * numbered one trading day later, drawn the day after that, then paid or lapsed. No timer drives
 * it: settleLocked compares the clock with dates derived from each subscription's own date and
 * moves whatever has come due, called from the answers here and from the trade book's crossing
 * check. The subscriptions belong to this desk, while the cancellable order, cash, flow and
 * holding live in the trade book's normal account, tied to a subscription by contract number and
 * date. The desk's mutex is taken first and withAccount entered under it, so a withAccount
 * callback must not call the desk's locking methods. Demo issues and subscriptions are seeded on
 * first use, unless issues or a saved state were set before.
 */
#include "sim/SimNewShareDesk.h"

#include "platform/foundation/Clock.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimMarket.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimParameters.h"
#include "sim/SimStateFields.h"
#include "sim/SimTextHash.h"
#include "sim/SimTextSet.h"
#include "sim/SimTradeAccounts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

using namespace SimTextSet;

namespace {

// Both code sets are accepted, and whatever is neither "1" nor "3", an empty text included, counts
// as Shenzhen.
bool shanghaiMarket(const std::string& market) { return market == "1" || market == "3"; }

// The trading day `offset` trading days after (before, when negative) a day "yyyyMMdd".
std::string tradingDate(const std::string& date, int offset)
{
    // The step is made on the trading-day index, so weekends and holidays are skipped: one day
    // after an ordinary Friday is Monday. The result is "yyyyMMdd" text again, which is why dates
    // here can be compared as strings.
    return std::to_string(SimMarketUniverse::dateOf(SimMarketUniverse::tradingDayOf(std::atoi(date.c_str())) + offset));
}

// What the exchange takes a subscription on: its first day's limits around the issue price, in units.
SimExchange::Terms termsOf(const SimNewShareDesk::NewShare& share)
{
    SimExchange::Terms terms;
    // Multiplying by 144 and dividing by 100 gives 144% of the issue price rounded to the fen. An
    // issue price of 21.35 gives 3074.4, rounded to 3074, so 30.74; the lower limit of 56% gives
    // 1195.6, so 11.96.
    terms.limitUp = std::round(share.price * 144) / 100;
    terms.limitDown = std::round(share.price * 56) / 100;
    terms.lot = share.buyUnit;
    terms.shanghai = shanghaiMarket(share.market);
    return terms;
}

// "12" or "12.5": digits with at most one inner point.
bool decimalPrice(std::string_view text)
{
    const size_t point = text.find('.');
    auto digits = [](std::string_view part) { return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }); };
    // Both sides of the point need a digit, so "12." and ".5" fail. Only the first point splits
    // the text; a second one stays in the right part and fails there as a non-digit, as in
    // "1.2.3".
    return point == std::string_view::npos ? digits(text) : digits(text.substr(0, point)) && digits(text.substr(point + 1));
}

std::string wholeUnits(int64_t unit) { return "数量须为" + number(unit) + "的整数倍"; }

// A quantity as the forms send it: digits only, else nothing. Digits beyond what 64 bits hold read as the
// largest number, which is over every limit, so such a quantity is refused as over it like any other.
std::optional<int64_t> typedQuantity(std::string_view text)
{
    // Signs, blanks and points are refused here, so from_chars below sees digits alone and can
    // fail only by overflow. A zero passes; callers test for it themselves.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range)
        return std::numeric_limits<int64_t>::max();
    return value;
}

// The winning lists name the market "2" Shenzhen, "3" Shanghai.
std::string winningMarket(const std::string& market) { return shanghaiMarket(market) ? "3" : "2"; }

}

// The mutex must not be held by whoever triggers the crossing check, because settle() takes it.
// The check captures this desk, so the desk has to outlive the trade book's use of it.
void SimNewShareDesk::install(BrokerSimulator& simulator)
{
    // 500/900 is the A-share order: the credit book takes it and hands subscriptions of the day's issues here.
    simulator.addHandlers(500, { 901, 902, 23, 903, 920, 921, 403 }, [this](const SimRequest& r, int sub) { return answer(r, sub); }, m_afterAnswer);
    // Every answer that shows the orders, holdings, cash or flow (the books run their crossing checks first)
    // shows the course run to the clock; the answering book's state-file hook keeps what moved.
    m_book.addCrossingCheck([this] { settle(); });
}

// A subscription is taken only on a trading day before 15:00 Beijing time; 15:00:00 itself is
// already closed. There is no opening time, so the early morning of a trading day counts too.
bool SimNewShareDesk::subscribing(double time)
{
    const std::string day = SimExchange::dayText(time);
    const int32_t date = std::atoi(day.c_str());
    // A date that is not a trading day maps to the index of some other day and comes back
    // different, which is how weekends and holidays are told apart.
    return SimMarketUniverse::dateOf(SimMarketUniverse::tradingDayOf(date)) == date
        && time - SimMarketUniverse::beijingDayStart(time) < 15 * 3600;
}

// The numbering, draw and payment dates are computed from the subscription's date each time and
// not stored. Changing an offset therefore also moves the subscriptions already in a state file.
std::string SimNewShareDesk::numbersDate(const Subscription& subscription) { return tradingDate(subscription.date, 1); }

std::string SimNewShareDesk::drawDate(const Subscription& subscription) { return tradingDate(subscription.date, 2); }

double SimNewShareDesk::paymentTime(const Subscription& subscription) { return SimExchange::wallTimeOf(drawDate(subscription), kPayTime); }

// Seeds the demo data once; the mutex must be held. Issues set through setNewShares are kept, but
// the earlier subscriptions are added either way. The quotas are not touched, so a quota set
// before first use survives.
void SimNewShareDesk::fill()
{
    if (m_filled)
        return;
    m_filled = true;
    if (!m_issuesSet) {
        m_newShares = {
            { "002999", "天禾股份", "0", 21.35, 15000, 500, 500 },
            { "603999", "读者传媒", "1", 5.41, 22000, 1000, 1000 },
            { "070999", "天禾发债", "0", 100.00, 1000000, 10, 10, true },
            { "783999", "读者申购", "1", 5.41, 22000, 1000, 1000 },
        };
    }
    // Earlier subscriptions of other issues, on the trading days before the clock's: one drawn yesterday
    // without a win, one won and paid at the end of today, one numbered today and drawn tomorrow.
    const std::string today = SimTradeBook::today();
    // The clock may stand on a day without trading, so the seeds count back from the trading day
    // it maps to.
    const std::string base = std::to_string(SimMarketUniverse::dateOf(SimMarketUniverse::tradingDayOf(std::atoi(today.c_str()))));
    struct Seeded {
        const char* code;
        const char* name;
        const char* market;
        double price;
        int64_t qty;
        int64_t unit;
        int daysBefore;
        const char* time;
        int64_t won;
    };
    const Seeded seeded[] = {
        { "002997", "天和新材", "0", 15.80, 5000, 500, 3, "093105", 0 },
        { "002998", "天和电子", "0", 12.30, 10000, 500, 2, "094512", 500 },
        { "605998", "读者印务", "1", 6.20, 10000, 1000, 1, "100530", 1000 },
    };
    for (auto& s : seeded) {
        Subscription made { number(m_nextContract++), s.code, s.name, s.market, m_book.shareholderOf(false, s.market), s.price, s.qty, s.unit, false,
            tradingDate(base, -s.daysBefore), s.time, number(m_nextAllotment) };
        // Moving the counter on by the count just used keeps the number ranges of different
        // subscriptions from overlapping.
        m_nextAllotment += made.numbers();
        // The result is preset, so settleLocked skips the draw for these. The third is already
        // marked as won although its draw is tomorrow; the lists compare the draw date with today
        // to keep it hidden until then.
        made.won = s.won;
        m_subscriptions.push_back(made);
    }
}

// The pointer leads into m_newShares, so it is good only while the mutex is held and the list is
// unchanged. Null means the code is not one of the day's issues.
const SimNewShareDesk::NewShare* SimNewShareDesk::issueOf(const std::string& code) const
{
    for (auto& share : m_newShares) {
        if (share.code == code)
            return &share;
    }
    return nullptr;
}

// The flag makes a later fill() keep these issues in place of the demo ones, so this may be called
// before or after first use. Subscriptions already made are not affected.
void SimNewShareDesk::setNewShares(std::vector<NewShare> shares)
{
    std::lock_guard lock(m_mutex);
    m_newShares = std::move(shares);
    m_issuesSet = true;
}

std::vector<SimNewShareDesk::NewShare> SimNewShareDesk::newShares()
{
    std::lock_guard lock(m_mutex);
    fill();
    return m_newShares;
}

std::optional<SimNewShareDesk::NewShare> SimNewShareDesk::newShareOfCode(const std::string& code)
{
    std::lock_guard lock(m_mutex);
    fill();
    if (const NewShare* share = issueOf(code))
        return *share;
    return std::nullopt;
}

void SimNewShareDesk::setQuota(const std::string& exchange, int64_t amount)
{
    std::lock_guard lock(m_mutex);
    // Index 0 is Shenzhen and 1 is Shanghai, here and wherever m_quota is read.
    m_quota[shanghaiMarket(exchange) ? 1 : 0] = amount;
}

int64_t SimNewShareDesk::quota(const std::string& exchange) const
{
    std::lock_guard lock(m_mutex);
    return m_quota[shanghaiMarket(exchange) ? 1 : 0];
}

// The largest quantity the account may still subscribe; the mutex must be held. A share is bounded
// by both its own limit and the exchange's quota: with a limit of 15000 and a quota of 8000 the
// answer is 8000. A bond ignores the quota. A cancelled subscription does not count as one already
// made.
int64_t SimNewShareDesk::maximumOf(const NewShare& share) const
{
    // The account subscribed to it already: nothing more may be.
    const std::string secuid = m_book.shareholderOf(false, shanghaiMarket(share.market) ? "1" : "0");
    for (auto& s : m_subscriptions) {
        if (s.code == share.code && s.secuid == secuid && !s.withdrawn)
            return 0;
    }
    if (share.bond)
        return share.highAmount;
    return std::min(share.highAmount, m_quota[shanghaiMarket(share.market) ? 1 : 0]);
}

// The course is run to the clock before copying, so the caller sees draws, payments and
// cancellations that have come due.
std::vector<SimNewShareDesk::Subscription> SimNewShareDesk::subscriptions()
{
    std::lock_guard lock(m_mutex);
    settleLocked();
    return m_subscriptions;
}

// Puts a subscription straight into the list, without the checks of take() and without an order in
// the trade book, so it cannot be found cancelled there. A contract or first number that is
// already filled in is kept and does not move the counters.
void SimNewShareDesk::addSubscription(Subscription subscription)
{
    std::lock_guard lock(m_mutex);
    fill();
    if (subscription.contract.empty())
        subscription.contract = number(m_nextContract++);
    if (subscription.firstNumber.empty()) {
        subscription.firstNumber = number(m_nextAllotment);
        m_nextAllotment += subscription.numbers();
    }
    m_subscriptions.push_back(std::move(subscription));
}

void SimNewShareDesk::setSubscriptions(std::vector<Subscription> subscriptions)
{
    std::lock_guard lock(m_mutex);
    // Filling first matters: otherwise the next call that fills would append the demo
    // subscriptions to the list set here.
    fill();
    m_subscriptions = std::move(subscriptions);
}

// Returns to the unfilled state. The demo data is built again at the next use, around the clock's
// day at that time, and takes the first contract numbers from 8001 on.
void SimNewShareDesk::reset()
{
    std::lock_guard lock(m_mutex);
    m_filled = false;
    m_issuesSet = false;
    m_newShares.clear();
    m_quota[0] = 15000;
    m_quota[1] = 22000;
    m_subscriptions.clear();
    m_nextContract = 8001;
    m_nextAllotment = 100000001;
}

// MARK: The course

int64_t SimNewShareDesk::draw(const Subscription& subscription) const
{
    // The draw is a hash of the subscription's own identity and the market's seed, not a random
    // number. The same subscription therefore gets the same result however often or late it is
    // drawn, for instance after a state without the draw is loaded again.
    const uint64_t hash = simTextHash(subscription.contract + "|" + subscription.code + "|" + subscription.secuid + "|" + subscription.date + "|"
            + subscription.firstNumber,
        m_market.universe().seed());
    // The remainder runs from 0 to 9999, so with a winningChance of 0.25 the remainders 0 to 2499
    // win.
    if (static_cast<double>(hash % 10000) >= winningChance * 10000)
        return 0;
    // A separate part of the hash picks one or two units, so the amount does not follow from the
    // remainder tested above. With a unit of 500 a win is 500 or 1000 shares, capped by the
    // numbers the subscription holds.
    const int64_t units = 1 + static_cast<int64_t>((hash >> 32) % 2);
    return std::min(units, subscription.numbers()) * subscription.unit;
}

// Settles a drawn subscription once and for good, whether or not it won: the settled mark goes on
// first, so a subscription with nothing due or nothing affordable is not tried again. The caller
// holds the mutex and is inside withAccount.
void SimNewShareDesk::pay(Subscription& subscription, SimTradeBook::Account& account)
{
    subscription.settled = true;
    const int64_t due = subscription.kept();
    auto& purse = account.purse();
    // Whole units as far as the usable cash goes; the rest lapses.
    const double unitCost = SimExchange::fen(static_cast<double>(subscription.unit) * subscription.price);
    const int64_t units = subscription.unit > 0 ? due / subscription.unit : 0;
    // The small addition keeps a balance that equals the cost from falling one unit short through
    // binary rounding. With 1000 shares due at 12.30 in units of 500, a unit costs 6150; usable
    // cash of 10000 covers one, so 500 are paid and 500 lapse. A negative balance is clamped to
    // zero units.
    const int64_t affordable = unitCost > 0 ? static_cast<int64_t>(std::floor((purse.enable + 1e-6) / unitCost)) : units;
    subscription.paid = std::clamp<int64_t>(affordable, 0, units) * subscription.unit;
    subscription.lapsed = due - subscription.paid;
    if (subscription.paid == 0)
        return;
    const double amount = SimExchange::fen(static_cast<double>(subscription.paid) * subscription.price);
    purse.move(-amount);
    // The move comes first because the flow records the balance after it. The flow is dated on the
    // draw day, not today, so a payment settled late still stands under the day it fell due.
    account.flows.push_back({ drawDate(subscription), "0", kPaymentSummary, -amount, purse.current, subscription.code, subscription.name });
    // The paid shares cost the issue price; they are not free to sell until the issue lists.
    auto held = std::find_if(account.holdings.begin(), account.holdings.end(),
        [&](const SimTradeBook::Holding& h) { return h.code == subscription.code && h.market == subscription.market; });
    if (held == account.holdings.end()) {
        account.holdings.push_back({ subscription.code, subscription.market, 0, 0, 0 });
        // push_back may move the holdings, which invalidates the old iterator, so it is taken
        // again from the end.
        held = account.holdings.end() - 1;
        held->name = subscription.name;
    }
    held->receive(subscription.paid, amount);
}

// True when something was drawn, paid, lapsed or found cancelled, so the caller can tell whether
// there is a change to keep.
bool SimNewShareDesk::settle()
{
    std::lock_guard lock(m_mutex);
    return settleLocked();
}

// The one place where subscriptions advance; the mutex must be held. One pass can carry a
// subscription through both draw and payment when the clock has jumped past both. What is
// withdrawn or settled is left out, so repeated calls at the same time change nothing further.
bool SimNewShareDesk::settleLocked()
{
    fill();
    const double now = Clock::current().now();
    const std::string today = SimTradeBook::today();
    // Only a subscription not yet drawn can have been cancelled (on its day); only one unsettled can move.
    std::vector<Subscription*> running;
    // The pointers lead into m_subscriptions, so nothing may be added to or removed from it until
    // the pass ends.
    for (auto& subscription : m_subscriptions) {
        if (!subscription.withdrawn && !subscription.settled)
            running.push_back(&subscription);
    }
    if (running.empty())
        return false;
    // Cash is spent in this order: the older subscription is paid first and a later one may lapse
    // for lack of money. Those of the same date keep their order in the list.
    std::stable_sort(running.begin(), running.end(), [](const Subscription* a, const Subscription* b) { return a->date < b->date; });
    return m_book.withAccount(false, [&](SimTradeBook::Account& account) {
        bool moved = false;
        for (Subscription* subscription : running) {
            if (subscription->won < 0) {
                // Contract and date together identify the order take() placed. A subscription
                // without such an order, like the seeded ones, simply goes on to its draw.
                auto order = std::find_if(account.orders.begin(), account.orders.end(), [&](const SimTradeBook::Order& o) {
                    return o.subscription && o.ordersNo == subscription->contract && o.date == subscription->date;
                });
                if (order != account.orders.end() && order->withdrawn > 0) {
                    // The cancel itself happens in the trade book; the desk learns of it here.
                    // Once marked, the subscription leaves the lists and the account may subscribe
                    // to the issue again.
                    subscription->withdrawn = moved = true;
                    continue;
                }
                // This also skips the payment test below, so an undrawn subscription cannot be
                // paid.
                if (today < drawDate(*subscription))
                    continue;
                subscription->won = draw(*subscription);
                moved = true;
            }
            if (now >= paymentTime(*subscription)) {
                pay(*subscription, account);
                moved = true;
            }
        }
        return moved;
    });
}

// MARK: Answers

SimReply SimNewShareDesk::answer(const SimRequest& request, int subFunction)
{
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    // These three take the mutex themselves after their first checks, so they have to be
    // dispatched before the lock below; calling them under it would lock the mutex twice.
    if (subFunction == 900)
        return subscribe(request);
    if (subFunction == 403)
        return oneTapOrder(request);
    if (subFunction == 921)
        return giveUp(request);
    std::lock_guard lock(m_mutex);
    settleLocked();
    if (subFunction == 902) {
        // The subscription screens read these by name; the descriptions are the list's titles.
        auto set = setOf({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "market", "交易市场" }, { "last_price", "市价" },
            { "high_amount", "交易最高数量" }, { "low_amount", "交易最低数量" }, { "buy_unit", "申购单位" }, { "up_price", "涨停价" },
            { "down_price", "跌停价" }, { "errorno", "错误号" }, { "errormsg", "错误信息" } });
        for (auto& share : m_newShares) {
            auto terms = termsOf(share);
            // The cells are matched to the titles by position, so a column added above needs its
            // value at the same place here. That holds for the other record sets too.
            set.addRecord(cells({ share.name, share.code, share.market, money(share.price), number(share.highAmount), number(share.lowAmount),
                number(share.buyUnit), money(terms.limitUp), money(terms.limitDown), "0", "" }));
        }
        return SimReply({ set });
    }
    if (subFunction == 901) {
        // One exchange per request; Shenzhen unless Shanghai is asked. The day's quota, whatever was subscribed.
        const std::string exchange = shanghaiMarket(request.parameters.valueOr("exchange_type")) ? "1" : "0";
        auto set = setOf({ { "exchange_type", "交易类别" }, { "enable_amount", "可申购额度" } });
        set.addRecord(cells({ exchange, number(m_quota[exchange == "1" ? 1 : 0]) }));
        return SimReply({ set });
    }
    const std::string today = SimTradeBook::today();
    if (subFunction == 23) {
        auto set = setOf({ { "biz_date", "配号日期" }, { "stkcode", "证券代码" }, { "stkname", "证券名称" }, { "market", "交易市场" },
            { "mateno", "起始配号" }, { "matchqty", "配号数量" } });
        for (auto& s : m_subscriptions) {
            const std::string day = numbersDate(s);
            // The request's date range is tested against the day of numbering, not the day of
            // subscription. The 903 list does the same with the day of the draw.
            if (!s.withdrawn && day <= today && SimTradeBook::requestCoversDate(request, day))
                set.addRecord(cells({ day, s.code, s.name, s.market, s.firstNumber, number(s.numbers()) }));
        }
        return SimReply({ set });
    }
    if (subFunction == 903) {
        auto set = setOf({ { "biz_date", "中签日期" }, { "stkcode", "证券代码" }, { "stkname", "证券名称" }, { "market", "交易市场" },
            { "price", "中签价格" }, { "matchqty", "中签数量" }, { "errorno", "错误号" }, { "errormsg", "错误信息" } });
        for (auto& s : m_subscriptions) {
            const std::string day = drawDate(s);
            // What was drawn, whatever was given up of it since (920 lists that).
            if (!s.withdrawn && s.won >= 0 && day <= today && SimTradeBook::requestCoversDate(request, day))
                set.addRecord(cells({ day, s.code, s.name, winningMarket(s.market), money(s.price), number(s.won), "0", "" }));
        }
        return SimReply({ set });
    }
    // 920: the winnings with what is due, or what was paid and what lapsed.
    const double usable = m_book.withAccount(false, [](SimTradeBook::Account& account) { return account.purse().enable; });
    auto set = setOf({ { "market", "交易市场" }, { "init_date", "交易日期" }, { "stkcode", "证券代码" }, { "stock_name", "证券名称" },
        { "ipo_lucky_amount", "中签数量" }, { "lucky_balance", "中签金额" }, { "issue_price", "发行价格" }, { "ipo_pacancel_amount", "被动放弃数量" },
        { "ipo_accancel_amount", "主动放弃数量" }, { "ipo_short_balance", "认购资金缺口" }, { "ipo_info_status", "认购资金状态" },
        { "ipo_report_flag", "申报标志" }, { "date_clear", "清算日期" } });
    double dueBefore = 0;
    for (auto& s : m_subscriptions) {
        if (s.withdrawn || s.won <= 0 || drawDate(s) > today)
            continue;
        // Before payment the row shows what is still due after giving up; afterwards what was
        // really paid, with the rest in the lapsed column.
        const int64_t lucky = s.settled ? s.paid : s.kept();
        const double balance = SimExchange::fen(static_cast<double>(lucky) * s.price);
        // Unpaid winnings are due from the same cash, the earlier first.
        double shortfall = 0;
        if (!s.settled) {
            // The shortfall up to and including this row less the shortfall before it, so each row
            // bears only what it adds. With 10000 usable and 6150 and 6200 due, the first lacks
            // nothing and the second 2350; a third of 1000 would then lack its full 1000, not
            // 3350.
            shortfall = std::max(0.0, SimExchange::fen(dueBefore + balance - usable) - std::max(0.0, SimExchange::fen(dueBefore - usable)));
            dueBefore += balance;
        }
        const bool full = s.settled ? s.lapsed == 0 : shortfall == 0;
        set.addRecord(cells({ winningMarket(s.market), s.date, s.code, s.name, number(lucky), money(balance), money(s.price), number(s.lapsed),
            number(s.givenUp), money(shortfall), full ? "1" : "0", s.settled ? "1" : "0", drawDate(s) }));
    }
    return SimReply({ set });
}

// Answers a quote for one of the day's issues. No value means the code is not one, and the caller
// goes on with it as another kind of security; only a request marked with "entrust_prop" 3 is
// refused here instead. A sale gets a maximum of 0, as an issue can only be subscribed.
std::optional<SimReply> SimNewShareDesk::information(const SimRequest& request, bool sale)
{
    std::lock_guard lock(m_mutex);
    fill();
    const NewShare* share = issueOf(request.parameters.valueOr("stkcode"));
    if (!share) {
        if (request.parameters.valueOr("entrust_prop") == "3")
            return SimReply::error(kNoNewShareQuote);
        return std::nullopt;
    }
    const bool shanghai = shanghaiMarket(share->market);
    auto set = setOf({ { "stkcode", "证券代码" }, { "stkname", "证券名称" }, { "price", "最新价" }, { "num", "最大数量" }, { "market", "交易市场" },
        { "~market", "市场名称" } });
    set.addRecord(cells({ share->code, share->name, money(share->price), number(sale ? 0 : maximumOf(*share)), shanghai ? "1" : "0",
        shanghai ? "上海" : "深圳" }));
    return SimReply({ set });
}

SimReply SimNewShareDesk::subscribe(const SimRequest& request)
{
    const auto& p = request.parameters;
    // The password is checked before anything else, so a wrong one reveals nothing about the issue
    // or the quantity.
    if (!m_accounts.passwordMatches(false, SimTradeAccounts::PasswordKind::Trade, p.valueOr("trdpwd")))
        return SimReply::error(SimTradeAccounts::kWrongPassword);
    if (p.valueOr("bsflag") != "B")
        return SimReply::error("申购只能买入");
    // "code.marketId": 1 Shenzhen, 2 Shanghai.
    const std::string full = p.valueOr("stkcode");
    const auto dot = full.find('.');
    const std::string code = full.substr(0, dot);
    // Without a point the whole text is the code and the market id stays empty, which
    // issueOnMarket then refuses as the wrong market.
    const std::string marketId = dot == std::string::npos ? std::string() : full.substr(dot + 1);
    std::lock_guard lock(m_mutex);
    auto issue = issueOnMarket(code, marketId);
    if (auto* refused = std::get_if<SimReply>(&issue))
        return *refused;
    const NewShare share = std::get<NewShare>(issue);
    const bool shanghai = shanghaiMarket(share.market);
    // The account pair may name the market in either code set (0/2 Shenzhen, 1/3 Shanghai).
    const std::string market = shanghai ? "1" : "0";
    const std::string sent = p.valueOr("market");
    const std::string secuid = p.valueOr("secuid");
    // The test for an empty "secuid" stands on its own so that it cannot pass by equalling an
    // empty shareholder code.
    if ((sent != market && sent != (shanghai ? "3" : "2")) || secuid.empty() || secuid != m_book.shareholderOf(false, market))
        return SimReply::error("股东代码不正确");
    auto qty = typedQuantity(p.valueOr("qty"));
    if (!qty || *qty <= 0)
        return SimReply::error("申购" + wholeUnits(share.buyUnit));
    // A price that reads as no figure is 0, which the exchange refuses.
    const double price = p.contains("price") ? SimParameters::decimal(p.valueOr("price")).value_or(0) : share.price;
    return take(share, secuid, *qty, "ordersno", {}, price);
}

SimReply SimNewShareDesk::oneTapOrder(const SimRequest& request)
{
    // "exchange_type" here is the market id: 1 Shenzhen, 2 Shanghai.
    const auto& p = request.parameters;
    const std::string code = p.valueOr("stock_code");
    const std::string side = p.valueOr("entrust_bs");
    auto qty = typedQuantity(p.valueOr("entrust_amount"));
    if (!qty || *qty <= 0)
        return SimReply::error("委托数量不正确");
    if (side != "B" && side != "S")
        return SimReply::error("买卖方向不正确");
    // A limit price travels as a number; the market price as Chinese text, encoded as the client sends it.
    std::string price = p.valueOr("entrust_price");
    // The raw text is tried as a number first and decoded only if that fails. The decoded words
    // replace it, so the subscription keeps readable text.
    if (!decimalPrice(price)) {
        auto text = SimParameters::gbkText(price);
        if (!text || *text != kMarketPriceText)
            return SimReply::error("委托价格不正确");
        price = *text;
    }
    std::lock_guard lock(m_mutex);
    auto issue = issueOnMarket(code, p.valueOr("exchange_type"));
    if (auto* refused = std::get_if<SimReply>(&issue))
        return *refused;
    const NewShare share = std::get<NewShare>(issue);
    const bool shanghai = shanghaiMarket(share.market);
    // The sale is turned down only after code and market have been checked, so a wrong code gets
    // its own message.
    if (side == "S")
        return SimReply::error("可卖数量不足");
    // The market price is taken as the issue price, which lies between the limits termsOf derives
    // from it.
    return take(share, m_book.shareholderOf(false, shanghai ? "1" : "0"), *qty, "entrust_no", price,
        price == kMarketPriceText ? share.price : SimParameters::decimal(price).value_or(0));
}

// Finds the issue and checks that the request names its market, by id "1" Shenzhen or "2" Shanghai
// rather than the "0" and "1" kept in the issue. It needs the mutex held and returns a copy, or
// the refusal to send. Settling first lets a cancel made in the trade book count before take()
// looks for an earlier subscription.
std::variant<SimNewShareDesk::NewShare, SimReply> SimNewShareDesk::issueOnMarket(const std::string& code, const std::string& marketId)
{
    settleLocked();
    const NewShare* found = issueOf(code);
    if (!found)
        return SimReply::error(kNotNewShare);
    if (marketId != (shanghaiMarket(found->market) ? "2" : "1"))
        return SimReply::error("交易市场不正确");
    return *found;
}

// The common end of both order forms; the mutex must be held and issueOnMarket called before. All
// refusals come before the first change, so a refused request uses up no contract or allotment
// number.
SimReply SimNewShareDesk::take(const NewShare& share, const std::string& secuid, int64_t qty, const char* contractField, std::string priceText,
    double price)
{
    const double now = Clock::current().now();
    if (!subscribing(now))
        return SimReply::error(kClosed);
    // Above the upper limit is over it, in whole units or not.
    if (qty > share.highAmount)
        return SimReply::error(kOverUpperLimit);
    // At least 1, so that the remainder below never divides by zero.
    const int64_t unit = std::max<int64_t>(1, share.buyUnit);
    if (qty % unit != 0 || qty < share.lowAmount)
        return SimReply::error("申购" + wholeUnits(unit));
    // A share's subscription is bounded by the day's market-value quota; a convertible bond's is not.
    if (!share.bond && qty > m_quota[shanghaiMarket(share.market) ? 1 : 0])
        return SimReply::error(kOverQuota);
    if (auto refused = SimExchange::refusal(termsOf(share), true, price, qty))
        return SimReply::error(*refused);
    for (auto& s : m_subscriptions) {
        if (s.code == share.code && s.secuid == secuid && !s.withdrawn)
            return SimReply::error(kTwice);
    }
    const std::string market = shanghaiMarket(share.market) ? "1" : "0";
    // The issue price is stored, not the price sent, which serves only the exchange's check; the
    // payment after the draw is reckoned from it. An order by the market price keeps its words in
    // the price text.
    Subscription made { number(m_nextContract++), share.code, share.name, market, secuid, share.price, qty, unit, share.bond,
        SimTradeBook::today(), SimTradeBook::timeNow(), number(m_nextAllotment), std::move(priceText) };
    m_nextAllotment += made.numbers();
    m_subscriptions.push_back(made);
    // One of the day's orders of the account (holding nothing), which may be cancelled until the close.
    m_book.withAccount(false, [&](SimTradeBook::Account& account) {
        // The same contract and date go into the order because settleLocked finds a cancel by
        // them, and the subscription mark keeps other orders from matching.
        SimTradeBook::Order order { made.contract, made.code, made.name, market, "申购", made.price, qty, 0, 0, made.date, made.time };
        order.subscription = true;
        account.orders.push_back(order);
        return true;
    });
    auto set = setOf({ { contractField, "合同号" } });
    set.addRecord(cells({ made.contract }));
    return SimReply({ set });
}

// Gives up part or all of an unpaid winning. Requests add up: of 1000 won, giving up 500 leaves
// 500, and a further 1000 is refused as over that. When nothing is left, the payment settles at
// zero without a flow or holding.
SimReply SimNewShareDesk::giveUp(const SimRequest& request)
{
    const auto& p = request.parameters;
    const std::string exchange = p.valueOr("exchange_type");
    const std::string code = p.valueOr("stock_code");
    const std::string text = p.valueOr("ipo_accancel_amount");
    std::lock_guard lock(m_mutex);
    // Settling first closes the door at the payment time: a winning whose time has passed is
    // settled by now and is refused below.
    settleLocked();
    for (auto& s : m_subscriptions) {
        // The first drawn winning that fits decides the answer, even when that is a refusal. A
        // subscription without a win, or one whose draw is still to come, is passed over and ends
        // in the answer that there is no winning.
        if (s.withdrawn || s.won <= 0 || drawDate(s) > SimTradeBook::today() || s.code != code || exchange != (shanghaiMarket(s.market) ? "1" : "0"))
            continue;
        if (s.settled)
            return SimReply::error(kGiveUpClosed);
        auto amount = typedQuantity(text);
        if (!amount || *amount <= 0)
            return SimReply::error(std::string(kBadGiveUp) + "，放弃" + wholeUnits(s.unit));
        if (*amount > s.kept())
            return SimReply::error(std::string(kGiveUpOverWon) + number(s.kept()));
        if (*amount % s.unit != 0)
            return SimReply::error("放弃" + wholeUnits(s.unit));
        s.givenUp += *amount;
        const int64_t left = s.kept();
        auto set = setOf({ { "ipo_accancel_amount", "主动放弃数量" }, { "tranamt", "发生金额" }, { "ipo_lucky_amount", "中签数量" },
            { "lucky_balance", "中签金额" } });
        set.addRecord(cells({ number(*amount), money(static_cast<double>(*amount) * s.price), number(left), money(static_cast<double>(left) * s.price) }));
        return SimReply({ set });
    }
    return SimReply::error(kNoWinning);
}

// MARK: State

namespace {

// One function serves writer and reader, so both follow the same order. The fields go without
// names and their order is the layout; moving or inserting one changes how saved states read.
template <typename V> void deskIssueFields(V& v, SimNewShareDesk::NewShare& n)
{
    v(n.code), v(n.name), v(n.market), v(n.price), v(n.highAmount), v(n.lowAmount), v(n.buyUnit), v(n.bond);
}
template <typename V> void deskSubscriptionFields(V& v, SimNewShareDesk::Subscription& s)
{
    v(s.contract), v(s.code), v(s.name), v(s.market), v(s.secuid), v(s.price), v(s.qty), v(s.unit), v(s.bond), v(s.date), v(s.time);
    v(s.firstNumber), v(s.priceText), v(s.withdrawn), v(s.won), v(s.givenUp), v(s.settled), v(s.paid), v(s.lapsed);
}
// The two counters travel as a list with a single record, since the field helpers work on lists of
// records; setState insists on exactly one.
struct DeskNumbering {
    int nextContract { 0 };
    int64_t nextAllotment { 0 };
};
template <typename V> void deskNumberingFields(V& v, DeskNumbering& n) { v(n.nextContract), v(n.nextAllotment); }

// What a trade book of an older state file kept: the day's issues (Shanghai "1" or "3"), the
// subscriptions with their numbers, the winnings by their day of draw, and its counters.
struct OlderSubscription {
    std::string contract, code, name, market, secuid;
    double price { 0 };
    int64_t qty { 0 };
    std::string date, firstNumber;
    int64_t numbers { 0 };
    std::string priceText;
};
template <typename V> void olderSubscriptionFields(V& v, OlderSubscription& s)
{
    v(s.contract), v(s.code), v(s.name), v(s.market), v(s.secuid), v(s.price), v(s.qty), v(s.date), v(s.firstNumber), v(s.numbers), v(s.priceText);
}
struct OlderWinning {
    std::string date, code, name, market;
    double price { 0 };
    int64_t qty { 0 };
    int64_t givenUp { 0 };
};
template <typename V> void olderWinningFields(V& v, OlderWinning& w) { v(w.date), v(w.code), v(w.name), v(w.market), v(w.price), v(w.qty), v(w.givenUp); }
template <typename V> void olderIssueFields(V& v, SimNewShareDesk::NewShare& n)
{
    v(n.code), v(n.name), v(n.market), v(n.price), v(n.highAmount), v(n.lowAmount), v(n.buyUnit);
}
struct OlderCounters {
    int64_t quotaShenzhen { 0 }, quotaShanghai { 0 };
    int nextContract { 0 };
    int64_t nextAllotment { 0 };
    int nextSerial { 0 };
    int64_t layout { 0 };
};
template <typename V> void olderCounterFields(V& v, OlderCounters& c)
{
    v(c.quotaShenzhen), v(c.quotaShanghai), v(c.nextContract), v(c.nextAllotment), v(c.nextSerial);
    // A last field that some of these files lack; asking first lets the shorter record be read as
    // well.
    if (v.more())
        v(c.layout);
}

}

// Filling first means a desk never used is saved with its demo data, and not as an empty one that
// would stay empty after loading.
Value SimNewShareDesk::state()
{
    using SimStateFields::write;
    std::lock_guard lock(m_mutex);
    fill();
    ValueDictionary desk;
    desk.set("issue", write(m_newShares, deskIssueFields<SimFieldWriter>));
    desk.set("subscription", write(m_subscriptions, deskSubscriptionFields<SimFieldWriter>));
    desk.set("numbering", write(std::vector<DeskNumbering> { { m_nextContract, m_nextAllotment } }, deskNumberingFields<SimFieldWriter>));
    return Value(std::move(desk));
}

// All parts are read into locals before the desk is touched, so a state that does not fit returns
// false and leaves the desk as it was.
bool SimNewShareDesk::setState(const Value& state)
{
    using SimStateFields::read;
    std::vector<NewShare> issues;
    std::vector<Subscription> subscriptions;
    std::vector<DeskNumbering> numbering;
    if (!state.isDictionary() || !read(state["issue"], issues, deskIssueFields<SimFieldReader>)
        || !read(state["subscription"], subscriptions, deskSubscriptionFields<SimFieldReader>)
        || !read(state["numbering"], numbering, deskNumberingFields<SimFieldReader>) || numbering.size() != 1)
        return false;
    std::lock_guard lock(m_mutex);
    m_newShares = std::move(issues);
    m_subscriptions = std::move(subscriptions);
    m_nextContract = numbering[0].nextContract;
    m_nextAllotment = numbering[0].nextAllotment;
    // Both flags are needed: without them the next fill() would replace the issues and add the
    // demo subscriptions to the loaded ones.
    m_filled = m_issuesSet = true;
    return true;
}

// Turns the lists of an older trade book into this desk's subscriptions. If a part cannot be read
// it returns before changing anything, and the desk keeps what it had.
void SimNewShareDesk::takeOlderBook(const Value& tradeBook)
{
    using SimStateFields::read;
    std::vector<NewShare> issues;
    std::vector<OlderSubscription> older;
    std::vector<OlderWinning> winnings;
    std::vector<OlderCounters> counters;
    // The state file keeps no kind that had no rows: a missing one is an empty list.
    auto rows = [&](const char* kind, auto& records, auto fields) { return tradeBook[kind].isNull() || read(tradeBook[kind], records, fields); };
    if (!tradeBook.isDictionary() || !rows("newShare", issues, olderIssueFields<SimFieldReader>)
        || !rows("subscription", older, olderSubscriptionFields<SimFieldReader>) || !rows("winning", winnings, olderWinningFields<SimFieldReader>)
        || !read(tradeBook["counters"], counters, olderCounterFields<SimFieldReader>) || counters.size() != 1)
        return;
    std::lock_guard lock(m_mutex);
    // Those issues named their market "2" Shenzhen and "3" Shanghai beside "0" and "1"; a bond is subscribed in tens.
    for (auto& issue : issues) {
        issue.market = shanghaiMarket(issue.market) ? "1" : "0";
        issue.bond = issue.buyUnit == 10;
    }
    m_newShares = std::move(issues);
    m_subscriptions.clear();
    // The larger of both counters is taken, so contract and allotment numbers handed out on either
    // side are not given again.
    m_nextContract = std::max(m_nextContract, counters[0].nextContract);
    m_nextAllotment = std::max(m_nextAllotment, counters[0].nextAllotment);
    for (auto& o : older) {
        // The older record has no unit, so it is derived: a quantity of 10000 with 20 numbers
        // gives 500. Without numbers it is 1, and a unit of 10 marks a bond, as with the issues
        // above.
        const int64_t unit = o.numbers > 0 ? std::max<int64_t>(1, o.qty / o.numbers) : 1;
        Subscription made { o.contract, o.code, o.name, shanghaiMarket(o.market) ? "1" : "0", o.secuid, o.price, o.qty, unit, unit == 10, o.date,
            "093000", o.firstNumber, o.priceText };
        m_subscriptions.push_back(made);
    }
    // A winning was listed from its draw, two trading days after its subscription.
    for (auto& w : winnings) {
        const std::string market = shanghaiMarket(w.market) ? "1" : "0";
        // The winning names no subscription, so one is made up for it with new numbers and the won
        // quantity as its size. Dating it two trading days back makes drawDate() give the listed
        // day again. The unit is assumed by exchange, 1000 in Shanghai and 500 in Shenzhen.
        Subscription made { number(m_nextContract++), w.code, w.name, market, m_book.shareholderOf(false, market), w.price, w.qty,
            market == "1" ? 1000 : 500, false, tradingDate(w.date, -2), "093000", number(m_nextAllotment) };
        m_nextAllotment += made.numbers();
        // Setting the result keeps settleLocked from drawing it again. The part given up is capped
        // at the quantity won, so what is kept cannot go below zero.
        made.won = w.qty;
        made.givenUp = std::min(w.givenUp, w.qty);
        m_subscriptions.push_back(made);
    }
    m_filled = m_issuesSet = true;
}
