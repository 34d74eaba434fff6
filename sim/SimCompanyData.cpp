/*
 * Answers the company-page requests of function 504 with invented but repeatable content: lists of
 * news, announcements and reports, their articles, and one-page company tables. No answer is
 * stored; a random generator is seeded from the universe's seed, the stock code and a salt per
 * purpose, so a list and the article opened from it rebuild the same item on their own. The
 * generators are consumed in order, so an extra draw changes the values drawn after it. The
 * financial statements and the business breakdown take their figures from SimFundamentals instead.
 * A code without a company yields a table with its columns and no rows, while a bad page or
 * article id is an error.
 */
#include "sim/SimCompanyData.h"
#include "sim/RecordSetWriter.h"
#include "sim/SimFundamentals.h"
#include "sim/SimParameters.h"
#include "sim/SimTextHash.h"

#include "sim/BrokerSimulator.h"
#include "sim/SimMarket.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <random>

namespace {


// Items are dated back from 9:45 in Beijing of the market's day, one to three days apart, so the list
// stays the same all day and the newest item is always at least a day old.
double newestItemTime(double marketTime)
{
    // That is 35100 seconds after midnight. makeItem counts whole days back from here and adds
    // less than eight hours, which puts items between 9:45 and 17:45 of their day.
    return SimMarketUniverse::beijingDayStart(marketTime) + 9 * 3600 + 45 * 60;
}

// Empty when the text is not a whole number; itemList refuses the request then, and article turns
// it into -1 for its range check to reject.
std::optional<int64_t> integer(std::string_view text) { return SimParameters::wholeNumber(text); }

std::string format(const char* pattern, double value)
{
    // snprintf cuts a longer text to 63 characters instead of overrunning the buffer. The pattern
    // must take exactly one double.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// Takes the array by reference so that its length is part of the type; a pointer would not
// compile. It uses up one draw, and adding an entry to a list changes which text existing seeds
// select.
template<size_t N>
const char* pick(const char* const (&list)[N], std::mt19937_64& random)
{
    return list[random() % N];
}

const char* const kNewsTitles[] = { "获机构资金持续流入", "一季度业绩超出市场预期", "拟投资建设新生产基地", "高管增持公司股份",
    "签订重大合同", "行业景气度回升 龙头受益", "股价创阶段新高", "发布年度分红预案", "获得政府补助", "新产品通过认证",
    "与科研院所达成战略合作", "融资余额连续三日增加" };
const char* const kMedia[] = { "证券时报网", "上证快讯", "中证网", "金融界", "财经日报", "新华财经" };
const char* const kAnnouncements[] = { "关于召开年度股东大会的通知", "年度报告摘要", "第一季度报告", "关于股东减持股份的提示性公告",
    "董事会决议公告", "关于对外投资的公告", "独立董事意见", "关于变更会计师事务所的公告", "监事会决议公告", "关于为子公司提供担保的公告" };
const char* const kReportTitles[] = { "业绩稳健增长，维持评级", "新业务放量在即", "行业龙头地位稳固", "盈利能力持续改善",
    "估值处于历史低位", "产能释放带动增长", "深度报告：转型成效显现", "季报点评：毛利率提升" };
const char* const kRatings[] = { "买入", "增持", "中性", "减持", "卖出" };
const char* const kBrokers[] = { "东岳证券", "明泰证券", "海南证券", "太行证券", "昆仑证券", "云海证券" };
const char* const kSentences[] = { "公司所处行业需求稳定，主营产品市场份额稳步提升。", "报告期内公司营业收入与净利润均实现增长。",
    "公司持续加大研发投入，新产品陆续进入市场。", "管理层表示将继续优化产品结构，提升盈利能力。",
    "原材料价格回落有助于毛利率改善。", "公司现金流状况良好，资产负债结构合理。", "市场对公司后续发展保持关注。",
    "分析人士认为，行业整合将为龙头企业带来机会。" };
const char* const kSurnames[] = { "王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴" };
const char* const kGivenNames[] = { "建国", "晓明", "海涛", "丽华", "志强", "文静", "国栋", "立新", "春梅", "永刚" };
// executiveSet hands these out in order from the top, one per row, and makes at most eight rows,
// so with eight entries no post repeats.
const char* const kPosts[] = { "董事长", "总经理", "副总经理", "财务总监", "董事会秘书", "独立董事", "监事会主席", "董事" };
const char* const kEducation[] = { "本科", "硕士", "博士", "大专", "MBA" };
const char* const kCities[] = { "上海市浦东新区", "深圳市南山区", "北京市海淀区", "杭州市西湖区", "广州市天河区", "成都市高新区" };
const char* const kBusinesses[] = { "工业制造", "商品销售", "技术服务", "工程施工", "物业租赁", "其他业务" };
const char* const kProducts[] = { "核心产品", "配套件", "原材料", "软件及服务", "其他产品" };
const char* const kRegions[] = { "华东地区", "华北地区", "华南地区", "西部地区", "境外" };

// One list item.
struct Item {
    std::string id;
    std::string title;
    // The medium of a news item, the rating of a report, and empty for an announcement.
    std::string source;
    std::string date;
    std::string text;
    std::string company; // the research house of a report
};

// The first character of an item's id. article compares it with the kind it was asked for, so the
// id of a news item is refused by the announcement and report functions.
char kindLetter(SimCompanyData::Kind kind)
{
    return kind == SimCompanyData::Kind::News ? 'N' : kind == SimCompanyData::Kind::Announcement ? 'A' : 'R';
}

} // namespace

// Both helpers return a handler bound to one kind, so three kinds share itemList and article. The
// handlers keep a pointer to this object, which must therefore outlive their use by the simulator.
void SimCompanyData::install(BrokerSimulator& simulator)
{
    auto list = [this](Kind kind) { return [this, kind](const SimRequest& r) { return itemList(r, kind); }; };
    auto text = [this](Kind kind) { return [this, kind](const SimRequest& r) { return article(r, kind); }; };
    simulator.addHandler(504, 49, list(Kind::Announcement));
    simulator.addHandler(504, 50, text(Kind::Announcement));
    simulator.addHandler(504, 51, list(Kind::News));
    simulator.addHandler(504, 52, text(Kind::News));
    simulator.addHandler(504, 69, list(Kind::Report));
    simulator.addHandler(504, 70, text(Kind::Report));
    // These numbers have to match the cases of companyTable: one registered here without a case
    // there is answered with its error.
    for (int sub : { 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 72, 73, 74, 75 })
        simulator.addHandler(504, sub, [this](const SimRequest& r) { return companyTable(r); });
}

// Null when the code belongs to no company. Callers either test for that or, like article, first
// rely on itemCount being zero for such a code.
const SimInstrument* SimCompanyData::stock(const std::string& code) const
{
    // The pages ask by code alone: the company's, whatever else shares its digits.
    return SimFundamentals::companyOf(m_market.universe(), code);
}

// Multiplying by a large odd number spreads neighbouring salts far apart while keeping different
// salts different. Salts in use are 100 and 200 plus the kind, 300, 553 to 555, 560, 610 to 640,
// 715, 716 and 720 to 750; a new table needs one of its own, or its draws will mirror those of
// another.
uint64_t SimCompanyData::stockSeed(const SimInstrument& instrument, uint64_t salt) const
{
    return m_market.universe().seed() ^ simTextHash(instrument.code) ^ (salt * 0x9e3779b97f4a7c15ULL);
}

// The count is drawn afresh on each call but from a fixed seed, so it does not change with time.
// The list's paging, the article's range check and the two rating tables depend on getting the
// same number here.
int SimCompanyData::itemCount(const std::string& code, Kind kind) const
{
    const SimInstrument* instrument = stock(code);
    if (!instrument)
        return 0;
    // The kind is part of the salt, so a stock without news can still have reports.
    std::mt19937_64 random(stockSeed(*instrument, 100 + int(kind)));
    // One stock in eight has nothing of a kind, one in four more than two pages of the list screen.
    switch (random() % 8) {
    case 0:
        return 0;
    case 1:
    case 2:
        // Between 41 and 70 items, which at the default 20 rows makes at least three pages.
        return 41 + int(random() % 30);
    default:
        // Between 3 and 38 items.
        return 3 + int(random() % 36);
    }
}

// For example, the fifth news item of 600000 is "N600000-4", since the index counts from zero. The
// id names a place in the list: its title and text stay the same from day to day, while its date
// moves on with the market's day.
std::string SimCompanyData::itemId(const std::string& code, Kind kind, int index) const
{
    return std::string(1, kindLetter(kind)) + code + "-" + std::to_string(index);
}

namespace {

// Builds one item from the seed and its index alone, without making those before it. itemList and
// article must pass the same seed and the same newest time, or the opened article would differ
// from its line in the list.
Item makeItem(const SimInstrument& stock, SimCompanyData::Kind kind, int index, uint64_t seed, double newest)
{
    // Gives the item a generator of its own, so its content does not depend on which page is being
    // shown.
    std::mt19937_64 random(seed + uint64_t(index) * 7919);
    Item item;
    // Dates only grow older down the list.
    double days = 0;
    // The gaps come from the seed and not from the generator, so an item's sum is that of the item
    // above plus one more gap. With a seed divisible by three the gaps run 1, 2, 3, 1, which
    // places the first four items 1, 3, 6 and 7 days back.
    for (int i = 0; i <= index; ++i)
        days += 1 + double((seed + uint64_t(i)) % 3);
    // The draw adds up to 28799 seconds, just under eight hours. Neighbouring items are at least
    // 86400 seconds apart before that, so the time of day cannot reverse their order.
    item.date = SimMarketUniverse::beijingTimeText(newest - days * 86400 + double(random() % 28800));
    switch (kind) {
    case SimCompanyData::Kind::News:
        item.title = stock.name + pick(kNewsTitles, random);
        item.source = pick(kMedia, random);
        break;
    case SimCompanyData::Kind::Announcement:
        item.title = stock.name + "：" + pick(kAnnouncements, random);
        break;
    case SimCompanyData::Kind::Report:
        item.title = stock.name + "：" + pick(kReportTitles, random);
        item.source = pick(kRatings, random);
        item.company = pick(kBrokers, random);
        break;
    }
    // The body has two to five paragraphs of two to four sentences, joined by line breaks. It is
    // drawn last, so changing it leaves the item's date, title and source as they were.
    int paragraphs = 2 + int(random() % 4);
    for (int p = 0; p < paragraphs; ++p) {
        if (p)
            item.text += "\n";
        item.text += "    ";
        for (int s = 0, n = 2 + int(random() % 3); s < n; ++s)
            item.text += pick(kSentences, random);
    }
    return item;
}

} // namespace

// Without paging parameters the first page of 20 rows is returned. Values that are not numbers or
// are out of range are refused rather than clamped; a page past the end is a valid request that
// gets the columns and no rows.
SimReply SimCompanyData::itemList(const SimRequest& request, Kind kind) const
{
    std::string code = request.parameters.valueOr("code");
    auto page = integer(request.parameters.valueOr("curpage", "1"));
    auto rows = integer(request.parameters.valueOr("pagerows", "20"));
    if (!page || *page < 1 || *page > 1000000)
        return SimReply::error("参数curpage无效");
    if (!rows || *rows < 1 || *rows > kMaximumPageRows)
        return SimReply::error("参数pagerows无效");

    // The columns depend on the kind: an announcement has three, while news and reports have a
    // fourth before the date. The record below is filled in the same order and has to change
    // together with them.
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "ID");
    if (kind == Kind::Announcement)
        set.addColumn(ColumnType::UnicodeText, "TITLE");
    else
        set.addColumn(ColumnType::UnicodeText, "REPORTTITLE");
    if (kind == Kind::News)
        set.addColumn(ColumnType::UnicodeText, "MEDIANAME");
    if (kind == Kind::Report)
        set.addColumn(ColumnType::UnicodeText, "INVRATINGDESC");
    set.addColumn(ColumnType::Text, "PUBDATE");

