// The trade book keeps holdings and cash as a broker does, over real HTTP: a buy into a holding averages
// its cost price with the fees, and the floating gain is worked on it; 可取 follows buys, sales, cancels
// and transfers and never exceeds 现金; every kind of open sale (the day's seeded one, one placed on the
// A-share, credit, Hong Kong and NEEQ books) holds its shares back from what the holdings answer and the
// sale forms' look-up show as sellable, until a cancel gives them back, a deal settles them or the close
// lapses it; the seeded orders and deals lie on the tick inside their day's limits and never oversell, for
// any seed and in a frozen universe; and the buy maxima come in whole lots.
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

namespace {

class SimBookKeepingTest : public SimBothSidesFixture {
protected:
    std::shared_ptr<KAVTCRS> ask(int sub, const std::string& text, bool onCredit = false)
    {
        auto set = first("tc_mfuncno=500&tc_sfuncno=" + std::to_string(sub) + "&" + (onCredit ? credit + "&creditid=1" : normal) + text);
        if (set)
            set->fetchFirst();
        return set;
    }
    SimTradeBook::Holding held(bool onCredit, size_t index)
    {
        return sim.tradeBook().withAccount(onCredit, [&](SimTradeBook::Account& a) { return a.holdings.at(index); });
    }
    std::string account(const SimTradeBook::Stock& stock, bool onCredit)
    {
        return "&market=" + stock.market + "&secuid=" + sim.tradeBook().shareholderOf(onCredit, stock.market);
    }
    // The holdings answer's row of a stock.
    std::shared_ptr<KAVTCRS> holdingRow(const std::string& code, bool onCredit = false)
    {
        auto set = ask(629, "", onCredit);
        for (bool more = set && !set->isError() && set->fetchFirst(); more; more = set->fetchNext()) {
            if (set->toStringWithFieldName("stkcode").value_or("") == code)
                return set;
        }
        return nullptr;
    }
    // A price at which a sale of the stock rests: one tick above the best bid.
    static double restingSalePrice(const SimExchange::Terms& terms) { return terms.ask > 0 ? terms.ask : terms.limitUp; }
    static int64_t whole(const std::string& text)
    {
        return text.empty() || text.find_first_not_of("0123456789") != std::string::npos ? -1 : std::stoll(text);
    }
    // The 人民币 row's figure of the balance answer.
    double balance(const char* name, bool onCredit = false) { return std::stod(field(ask(2, "", onCredit), name)); }
    static std::string fen(double value) { return SimTextSet::money(value); }
};

// A zero amount is written unsigned, also one that rounds to zero from below; other amounts keep their sign.
TEST(SimTextSet, MoneyWritesAZeroWithoutASign)
{
    const std::tuple<double, int, std::string> cases[] = { { -0.0, 2, "0.00" }, { -0.004, 2, "0.00" }, { -0.0004, 3, "0.000" },
        { -0.005001, 2, "-0.01" }, { -12.5, 2, "-12.50" }, { 0.0, 2, "0.00" } };
    for (auto& [value, decimals, text] : cases)
        EXPECT_EQ(SimTextSet::money(value, decimals), text) << value;
}

TEST_F(SimBookKeepingTest, ABuyIntoAHoldingAveragesItsCostWithTheFeesAndTheGainIsWorkedOnIt)
{
    struct Case {
        const char* what;
        bool credit;
        const char* kind;  // how the order names its side
        int sub;
    };
    for (const Case c : { Case { "normal buy", false, "&bsflag=B", 6 }, Case { "collateral buy", true, "&bsflag=B", 6 },
             Case { "financing buy", true, "&bsflag=1&entrust_type=6", 123 } }) {
        SCOPED_TRACE(c.what);
        const auto before = held(c.credit, 0);
        auto stock = *sim.tradeBook().stockOfCode(before.code);
        auto placed = ask(c.sub, std::string(c.kind) + "&price=" + fen(stock.terms.ask) + "&qty=300&stkcode=" + stock.code + account(stock, c.credit),
            c.credit);
        ASSERT_EQ(errorOf(placed), "");
        // What the deal cost, fees included, from the day's deal list.
        auto deals = ask(9, "", c.credit);
        const double clearing = std::stod(orderField(deals, field(placed, "ordersno"), "clear_balance"));
        const double cost = (before.costPrice * static_cast<double>(before.amount) + clearing) / static_cast<double>(before.amount + 300);
        auto row = holdingRow(stock.code, c.credit);
        ASSERT_TRUE(row);
        EXPECT_EQ(field(row, "current_amount"), std::to_string(before.amount + 300));
        EXPECT_EQ(field(row, "cost_price"), SimTextSet::money(cost, 3));
        const double last = std::stod(field(row, "last_price"));
        EXPECT_NEAR(std::stod(field(row, "income")), (last - cost) * static_cast<double>(before.amount + 300), 0.011);

        // A sale takes shares out at the same cost price.
        auto sold = ask(6, "&bsflag=S&price=" + fen(stock.terms.bid) + "&qty=100&stkcode=" + stock.code + account(stock, c.credit), c.credit);
        ASSERT_EQ(errorOf(sold), "");
        row = holdingRow(stock.code, c.credit);
        ASSERT_TRUE(row);
        EXPECT_EQ(field(row, "current_amount"), std::to_string(before.amount + 200));
        EXPECT_EQ(field(row, "cost_price"), SimTextSet::money(cost, 3));
    }
}

TEST_F(SimBookKeepingTest, FetchableCashFollowsBuysSalesCancelsAndTransfersAndNeverExceedsTheCash)
{
    auto stock = *sim.tradeBook().stockOfCode(held(false, 1).code);
    double fetch = balance("fetch_balance");
    auto expectFetch = [&](const char* step, double change) {
        SCOPED_TRACE(step);
        fetch += change;
        EXPECT_EQ(fen(balance("fetch_balance")), fen(fetch));
        EXPECT_LE(balance("fetch_balance"), balance("enable_balance"));
        EXPECT_LE(balance("enable_balance"), balance("current_balance"));
    };
    expectFetch("as seeded", 0);

    // A buy that deals takes what it cost; one that rests holds its money until it is cancelled.
    const double cashBefore = balance("current_balance");
    ASSERT_EQ(errorOf(ask(6, "&bsflag=B&price=" + fen(stock.terms.ask) + "&qty=200&stkcode=" + stock.code + account(stock, false))), "");
    expectFetch("buy dealt", balance("current_balance") - cashBefore);
    const double enableBefore = balance("enable_balance");
    auto resting = ask(6, "&bsflag=B&price=" + fen(stock.terms.limitDown) + "&qty=100&stkcode=" + stock.code + account(stock, false));
    ASSERT_EQ(errorOf(resting), "");
    const double heldForIt = enableBefore - balance("enable_balance");
    EXPECT_GT(heldForIt, 0);
    expectFetch("buy resting", -heldForIt);
    ASSERT_EQ(errorOf(ask(625, "&ordersno=" + field(resting, "ordersno"))), "");
    expectFetch("buy cancelled", heldForIt);

    // A sale's money may buy at once but is withdrawable only from the next day.
    const double usable = balance("enable_balance");
    ASSERT_EQ(errorOf(ask(6, "&bsflag=S&price=" + fen(stock.terms.bid) + "&qty=200&stkcode=" + stock.code + account(stock, false))), "");
    const double proceeds = balance("enable_balance") - usable;
    EXPECT_GT(proceeds, 0);
    expectFetch("sale", 0);

    // Transfers to and from the bank move it at once; more than it cannot leave.
    const std::string transfer = "&moneytype=0&bankcode=1002&tranamt=";
    ASSERT_EQ(errorOf(ask(21, transfer + "1000&banktrantype=1&bankpwd=135790")), "");
    expectFetch("bank to securities", 1000);
    ASSERT_EQ(errorOf(ask(21, transfer + "250.5&banktrantype=2&fundpwd=246810")), "");
    expectFetch("securities to bank", -250.5);
    EXPECT_EQ(errorOf(ask(21, transfer + fen(fetch + 1) + "&banktrantype=2&fundpwd=246810")), "可取资金不足");
    expectFetch("refused", 0);

    // The next day the sale's money and what was held back with it are withdrawable.
    clock->setNow(clock->now() + 86400);
    EXPECT_EQ(fen(balance("fetch_balance")), fen(balance("enable_balance")));
}

TEST_F(SimBookKeepingTest, SeededOrdersLieOnTheTickInsideTheirDaysLimitsAndMakeTheHoldingsCostForAnySeed)
{
    struct Case {
        uint64_t seed;
        bool frozen;
    };
    for (const Case c : { Case { SimMarketUniverse::kDefaultSeed, false }, Case { 1, false }, Case { 7, false }, Case { 42, false },
             Case { 99, false }, Case { 2026, false }, Case { 7, true }, Case { 99, true } }) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + (c.frozen ? " frozen" : ""));
        sim.market().reset(c.seed, c.frozen);
        sim.tradeBook().reset();
        auto& universe = sim.market().universe();
        // A frozen universe shows one fixed day whatever the clock: the seeded days lie back from it.
        const double dayStart = SimMarketUniverse::beijingDayStart(universe.marketTime(clock->now()));
        for (bool onCredit : { false, true }) {
            SCOPED_TRACE(onCredit ? "credit" : "normal");
            auto book = sim.tradeBook().withAccount(onCredit, [](SimTradeBook::Account& a) { return a; });
            int checked = 0;
            for (auto& order : book.orders) {
                if (order.subscription)
                    continue;
                SCOPED_TRACE(order.ordersNo + " " + order.code + " " + order.date + " " + order.time);
                int daysBefore = 0;
                while (daysBefore < 70 && SimTradeBook::today(daysBefore) != order.date)
                    ++daysBefore;
                ASSERT_LT(daysBefore, 70);
                auto index = universe.find(order.code, order.market == "1" ? SimMarketId::Shanghai : SimMarketId::Shenzhen);
                ASSERT_TRUE(index);
                const int hhmmss = std::stoi(order.time);
                auto quote = universe.quoteAtWallTime(*index,
                    dayStart - daysBefore * 86400.0 + hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100);
                // The order's day is a trading day, and its price a whole number of ticks inside that day's limits.
                if (!c.frozen) {
                    EXPECT_EQ(std::to_string(quote.date), order.date);
                }
                const double units = order.price * 100;
                EXPECT_NEAR(units, std::round(units), 1e-6);
                EXPECT_GE(std::llround(units), quote.limitDown);
                EXPECT_LE(std::llround(units), quote.limitUp);
                if (order.dealt > 0) {
                    EXPECT_EQ(std::llround(units), quote.latest) << "dealt at the price of its moment";
                }
                // Today's lie inside the limits the quotes, the order forms and the exchange show now.
                if (daysBefore == 0) {
                    auto shown = universe.quote(*index, clock->now());
                    EXPECT_GE(std::llround(units), shown.limitDown);
                    EXPECT_LE(std::llround(units), shown.limitUp);
                }
                ++checked;
            }
            EXPECT_GE(checked, 4);
            // Each holding's cost is what its buys cost with their fees, per share; its open sales never hold
            // more than it has free.
            for (auto& holding : book.holdings) {
                SCOPED_TRACE(holding.code);
                double paid = 0;
                int64_t bought = 0, sold = 0, open = 0, boughtToday = 0;
                for (auto& order : book.orders) {
                    if (order.code != holding.code)
                        continue;
                    if (order.bsflag == "买入")
                        paid += SimTradeBook::clearingOf(order), bought += order.dealt, boughtToday += order.sharesBought(SimTradeBook::today());
                    else
                        sold += order.dealt, open += order.sharesHeld(SimTradeBook::today());
                }
                EXPECT_EQ(bought - sold, holding.amount);
                EXPECT_NEAR(holding.costPrice, paid / static_cast<double>(bought), 1e-9);
                EXPECT_LE(holding.enable, holding.amount);
                EXPECT_LE(open + boughtToday, holding.enable);
                // Today's buy is sellable tomorrow (T+1).
                EXPECT_EQ(SimTradeBook::sellable(holding, book.orders), holding.enable - open - boughtToday);
            }
        }
    }
}

