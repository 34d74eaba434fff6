#include "sim/SimMarketUniverse.h"

#include "network/chineseStrCompare.h"
#include "platform/foundation/StringUtilities.h"
#include "platform/foundation/TextEncoding.h"
#include "sim/SimCalendar.h"
#include "sim/SimExchange.h"
#include "sim/SimTextHash.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <set>

namespace {

// Beijing time, and the trading sessions in seconds after its midnight.
constexpr double kBeijingOffset = 8 * 3600;
constexpr int kMorningOpen = 9 * 3600 + 30 * 60;
// The mainland's opening call matches here and publishes the day's open.
constexpr int kOpeningCall = 9 * 3600 + 25 * 60;
constexpr int kMainlandMorningClose = 11 * 3600 + 30 * 60;
constexpr int kHongKongMorningClose = 12 * 3600;
constexpr int kAfternoonOpen = 13 * 3600;
constexpr int kMainlandClose = 15 * 3600;
constexpr int kHongKongClose = 16 * 3600;

// Random numbers that depend only on their inputs, so any moment can be worked out on its own.
uint64_t mix(uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

uint64_t hashOf(uint64_t a, uint64_t b, uint64_t c = 0, uint64_t d = 0)
{
    return mix(mix(mix(mix(a) ^ b) ^ c) ^ d);
}

double unit(uint64_t h) { return double(h >> 11) * 0x1.0p-53; }

class Random {
public:
    explicit Random(uint64_t state) : m_state(state) { }
    uint64_t next() { return mix(m_state += 0x632be59bd9b4e019ULL); }
    double uniform() { return unit(next()); }
    int below(int n) { return int(next() % uint64_t(n)); }
    double normal()
    {
        double u = std::max(uniform(), 1e-300);
        return std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * uniform());
    }

private:
    uint64_t m_state;
};

int64_t power10(int n)
{
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

std::string pinyinInitials(const std::string& name)
{
    std::string letters;
    for (char16_t unit : utf8ToUtf16(name))
        letters.push_back(chineseStrCompare::sortLetter(unit));
    return uppercaseString(letters);
}

// A day's money in lots times price units: its lots at the mean of its open, high, low and close, taken
// to the nearest sum that lots at the day's prices can make, which lie `step` units apart from its low.
int64_t dayValue(const SimDay& d, double lot, int64_t step)
{
    const double lots = std::round(d.volume / lot);
    const double mean = double(d.open + d.high + d.low + d.close) / 4;
    return std::llround(lots) * d.low + step * std::llround(lots * (mean - double(d.low)) / double(step));
}

// Spreads `total` lots over the steps after their weights so that the lots at the steps' prices come to
// `value`: the weights first lean towards the steps on the side of the mean price the value needs, the
// running total is rounded to whole lots, then single lots move between steps while that brings the money
// nearer. Answers the money still missing, 0 unless the prices cannot make it.
int64_t spreadLots(const std::vector<int64_t>& price, const std::vector<double>& weight, int64_t total, int64_t value,
    std::vector<int64_t>& lots)
{
    const size_t steps = price.size();
    lots.assign(steps, 0);
    if (total <= 0 || steps == 0)
        return value;
    double weights = 0, mean = 0;
    for (size_t s = 0; s < steps; ++s) {
        weights += weight[s];
        mean += weight[s] * double(price[s]);
    }
    mean /= weights;
    // The share of the weights moved to the far side: the steps beyond the price needed, at their own
    // weighted mean, make up the difference.
    const double needed = double(value) / double(total);
    const bool up = needed > mean;
    double far = 0, farMean = 0;
    for (size_t s = 0; s < steps; ++s) {
        if (up ? double(price[s]) > needed : double(price[s]) < needed) {
            far += weight[s];
            farMean += weight[s] * double(price[s]);
        }
    }
    double lean = 0;
    if (far > 0 && needed != mean) {
        farMean /= far;
        lean = std::clamp((needed - mean) / (farMean - mean), 0.0, 1.0);
    }
    double shares = 0;
    int64_t given = 0;
    for (size_t s = 0; s < steps; ++s) {
        const bool beyond = up ? double(price[s]) > needed : double(price[s]) < needed;
        shares += (1 - lean) * weight[s] / weights + (beyond ? lean * weight[s] / far : 0);
        const int64_t upTo = s + 1 == steps ? total : std::min<int64_t>(total, std::llround(double(total) * shares));
        lots[s] = std::max<int64_t>(0, upTo - given);
        given += lots[s];
    }
    int64_t missing = value;
    for (size_t s = 0; s < steps; ++s)
        missing -= lots[s] * price[s];

    // Each move takes one lot from a step that has lots and gives it to a step whose price is nearest to
    // that step's price plus what is missing: the move that leaves the least missing.
    if (missing == 0)
        return 0;
    // The steps by price, counted out rather than sorted; kept for the next path this thread makes, as the
    // walk's rows are.
    const auto [lowest, highest] = std::minmax_element(price.begin(), price.end());
    thread_local std::vector<int64_t> stepAt, prices;
    stepAt.assign(size_t(*highest - *lowest + 1), -1);
    for (size_t s = 0; s < steps; ++s)
        stepAt[size_t(price[s] - *lowest)] = int64_t(s);
    prices.clear();
    for (size_t k = 0; k < stepAt.size(); ++k) {
        if (stepAt[k] >= 0)
            prices.push_back(*lowest + int64_t(k));
    }
    for (int move = 0; move < 64 && missing != 0; ++move) {
        int64_t best = std::abs(missing);
        size_t from = 0, to = 0;
        for (size_t donor = 0; donor < steps && best > 0; ++donor) {
            if (lots[donor] == 0)
                continue;
            const int64_t wanted = price[donor] + missing;
            auto at = std::lower_bound(prices.begin(), prices.end(), wanted);
            for (auto it : { at, at == prices.begin() ? at : std::prev(at) }) {
                if (it == prices.end())
                    continue;
                const int64_t left = std::abs(wanted - *it);
                if (left < best) {
                    best = left;
                    from = donor;
                    to = size_t(stepAt[size_t(*it - *lowest)]);
                }
            }
        }
        if (best == std::abs(missing))
            break;
        --lots[from];
        ++lots[to];
        missing -= price[to] - price[from];
    }
    return missing;
}

// Name pieces: a first half that reads as a place or a house name, a second half that says the trade.
const char* const kFirstHalves[] = {
    "华夏", "东方", "中天", "金桥", "长江", "海通", "宏达", "新华", "南方", "北辰", "恒信", "永安", "国泰", "安信",
    "天成", "鑫源", "瑞丰", "嘉实", "鹏华", "兴业", "广汇", "中原", "江南", "西部", "华东", "华北", "泰山", "黄河",
    "珠江", "长城", "凯盛", "博信", "远大", "振华", "明泰", "宝新", "海南", "云海", "福星", "浙东", "金山", "银河",
    "红星", "大通", "德润", "中孚", "青松", "天马", "飞龙", "华明", "东岳", "万隆", "申达", "川投", "豫能", "湘潭",
    "闽发", "粤信", "冀中", "晋丰", "皖通", "赣能", "鲁泰", "辽宁", "吉林", "龙江", "滨海", "太行", "昆仑", "洞庭",
};
struct Trade {
    const char* suffix;
    const char* industry;
};
const Trade kTrades[] = {
    { "银行", "银行" }, { "证券", "证券" }, { "科技", "计算机" }, { "软件", "计算机" }, { "电子", "电子" },
    { "药业", "医药生物" }, { "医疗", "医药生物" }, { "能源", "能源" }, { "电力", "公用事业" }, { "传媒", "传媒" },
    { "地产", "房地产" }, { "汽车", "汽车" }, { "电气", "电气设备" }, { "化工", "化工" }, { "钢铁", "钢铁" },
    { "食品", "食品饮料" }, { "建设", "建筑装饰" }, { "环保", "公用事业" }, { "建材", "建筑材料" }, { "通信", "通信" },
    { "物流", "交通运输" }, { "航空", "交通运输" }, { "机械", "机械设备" }, { "重工", "机械设备" }, { "矿业", "有色金属" },
    { "纺织", "纺织服装" }, { "旅游", "休闲服务" }, { "实业", "综合" }, { "股份", "综合" }, { "农业", "农林牧渔" },
};
const char* const kHongKongTrades[] = { "控股", "集团", "国际", "置业", "电讯", "能源", "银行", "保险", "航运", "电力", "科技", "实业" };
const char* const kAreas[] = { "北京", "上海", "广东", "浙江", "江苏", "山东", "四川", "湖北", "福建", "河南", "湖南", "安徽", "辽宁", "陕西" };
const char* const kConcepts[] = { "新能源汽车", "锂电池", "人工智能", "大数据", "云计算", "国企改革", "一带一路", "在线教育",
    "芯片", "物联网", "军工", "自贸区", "健康中国", "智能电网", "高铁" };

struct FixedIndex {
    const char* code;
    const char* name;
    int market;
    double level;
};
const FixedIndex kMainlandIndexes[] = {
    { "000001", "上证指数", SimMarketId::Shanghai, 2880 }, { "000016", "上证50", SimMarketId::Shanghai, 2050 },
    { "000300", "沪深300", SimMarketId::Shanghai, 3100 }, { "000003", "B股指数", SimMarketId::Shanghai, 330 },
    { "000905", "中证500", SimMarketId::Shanghai, 6200 }, { "399001", "深证成指", SimMarketId::Shenzhen, 10200 },
    { "399005", "中小板指", SimMarketId::Shenzhen, 6700 }, { "399006", "创业板指", SimMarketId::Shenzhen, 2150 },
    { "399106", "深证综指", SimMarketId::Shenzhen, 1900 }, { "399108", "深证B指", SimMarketId::Shenzhen, 1150 },
};
const FixedIndex kHongKongIndexes[] = {
    { "HSI", "恒生指数", SimMarketId::HongKong, 20500 }, { "HSCEI", "国企指数", SimMarketId::HongKong, 8600 },
    { "HSCACI", "红筹指数", SimMarketId::HongKong, 3700 },
};
struct GlobalIndex {
    const char* code;
    const char* name;
    int region;
    double level;
};
const GlobalIndex kGlobalIndexes[] = {
    { "DJI", "道琼斯", 1, 17700 }, { "IXIC", "纳斯达克", 1, 4850 }, { "SPX", "标普500", 1, 2080 },
    { "GSPTSE", "多伦多综指", 1, 14200 }, { "BVSP", "巴西圣保罗", 1, 50000 }, { "FTSE", "富时100", 2, 6200 },
    { "GDAXI", "德国法兰克福", 2, 9900 }, { "FCHI", "法国巴黎", 2, 4400 }, { "AS51", "澳洲标普200", 3, 5300 },
    { "NZ50", "新西兰50", 3, 6900 }, { "N225", "日经225", 4, 16000 }, { "KS11", "韩国综合", 4, 1970 },
    { "TWII", "台湾加权", 4, 8700 }, { "SENSEX", "印度孟买", 4, 26700 }, { "JTOPI", "南非40", 5, 46000 },
    { "CASE30", "埃及30", 5, 7400 },
};

// Funds: their houses, their kinds (the market list's type codes) with how far each moves and the risk it
// carries, and the funds whose codes the desks use.
const SimFundHouse kFundHouses[] = {
    { "01", "澄岚", "澄岚基金", "澄岚基金管理有限公司" },
    { "02", "栖梧", "栖梧基金", "栖梧基金管理有限公司" },
    { "05", "溯溪", "溯溪基金", "溯溪基金管理有限公司" },
    { "07", "聆岳", "聆岳基金", "聆岳基金管理有限公司" },
    { "09", "砚川", "砚川基金", "砚川基金管理有限公司" },
};
// The cash products are registered with the exchange's registrar, not with a house.
constexpr const char* kRegistrarCode = "98";
constexpr const char* kRegistrarName = "深市TA";
// A money-market fund keeps its unit value at 1.0000: its income is paid in further units.
constexpr double kMoneySwing = 0;

struct FundKind {
    const char* type;
    double swing;
    int risk;
    bool money;
    const char* tails[4];
};
const FundKind kFundKinds[] = {
    { "1", 0.9, 5, false, { "成长股票", "精选股票", "先锋股票", "核心股票" } },
    { "2", kMoneySwing, 1, true, { "货币A", "日利货币", "天天货币", "活期货币" } },
    { "3", 0.7, 4, false, { "优选混合", "成长混合", "积极配置", "灵活配置" } },
    { "4", 0.45, 3, false, { "平衡配置", "均衡混合", "稳健配置", "双核平衡" } },
    { "5", 0.25, 3, false, { "稳利混合", "增利混合", "偏债配置", "安享混合" } },
    { "6", 0.08, 2, false, { "纯债A", "信用债券", "双利债券", "增强债券" } },
    { "7", 0.05, 2, false, { "保本混合", "安心保本", "稳健保本", "保本一号" } },
    { "8", 1.0, 4, false, { "沪深300指数", "中证500指数", "创业板指数", "红利指数" } },
    { "9", 0.03, 2, false, { "短债A", "短债C", "超短债", "短融债券" } },
    { "a", 0.6, 5, false, { "全球精选QDII", "海外科技QDII", "亚太QDII", "美元债QDII" } },
    { "b", kMoneySwing, 1, true, { "现金理财", "薪金理财", "活钱理财", "零钱理财" } },
    { "c", 0.3, 4, false, { "专户一号", "专户二号", "定增专户", "多元专户" } },
    { "d", 1.0, 5, false, { "牛熊宝A", "牛熊宝B", "分级进取", "分级稳健" } },
    { "s", kMoneySwing, 2, true, { "七天理财", "月月理财", "双周理财", "季季理财" } },
};
const char* const kEtfTails[] = { "300ETF", "500ETF", "红利ETF", "科技ETF", "医药ETF", "券商ETF", "黄金ETF", "恒生ETF" };
// The first fund drawn of every kind is open; the later ones pass through every other state too.
const char* const kFundStatusCycle[] = { "1", "2", "3", "4", "5", "6", "7", "8", "9", "b", "0", "1", "0", "0" };
const char* const kFundManagers[] = { "王立新", "陈晓光", "刘文静", "赵明远", "孙海涛", "周雅琴" };

const FundKind& fundKind(const std::string& type)
{
    for (const auto& kind : kFundKinds) {
        if (kind.type == type)
            return kind;
    }
    return kFundKinds[0];
}

std::string feeText(double percent)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", percent);
    return text;
}

// `house` indexes kFundHouses; -1 is the registrar.
struct FixedFund {
    const char* code;
    const char* name;
    int house;
    const char* type;
    const char* status;
    int risk;
    double base;
};
const FixedFund kFixedFunds[] = {
    { "160105", "澄岚积极配置", 0, "3", "0", 3, 1.235 },
    { "006001", "溯溪稳鑫债券", 2, "6", "1", 2, 1.0 },
    { "519066", "栖梧蓝筹精选", 1, "1", "0", 4, 2.081 },
};
struct LaterFund {
    FixedFund fund;
    int market;
    int classid;
};
const LaterFund kLaterFunds[] = {
    { { "000001", "溯溪成长混合", 2, "3", "0", 3, 1.052 }, SimMarketId::OffExchange, SimClassId::OpenFund },
    { { "511990", "砚川添益货币", 4, "2", "0", 1, 1.0 }, SimMarketId::Shanghai, SimClassId::Fund },
    { { "159001", "聆岳保证金货币", 3, "2", "0", 1, 1.0 }, SimMarketId::Shenzhen, SimClassId::Fund },
    { { "519899", "栖梧日盈货币", 1, "2", "1", 1, 1.0 }, SimMarketId::Shanghai, SimClassId::Fund },
    { { "160106", "澄岚高增长LOF", 0, "3", "0", 4, 1.352 }, SimMarketId::Shenzhen, SimClassId::Fund },
    { { "501018", "澄岚原油LOF", 0, "a", "0", 5, 0.975 }, SimMarketId::Shanghai, SimClassId::Fund },
    { { "970188", "Fenwood现金管理", -1, "b", "0", 1, 1.0 }, SimMarketId::Shenzhen, SimClassId::OpenFund },
    { { "970189", "Fenwood现金管理B", -1, "b", "0", 1, 1.0 }, SimMarketId::Shenzhen, SimClassId::OpenFund },
};

const FixedFund* fixedFund(const std::string& code)
{
    for (const auto& fixed : kFixedFunds) {
        if (code == fixed.code)
            return &fixed;
    }
    return nullptr;
}

} // namespace