    const SimInstrument* instrument = stock(code);
    int count = itemCount(code, kind);
    // Rows are counted from zero: page 3 of 20 rows starts at 40, so with 41 items it holds a
    // single row.
    int64_t first = (*page - 1) * *rows;
    // For a code without a company the count is already zero; the test of the pointer also guards
    // the dereference in the body.
    for (int64_t i = first; instrument && i < count && i < first + *rows; ++i) {
        // The salt 200 plus the kind is the one article uses for the same item.
        Item item = makeItem(*instrument, kind, int(i), stockSeed(*instrument, 200 + int(kind)),
            newestItemTime(m_market.universe().marketTime(request.receivedAt)));
        ValueArray record { Value(itemId(code, kind, int(i))), Value(item.title) };
        if (kind != Kind::Announcement)
            record.push_back(Value(item.source));
        record.push_back(Value(item.date));
        set.addRecord(std::move(record));
    }
    return SimReply({ set });
}

SimReply SimCompanyData::article(const SimRequest& request, Kind kind) const
{
    // An id is the kind's letter, the stock code, "-" and the item's place in the list.
    std::string id = request.parameters.valueOr("id");
    // "R600000-12" splits into the code "600000" and the index 12. Searching from the end means
    // that what follows the last dash is taken as the index.
    auto dash = id.rfind('-');
    if (id.size() < 2 || id[0] != kindLetter(kind) || dash == std::string::npos || dash < 1)
        return SimReply::error("该资讯不存在");
    int64_t index = integer(std::string_view(id).substr(dash + 1)).value_or(-1);
    std::string code = id.substr(1, dash - 1);
    // This also covers a code without a company, whose count is zero, so the pointer dereferenced
    // next is not null. The index is checked at its full width before it is narrowed to int.
    if (index < 0 || index >= itemCount(code, kind))
        return SimReply::error("该资讯不存在");
    const SimInstrument& instrument = *stock(code);
    Item item = makeItem(instrument, kind, int(index), stockSeed(instrument, 200 + int(kind)),
        newestItemTime(m_market.universe().marketTime(request.receivedAt)));

    RecordSetWriter set;
    // An announcement answers with other column names than the two other kinds and carries no
    // source.
    if (kind == Kind::Announcement) {
        set.addColumn(ColumnType::UnicodeText, "title").addColumn(ColumnType::Text, "pubdate").addColumn(ColumnType::UnicodeText, "content");
        set.addRecord({ Value(item.title), Value(item.date), Value(item.text) });
    } else {
        set.addColumn(ColumnType::UnicodeText, "REPORTTITLE")
            .addColumn(ColumnType::UnicodeText, kind == Kind::News ? "MEDIANAME" : "COMNAME")
            .addColumn(ColumnType::Text, "PUBDATE")
            .addColumn(ColumnType::UnicodeText, "ABSTRACT");
        // The second value is the medium for news but the research house for a report; a report's
        // rating appears only in the list.
        set.addRecord({ Value(item.title), Value(kind == Kind::News ? item.source : item.company), Value(item.date), Value(item.text) });
    }
    return SimReply({ set });
}