// One kind of open sale: the shares free to trade, what the holdings answer and the sale form's look-up
// show as sellable, a sale (its number, or the refusal), and its cancel.
struct OpenSale {
    const char* what;
    int64_t free;
    int64_t lot;
    std::function<int64_t()> sellable;
    std::function<int64_t()> maximum;
    std::function<std::pair<std::string, std::string>(int64_t qty)> sell;
    std::function<std::string(const std::string& number)> cancel;
    const char* noShares;
    // The number of a sale already open that the case watches instead of placing its own.
    std::string seeded;
};

TEST_F(SimBookKeepingTest, EveryOpenSaleHoldsItsSharesFromTheSellableAmountAndTheSaleMaximum)
{
    auto numberOf = [](const std::shared_ptr<KAVTCRS>& set, const char* name) {
        return std::pair { set && !set->isError() ? set->toStringWithFieldName(name).value_or("") : std::string(), errorOf(set) };
    };
    // A-share and credit: a holding of each side, read from 629 and 500/5, sold on 500/6.
    auto shareSale = [&](const char* what, bool onCredit, size_t index, std::string seeded) {
        const auto holding = held(onCredit, index);
        const auto stock = *sim.tradeBook().stockOfCode(holding.code);
        // Free to sell: the holding's shares less those bought today, which are sellable tomorrow.
        const int64_t boughtToday = sim.tradeBook().withAccount(onCredit, [&](SimTradeBook::Account& a) {
            int64_t bought = 0;
            for (auto& order : a.orders)
                bought += order.code == holding.code ? order.sharesBought(SimTradeBook::today()) : 0;
            return bought;
        });
        return OpenSale { what, holding.enable - boughtToday, 100,
            [=, this] { return whole(field(holdingRow(stock.code, onCredit), "enable_amount")); },
            [=, this] { return whole(field(ask(5, "&stkcode=" + stock.code, onCredit), "num")); },
            [=, this](int64_t qty) {
                return numberOf(ask(6, "&bsflag=S&price=" + SimTextSet::money(restingSalePrice(stock.terms)) + "&qty=" + std::to_string(qty)
                            + "&stkcode=" + stock.code + account(stock, onCredit), onCredit), "ordersno");
            },
            [=, this](const std::string& number) { return errorOf(ask(onCredit ? 7 : 625, "&ordersno=" + number, onCredit)); },
            SimCreditBook::kNoShares, seeded };
    };
    // The day's seeded sale, left open: the normal side's second holding.
    std::string seeded;
    for (auto& order : sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.orders; })) {
        if (order.bsflag == "卖出" && order.date == SimTradeBook::today() && order.dealt == 0 && order.withdrawn == 0)
            seeded = order.ordersNo;
    }
    ASSERT_FALSE(seeded.empty());
    ASSERT_EQ(held(false, 1).code, sim.tradeBook().withAccount(false, [&](SimTradeBook::Account& a) {
        return std::find_if(a.orders.begin(), a.orders.end(), [&](auto& o) { return o.ordersNo == seeded; })->code;
    }));

    const auto hk = sim.hkBook().connectStocks(1).at(0);
    const std::string hkAccount = "&exchange_type=G&stock_account=" + sim.tradeAccounts().hongKongShareholder() + "&stock_code=" + hk.code;
    // The Hong Kong sale page reads what may be sold from the holdings answer.
    auto hkSellable = [&] { return whole(rowField(ask(222, "&exchange_type=G"), "stkcode", hk.code, "enable_amount")); };
    const auto neeq = sim.neeqBook().holdings().at(0);
    const auto neeqStock = *sim.neeqBook().stockOfCode(neeq.code);
    const auto neeqTerms = SimExchange::termsOf(sim.market().universe(), neeqStock.instrument);
    const OpenSale sales[] = {
        shareSale("seeded A-share sale", false, 1, seeded),
        shareSale("placed A-share sale", false, 3, {}),
        shareSale("credit collateral sale", true, 0, {}),
        { "Hong Kong connect sale", sim.hkBook().holdings().at(0).enable, hk.lot,
            hkSellable, hkSellable,
            [&](int64_t qty) {
                return numberOf(ask(220, hkAccount + "&entrust_price=" + SimTextSet::money(hk.ask, 3) + "&entrust_amount=" + std::to_string(qty)
                                    + "&entrust_prop=HKN&entrust_bs=2&max_price_levels= 0&trade_time_type=0"),
                    "ordersno");
            },
            [&](const std::string& number) { return errorOf(ask(221, "&entrust_no=" + number)); }, SimHKBook::kNoShares, {} },
        { "NEEQ fixed-price sale", neeq.enable, 100, [&] { return sim.neeqBook().sellable(neeq.code); },
            [&] { return whole(field(ask(5, "&stkcode=" + neeq.code), "num")); },
            [&](int64_t qty) {
                return numberOf(ask(104, "&stock_code=" + neeq.code + "&stock_account=" + sim.tradeBook().shareholderOf(false, "6")
                                    + "&entrust_prop=b&entrust_bs=2&entrust_price=" + SimTextSet::money(neeqTerms.limitUp) + "&entrust_amount="
                                    + std::to_string(qty)),
                    "ordersno");
            },
            [&](const std::string& number) { return errorOf(ask(106, "&entrust_no=" + number)); }, SimNEEQBook::kNoShares, {} },
    };
    for (auto& sale : sales) {
        SCOPED_TRACE(sale.what);
        ASSERT_GT(sale.free, 3 * sale.lot);
        std::string number = sale.seeded;
        int64_t open = 500;
        if (number.empty()) {
            EXPECT_EQ(sale.sellable(), sale.free) << "nothing open yet";
            open = 2 * sale.lot;
            auto [placed, refusal] = sale.sell(open);
            ASSERT_FALSE(placed.empty()) << refusal;
            number = placed;
        }
        // The open sale holds its unfilled shares back from both figures.
        EXPECT_EQ(sale.sellable(), sale.free - open);
        EXPECT_EQ(sale.maximum(), sale.free - open);
        // Selling what it holds again is refused, and leaves the figures as they were.
        EXPECT_EQ(sale.sell(sale.free - open + sale.lot).second, sale.noShares);
        EXPECT_EQ(sale.sellable(), sale.free - open);
        // The cancel gives them back.
        EXPECT_EQ(sale.cancel(number), "");
        EXPECT_EQ(sale.sellable(), sale.free);
        EXPECT_EQ(sale.maximum(), sale.free);
    }
}