const std::vector<SimFundHouse>& SimMarketUniverse::fundHouses()
{
    static const std::vector<SimFundHouse> houses(std::begin(kFundHouses), std::end(kFundHouses));
    return houses;
}

const SimFundProfile* SimMarketUniverse::fund(std::string_view code) const
{
    for (const auto& profile : m_funds) {
        if (m_instruments[profile.instrument].code == code)
            return &profile;
    }
    return nullptr;
}

double SimMarketUniverse::netValue(size_t n, int64_t day) const { return std::round(anchor(n, day) * 1e4) / 1e4; }

SimNetValue SimMarketUniverse::publishedNetValue(size_t n, double time) const
{
    // Net values are published after the day: the latest is the previous trading day's.
    const int64_t day = moment(n, marketTime(time)).day - 1;
    return { dateOf(day), netValue(n, day), netValue(n, day - 1) };
}

// A day's path keeps per step only the price and the shares traded so far; a step's high, low, amount and
// inner volume follow from them, summed from the nearest checkpoint before it (see figuresAt). A day of
// every instrument then takes a few megabytes, not a dozen, and the first request of a day writes that
// much less fresh memory.
struct SimMarketUniverse::DayPath {
    int64_t previousClose { 0 };
    int64_t limitUp { 0 };
    int64_t limitDown { 0 };
    double averageDailyVolume { 0 };
    // How a step's trades become money: shares times the price over `divisor` (an index's trades count one
    // unit each), times `amountScale`: an index's members' average price; 1 for the others, whose lots are
    // spread so that the day's total is its summary's (a hair off 1 only where a price table cannot make
    // that total to the unit). The close shows the summary's total exactly.
    bool index { false };
    double divisor { 1 };
    double lot { 100 };
    double amountScale { 0 };
    double dayAmount { 0 };
    // One entry per step, from the open (step 0) to the close.
    std::vector<int32_t> price;
    std::vector<double> volume; // traded so far
    // The figures of the steps before every kCheckpointSteps-th step.
    std::vector<StepFigures> checkpoints;
};

