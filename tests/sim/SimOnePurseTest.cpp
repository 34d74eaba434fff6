// One purse for the normal fund account, over real HTTP: the Hong Kong connect's orders hold, pay and
// give back the same yuan the A-share orders do, so after every buy, deal and cancel the A-share balance
// (500/2), the connect's available funds (500/223 of the buy page and of the assets page) and the
// connect's buy maximum read one purse; the balance counts the connect's holdings; and a buy the purse
// cannot pay, whichever book it comes to, is refused with the exchange's message and changes nothing.
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

#include <cmath>
#include <functional>

namespace {

double cents(double value) { return std::round(value * 100) / 100; }

class SimOnePurseTest : public SimBothSidesFixture {
protected:
    std::shared_ptr<KAVTCRS> ask(int sub, const std::string& text)
    {
        auto set = first("tc_mfuncno=500&tc_sfuncno=" + std::to_string(sub) + "&" + normal + text);
        if (set)
            set->fetchFirst();
        return set;
    }
    // The purse as each screen reads it.
    struct Figures {
        double cash { 0 };
        double usable { 0 };
        double value { 0 };
        double assets { 0 };
        double fetch { 0 };
        std::string usableText;
        std::string hkBuyPage;
        std::string hkAssetsPage;
    };
    Figures figures()
    {
        auto balance = ask(2, "");
        EXPECT_EQ(field(balance, "~moneytype"), "人民币");
        Figures f;
        f.cash = std::stod(field(balance, "current_balance"));
        f.usableText = field(balance, "enable_balance");
        f.usable = std::stod(f.usableText);
        f.value = std::stod(field(balance, "market_value"));
        f.assets = std::stod(field(balance, "asset_balance"));
        f.fetch = std::stod(field(balance, "fetch_balance"));
        f.hkBuyPage = field(ask(223, ""), "fundavl");
        f.hkAssetsPage = field(ask(223, "&exchange_type=G"), "fundavl");
        return f;
    }
    // Every screen shows the one purse: the connect's funds are the A-share 可用 to the cent, 可取 never
    // exceeds it, and the assets are the cash with the A-share and connect holdings and the fund shares
    // as their own list values them.
    void expectOnePurse(const Figures& f)
    {
        EXPECT_EQ(f.hkBuyPage, f.usableText);
        EXPECT_EQ(f.hkAssetsPage, f.usableText);
        EXPECT_LE(f.fetch, f.usable + 1e-9);
        EXPECT_LE(f.usable, f.cash + 1e-9);
        EXPECT_NEAR(f.assets, f.cash + f.value, 0.011);
        double aShares = 0;
        for (auto& holding : sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings; }))
            aShares += sim.tradeBook().lastPrice(holding) * static_cast<double>(holding.amount);
        double funds = 0;
        auto fundShares = ask(41, "");
        for (bool more = fundShares && fundShares->fetchFirst(); more; more = fundShares->fetchNext())
            funds += std::stod(fundShares->toStringWithFieldName("market_value").value_or("0"));
        EXPECT_GT(funds, 0);
        EXPECT_NEAR(f.value, aShares + sim.hkBook().holdingsValue() + funds, 0.011);
    }

    std::string hkOrder(const SimHKBook::Stock& stock, double price, int64_t qty, bool buy)
    {
        return errorOf(ask(220, "&exchange_type=G&stock_account=" + sim.tradeAccounts().hongKongShareholder() + "&stock_code=" + stock.code
                + "&entrust_price=" + SimTextSet::money(price, 3) + "&entrust_amount=" + std::to_string(qty) + "&entrust_prop=HKN&entrust_bs="
                + (buy ? "1" : "2") + "&max_price_levels= 0&trade_time_type=0"));
    }
    std::string aShareBuy(const SimTradeBook::Stock& stock, double price, int64_t qty)
    {
        return errorOf(ask(6, "&bsflag=B&price=" + SimTextSet::money(price) + "&qty=" + std::to_string(qty) + "&stkcode=" + stock.code
                + "&market=" + stock.market + "&secuid=" + sim.tradeBook().shareholderOf(false, stock.market)));
    }
    // What a connect buy of `qty` at `price` holds or costs of the purse, in yuan to the cent.
    double hkYuan(double price, int64_t qty)
    {
        const double amount = SimExchange::amountOf(price, qty);
        return cents(sim.hkBook().yuanOf(amount + sim.tradeBook().exchange.charges(false, false, amount).total(), true));
    }
    // What an A-share buy holds at its limit.
    double aShareHeld(const SimTradeBook::Stock& stock, double price, int64_t qty)
    {
        const double amount = SimExchange::amountOf(price, qty);
        return cents(amount + sim.tradeBook().exchange.charges(stock.terms.shanghai, false, amount).total());
    }
    SimTradeBook::Order lastAShareOrder()
    {
        return sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.orders.back(); });
    }
    static double restingHKPrice(const SimHKBook::Stock& stock)
    {
        return static_cast<double>(SimExchange::onHongKongStep(std::llround(stock.bid * 0.9 * 1000), 3)) / 1000;
    }
};