// One stock in six has none. mainBusinessSet and introductionSet both ask here, so the breakdown
// and the introduction are left empty for the same stocks.
bool SimCompanyData::hasMainBusiness(const std::string& code) const
{
    const SimInstrument* instrument = stock(code);
    if (!instrument)
        return false;
    std::mt19937_64 random(stockSeed(*instrument, 300));
    return random() % 6 != 0;
}

// The stock may be null and is passed on as it is: the set builders then return their columns
// without a row, so an unknown code gets an empty table and not an error.
SimReply SimCompanyData::companyTable(const SimRequest& request) const
{
    const SimInstrument* instrument = stock(request.parameters.valueOr("code"));
    int sub = request.function.subFunction;
    switch (sub) {
    case 53:
    case 54:
    case 55:
        return SimReply({ mainBusinessSet(sub, instrument) });
    case 56:
        return SimReply({ introductionSet(instrument) });
    case 57:
    case 58:
    case 59:
    case 60:
        return SimReply({ financeSet(sub, instrument) });
    case 61:
        return SimReply({ profileSet(instrument) });
    case 62:
        return SimReply({ profileTextSet(instrument) });
    case 63:
        return SimReply({ executiveSet(instrument) });
    case 64:
        return SimReply({ ratingSummarySet(instrument) });
    case 65:
    case 66:
        return SimReply({ ratingCountSet(sub, instrument) });
    case 72:
        return SimReply({ likingSet(instrument) });
    case 73:
        return SimReply({ diagnosisTextSet(instrument) });
    case 74:
        return SimReply({ bestPerformerSet(instrument) });
    case 75:
        return SimReply({ scoreSet(instrument) });
    default:
        return SimReply::error("功能号不存在");
    }
}