double SimMarketUniverse::tradedAt(const DayPath& path, int step)
{
    return path.volume[size_t(step)] - (step ? path.volume[size_t(step - 1)] : 0);
}

void SimMarketUniverse::addStep(const DayPath& path, int step, StepFigures& figures)
{
    const int32_t p = path.price[size_t(step)];
    const double traded = tradedAt(path, step);
    figures.high = step ? std::max<int64_t>(figures.high, p) : p;
    figures.low = step ? std::min<int64_t>(figures.low, p) : p;
    figures.amount += traded * (path.index ? 1 : double(p) / path.divisor) * path.amountScale;
    if (step > 0 && p < path.price[size_t(step - 1)])
        figures.inner += traded;
    else if (step == 0 || p == path.price[size_t(step - 1)])
        figures.inner += std::round(traded / 2 / path.lot) * path.lot;
}

// Sums in the order the path was walked, so every figure is the same to the last bit whichever step asks.
SimMarketUniverse::StepFigures SimMarketUniverse::figuresAt(const DayPath& path, int step)
{
    const int from = step / kCheckpointSteps * kCheckpointSteps;
    StepFigures f = path.checkpoints[size_t(step / kCheckpointSteps)];
    for (int s = from; s <= step; ++s)
        addStep(path, s, f);
    f.volume = path.volume[size_t(step)];
    // The whole day's amount is the day's summary to the last digit.
    if (step == int(path.price.size()) - 1)
        f.amount = path.dayAmount;
    return f;
}

SimMarketUniverse::SimMarketUniverse(uint64_t seed, bool frozen)
    : m_seed(seed)
    , m_frozen(frozen)
{
    build();
}

