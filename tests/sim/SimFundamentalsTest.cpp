// A company's F10 figures come from one set of fundamentals: for several seeds and many companies the
// statements add up as the pages show them (assets = liabilities + equity, revenue − costs = profit), every
// per-share figure is its statement figure over the share capital, the main business shares the company's
// revenue, and the quote's P/E and share capital at a clock time are the price over the F10 basic EPS and
// the F10 share capital.
#include "network/RMQTTCRS.h"
#include "sim/SimCompanyData.h"
#include "sim/SimFundamentals.h"
#include "sim/SimMarket.h"
#include "sim/SimTrend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

namespace fundamentals_test {

constexpr double kMondayAfternoon = 1767589800; // 2026-01-05 13:10 in Beijing
constexpr double kFridayMorning = 1767923100;   // 2026-01-09 09:45 in Beijing

std::vector<std::shared_ptr<RMQTTCRS>> decode(const SimReply& reply) { return RMQTTCRS::buildMuTableRMQTTCRSWithData(reply.body()); }

// The figures of a finance set as the page reads them: by field name, from the text.
std::map<std::string, double> figuresOf(const SimCompanyData& data, int sub, const std::string& code)
{
    SimRequest request;
    request.function = { 504, sub };
    request.parameters.append("code", code);
    auto sets = decode(data.companyTable(request));
    std::map<std::string, double> figures;
    if (sets.size() != 1 || !sets[0]->fetchFirst())
        return figures;
    for (int i = 0; i < sets[0]->fieldCount(); ++i) {
        std::string name = sets[0]->getFieldNameAtIndex(i);
        std::string text = sets[0]->toStringAtIndex(i).value_or("");
        char* end = nullptr;
        double value = std::strtod(text.c_str(), &end);
        if (!text.empty() && end == text.c_str() + text.size())
            figures[name] = value;
    }
    return figures;
}

// A number of a quote set as the screens show it: its decimal text (share counts travel in 亿).
double shown(RMQTTCRS& set, const std::string& name)
{
    auto number = set.toRMQTFloatWithFieldName(name);
    return number ? std::strtod(number->toString().c_str(), nullptr) : NAN;
}

// Every n-th company of the universe, Hong Kong shares among them.
std::vector<const SimInstrument*> sample(const SimMarketUniverse& universe, size_t every)
{
    std::vector<const SimInstrument*> companies;
    size_t seen = 0;
    for (const auto& instrument : universe.instruments()) {
        if (SimFundamentals::hasCompany(instrument) && instrument.market != SimMarketId::Connect && seen++ % every == 0)
            companies.push_back(&instrument);
    }
    return companies;
}

class SimFundamentalsTest : public ::testing::TestWithParam<uint64_t> {
protected:
    void SetUp() override { market.reset(GetParam(), false); }
    SimMarket market;
    SimCompanyData data { market };
};

TEST_P(SimFundamentalsTest, StatementsAddUpAndPerShareFiguresAreTheirFigureOverTheCapital)
{
    int profitable = 0, lossMaking = 0, hongKong = 0;
    for (const SimInstrument* company : sample(market.universe(), 7)) {
        SCOPED_TRACE(company->code);
        auto ps = figuresOf(data, 57, company->code);
        auto bs = figuresOf(data, 58, company->code);
        auto is = figuresOf(data, 59, company->code);
        auto cf = figuresOf(data, 60, company->code);
        ASSERT_EQ(ps.size(), 15u);
        ASSERT_EQ(bs.size(), 20u);
        ASSERT_EQ(is.size(), 10u);
        ASSERT_EQ(cf.size(), 9u);
        (is["NETPROFIT"] > 0 ? profitable : lossMaking)++;
        hongKong += company->market == SimMarketId::HongKong;

        // Sums that are exact to the fen, and the parts the sheet lists within their totals.
        struct Sum {
            const char* what;
            double total;
            double parts;
        };
        const Sum sums[] = {
            { "assets = liabilities + equity", bs["TOTALASSET"], bs["TOTALLIAB"] + bs["SHEQUITYPARENTCOM"] },
            { "assets", bs["TOTALASSET"], bs["TOTALCURASSET"] + bs["TOTALNONCURASSET"] },
            { "liabilities", bs["TOTALLIAB"], bs["TOTALCURLIAB"] + bs["TOTALNONCURLIAB"] },
            { "equity", bs["SHEQUITYPARENTCOM"], bs["SHARECAPITAL"] + bs["CAPTITALRESERVE"] + bs["SURPLUSRESERVE"] + bs["RETAINEDEARNING"] },
            { "operating profit", is["OPERPROFIT"], is["TOTALOPERREVENUE"] - is["TOTALOPERCOST"] + is["INVINCOME"] },
            { "net profit", is["NETPROFIT"], is["TOTALPROFIT"] - is["INCOMETAXEXPENSE"] },
            { "operating cash", cf["NETCASHFLOWOPER"], cf["SUBTOTALCASHINOPER"] - cf["SUBTOTALCASHOUTOPER"] },
            { "investing cash", cf["NETCASHFLOWINV"], cf["SUBTOTALCASHININV"] - cf["SUBTOTALCASHOUTINV"] },
            { "financing cash", cf["NETCASHFLOWFINA"], cf["SBUTOTALCASHINFINA"] - cf["SUBTOTALCASHOUTFINA"] },
            { "net profit = basic EPS x capital", is["NETPROFIT"], ps["BASICEPS"] * bs["SHARECAPITAL"] },
            { "equity = book value x capital", bs["SHEQUITYPARENTCOM"], ps["BVPS"] * bs["SHARECAPITAL"] },
        };
        for (const Sum& sum : sums)
            EXPECT_NEAR(sum.total, sum.parts, 0.006) << sum.what;
        EXPECT_LE(bs["MONETARYFUND"] + bs["ACCOUNTREC"] + bs["ADVANCETOSUPPLIER"], bs["TOTALCURASSET"]);
        EXPECT_LE(bs["FIXEDASSET"] + bs["CONSTRUCTIONPROGRESS"] + bs["INTANGIBLEASSET"], bs["TOTALNONCURASSET"]);
        EXPECT_LE(bs["STBORROWING"] + bs["ACCOUNTPAY"] + bs["ADVANCEFROMCUSTOMER"], bs["TOTALCURLIAB"]);
        EXPECT_LT(is["SELLEXPENSE"] + is["ADMINEXPENSE"] + is["FINACOST"], is["TOTALOPERCOST"]);
        // The non-operating net between operating and total profit is small beside them.
        EXPECT_LE(std::fabs(is["TOTALPROFIT"] - is["OPERPROFIT"]), 0.06 * std::fabs(is["TOTALPROFIT"]) + 0.01);

        // Nothing negative that a real report cannot show negative.
        for (const char* name : { "MONETARYFUND", "ACCOUNTREC", "ADVANCETOSUPPLIER", "TOTALCURASSET", "FIXEDASSET", "CONSTRUCTIONPROGRESS",
                 "INTANGIBLEASSET", "TOTALNONCURASSET", "TOTALASSET", "STBORROWING", "ACCOUNTPAY", "ADVANCEFROMCUSTOMER", "TOTALCURLIAB",
                 "TOTALNONCURLIAB", "TOTALLIAB", "SHARECAPITAL", "CAPTITALRESERVE", "SURPLUSRESERVE", "SHEQUITYPARENTCOM" })
            EXPECT_GE(bs[name], 0) << name;
        for (const char* name : { "TOTALOPERREVENUE", "TOTALOPERCOST", "SELLEXPENSE", "ADMINEXPENSE" })
            EXPECT_GT(is[name], 0) << name;
        EXPECT_GE(is["INCOMETAXEXPENSE"], 0);
        for (const char* name : { "SUBTOTALCASHINOPER", "SUBTOTALCASHOUTOPER", "SUBTOTALCASHININV", "SUBTOTALCASHOUTINV", "SBUTOTALCASHINFINA",
                 "SUBTOTALCASHOUTFINA" })
            EXPECT_GE(cf[name], 0) << name;
        for (const char* name : { "BVPS", "OPERINCOMEPS", "TOTALOPERINCOMEPS", "CAPTITALRESERVEPS", "SURPLUSRESERVEPS" })
            EXPECT_GE(ps[name], 0) << name;

        // Per share: the statement figure over the share capital, to the fourth decimal.
        const double capital = bs["SHARECAPITAL"];
        ASSERT_GT(capital, 0);
        struct PerShare {
            const char* field;
            double figure;
        };
        const PerShare perShare[] = {
            { "BASICEPS", is["NETPROFIT"] },
            { "EPS", is["NETPROFIT"] },
            { "BVPS", bs["SHEQUITYPARENTCOM"] },
            { "NETCASHFLOWOPERPS", cf["NETCASHFLOWOPER"] },
            { "OPERINCOMEPS", is["TOTALOPERREVENUE"] },
            { "TOTALOPERINCOMEPS", is["TOTALOPERREVENUE"] },
            { "OPERPROFITPS", is["OPERPROFIT"] },
            { "EBITPS", is["TOTALPROFIT"] + is["FINACOST"] },
            { "CAPTITALRESERVEPS", bs["CAPTITALRESERVE"] },
            { "SURPLUSRESERVEPS", bs["SURPLUSRESERVE"] },
            { "RETAINEDEARNINGPS", bs["RETAINEDEARNING"] },
            { "NETCASHFLOWPS", cf["NETCASHFLOWOPER"] + cf["NETCASHFLOWINV"] + cf["NETCASHFLOWFINA"] },
        };
        for (const PerShare& p : perShare)
            EXPECT_NEAR(ps[p.field], p.figure / capital, 0.00005 + 1e-9) << p.field;
        // Dilution only lowers a profit per share; a loss per share is never diluted.
        EXPECT_LE(ps["DILUTEDEPS"], ps["BASICEPS"]);
        if (ps["BASICEPS"] > 0)
            EXPECT_GT(ps["DILUTEDEPS"], 0.9 * ps["BASICEPS"]);
        else
            EXPECT_EQ(ps["DILUTEDEPS"], ps["BASICEPS"]);

        // The main business's lines, each table of them, share the company's revenue.
        if (data.hasMainBusiness(company->code)) {
            for (int sub : { 53, 54, 55 }) {
                SimRequest request;
                request.function = { 504, sub };
                request.parameters.append("code", company->code);
                auto sets = decode(data.companyTable(request));
                ASSERT_EQ(sets.size(), 1u);
                double revenue = 0, cost = 0;
                for (sets[0]->fetchFirst(); !sets[0]->isEOF(); sets[0]->fetchNext()) {
                    revenue += std::strtod(sets[0]->toStringWithFieldName("OPERREVENUE")->c_str(), nullptr);
                    cost += std::strtod(sets[0]->toStringWithFieldName("OPERCOST")->c_str(), nullptr);
                    EXPECT_LT(std::strtod(sets[0]->toStringWithFieldName("MAINOPERGROSSRATIO")->c_str(), nullptr), 100);
                }
                EXPECT_NEAR(revenue, is["TOTALOPERREVENUE"], 0.01 * sets[0]->rowsAffected()) << sub;
                EXPECT_LT(cost, is["TOTALOPERCOST"]) << sub;
            }
        }
    }
    EXPECT_GT(profitable, 0);
    EXPECT_GT(lossMaking, 0) << "the sample covers a loss, which has no P/E";
    EXPECT_GT(hongKong, 0);
}

TEST_P(SimFundamentalsTest, QuotePriceEarningsAndShareCapitalAreTheF10Figures)
{
    SimTrend trend(market);
    const auto& universe = market.universe();
    int withoutPriceEarnings = 0;
    for (double at : { kMondayAfternoon, kFridayMorning }) {
        for (const SimInstrument* company : sample(universe, 13)) {
            SCOPED_TRACE(company->code + "." + std::to_string(company->market));
            SimRequest request;
            request.parameters = SimParameters::parse("freq=2&addup=0&time=0&data=0&maxvol=999999999&code=" + company->code + "."
                + std::to_string(company->market));
            request.function = { 31000, 1 };
            request.receivedAt = at;
            auto sets = decode(trend.answer(request));
            ASSERT_GE(sets.size(), 3u);
            ASSERT_TRUE(sets[0]->fetchFirst());
            ASSERT_TRUE(sets[2]->fetchFirst());
            const double price = shown(*sets[0], "zjcj");
            const double pe = shown(*sets[2], "syl");
            const double totalShares = shown(*sets[2], "zgb") * 1e8;
            const double circulating = shown(*sets[2], "ltag") * 1e8;
            // The quote's price is the market's at that moment.
            const SimQuote quote = universe.quote(*universe.find(company->code, company->market), at);
            EXPECT_NEAR(price, double(quote.latest) / std::pow(10.0, company->decimals), 1e-6);

            auto ps = figuresOf(data, 57, company->code);
            auto bs = figuresOf(data, 58, company->code);
            // P/E: the price over the latest annual basic EPS, to two decimals; none (0, shown "---") for a loss.
            if (ps["BASICEPS"] > 0) {
                EXPECT_NEAR(pe, std::round(price / ps["BASICEPS"] * 100) / 100, 1e-6) << price << " / " << ps["BASICEPS"];
            } else {
                EXPECT_EQ(pe, 0);
                ++withoutPriceEarnings;
            }
            EXPECT_NEAR(totalShares, bs["SHARECAPITAL"] * 1e4, 0.5);
            EXPECT_LE(circulating, totalShares + 1e6);
        }
    }
    EXPECT_GT(withoutPriceEarnings, 0) << "the sample covers a loss";
}

INSTANTIATE_TEST_SUITE_P(Seeds, SimFundamentalsTest, ::testing::Values(SimMarketUniverse::kDefaultSeed, 1u, 7u, 20240501u));

TEST(SimFundamentals, OnlyCompaniesHaveFiguresEveryListingOfACodeTheSameAndSpecialTreatmentALoss)
{
    SimMarketUniverse universe;
    int companies = 0, special = 0;
    for (const auto& instrument : universe.instruments()) {
        auto figures = SimFundamentals::of(universe, instrument);
        EXPECT_EQ(bool(figures), SimFundamentals::hasCompany(instrument)) << instrument.code;
        if (!figures)
            continue;
        ++companies;
        auto first = SimFundamentals::of(universe, *SimFundamentals::companyOf(universe, instrument.code));
        EXPECT_EQ(figures->perShare.basicEps, first->perShare.basicEps) << instrument.code;
        EXPECT_EQ(figures->balance.shareCapital, first->balance.shareCapital) << instrument.code;
        EXPECT_GE(figures->totalShares(), instrument.floatShares) << instrument.code;
        if (instrument.name.starts_with("ST")) {
            ++special;
            EXPECT_LT(figures->perShare.basicEps, 0) << instrument.code << " is under special treatment for its losses";
        }
    }
    EXPECT_GT(companies, 100);
    EXPECT_GT(special, 0);
}

} // namespace fundamentals_test
