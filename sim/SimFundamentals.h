#pragma once
// One company's figures of its latest annual report, worked out from the universe's seed and the stock's
// code: the share capital, the income statement, the balance sheet, the cash-flow statement and the
// per-share figures drawn from them, so that the statements add up and every per-share figure is its
// statement figure over the share capital. The F10 finance tables and the quote's P/E and share capital
// all read these, so the screens agree with each other.
// Money is in 万元 (two decimals), shares in 万股 (a par value of one yuan, so the share capital reads the
// same in 万元), per-share figures in yuan to four decimals.
#include <optional>
#include <string_view>

class SimMarketUniverse;
struct SimInstrument;

struct SimFundamentals {
    struct Income {
        double totalRevenue { 0 };     // 营业总收入
        double operatingRevenue { 0 }; // 营业收入: all of the total for a company that is not a lender
        double totalCost { 0 };        // 营业总成本: the cost of sales, the expenses below and the surcharges
        double costOfSales { 0 };      // 营业成本, what the main business's lines cost
        double sellingExpense { 0 };
        double adminExpense { 0 };
        double financeCost { 0 };
        double investmentIncome { 0 };
        double operatingProfit { 0 };  // total revenue − total cost + investment income
        double totalProfit { 0 };      // operating profit and the non-operating net
        double incomeTax { 0 };
        double netProfit { 0 };        // total profit − income tax, all of it the parent's
    };
    struct Balance {
        double monetaryFund { 0 }, accountsReceivable { 0 }, advancesToSuppliers { 0 }, currentAssets { 0 };
        double fixedAssets { 0 }, constructionInProgress { 0 }, intangibleAssets { 0 }, nonCurrentAssets { 0 };
        double totalAssets { 0 }; // = liabilities + equity
        double shortTermBorrowing { 0 }, accountsPayable { 0 }, advancesFromCustomers { 0 }, currentLiabilities { 0 };
        double nonCurrentLiabilities { 0 }, totalLiabilities { 0 };
        double shareCapital { 0 }, capitalReserve { 0 }, surplusReserve { 0 }, retainedEarnings { 0 };
        double equity { 0 }; // the parent's shareholders: share capital + reserves + retained earnings
    };
    struct CashFlow {
        double operatingIn { 0 }, operatingOut { 0 }, operatingNet { 0 };
        double investingIn { 0 }, investingOut { 0 }, investingNet { 0 };
        double financingIn { 0 }, financingOut { 0 }, financingNet { 0 };
        double capitalExpenditure { 0 }; // the investing outflow's part spent on the company's own assets
        double dividendsPaid { 0 };      // the financing outflow's part paid to shareholders
    };
    struct PerShare {
        double basicEps { 0 };   // net profit / share capital
        double dilutedEps { 0 }; // over the shares convertibles would add; never above the basic
        double eps { 0 };        // 摊薄: net profit / the share capital at the year's end
        double bookValue { 0 };  // equity / share capital
        double operatingCashFlow { 0 };
        double operatingRevenue { 0 };
        double totalRevenue { 0 };
        double operatingProfit { 0 };
        double ebit { 0 }; // (total profit + finance cost) / share capital
        double capitalReserve { 0 };
        double surplusReserve { 0 };
        double retainedEarnings { 0 };
        double netCashFlow { 0 };          // all three statements' net flows together
        double enterpriseFreeCashFlow { 0 }; // operating net − capital expenditure + after-tax finance cost
        double shareholderFreeCashFlow { 0 }; // operating net − capital expenditure + net new borrowing
    };

    double taxRate { 0.25 };
    Income income;
    Balance balance;
    CashFlow cash;
    PerShare perShare;

    // Whether an instrument is a company with reports: A and B shares of every board, Hong Kong shares.
    static bool hasCompany(const SimInstrument& instrument);
    // The company listed under a code, whatever else shares the code's digits (000001 is an index in
    // Shanghai and a bank in Shenzhen); nothing when no listing of it is a company.
    static const SimInstrument* companyOf(const SimMarketUniverse& universe, std::string_view code);
    // The figures of the company listed under the instrument's code; nothing for an instrument that is no
    // company. Every listing of a code gets the same figures.
    static std::optional<SimFundamentals> of(const SimMarketUniverse& universe, const SimInstrument& instrument);

    // The company's shares (the share capital in shares): a whole number of millions, no fewer than float.
    double totalShares() const { return balance.shareCapital * 1e4; }
    // The quote's P/E: the price over the latest annual basic EPS; 0 (none) for a company without profit.
    double priceEarnings(double price) const { return perShare.basicEps > 0 ? price / perShare.basicEps : 0; }
};