TEST_F(SimOnePurseTest, EveryScreenShowsTheOnePurseAfterEachBuyDealAndCancel)
{
    const auto hk = sim.hkBook().connectStocks(1).at(0);
    const auto stock = *sim.tradeBook().stockOfCode(sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings.at(0).code; }));
    const double hkLow = restingHKPrice(hk);
    std::string restingHK;
    // Each step and what it should move: the cash, and the usable yuan.
    struct Change {
        double cash;
        double usable;
    };
    struct Step {
        const char* what;
        std::function<Change()> run;
    };
    const Step steps[] = {
        { "a resting connect buy holds its yuan from the usable cash",
            [&] {
                EXPECT_EQ(hkOrder(hk, hkLow, hk.lot, true), "");
                restingHK = sim.hkBook().orders().back().ordersNo;
                return Change { 0, -hkYuan(hkLow, hk.lot) };
            } },
        { "its cancel gives them back",
            [&] {
                EXPECT_EQ(errorOf(ask(221, "&entrust_no=" + restingHK)), "");
                return Change { 0, hkYuan(hkLow, hk.lot) };
            } },
        { "a second cancel is refused and gives nothing",
            [&] {
                EXPECT_EQ(errorOf(ask(221, "&entrust_no=" + restingHK)), SimHKBook::kNotCancellable);
                return Change { 0, 0 };
            } },
        { "a connect buy that meets the market pays its dollars at the sell rate",
            [&] {
                EXPECT_EQ(hkOrder(hk, hk.ask + 10 * hk.terms.tick, hk.lot, true), "");
                const auto dealt = sim.hkBook().orders().back();
                EXPECT_EQ(dealt.status(), "8");
                const double cost = hkYuan(dealt.dealPrice, hk.lot);
                return Change { -cost, -cost };
            } },
        { "a connect sale that meets the market brings its dollars in at the buy rate",
            [&] {
                EXPECT_EQ(hkOrder(hk, hk.bid, hk.lot, false), "");
                const auto dealt = sim.hkBook().orders().back();
                EXPECT_EQ(dealt.status(), "8");
                const double amount = SimExchange::amountOf(dealt.dealPrice, hk.lot);
                const double proceeds = cents(sim.hkBook().yuanOf(amount - sim.tradeBook().exchange.charges(false, true, amount).total(), false));
                return Change { proceeds, proceeds };
            } },
        { "a resting A-share buy lowers the connect's funds as much as the A-share usable cash",
            [&] {
                EXPECT_EQ(aShareBuy(stock, stock.limitDown, 100), "");
                return Change { 0, -aShareHeld(stock, stock.limitDown, 100) };
            } },
        { "an A-share buy that meets the market pays from the same purse",
            [&] {
                EXPECT_EQ(aShareBuy(stock, stock.terms.ask, 100), "");
                const double paid = cents(SimTradeBook::clearingOf(lastAShareOrder()));
                return Change { -paid, -paid };
            } },
    };
    Figures before = figures();
    expectOnePurse(before);
    for (auto& step : steps) {
        SCOPED_TRACE(step.what);
        const Change change = step.run();
        const Figures after = figures();
        expectOnePurse(after);
        EXPECT_NEAR(after.cash - before.cash, change.cash, 0.005);
        EXPECT_NEAR(after.usable - before.usable, change.usable, 0.005);
        // What is held back from withdrawal (today's sale proceeds) moves only with a sale.
        before = after;
    }
}

TEST_F(SimOnePurseTest, ABuyThePurseCannotPayIsRefusedWhicheverBookItComesTo)
{
    const auto hk = sim.hkBook().connectStocks(1).at(0);
    const auto stock = *sim.tradeBook().stockOfCode(sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings.at(0).code; }));
    const double hkLow = restingHKPrice(hk);
    // Room for one resting A-share buy and a little more: the connect buy after it does not fit.
    const double aShare = aShareHeld(stock, stock.limitDown, 100);
    ASSERT_LT(hkYuan(hkLow, hk.lot), aShare) << "a lot of the connect stock costs less than the A-share buy";
    struct Case {
        const char* what;
        std::function<std::string()> first;
        std::function<std::string()> second;
        const char* refusal;
    };
    const Case cases[] = {
        { "an A-share buy, then a connect buy", [&] { return aShareBuy(stock, stock.limitDown, 100); },
            [&] { return hkOrder(hk, hkLow, hk.lot, true); }, SimHKBook::kNoFunds },
        { "a connect buy, then an A-share buy", [&] { return hkOrder(hk, hkLow, hk.lot, true); },
            [&] { return aShareBuy(stock, stock.limitDown, 100); }, SimCreditBook::kNoCash },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim.tradeBook().reset();
        sim.hkBook().reset();
        sim.hkBook().setCash(aShare + hkYuan(hkLow, hk.lot) - 0.01);
        ASSERT_EQ(c.first(), "");
        const Figures taken = figures();
        expectOnePurse(taken);
        const auto hkOrders = sim.hkBook().orders().size();
        const auto aOrders = sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.orders.size(); });
        // The connect's maximum is what is left of the purse: not one lot more.
        const int64_t most = std::stoll(
            field(ask(219, "&stock_code=" + hk.code + "&entrust_price=" + SimTextSet::money(hkLow, 3) + "&entrust_prop=HKN&exchange_type=G"),
                "enable_amount"));
        EXPECT_LE(hkYuan(hkLow, most), taken.usable);
        EXPECT_GT(hkYuan(hkLow, most + hk.lot), taken.usable);
        EXPECT_EQ(c.second(), c.refusal);
        const Figures after = figures();
        EXPECT_EQ(after.usableText, taken.usableText);
        EXPECT_EQ(after.cash, taken.cash);
        EXPECT_GE(after.usable, 0);
        EXPECT_EQ(sim.hkBook().orders().size(), hkOrders);
        EXPECT_EQ(sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.orders.size(); }), aOrders);
    }
}

}