// One function serves four statements that differ in their fields: it lists names and figures side
// by side, so a column and its value cannot get out of step.
RecordSetWriter SimCompanyData::financeSet(int sub, const SimInstrument* instrument) const
{
    // The fields of each statement in the order its page lists them, with the company's figure.
    using Figures = std::vector<std::pair<const char*, double>>;
    const auto company = instrument ? SimFundamentals::of(m_market.universe(), *instrument) : std::nullopt;
    // Without a company, default figures stand in so that the lists below can still be built; then
    // just their names are used, for the columns.
    const SimFundamentals f = company.value_or(SimFundamentals {});
    const auto& s = f.perShare;
    const auto& b = f.balance;
    const auto& p = f.income;
    const auto& c = f.cash;
    const Figures statements[] = {
        { { "BASICEPS", s.basicEps }, { "BVPS", s.bookValue }, { "NETCASHFLOWOPERPS", s.operatingCashFlow }, { "DILUTEDEPS", s.dilutedEps },
            { "EPS", s.eps }, { "OPERINCOMEPS", s.operatingRevenue }, { "TOTALOPERINCOMEPS", s.totalRevenue },
            { "OPERPROFITPS", s.operatingProfit }, { "EBITPS", s.ebit }, { "CAPTITALRESERVEPS", s.capitalReserve },
            { "SURPLUSRESERVEPS", s.surplusReserve }, { "RETAINEDEARNINGPS", s.retainedEarnings }, { "NETCASHFLOWPS", s.netCashFlow },
            { "ENTFCFPS", s.enterpriseFreeCashFlow }, { "SHFCFPS", s.shareholderFreeCashFlow } },
        { { "MONETARYFUND", b.monetaryFund }, { "ACCOUNTREC", b.accountsReceivable }, { "ADVANCETOSUPPLIER", b.advancesToSuppliers },
            { "TOTALCURASSET", b.currentAssets }, { "FIXEDASSET", b.fixedAssets }, { "CONSTRUCTIONPROGRESS", b.constructionInProgress },
            { "INTANGIBLEASSET", b.intangibleAssets }, { "TOTALNONCURASSET", b.nonCurrentAssets }, { "TOTALASSET", b.totalAssets },
            { "STBORROWING", b.shortTermBorrowing }, { "ACCOUNTPAY", b.accountsPayable }, { "ADVANCEFROMCUSTOMER", b.advancesFromCustomers },
            { "TOTALCURLIAB", b.currentLiabilities }, { "TOTALNONCURLIAB", b.nonCurrentLiabilities }, { "TOTALLIAB", b.totalLiabilities },
            { "SHARECAPITAL", b.shareCapital }, { "CAPTITALRESERVE", b.capitalReserve }, { "SURPLUSRESERVE", b.surplusReserve },
            { "RETAINEDEARNING", b.retainedEarnings }, { "SHEQUITYPARENTCOM", b.equity } },
        { { "TOTALOPERREVENUE", p.totalRevenue }, { "TOTALOPERCOST", p.totalCost }, { "SELLEXPENSE", p.sellingExpense },
            { "ADMINEXPENSE", p.adminExpense }, { "FINACOST", p.financeCost }, { "INVINCOME", p.investmentIncome },
            { "OPERPROFIT", p.operatingProfit }, { "TOTALPROFIT", p.totalProfit }, { "INCOMETAXEXPENSE", p.incomeTax },
            { "NETPROFIT", p.netProfit } },
        { { "SUBTOTALCASHINOPER", c.operatingIn }, { "SUBTOTALCASHOUTOPER", c.operatingOut }, { "NETCASHFLOWOPER", c.operatingNet },
            { "SUBTOTALCASHININV", c.investingIn }, { "SUBTOTALCASHOUTINV", c.investingOut }, { "NETCASHFLOWINV", c.investingNet },
            { "SBUTOTALCASHINFINA", c.financingIn }, { "SUBTOTALCASHOUTFINA", c.financingOut }, { "NETCASHFLOWFINA", c.financingNet } },
    };
    // 57 selects the first statement and 60 the last. Nothing checks the range here, so
    // companyTable must send no other number.
    const Figures& figures = statements[size_t(sub - 57)];
    RecordSetWriter set;
    for (const auto& figure : figures)
        set.addColumn(ColumnType::Text, figure.first);
    if (!company)
        return set;
    // Per-share figures in yuan to four decimals, the statements in 万元 to the fen.
    ValueArray record;
    for (const auto& figure : figures)
        record.push_back(Value(format(sub == 57 ? "%.4f" : "%.2f", figure.second)));
    set.addRecord(std::move(record));
    return set;
}