void SimMarketUniverse::build()
{
    Random random(hashOf(m_seed, 1));
    std::set<std::string> names;
    auto newName = [&](const char* tail) {
        for (;;) {
            std::string name = std::string(kFirstHalves[random.below(std::size(kFirstHalves))]) + tail;
            if (names.insert(name).second)
                return name;
        }
    };
    auto add = [&](SimInstrument instrument) {
        instrument.pycode = pinyinInitials(instrument.name);
        instrument.priceOf = m_instruments.size();
        m_instruments.push_back(std::move(instrument));
        return m_instruments.size() - 1;
    };
    auto codes = [&](int first, int last, int count, int width, std::vector<int> fixed) {
        std::set<int> chosen(fixed.begin(), fixed.end());
        while (int(chosen.size()) < count)
            chosen.insert(first + random.below(last - first + 1));
        std::vector<std::string> texts;
        // The fixed codes first, then the rest in order.
        for (int code : fixed)
            texts.push_back(std::string(width - std::to_string(code).size(), '0') + std::to_string(code));
        for (int code : chosen) {
            if (std::find(fixed.begin(), fixed.end(), code) == fixed.end())
                texts.push_back(std::string(width - std::to_string(code).size(), '0') + std::to_string(code));
        }
        return texts;
    };

    for (const auto& index : kMainlandIndexes) {
        SimInstrument i;
        i.code = index.code, i.name = index.name, i.market = index.market, i.classid = SimClassId::Index;
        i.basePrice = index.level, i.floatShares = 2e10, i.turnover = 0.01;
        add(std::move(i));
    }

    // A shares: the trade of the name decides the industry board.
    std::vector<std::pair<size_t, size_t>> shareTrades; // instrument, trade
    auto shares = [&](const std::vector<std::string>& list, int market, int classid) {
        for (const auto& code : list) {
            size_t trade = random.below(std::size(kTrades));
            SimInstrument i;
            i.code = code, i.market = market, i.classid = classid;
            bool special = random.below(25) == 0;
            i.name = (special ? "ST" : "") + newName(kTrades[trade].suffix);
            i.limit = special ? 0.05 : 0.1;
            i.basePrice = std::exp(std::log(3.0) + random.uniform() * std::log(60.0));
            double value = std::exp(std::log(3e9) + random.uniform() * std::log(100.0));
            i.floatShares = std::round(value / i.basePrice / 1e4) * 1e4;
            i.turnover = 0.003 + random.uniform() * 0.027;
            shareTrades.emplace_back(add(std::move(i)), trade);
        }
    };
    shares(codes(600001, 603999, 120, 6, { 600000 }), SimMarketId::Shanghai, SimClassId::AShare);
    shares(codes(2, 999, 50, 6, { 1 }), SimMarketId::Shenzhen, SimClassId::AShare);
    shares(codes(2001, 2899, 50, 6, {}), SimMarketId::Shenzhen, SimClassId::SmallMedium);
    shares(codes(300001, 300599, 50, 6, {}), SimMarketId::Shenzhen, SimClassId::ChiNext);

    auto others = [&](const std::vector<std::string>& list, int market, int classid, const char* tail, int decimals,
                      double low, double high) {
        for (const auto& code : list) {
            SimInstrument i;
            i.code = code, i.market = market, i.classid = classid, i.decimals = decimals;
            i.name = newName(tail);
            i.basePrice = low + random.uniform() * (high - low);
            i.floatShares = std::round((5e7 + random.uniform() * 5e8) / 1e4) * 1e4;
            i.turnover = 0.002 + random.uniform() * 0.02;
            add(std::move(i));
        }
    };
    others(codes(900901, 900960, 8, 6, {}), SimMarketId::Shanghai, SimClassId::BShare, "B股", 3, 0.4, 2.5);
    others(codes(200002, 200999, 8, 6, {}), SimMarketId::Shenzhen, SimClassId::BShare, "B股", 2, 2, 15);
    others(codes(510010, 510990, 8, 6, {}), SimMarketId::Shanghai, SimClassId::Fund, "ETF", 3, 0.8, 4);
    others(codes(159901, 159990, 8, 6, {}), SimMarketId::Shenzhen, SimClassId::Fund, "ETF", 3, 0.8, 4);
    others({ "008361" }, SimMarketId::Shenzhen, SimClassId::OpenFund, "混合", 3, 0.9, 2.5);
    others(codes(10107, 10999, 5, 6, {}), SimMarketId::Shanghai, SimClassId::Bond, "国债", 3, 98, 104);
    others(codes(101601, 101699, 5, 6, {}), SimMarketId::Shenzhen, SimClassId::Bond, "企债", 3, 97, 106);
    for (size_t i = 0; i < m_instruments.size(); ++i) {
        if (m_instruments[i].classid == SimClassId::Bond)
            m_instruments[i].limit = 0.1;
    }

    std::vector<size_t> hongKong;
    for (const auto& index : kHongKongIndexes) {
        SimInstrument i;
        i.code = index.code, i.name = index.name, i.market = index.market, i.classid = SimClassId::Index;
        i.basePrice = index.level, i.floatShares = 5e9, i.hongKongHours = true;
        add(std::move(i));
    }
    for (const auto& code : codes(1, 3999, 60, 5, { 700, 5 })) {
        SimInstrument i;
        i.code = code, i.market = SimMarketId::HongKong, i.classid = SimClassId::HongKongShare;
        i.name = newName(kHongKongTrades[random.below(std::size(kHongKongTrades))]);
        i.basePrice = std::exp(std::log(0.5) + random.uniform() * std::log(600.0));
        // Cheap Hong Kong shares are quoted to the tenth of a cent.
        i.decimals = i.basePrice < 10 ? 3 : 2;
        // No limit in Hong Kong: the walk keeps within a wide band instead.
        i.limit = 0.3;
        double value = std::exp(std::log(5e9) + random.uniform() * std::log(100.0));
        i.floatShares = std::round(value / i.basePrice / 1e3) * 1e3;
        i.turnover = 0.001 + random.uniform() * 0.009;
        i.hongKongHours = true;
        // Board lots differ between Hong Kong shares: each code gets one of the common sizes.
        static const int64_t lots[] = { 100, 200, 400, 500, 1000, 2000 };
        int digits = 0;
        for (char c : code)
            digits += c - '0';
        i.lot = lots[size_t(digits) % std::size(lots)];
        hongKong.push_back(add(std::move(i)));
    }
    // The connect lists the first forty Hong Kong shares again, at the same prices.
    for (size_t n = 0; n < 40 && n < hongKong.size(); ++n) {
        SimInstrument i = m_instruments[hongKong[n]];
        i.market = SimMarketId::Connect;
        add(std::move(i));
        m_instruments.back().priceOf = hongKong[n];
    }
    for (const auto& index : kGlobalIndexes) {
        SimInstrument i;
        i.code = index.code, i.name = index.name, i.market = SimMarketId::Global, i.classid = SimClassId::Index;
        i.region = index.region, i.basePrice = index.level, i.floatShares = 1e9, i.hongKongHours = true;
        add(std::move(i));
    }
    // Open-end funds, drawn from a stream of their own so that every instrument above keeps its name and
    // path. Their names are the universe's own fund houses and a tail that says their kind; the fixed codes
    // are the funds the fund desk sells.
    Random fundRandom(hashOf(m_seed, 7));
    const auto& houses = fundHouses();
    std::set<std::string> fundNames;
    for (const auto& fixed : kFixedFunds)
        fundNames.insert(fixed.name);
    auto fundName = [&](size_t house, const FundKind& kind) {
        for (int tries = 0;; ++tries) {
            std::string name = std::string(houses[house].prefix) + kind.tails[fundRandom.below(int(std::size(kind.tails)))];
            if (tries > 16)
                name += std::to_string(tries);
            if (fundNames.insert(name).second)
                return name;
        }
    };
    auto addProfile = [&](size_t n, const SimFundHouse* house, const FundKind& kind, const std::string& status, int risk, bool listed) {
        SimInstrument& i = m_instruments[n];
        const uint64_t h = simTextHash(i.code, 46);
        SimFundProfile p;
        p.instrument = n;
        p.company = house ? house->name : kRegistrarName;
        p.companyFullName = house ? house->fullName : kRegistrarName;
        p.taCode = house ? house->taCode : kRegistrarCode;
        p.type = kind.type;
        p.status = status;
        p.rating = std::to_string(1 + (h >> 16) % 5);
        p.riskLevel = risk;
        p.listed = listed;
        p.moneyMarket = kind.money;
        p.manager = kFundManagers[(h >> 20) % std::size(kFundManagers)];
        char established[32];
        std::snprintf(established, sizeof established, "%04d-%02d-%02d 00:00:00", int(2003 + (h >> 28) % 12), int(1 + (h >> 32) % 12),
            int(1 + (h >> 36) % 28));
        p.established = established;
        p.managementFee = (h >> 40) % 4 == 0 ? "0" : feeText(0.5 + double((h >> 42) % 4) * 0.25);
        p.custodyFee = (h >> 40) % 4 == 0 ? "0" : feeText(0.1 + double((h >> 44) % 3) * 0.05);
        p.minimumPurchase = (h >> 46) % 2 ? "1000" : "100";
        m_funds.push_back(std::move(p));
        // A fund in its subscription period stays at its issue value; a money-market fund near 1.
        i.swing = status == "1" ? 0.0 : kind.swing;
        if (status == "1" || kind.money)
            i.basePrice = 1;
        i.pycode = pinyinInitials(i.name);
    };
    auto fundCodes = [&](int first, int last, int count, std::vector<int> fixed, int excluded) {
        std::set<int> chosen(fixed.begin(), fixed.end());
        while (int(chosen.size()) < count) {
            int code = first + fundRandom.below(last - first + 1);
            if (code != excluded)
                chosen.insert(code);
        }
        return chosen;
    };
    size_t generated = 0;
    auto openFunds = [&](const std::set<int>& list, int market) {
        for (int number : list) {
            SimInstrument i;
            i.code = std::string(6 - std::to_string(number).size(), '0') + std::to_string(number);
            i.market = market, i.classid = SimClassId::OpenFund, i.decimals = 3;
            const FixedFund* fixed = fixedFund(i.code);
            const FundKind& kind = fixed ? fundKind(fixed->type) : kFundKinds[generated % std::size(kFundKinds)];
            const size_t house = fixed ? size_t(fixed->house) : size_t(fundRandom.below(int(houses.size())));
            i.name = fixed ? std::string(fixed->name) : fundName(house, kind);
            i.basePrice = fixed ? fixed->base : 0.8 + fundRandom.uniform() * 2.7;
            i.floatShares = std::round((5e7 + fundRandom.uniform() * 5e9) / 1e4) * 1e4;
            i.turnover = 0.001;
            const size_t n = add(std::move(i));
            const size_t round = std::size(kFundKinds);
            const char* drawnStatus = generated < round ? "0" : kFundStatusCycle[(generated - round) % std::size(kFundStatusCycle)];
            addProfile(n, &houses[house], kind, fixed ? fixed->status : drawnStatus,
                fixed ? fixed->risk : kind.risk, false);
            if (!fixed)
                ++generated;
        }
    };
    openFunds(fundCodes(160100, 169999, 24, { 160105 }, 160106), SimMarketId::Shenzhen);
    openFunds({ 6001 }, SimMarketId::Shenzhen);
    openFunds(fundCodes(519000, 519999, 20, { 519066 }, 519899), SimMarketId::Shanghai);
    // NEEQ shares, from a stream of their own so that every instrument above keeps its name and path.
    Random neeqRandom(hashOf(m_seed, 11));
    const char* const neeqTails[] = { "科技", "股份", "信息", "环保", "生物", "智能" };
    for (int first : { 430000, 830000 }) {
        std::set<int> chosen;
        while (chosen.size() < 6)
            chosen.insert(first + 1 + neeqRandom.below(999));
        for (int number : chosen) {
            SimInstrument i;
            i.code = std::to_string(number);
            i.market = SimMarketId::NEEQ, i.classid = SimClassId::NEEQShare, i.decimals = 2, i.limit = 0.3;
            for (;;) {
                i.name = std::string(kFirstHalves[neeqRandom.below(int(std::size(kFirstHalves)))]) + neeqTails[neeqRandom.below(int(std::size(neeqTails)))];
                if (names.insert(i.name).second)
                    break;
            }
            i.basePrice = 1 + neeqRandom.uniform() * 14;
            i.floatShares = std::round((1e7 + neeqRandom.uniform() * 1e8) / 1e4) * 1e4;
            i.turnover = 0.001;
            add(std::move(i));
        }
    }
    // The funds after every draw: a fund sold under a share's digits, the listed funds the desks trade
    // and the cash products. Open-end fund codes are their own namespace: 000001 stays the share for
    // every look-up by code and market.
    for (const auto& later : kLaterFunds) {
        SimInstrument i;
        i.code = later.fund.code, i.name = later.fund.name, i.market = later.market, i.classid = later.classid, i.decimals = 3;
        i.basePrice = later.fund.base, i.floatShares = 2e8, i.turnover = later.classid == SimClassId::Fund ? 0.01 : 0.001;
        const size_t n = add(std::move(i));
        const int house = later.fund.house;
        addProfile(n, house < 0 ? nullptr : &houses[size_t(house)], fundKind(later.fund.type), later.fund.status, later.fund.risk,
            later.classid == SimClassId::Fund);
    }
    // The index funds (ETF) and the mixed fund drawn with the shares take house names and profiles; the
    // renaming draws nothing, so every price path stays.
    for (size_t n = 0; n < m_instruments.size(); ++n) {
        SimInstrument& i = m_instruments[n];
        const bool etf = i.classid == SimClassId::Fund && !fund(i.code);
        const bool mixed = i.classid == SimClassId::OpenFund && !fund(i.code);
        if (!etf && !mixed)
            continue;
        const uint64_t h = simTextHash(i.code, 47);
        const FundKind& kind = fundKind(mixed ? "3" : "8");
        const size_t house = h % houses.size();
        for (size_t k = 0;; ++k) {
            i.name = std::string(houses[house].prefix) + (etf ? kEtfTails[(h / 7 + k) % std::size(kEtfTails)] : kind.tails[(h / 7 + k) % std::size(kind.tails)]);
            if (k >= std::size(kEtfTails))
                i.name += std::to_string(k);
            if (fundNames.insert(i.name).second)
                break;
        }
        addProfile(n, &houses[house], kind, "0", kind.risk, etf);
    }
    std::sort(m_funds.begin(), m_funds.end(), [&](const SimFundProfile& a, const SimFundProfile& b) {
        return m_instruments[a.instrument].code < m_instruments[b.instrument].code;
    });
    for (size_t n = 0; n < m_instruments.size(); ++n)
        m_byCode.emplace(std::make_pair(m_instruments[n].code, m_instruments[n].market), n);
    for (size_t n = 0; n < m_instruments.size(); ++n)
        m_firstListing.emplace(m_instruments[n].code, n); // an earlier listing of the code stays

    // Boards.
    int nextId[6] = {};
    auto newBoard = [&](int category, const std::string& name) {
        SimBoard b;
        b.category = category;
        b.id = std::to_string(category + ++nextId[category / 1000]);
        b.name = name;
        m_boards.push_back(std::move(b));
        return m_boards.size() - 1;
    };
    std::map<std::string, size_t> industries;
    for (const auto& trade : kTrades) {
        if (!industries.count(trade.industry))
            industries[trade.industry] = newBoard(SimBoardCategory::Industry, trade.industry);
    }
    std::vector<size_t> areas, concepts;
    for (const char* area : kAreas)
        areas.push_back(newBoard(SimBoardCategory::Area, area));
    for (const char* name : kConcepts)
        concepts.push_back(newBoard(SimBoardCategory::Concept, name));
    size_t csi300 = newBoard(SimBoardCategory::Index, "沪深300");
    size_t sse50 = newBoard(SimBoardCategory::Index, "上证50");
    size_t csi500 = newBoard(SimBoardCategory::Index, "中证500");
    size_t szse100 = newBoard(SimBoardCategory::Index, "深证100");
    for (auto [instrument, trade] : shareTrades) {
        const SimInstrument& share = m_instruments[instrument];
        m_boards[industries[kTrades[trade].industry]].members.push_back(instrument);
        m_boards[areas[random.below(areas.size())]].members.push_back(instrument);
        for (int n = random.below(4); n > 0; --n) {
            auto& members = m_boards[concepts[random.below(concepts.size())]].members;
            if (std::find(members.begin(), members.end(), instrument) == members.end())
                members.push_back(instrument);
        }
        bool large = share.floatShares * share.basePrice > 1e11;
        if (large)
            m_boards[csi300].members.push_back(instrument);
        else if (random.below(3) == 0)
            m_boards[csi500].members.push_back(instrument);
        if (large && share.market == SimMarketId::Shanghai && m_boards[sse50].members.size() < 50)
            m_boards[sse50].members.push_back(instrument);
        if (share.market == SimMarketId::Shenzhen && (large || random.below(4) == 0) && m_boards[szse100].members.size() < 100)
            m_boards[szse100].members.push_back(instrument);
    }
}

