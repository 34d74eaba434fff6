#include "sim/SimFundamentals.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimTextHash.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// The draws of one company: evenly between two bounds, from a stream that depends only on the seed and
// the code, so every library and platform draws the same.
class FundamentalsDraw {
public:
    explicit FundamentalsDraw(uint64_t seed) : m_random(seed) { }
    double between(double low, double high) { return low + double(m_random() >> 11) * 0x1p-53 * (high - low); }
    bool oneIn(uint64_t n) { return m_random() % n == 0; }

private:
    std::mt19937_64 m_random;
};

// Rounded, with a zero never negative, so no figure reads "-0.00".
double toCents(double amount) { return std::round(amount * 100) / 100 + 0.0; }
double toFourDecimals(double amount) { return std::round(amount * 1e4) / 1e4 + 0.0; }

} // namespace

bool SimFundamentals::hasCompany(const SimInstrument& instrument)
{
    switch (instrument.classid) {
    case SimClassId::AShare:
    case SimClassId::BShare:
    case SimClassId::SmallMedium:
    case SimClassId::ChiNext:
    case SimClassId::HongKongShare:
        return true;
    default:
        return false;
    }
}

const SimInstrument* SimFundamentals::companyOf(const SimMarketUniverse& universe, std::string_view code)
{
    auto first = universe.find(code);
    if (first && hasCompany(universe.instruments()[*first]))
        return &universe.instruments()[*first];
    for (int market : { SimMarketId::Shenzhen, SimMarketId::Shanghai, SimMarketId::HongKong }) {
        auto listing = universe.find(code, market);
        if (listing && hasCompany(universe.instruments()[*listing]))
            return &universe.instruments()[*listing];
    }
    return nullptr;
}