// Splits the company's operating revenue over a few named lines by random weights, then gives each
// line a margin so that the lines together reproduce the company's gross margin. The function
// number selects businesses (53), products (54) or regions (55) and also goes into the seed, so
// the three breakdowns are drawn separately.
RecordSetWriter SimCompanyData::mainBusinessSet(int sub, const SimInstrument* instrument) const
{
    RecordSetWriter set;
    set.addColumn(ColumnType::UnicodeText, "BUSSINESSNATURE")
        .addColumn(ColumnType::Text, "OPERREVENUE")
        .addColumn(ColumnType::Text, "OPERREVENUETOTOR")
        .addColumn(ColumnType::Text, "OPERCOST")
        .addColumn(ColumnType::Text, "OPERCOSTTOTOC")
        .addColumn(ColumnType::Text, "OPERPROFITTOTOP")
        .addColumn(ColumnType::Text, "MAINOPERGROSSRATIO");
    if (!instrument || !hasMainBusiness(instrument->code))
        return set;
    std::mt19937_64 random(stockSeed(*instrument, 500 + uint64_t(sub)));
    std::vector<const char*> names;
    if (sub == 53)
        names.assign(std::begin(kBusinesses), std::end(kBusinesses));
    else if (sub == 54)
        names.assign(std::begin(kProducts), std::end(kProducts));
    else
        names.assign(std::begin(kRegions), std::end(kRegions));
    // Gives at least two rows and at most as many as there are names: 2 to 6 for the six
    // businesses, 2 to 5 for the five products or regions.
    size_t rows = 2 + random() % (names.size() - 1);
    std::vector<double> weights;
    double total = 0;
    for (size_t i = 0; i < rows; ++i) {
        // Ordinary lines weigh 1 to 100 and the last one 0.05. Weights of 60, 40 and 0.05 add up
        // to 100.05, which makes shares of about 59.97, 39.98 and 0.05 percent.
        weights.push_back(i + 1 == rows ? 0.05 : 1 + double(random() % 100));
        total += weights.back();
    }
    // The lines share the company's operating revenue and cost of sales: their margins spread around its
    // gross margin, which their revenue-weighted mean meets.
    const auto company = SimFundamentals::of(m_market.universe(), *instrument);
    if (!company)
        return set;
    const double revenue = company->income.operatingRevenue;
    const double grossMargin = (1 - company->income.costOfSales / revenue) * 100;
    std::vector<double> spread;
    double meanSpread = 0;
    for (size_t i = 0; i < rows; ++i) {
        // Between -15 and +14.99 percentage points. The weighted mean collected alongside is
        // generally not zero and has to be taken off again before the margins are used.
        spread.push_back(-15 + double(random() % 3000) / 100);
        meanSpread += weights[i] * spread.back() / total;
    }
    std::vector<double> margins;
    double profit = 0, cost = 0;
    for (size_t i = 0; i < rows; ++i) {
        // Leaving out the small last line, take weights 60 and 40, spreads +5 and -10 and a gross
        // margin of 30. The mean spread is 3 - 4 = -1, so the margins become 36 and 21, and 0.6 *
        // 36 + 0.4 * 21 is 30 again.
        margins.push_back(grossMargin + spread[i] - meanSpread);
        // These are sums in units of weight times percent, used as denominators for the shares
        // below. With the margins 36 and 21 the profit is 2160 + 840 = 3000, so the first line
        // earns 72 percent of it; the cost is 3840 + 3160 = 7000.
        profit += weights[i] * margins.back();
        cost += weights[i] * (100 - margins.back());
    }
    for (size_t i = 0; i < rows; ++i) {
        double share = weights[i] / total * 100;
        double margin = margins[i];
        // A sum of zero would leave nothing to divide by, so the share is then reported as 0.
        double profitShare = profit != 0 ? weights[i] * margin / profit * 100 : 0;
        double costShare = cost != 0 ? weights[i] * (100 - margin) / cost * 100 : 0;
        // The last line is a marginal one whose shares round to nothing, as small lines do.
        bool marginal = i + 1 == rows;
        // The three shares of the last line are written as zero, but its revenue, cost and margin
        // come from its real weight, so the revenue column still adds up to the company's total
        // apart from rounding.
        set.addRecord({ Value(std::string(names[i])), Value(format("%.2f", revenue * share / 100)),
            Value(marginal ? std::string("0.00") : format("%.2f", share)), Value(format("%.2f", revenue * share / 100 * (1 - margin / 100))),
            Value(marginal ? std::string("0.00") : format("%.1f", costShare)), Value(marginal ? std::string("0.00") : format("%.2f", profitShare)),
            Value(format("%.2f", margin)) });
    }
    return set;
}