std::optional<size_t> SimMarketUniverse::find(std::string_view code, std::optional<int> market) const
{
    if (market) {
        auto found = m_byCode.find({ std::string(code), *market });
        return found == m_byCode.end() ? std::nullopt : std::optional<size_t>(found->second);
    }
    auto first = m_firstListing.find(code);
    return first == m_firstListing.end() ? std::nullopt : std::optional<size_t>(first->second);
}

const SimBoard* SimMarketUniverse::board(std::string_view id) const
{
    for (const auto& b : m_boards) {
        if (b.id == id)
            return &b;
    }
    return nullptr;
}

int SimMarketUniverse::stepsPerDay(const SimInstrument& instrument) const
{
    int seconds = instrument.hongKongHours ? (kHongKongMorningClose - kMorningOpen) + (kHongKongClose - kAfternoonOpen)
                                           : (kMainlandMorningClose - kMorningOpen) + (kMainlandClose - kAfternoonOpen);
    return seconds / kStepSeconds;
}

SimMarketUniverse::Moment SimMarketUniverse::momentOf(const SimInstrument& instrument, double time, bool applyFrozen) const
{
    if (m_frozen && applyFrozen)
        time = kFrozenTime;
    double local = time + kBeijingOffset;
    auto date = int64_t(std::floor(local / 86400));
    int second = int(local - double(date) * 86400);
    int steps = stepsPerDay(instrument);
    // A day without trading shows the trading day before it, whole.
    int64_t day = SimCalendar::tradingDayOfCivilDay(date);
    if (!SimCalendar::isTradingDay(date))
        return { day, steps };
    if (!instrument.hongKongHours && second >= kOpeningCall && second < kMorningOpen)
        return { day, 0, false, true };
    if (second < kMorningOpen)
        return { day - 1, steps, true };
    int morningClose = instrument.hongKongHours ? kHongKongMorningClose : kMainlandMorningClose;
    int close = instrument.hongKongHours ? kHongKongClose : kMainlandClose;
    int elapsed;
    if (second < morningClose)
        elapsed = second - kMorningOpen;
    else if (second < kAfternoonOpen)
        elapsed = morningClose - kMorningOpen;
    else
        elapsed = (morningClose - kMorningOpen) + std::min(second, close) - kAfternoonOpen;
    return { day, std::min(elapsed / kStepSeconds, steps) };
}