std::optional<SimFundamentals> SimFundamentals::of(const SimMarketUniverse& universe, const SimInstrument& listing)
{
    // Every listing of the code reads one company's, so both lines of a connect stock agree.
    const SimInstrument* found = hasCompany(listing) ? companyOf(universe, listing.code) : nullptr;
    if (!found)
        return std::nullopt;
    const SimInstrument& company = *found;
    FundamentalsDraw draw(universe.seed() ^ simTextHash(company.code) ^ (400 * 0x9e3779b97f4a7c15ULL));

    SimFundamentals f;
    Balance& b = f.balance;
    Income& p = f.income;
    CashFlow& c = f.cash;
    PerShare& s = f.perShare;

    // Shares: the float and the restricted ones, in whole millions, so the share capital has whole
    // hundreds of 万股 and a figure of four decimals per share comes to whole fen of 万元 over it.
    const double ratio = draw.oneIn(3) ? 1 : draw.between(1.05, 2.5);
    const double capital = std::max(1.0, std::ceil(company.floatShares * ratio / 1e6)) * 100;
    b.shareCapital = capital;
    auto overCapital = [&](double figure) { return toFourDecimals(figure / capital); };
    // A per-share figure of four decimals times the capital, in 万元: exact to the fen.
    auto timesCapital = [&](double perShare) { return toCents(std::round(perShare * 1e4) * capital / 1e4); };

    // The year's result against the listing's price: a P/E and a return on equity for a profitable
    // company, a loss and a price-to-book for one in twelve and for every company under special
    // treatment ("ST"), which losses put there.
    const double price = std::max(company.basePrice, 0.5);
    const bool drawnLoss = draw.oneIn(12);
    const bool loss = drawnLoss || company.name.starts_with("ST") || company.name.starts_with("*ST");
    if (!loss) {
        const double pe = 8 + 52 * std::pow(draw.between(0, 1), 2);
        s.basicEps = std::max(0.01, toFourDecimals(price / pe));
        s.bookValue = std::max(0.1, toFourDecimals(s.basicEps / draw.between(0.04, 0.25)));
    } else {
        s.basicEps = -std::max(0.01, toFourDecimals(price * draw.between(0.01, 0.08)));
        s.bookValue = std::max(0.1, toFourDecimals(price / draw.between(1, 4)));
    }
    s.eps = s.basicEps;
    p.netProfit = timesCapital(s.basicEps);
    b.equity = timesCapital(s.bookValue);

    // The income statement, upwards from the net profit.
    f.taxRate = draw.oneIn(3) ? 0.15 : 0.25;
    const double netMargin = draw.between(0.04, 0.3);
    p.totalRevenue = toCents(std::fabs(p.netProfit) / netMargin);
    p.operatingRevenue = p.totalRevenue;
    p.incomeTax = loss ? toCents(p.totalRevenue * draw.between(0, 0.003)) : toCents(p.netProfit * f.taxRate / (1 - f.taxRate));
    p.totalProfit = toCents(p.netProfit + p.incomeTax);
    const double nonOperating = toCents(std::fabs(p.totalProfit) * draw.between(-0.02, 0.05));
    p.operatingProfit = toCents(p.totalProfit - nonOperating);
    p.investmentIncome = toCents(p.totalRevenue * draw.between(-0.005, 0.03));
    p.totalCost = toCents(p.totalRevenue + p.investmentIncome - p.operatingProfit);
    p.sellingExpense = toCents(p.totalRevenue * draw.between(0.02, 0.12));
    p.adminExpense = toCents(p.totalRevenue * draw.between(0.03, 0.1));
    p.financeCost = toCents(p.totalRevenue * draw.between(0.002, 0.03));
    const double surcharges = toCents(p.totalRevenue * 0.01);
    p.costOfSales = toCents(p.totalCost - p.sellingExpense - p.adminExpense - p.financeCost - surcharges);

    // The balance sheet around the equity: assets = liabilities + equity.
    b.totalAssets = toCents(b.equity / (1 - draw.between(0.2, 0.7)));
    b.totalLiabilities = toCents(b.totalAssets - b.equity);
    b.currentAssets = toCents(b.totalAssets * draw.between(0.3, 0.7));
    b.nonCurrentAssets = toCents(b.totalAssets - b.currentAssets);
    b.monetaryFund = toCents(b.currentAssets * draw.between(0.2, 0.45));
    b.accountsReceivable = toCents(b.currentAssets * draw.between(0.1, 0.3));
    b.advancesToSuppliers = toCents(b.currentAssets * draw.between(0.01, 0.08));
    b.fixedAssets = toCents(b.nonCurrentAssets * draw.between(0.3, 0.6));
    b.constructionInProgress = toCents(b.nonCurrentAssets * draw.between(0.02, 0.12));
    b.intangibleAssets = toCents(b.nonCurrentAssets * draw.between(0.05, 0.15));
    b.currentLiabilities = toCents(b.totalLiabilities * draw.between(0.5, 0.9));
    b.nonCurrentLiabilities = toCents(b.totalLiabilities - b.currentLiabilities);
    b.shortTermBorrowing = toCents(b.currentLiabilities * draw.between(0, 0.35));
    b.accountsPayable = toCents(b.currentLiabilities * draw.between(0.15, 0.35));
    b.advancesFromCustomers = toCents(b.currentLiabilities * draw.between(0.02, 0.15));
    // The equity beyond the share capital is reserves and retained earnings; a company whose equity is
    // below its capital has lost the difference and more.
    const double beyond = toCents(b.equity - capital);
    if (beyond >= 0) {
        b.capitalReserve = toCents(beyond * draw.between(0.3, 0.6));
        b.surplusReserve = toCents(std::min(beyond * draw.between(0.05, 0.15), capital / 2));
    } else {
        b.capitalReserve = toCents(capital * draw.between(0.05, 0.3));
    }
    b.retainedEarnings = toCents(beyond - b.capitalReserve - b.surplusReserve);

    // The cash-flow statement.
    c.operatingNet = toCents(p.netProfit * draw.between(0.6, 1.5) + p.totalRevenue * draw.between(0.01, 0.05));
    c.operatingIn = toCents(p.totalRevenue * draw.between(1.02, 1.15));
    c.operatingOut = toCents(c.operatingIn - c.operatingNet);
    c.capitalExpenditure = toCents(p.totalRevenue * draw.between(0.03, 0.12));
    c.investingOut = toCents(c.capitalExpenditure * draw.between(1, 1.3));
    c.investingIn = toCents(c.investingOut * draw.between(0, 0.5));
    c.investingNet = toCents(c.investingIn - c.investingOut);
    c.dividendsPaid = loss ? 0 : toCents(p.netProfit * draw.between(0.1, 0.4));
    c.financingIn = toCents(b.totalLiabilities * draw.between(0.05, 0.4));
    const double repaid = toCents(c.financingIn * draw.between(0.6, 1.3));
    c.financingOut = toCents(repaid + c.dividendsPaid);
    c.financingNet = toCents(c.financingIn - c.financingOut);

    // Per share, each its figure over the share capital.
    s.dilutedEps = !loss && draw.oneIn(5) ? toFourDecimals(p.netProfit / (capital * draw.between(1.01, 1.05))) : s.basicEps;
    s.operatingCashFlow = overCapital(c.operatingNet);
    s.operatingRevenue = overCapital(p.operatingRevenue);
    s.totalRevenue = overCapital(p.totalRevenue);
    s.operatingProfit = overCapital(p.operatingProfit);
    s.ebit = overCapital(p.totalProfit + p.financeCost);
    s.capitalReserve = overCapital(b.capitalReserve);
    s.surplusReserve = overCapital(b.surplusReserve);
    s.retainedEarnings = overCapital(b.retainedEarnings);
    s.netCashFlow = overCapital(c.operatingNet + c.investingNet + c.financingNet);
    s.enterpriseFreeCashFlow = overCapital(c.operatingNet - c.capitalExpenditure + p.financeCost * (1 - f.taxRate));
    s.shareholderFreeCashFlow = overCapital(c.operatingNet - c.capitalExpenditure + c.financingIn - repaid);
    return f;
}