// Uses the same hasMainBusiness test as the breakdown, but its own seed: the products and
// businesses named here are drawn separately from the breakdown's lines.
RecordSetWriter SimCompanyData::introductionSet(const SimInstrument* instrument) const
{
    RecordSetWriter set;
    set.addColumn(ColumnType::UnicodeText, "COREBUSINESSSCOPE").addColumn(ColumnType::UnicodeText, "COREPRODUCT");
    if (!instrument || !hasMainBusiness(instrument->code))
        return set;
    std::mt19937_64 random(stockSeed(*instrument, 560));
    std::string scope = "生产、销售" + std::string(pick(kProducts, random)) + "及相关产品；" + pick(kBusinesses, random)
        + "；技术开发、技术咨询、技术服务；经营本企业自产产品及技术的出口业务和本企业所需的机械设备、零配件、原辅材料及技术的进口业务。";
    std::string products = std::string(pick(kProducts, random)) + "、" + pick(kProducts, random) + "、" + pick(kBusinesses, random);
    set.addRecord({ Value(scope), Value(products) });
    return set;
}

RecordSetWriter SimCompanyData::profileSet(const SimInstrument* instrument) const
{
    RecordSetWriter set;
    set.addColumn(ColumnType::UnicodeText, "CHINAME").addColumn(ColumnType::UnicodeText, "SecretaryBD").addColumn(ColumnType::Text, "TelCode")
        .addColumn(ColumnType::Text, "EMAIL").addColumn(ColumnType::Text, "WebSite").addColumn(ColumnType::UnicodeText, "OfficeAddress");
    if (!instrument)
        return set;
    std::mt19937_64 random(stockSeed(*instrument, 610));
    std::string pinyin = instrument->pycode;
    // The cast matters: std::tolower is undefined for a negative char, which a byte outside ASCII
    // can be.
    for (char& c : pinyin)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    std::string city = pick(kCities, random);
    std::string address = city + std::to_string(1 + random() % 999) + "号";
    // Companies with two offices list them with the separator the server's records carry.
    if (random() % 3 == 0)
        address += "\u00a3\u00aa" + std::string(pick(kCities, random)) + std::to_string(1 + random() % 999) + "号";
    // The area code runs from 020 to 099, and the number from 50000000 to 89999999, so it has
    // eight digits whatever is drawn.
    set.addRecord({ Value(instrument->name + "股份有限公司"), Value(std::string(pick(kSurnames, random)) + pick(kGivenNames, random)),
        Value("0" + std::to_string(20 + random() % 80) + "-" + std::to_string(50000000 + random() % 40000000)),
        Value("ir@" + pinyin + ".com.cn"), Value("www." + pinyin + ".com.cn"), Value(address) });
    return set;
}