double SimMarketUniverse::anchor(size_t n, int64_t day) const
{
    // The closing price of a day: slow waves with a little day-to-day noise, small enough that one day
    // never moves more than about 0.7 of the limit.
    const SimInstrument& i = m_instruments[n];
    double scale = scaleOf(i, 0.3, std::min(i.limit, 0.1) / 0.1);
    Random phases(hashOf(m_seed, 2, n));
    double d = double(day);
    double level = 0.2 * std::sin(2 * M_PI * d / 160 + 2 * M_PI * phases.uniform())
        + 0.1 * std::sin(2 * M_PI * d / 37 + 2 * M_PI * phases.uniform())
        + 0.03 * std::sin(2 * M_PI * d / 9 + 2 * M_PI * phases.uniform())
        + 0.012 * (2 * unit(hashOf(m_seed, 3, n, uint64_t(day))) - 1);
    return i.basePrice * std::exp(scale * level);
}

double SimMarketUniverse::scaleOf(const SimInstrument& i, double indexScale, double shareScale)
{
    if (i.swing)
        return *i.swing;
    return i.classid == SimClassId::Index ? indexScale : i.classid == SimClassId::Bond ? 0.05 : shareScale;
}

int64_t SimMarketUniverse::anchorCloseOf(size_t n, int64_t day) const
{
    int64_t ticks = std::llround(anchor(n, day) * double(power10(m_instruments[n].decimals)));
    return onSteps(n, std::max<int64_t>(ticks, 1));
}

std::pair<int64_t, int64_t> SimMarketUniverse::limitsOf(size_t n, int64_t previousClose) const
{
    double limit = m_instruments[n].limit;
    int64_t down = std::max<int64_t>(1, std::llround(double(previousClose) * (1 - limit)));
    int64_t up = std::llround(double(previousClose) * (1 + limit));
    if (m_instruments[n].classid == SimClassId::HongKongShare) {
        // Inside the band and on the step table, so that a price held to them stays on the table.
        int decimals = m_instruments[n].decimals;
        int64_t onDown = SimExchange::onHongKongStep(down, decimals), onUp = SimExchange::onHongKongStep(up, decimals);
        down = onDown < down ? SimExchange::hongKongStepUp(onDown, decimals) : onDown;
        up = onUp > up ? SimExchange::hongKongStepDown(onUp, decimals) : onUp;
    }
    return { down, up };
}

int64_t SimMarketUniverse::onSteps(size_t n, int64_t units) const
{
    const SimInstrument& instrument = m_instruments[n];
    return instrument.classid == SimClassId::HongKongShare ? SimExchange::onHongKongStep(units, instrument.decimals) : units;
}

int64_t SimMarketUniverse::stepAbove(size_t n, int64_t units) const
{
    const SimInstrument& instrument = m_instruments[n];
    return instrument.classid == SimClassId::HongKongShare ? SimExchange::hongKongStepUp(units, instrument.decimals) - units : 1;
}

SimDay SimMarketUniverse::summaryOf(size_t n, int64_t day) const
{
    const SimInstrument& instrument = m_instruments[n];
    SimDay d;
    d.day = day;
    d.date = dateOf(day);
    int64_t previous = anchorCloseOf(n, day - 1);
    d.previousClose = previous;
    auto [limitDown, limitUp] = limitsOf(n, previous);
    d.close = std::clamp(anchorCloseOf(n, day), limitDown, limitUp);

    Random random(hashOf(m_seed, 7, n, uint64_t(day)));
    bool index = instrument.classid == SimClassId::Index;
    double scale = scaleOf(instrument, 0.4, 1.0);
    double gap = std::log(double(d.close) / double(previous)) * 0.3 + 0.004 * scale * random.normal();
    d.open = onSteps(n, std::clamp<int64_t>(std::llround(double(previous) * std::exp(gap)), limitDown, limitUp));
    int64_t top = std::max(d.open, d.close), bottom = std::min(d.open, d.close);
    double reach = 0.008 * scale;
    d.high = onSteps(n, std::clamp<int64_t>(std::llround(double(top) * std::exp(reach * std::fabs(random.normal()))), top, limitUp));
    d.low = onSteps(n, std::clamp<int64_t>(std::llround(double(bottom) * std::exp(-reach * std::fabs(random.normal()))), limitDown, bottom));
    double lot = index ? 1 : 100;
    d.volume = std::max(lot, std::round(instrument.floatShares * instrument.turnover * std::exp(0.35 * random.normal()) / lot) * lot);
    // An index trades its members' shares: its amount follows their average price, not its level.
    constexpr double kIndexSharePrice = 12;
    d.amount = index ? d.volume * kIndexSharePrice
                     : double(dayValue(d, lot, stepAbove(n, d.low))) * lot / double(power10(instrument.decimals));
    return d;
}