TEST_F(SimBookKeepingTest, ADealSettlesTheHeldSharesAndTheCloseLapsesTheRest)
{
    const auto holding = held(false, 3);
    const auto stock = *sim.tradeBook().stockOfCode(holding.code);
    auto sellable = [&] { return sim.tradeBook().sellable(false, stock.code); };
    auto amount = [&] { return held(false, 3).amount; };
    auto sell = [&](double price, int64_t qty) {
        return ask(6, "&bsflag=S&price=" + SimTextSet::money(price) + "&qty=" + std::to_string(qty) + "&stkcode=" + stock.code
                + account(stock, false));
    };
    // A sale at the bid deals at once: the holding is smaller by it, and so is what may be sold.
    ASSERT_EQ(errorOf(sell(stock.terms.bid, 300)), "");
    EXPECT_EQ(amount(), holding.amount - 300);
    EXPECT_EQ(sellable(), holding.enable - 300);
    // A resting one holds its shares until the day ends; then they are free again. So on the Hong Kong
    // connect, where a resting buy holds its money too.
    ASSERT_EQ(errorOf(sell(restingSalePrice(stock.terms), 200)), "");
    EXPECT_EQ(sellable(), holding.enable - 500);
    const auto hk = sim.hkBook().connectStocks(1).at(0);
    const int64_t hkFree = sim.hkBook().sellable(hk.code);
    const double hkCash = sim.hkBook().cash();
    const double hkLow = static_cast<double>(SimExchange::onHongKongStep(std::llround(hk.bid * 0.9 * 1000), 3)) / 1000;
    for (auto [side, price] : { std::pair("1", hkLow), std::pair("2", hk.ask) }) {
        ASSERT_EQ(errorOf(ask(220, "&exchange_type=G&stock_account=" + sim.tradeAccounts().hongKongShareholder() + "&stock_code=" + hk.code
                                  + "&entrust_price=" + SimTextSet::money(price, 3) + "&entrust_amount=" + std::to_string(hk.lot)
                                  + "&entrust_prop=HKN&entrust_bs=" + side + "&max_price_levels= 0&trade_time_type=0")),
            "");
    }
    EXPECT_EQ(sim.hkBook().sellable(hk.code), hkFree - hk.lot);
    EXPECT_LT(sim.hkBook().cash(), hkCash);
    clock->setNow(clock->now() + 86400);
    ask(2, "");
    EXPECT_EQ(sellable(), holding.enable - 300);
    EXPECT_EQ(amount(), holding.amount - 300);
    EXPECT_EQ(sim.hkBook().sellable(hk.code), hkFree);
    EXPECT_NEAR(sim.hkBook().cash(), hkCash, 1e-6);
    for (auto& order : sim.hkBook().orders())
        EXPECT_EQ(order.status(), "6") << order.ordersNo << " lapsed";
}