RecordSetWriter SimCompanyData::profileTextSet(const SimInstrument* instrument) const
{
    RecordSetWriter set;
    set.addColumn(ColumnType::UnicodeText, "ComProfile");
    if (!instrument)
        return set;
    std::mt19937_64 random(stockSeed(*instrument, 620));
    // The founding year falls between 1988 and 2007. Two to five stock sentences follow, drawn
    // independently, so one may occur twice.
    std::string text = instrument->name + "股份有限公司成立于" + std::to_string(1988 + random() % 20) + "年，主要从事"
        + pick(kBusinesses, random) + "与" + pick(kProducts, random) + "业务。";
    for (int i = 0, n = 2 + int(random() % 4); i < n; ++i)
        text += pick(kSentences, random);
    set.addRecord({ Value(text) });
    return set;
}

RecordSetWriter SimCompanyData::executiveSet(const SimInstrument* instrument) const
{
    RecordSetWriter set;
    set.addColumn(ColumnType::UnicodeText, "LEADERNAME").addColumn(ColumnType::UnicodeText, "POSITIONNAME").addColumn(ColumnType::UnicodeText, "GENDER").addColumn(ColumnType::UnicodeText, "EDUCATION");
    if (!instrument)
        return set;
    std::mt19937_64 random(stockSeed(*instrument, 630));
    // Gives three to eight people. Posts go by row, so the first is the chairman, while names,
    // gender and education are drawn; three draws in four give a man.
    for (size_t i = 0, n = 3 + random() % 6; i < n; ++i)
        set.addRecord({ Value(std::string(pick(kSurnames, random)) + pick(kGivenNames, random)), Value(std::string(kPosts[i % std::size(kPosts)])),
            Value(std::string(random() % 4 ? "男" : "女")), Value(std::string(pick(kEducation, random))) });
    return set;
}

RecordSetWriter SimCompanyData::ratingSummarySet(const SimInstrument* instrument) const
{
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "CLOSINGPRICE").addColumn(ColumnType::Text, "AVGPRICE").addColumn(ColumnType::Text, "PriceChange");
    // A stock whose report list is empty gets no rating either, which keeps this table and
    // ratingCountSet in line with the reports shown.
    if (!instrument || itemCount(instrument->code, Kind::Report) == 0)
        return set;
    std::mt19937_64 random(stockSeed(*instrument, 640));
    double close = instrument->basePrice;
    // The target lies between 0.90 and 1.49 times the instrument's base price. A base price of 10
    // and a draw of 35 give 12.50, shown as a change of 25.00 percent.
    double target = close * (0.9 + double(random() % 60) / 100);
    set.addRecord({ Value(format("%.2f", close)), Value(format("%.2f", target)), Value(format("%.2f", (target / close - 1) * 100)) });
    return set;
}