std::shared_ptr<const SimMarketUniverse::DayPath> SimMarketUniverse::makePath(size_t n, int64_t day) const
{
    const SimInstrument& instrument = m_instruments[n];
    SimDay d = summaryOf(n, day);
    auto path = std::make_shared<DayPath>();
    path->previousClose = d.previousClose;
    std::tie(path->limitDown, path->limitUp) = limitsOf(n, d.previousClose);

    // The walk's working rows are kept for the next path this thread makes: a day of every instrument
    // then asks the allocator for no more than the paths it keeps.
    thread_local std::vector<double> walk, raw, weight, traded;
    thread_local std::vector<int64_t> price, lots;

    // A random walk from the open to the close (a bridge), then stretched above and below so that its
    // extremes are the day's high and low.
    int steps = stepsPerDay(instrument);
    Random random(hashOf(m_seed, 4, n, uint64_t(day)));
    double scale = scaleOf(instrument, 0.4, 1.0);
    walk.assign(size_t(steps + 1), 0.0);
    double sigma = 0.012 * scale / std::sqrt(double(steps));
    for (int s = 1; s <= steps; ++s)
        walk[size_t(s)] = walk[size_t(s - 1)] + sigma * random.normal();
    double previous = double(d.previousClose);
    double from = std::log(double(d.open) / previous), to = std::log(double(d.close) / previous);
    raw.resize(size_t(steps + 1));
    double highest = 0, lowest = HUGE_VAL;
    for (int s = 0; s <= steps; ++s) {
        double t = double(s) / steps;
        raw[size_t(s)] = previous * std::exp(from + (to - from) * t + walk[size_t(s)] - t * walk[size_t(steps)]);
        if (s > 0 && s < steps) {
            highest = std::max(highest, raw[size_t(s)]);
            lowest = std::min(lowest, raw[size_t(s)]);
        }
    }
    double top = double(std::max(d.open, d.close)), bottom = double(std::min(d.open, d.close));
    price.resize(size_t(steps + 1));
    price[0] = d.open;
    price[size_t(steps)] = d.close;
    for (int s = 1; s < steps; ++s) {
        double x = raw[size_t(s)];
        double y = x > top ? top + (x - top) * (double(d.high) - top) / (highest - top)
            : x < bottom  ? bottom - (bottom - x) * (bottom - double(d.low)) / (bottom - lowest)
                          : x;
        price[size_t(s)] = onSteps(n, std::clamp<int64_t>(std::llround(y), d.low, d.high));
    }
    // Where the walk never left the open-close range on one side, its nearest step touches the extreme.
    auto touch = [&](int64_t extreme, bool up) {
        if (steps < 2 || std::find(price.begin(), price.end(), extreme) != price.end())
            return;
        int best = 1;
        for (int s = 2; s < steps; ++s) {
            if (up ? price[size_t(s)] > price[size_t(best)] : price[size_t(s)] < price[size_t(best)])
                best = s;
        }
        price[size_t(best)] = extreme;
    };
    touch(d.high, true);
    touch(d.low, false);

    // The day's volume spread over the steps: busy at the open and the close, quieter at noon.
    bool index = instrument.classid == SimClassId::Index;
    double lot = index ? 1 : 100;
    weight.resize(size_t(steps + 1));
    double weights = 0;
    for (int s = 0; s <= steps; ++s) {
        double t = double(s) / steps;
        weight[size_t(s)] = (1 + 1.5 * (2 * t - 1) * (2 * t - 1)) * std::exp(0.5 * random.normal() - 0.125);
        weights += weight[size_t(s)];
    }
    traded.resize(size_t(steps + 1));
    double divisor = double(power10(instrument.decimals));
    double amountScale = 1;
    if (index) {
        // An index's steps all trade at its members' average price, whatever the weights.
        double assigned = 0;
        for (int s = 0; s <= steps; ++s) {
            traded[size_t(s)] = std::floor(d.volume * weight[size_t(s)] / weights / lot) * lot;
            assigned += traded[size_t(s)];
        }
        traded[size_t(steps)] += d.volume - assigned; // the closing auction takes what is left
        amountScale = d.volume > 0 ? d.amount / d.volume : 0;
    } else {
        // Every step trades at its own price, so a minute's, a bar's or the day's money over its volume
        // lies within its prices; the lots are spread so that the day's money is its summary's.
        const int64_t value = dayValue(d, lot, stepAbove(n, d.low));
        const int64_t missed = spreadLots(price, weight, std::llround(d.volume / lot), value, lots);
        for (int s = 0; s <= steps; ++s)
            traded[size_t(s)] = double(lots[size_t(s)]) * lot;
        // Only where the prices cannot make the money to the unit does a trace of it spread over all steps.
        if (missed != 0)
            amountScale = double(value) / double(value - missed);
    }

    path->averageDailyVolume = instrument.floatShares * instrument.turnover;
    path->index = index;
    path->divisor = divisor;
    path->lot = lot;
    path->amountScale = amountScale;
    path->dayAmount = d.amount;
    path->price.resize(size_t(steps + 1));
    path->volume.resize(size_t(steps + 1));
    double volume = 0;
    for (int s = 0; s <= steps; ++s) {
        path->price[size_t(s)] = int32_t(price[size_t(s)]);
        volume += traded[size_t(s)];
        path->volume[size_t(s)] = volume;
    }
    // The whole day's totals are the day's summary to the last digit.
    path->volume[size_t(steps)] = d.volume;
    path->checkpoints.reserve(size_t(steps / kCheckpointSteps + 1));
    StepFigures figures;
    for (int s = 0; s <= steps; ++s) {
        if (s % kCheckpointSteps == 0)
            path->checkpoints.push_back(figures);
        addStep(*path, s, figures);
    }
    return path;
}

std::shared_ptr<const SimMarketUniverse::DayPath> SimMarketUniverse::path(size_t n, int64_t day) const
{
    std::lock_guard lock(m_mutex);
    auto& paths = m_paths[day];
    if (paths.empty()) {
        paths.resize(m_instruments.size());
        // Only the latest days are kept: enough for the hour bars of a chart.
        while (m_paths.size() > 32)
            m_paths.erase(m_paths.begin()->first == day ? std::next(m_paths.begin()) : m_paths.begin());
    }
    auto& slot = m_paths[day][n];
    if (!slot)
        slot = makePath(n, day);
    return slot;
}

SimQuote SimMarketUniverse::quote(size_t n, double time) const { return quoteAt(n, time, true); }

SimQuote SimMarketUniverse::quoteAtWallTime(size_t n, double time) const { return quoteAt(n, time, false); }

SimQuote SimMarketUniverse::quoteAt(size_t n, double time, bool applyFrozen) const
{
    const SimInstrument& source = m_instruments[m_instruments[n].priceOf];
    const Moment at = momentOf(source, time, applyFrozen);
    if (source.classid != SimClassId::OpenFund)
        return quoteOfStep(n, at);
    // Nothing trades an open-end fund: its quote is the net value published after the day before.
    SimQuote q;
    q.instrument = n;
    q.date = dateOf(at.day);
    q.step = at.step;
    const double units = double(power10(source.decimals));
    const double latest = netValue(n, at.day - 1), previous = netValue(n, at.day - 2);
    q.previousClose = std::llround(previous * units);
    q.latest = q.open = q.high = q.low = q.fiveMinutesAgo = std::llround(latest * units);
    std::tie(q.limitDown, q.limitUp) = limitsOf(n, q.previousClose);
    // The change as the fund list has it, from the four-decimal values the price's units round.
    q.changePercent = previous > 0 ? (latest - previous) / previous * 100 : 0;
    return q;
}