TEST_F(SimBookKeepingTest, BuyMaximaComeInWholeLotsAtTheLastOrATypedPrice)
{
    // Cash that pays for an odd number of shares at any price.
    for (bool onCredit : { false, true })
        sim.tradeBook().withAccount(onCredit, [](SimTradeBook::Account& a) { a.cash[0].enable = 123456.78; });
    auto stock = *sim.tradeBook().stockOfCode(held(false, 0).code);
    const std::string code = "&stkcode=" + stock.code;
    struct Case {
        const char* what;
        bool credit;
        std::string text;
        bool lots;
    } cases[] = {
        { "normal, last price", false, code, true },
        { "normal, typed price", false, code + "&entrust_price=" + fen(stock.price * 0.97), true },
        { "normal, typed price off the tick", false, code + "&entrust_price=3.333", true },
        { "normal, typed nonsense falls back to the last price", false, code + "&entrust_price=abc", true },
        { "collateral buy", true, code, true },
        { "financing buy", true, code + "&bsflag=0B&creditflag=0&entrust_price=" + fen(stock.price), true },
        { "short sale", true, code + "&bsflag=0S&creditflag=1", true },
        { "buy to return", true, code + "&bsflag=1&creditflag=0", true },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto answer = ask(4, c.text, c.credit);
        ASSERT_EQ(errorOf(answer), "");
        const int64_t most = std::stoll(field(answer, "num"));
        EXPECT_GT(most, 0);
        EXPECT_EQ(most % 100, 0) << most;
    }
    // A typed price gives the most whole lots the cash pays for there, fees included.
    const double typed = 3.33;
    const int64_t most = std::stoll(field(ask(4, code + "&entrust_price=3.33"), "num"));
    auto cost = [&](int64_t qty) {
        const double amount = SimExchange::amountOf(typed, qty);
        return amount + sim.tradeBook().exchange.charges(stock.terms.shanghai, false, amount).total();
    };
    EXPECT_LE(cost(most), 123456.78);
    EXPECT_GT(cost(most + 100), 123456.78);
    // A sale's maximum is every share that may be sold, odd ones too (the 100 bought today are not yet).
    sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { a.holdings[0].enable = 1334; });
    EXPECT_EQ(field(ask(5, code), "num"), "1234");
}

}