RecordSetWriter SimCompanyData::ratingCountSet(int sub, const SimInstrument* instrument) const
{
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "COMPOSITERATINGVAL");
    for (const char* name : { "BUYAGENCYNUM", "INCREASEAGENCYNUM", "NEUTRALAGENCYNUM", "REDUCEAGENCYNUM", "SELLAGENCYNUM" })
        set.addColumn(ColumnType::Text, name);
    if (!instrument || itemCount(instrument->code, Kind::Report) == 0)
        return set;
    // The function number is part of the salt, so 65 and 66 give two separate sets of counts for
    // the same stock.
    std::mt19937_64 random(stockSeed(*instrument, 650 + uint64_t(sub)));
    int counts[5];
    for (int& c : counts)
        c = int(random() % 12);
    // The counts run from 0 to 11; dividing the last one, the sell ratings, by four leaves 0 to 2
    // and makes them rare.
    counts[4] = counts[4] / 4;
    double weighted = 0, total = 0;
    for (int i = 0; i < 5; ++i) {
        // Buy counts five points, and each step down one less, to one for sell. Counts of 6, 3, 1,
        // 0 and 0 give (30 + 12 + 3) / 10 = 4.50. When no agency is counted, the middle value 3.00
        // is used instead of dividing by zero.
        weighted += counts[i] * (5 - i);
        total += counts[i];
    }
    ValueArray record { Value(format("%.2f", total > 0 ? weighted / total : 3.0)) };
    for (int c : counts)
        record.push_back(Value(std::to_string(c)));
    set.addRecord(std::move(record));
    return set;
}

// One value from 0 to 5. It has its own salt, so it is not derived from the scores of scoreSet.
RecordSetWriter SimCompanyData::likingSet(const SimInstrument* instrument) const
{
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "star");
    if (!instrument)
        return set;
    std::mt19937_64 random(stockSeed(*instrument, 720));
    set.addRecord({ Value(std::to_string(random() % 6)) });
    return set;
}

RecordSetWriter SimCompanyData::diagnosisTextSet(const SimInstrument* instrument) const
{
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "Ftype").addColumn(ColumnType::UnicodeText, "Fcontent");
    if (!instrument)
        return set;
    std::mt19937_64 random(stockSeed(*instrument, 730));
    // The headings and the type codes below are matched by position, so a change of order in one
    // needs the same change in the other.
    const char* lead[] = { "基本面：", "技术面：", "机构认同：" };
    const char* types[] = { "120104", "120102", "120103" };
    for (int i = 0; i < 3; ++i) {
        std::string text = std::string(lead[i]) + instrument->name;
        for (int s = 0, n = 1 + int(random() % 3); s < n; ++s)
            text += pick(kSentences, random);
        set.addRecord({ Value(std::string(types[i])), Value(text) });
    }
    return set;
}

RecordSetWriter SimCompanyData::bestPerformerSet(const SimInstrument* instrument) const
{
    RecordSetWriter set;
    for (const char* name : { "F0111", "F0112", "F0113", "F0114", "F0115", "F0116" })
        set.addColumn(ColumnType::UnicodeText, name);
    if (!instrument)
        return set;
    // Six other stocks of the universe, as "name|code.market".
    const auto& all = m_market.universe().instruments();
    std::mt19937_64 random(stockSeed(*instrument, 740));
    ValueArray record;
    // Stocks are drawn at random until six pass the filter. The cap on tries ends the loop in a
    // universe with too few companies, where it could otherwise run forever.
    for (size_t tries = 0; record.size() < 6 && tries < 10000; ++tries) {
        const SimInstrument& other = all[random() % all.size()];
        // Skips instruments without a company, the stock itself, and listings on the Connect
        // market. The stock is recognised by its code alone, so another instrument with the same
        // digits is skipped too.
        if (!SimFundamentals::hasCompany(other) || other.code == instrument->code || other.market == SimMarketId::Connect)
            continue;
        record.push_back(Value(other.name + "|" + other.code + "." + std::to_string(other.market)));
    }
    set.addRecord(std::move(record));
    return set;
}

RecordSetWriter SimCompanyData::scoreSet(const SimInstrument* instrument) const
{
    RecordSetWriter set;
    for (const char* name : { "F0101", "F0102", "F0103", "F0104", "F0105", "F0106" })
        set.addColumn(ColumnType::Text, name);
    if (!instrument)
        return set;
    std::mt19937_64 random(stockSeed(*instrument, 750));
    ValueArray record;
    // Six independent scores from 0 to 5, one per column; the number of turns has to match the
    // list of column names above.
    for (int i = 0; i < 6; ++i)
        record.push_back(Value(std::to_string(random() % 6)));
    set.addRecord(std::move(record));
    return set;
}