SimQuote SimMarketUniverse::quoteOfStep(size_t n, Moment moment) const
{
    size_t source = m_instruments[n].priceOf;
    const SimInstrument& instrument = m_instruments[source];
    auto p = path(source, moment.day);
    int s = moment.step;
    int steps = stepsPerDay(instrument);

    const StepFigures f = figuresAt(*p, s);
    SimQuote q;
    q.instrument = n;
    q.previousClose = p->previousClose;
    q.limitUp = p->limitUp;
    q.limitDown = p->limitDown;
    // Before the open the exchange already takes orders for the coming session, inside its limits: the
    // last close's band. The day shown (its previous close, prices and bars) is still the last one.
    if (moment.beforeOpen)
        std::tie(q.limitDown, q.limitUp) = limitsOf(source, p->price[size_t(steps)]);
    q.open = p->price[0];
    q.high = f.high;
    q.low = f.low;
    q.latest = p->price[size_t(s)];
    q.fiveMinutesAgo = p->price[size_t(std::max(0, s - 300 / kStepSeconds))];
    q.volume = f.volume;
    q.amount = f.amount;
    q.innerVolume = f.inner;
    double expected = p->averageDailyVolume * double(s + 1) / double(steps + 1);
    q.volumeRatio = expected > 0 ? q.volume / expected : 0;
    if (instrument.classid != SimClassId::Index && instrument.floatShares > 0)
        q.turnoverRate = q.volume / instrument.floatShares * 100;
    // Buyers crowd in while the price climbs.
    double recent = double(q.latest - q.fiveMinutesAgo) / double(q.previousClose) * 2000;
    q.orderRatio = std::clamp(recent + 30 * (2 * unit(hashOf(m_seed, 5, source, uint64_t(moment.day * 4096 + s))) - 1), -100.0, 100.0);
    if (q.latest >= q.limitUp)
        q.orderRatio = 100;
    else if (q.latest <= q.limitDown)
        q.orderRatio = -100;

    q.date = dateOf(moment.day);
    int morning = (instrument.hongKongHours ? kHongKongMorningClose : kMainlandMorningClose) - kMorningOpen;
    int elapsed = s * kStepSeconds;
    q.secondOfDay = moment.openingCall ? kOpeningCall : elapsed <= morning ? kMorningOpen + elapsed : kAfternoonOpen + elapsed - morning;
    q.step = s;
    return q;
}

std::vector<SimQuote> SimMarketUniverse::recentSteps(size_t n, double time, int count) const
{
    Moment moment = momentOf(m_instruments[m_instruments[n].priceOf], time);
    std::vector<SimQuote> steps;
    for (int s = moment.step; s >= 0 && int(steps.size()) < count; --s)
        steps.push_back(quoteOfStep(n, { moment.day, s }));
    return steps;
}

SimBook SimMarketUniverse::book(const SimQuote& q) const
{
    SimBook book;
    const SimInstrument& instrument = m_instruments[m_instruments[q.instrument].priceOf];
    // No one bids for or offers an open-end fund: it is bought and redeemed at its net value.
    if (instrument.classid == SimClassId::OpenFund)
        return book;
    Random random(hashOf(m_seed, 6, q.instrument, uint64_t(q.date) * 4096 + uint64_t(q.step)));
    // The Hong Kong feed the broker buys carries the best bid and ask only, so every reply shows that one
    // level (the detail and the order page read no more); its ask is one step of the table up.
    const bool hongKong = instrument.classid == SimClassId::HongKongShare;
    const int depth = hongKong ? 1 : 5;
    int64_t bid = q.latest, ask = q.latest;
    for (int k = 0; k < depth; ++k) {
        if (k > 0)
            --bid;
        ask = hongKong ? SimExchange::hongKongStepUp(ask, instrument.decimals) : ask + 1;
        book.bid[k] = bid >= q.limitDown && bid > 0 ? bid : 0;
        book.ask[k] = ask <= q.limitUp ? ask : 0;
        book.bidVolume[k] = book.bid[k] ? 100 * (1 + random.below(3000)) : 0;
        book.askVolume[k] = book.ask[k] ? 100 * (1 + random.below(3000)) : 0;
    }
    return book;
}

std::string SimMarketUniverse::lastUpdateText(const SimQuote& quote)
{
    char text[32];
    std::snprintf(text, sizeof text, "%08d%02d%02d%02d", quote.date, quote.secondOfDay / 3600, quote.secondOfDay / 60 % 60,
        quote.secondOfDay % 60);
    return text;
}

std::vector<SimQuote> SimMarketUniverse::quotes(double time) const
{
    std::vector<SimQuote> all;
    all.reserve(m_instruments.size());
    for (size_t n = 0; n < m_instruments.size(); ++n)
        all.push_back(quote(n, time));
    return all;
}

int32_t SimMarketUniverse::dateOf(int64_t tradingDay) { return SimCalendar::dateOfCivilDay(SimCalendar::civilDayOfTradingDay(tradingDay)); }

int64_t SimMarketUniverse::tradingDayOf(int32_t date) { return SimCalendar::tradingDayOfCivilDay(SimCalendar::civilDayOfDate(date)); }

std::string SimMarketUniverse::beijingTimeText(double time)
{
    auto t = std::time_t(std::floor(time + kBeijingOffset));
    std::tm parts {};
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

double SimMarketUniverse::beijingDayStart(double time)
{
    return std::floor((time + kBeijingOffset) / 86400) * 86400 - kBeijingOffset;
}

SimMarketUniverse::Moment SimMarketUniverse::moment(size_t n, double time) const
{
    return momentOf(m_instruments[m_instruments[n].priceOf], time);
}

SimDay SimMarketUniverse::day(size_t n, Moment moment) const
{
    size_t source = m_instruments[n].priceOf;
    SimDay d;
    d.day = moment.day;
    d.date = dateOf(moment.day);
    if (moment.step >= stepsPerDay(m_instruments[source]))
        return summaryOf(source, moment.day);
    auto p = path(source, moment.day);
    int s = std::max(moment.step, 0);
    const StepFigures f = figuresAt(*p, s);
    d.previousClose = p->previousClose;
    d.open = p->price[0], d.high = f.high, d.low = f.low, d.close = p->price[size_t(s)];
    d.volume = f.volume, d.amount = f.amount;
    return d;
}

double SimMarketUniverse::closeOf(size_t n, int32_t date) const
{
    const SimDay whole = day(n, { tradingDayOf(date), std::numeric_limits<int>::max() });
    return static_cast<double>(whole.close) / static_cast<double>(power10(m_instruments[n].decimals));
}

std::vector<SimMinuteBar> SimMarketUniverse::minuteBars(size_t n, Moment moment, int minutes) const
{
    size_t source = m_instruments[n].priceOf;
    const SimInstrument& instrument = m_instruments[source];
    int steps = stepsPerDay(instrument);
    int morning = ((instrument.hongKongHours ? kHongKongMorningClose : kMainlandMorningClose) - kMorningOpen) / kStepSeconds;
    int upTo = std::clamp(moment.step, 0, steps);
    int perBar = std::max(1, minutes * 60 / kStepSeconds);
    auto p = path(source, moment.day);

    std::vector<SimMinuteBar> bars;
    int32_t date = dateOf(moment.day);
    int64_t previousClose = p->previousClose;
    int last = 0; // the step the previous bar ended on
    for (auto [begin, end] : { std::pair(0, morning), std::pair(morning, steps) }) {
        for (int stop = begin + perBar; last < upTo || (last == 0 && bars.empty()); stop += perBar) {
            int close = std::min({ stop, end, upTo });
            int first = bars.empty() ? 0 : last + 1;
            if (first > close)
                break;
            SimMinuteBar bar;
            bar.date = date;
            int ends = std::min(stop, end) * kStepSeconds;
            int second = ends <= morning * kStepSeconds ? kMorningOpen + ends : kAfternoonOpen + ends - morning * kStepSeconds;
            bar.hhmm = second / 3600 * 100 + second / 60 % 60;
            bar.previousClose = previousClose;
            bar.open = p->price[size_t(first)];
            bar.high = bar.low = bar.open;
            for (int s = first; s <= close; ++s) {
                bar.high = std::max<int64_t>(bar.high, p->price[size_t(s)]);
                bar.low = std::min<int64_t>(bar.low, p->price[size_t(s)]);
            }
            bar.close = p->price[size_t(close)];
            bar.volume = p->volume[size_t(close)] - (bars.empty() ? 0 : p->volume[size_t(last)]);
            bar.amount = figuresAt(*p, close).amount - (bars.empty() ? 0 : figuresAt(*p, last).amount);
            bars.push_back(bar);
            previousClose = bar.close;
            last = close;
            if (stop >= end)
                break;
        }
    }
    return bars;
}
