#include "sim/SimNews.h"
#include "sim/RecordSetWriter.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSDateFormatter.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimMarket.h"

#include <algorithm>
#include <cmath>

namespace {


const char* const kHeadlines[] = {
    "市场情绪回暖 资金持续流入",
    "多家机构发布最新策略展望",
    "政策预期升温 相关板块走强",
    "成交量温和放大 结构性行情延续",
    "业绩预告密集披露 关注优质标的",
    "外资持续加仓 核心资产受青睐",
    "监管发布新规 规范市场秩序",
    "新股发行节奏平稳 打新热情不减",
};

const char* const kStockHeadlines[] = {
    "发布年度业绩快报",
    "获机构调研 关注度提升",
    "公告重大合同进展",
};

std::vector<std::string> splitBars(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        if (bar == std::string::npos)
            bar = text.size();
        if (bar > start)
            parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    return parts;
}

bool digits(const std::string& text)
{
    return !text.empty() && text.size() <= 9 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int64_t numberOr(const std::string& text, int64_t fallback)
{
    return digits(text) ? std::stoll(text) : fallback;
}

std::string pubdate(double time)
{
    return NSDateFormatter("yyyy-MM-dd HH:mm:ss.SSS").stringFromDate(NSDate::dateWithTimeIntervalSince1970(std::floor(time)));
}

RecordSetWriter pageSet(const std::vector<SimArticle>& articles)
{
    RecordSetWriter set;
    set.addColumn(ColumnType::UnicodeText, "ID").addColumn(ColumnType::UnicodeText, "REPORTTITLE").addColumn(ColumnType::UnicodeText, "ABSTRACT").addColumn(ColumnType::UnicodeText, "PUBDATE")
        .addColumn(ColumnType::UnicodeText, "NEWSCATEGORY");
    for (const auto& a : articles)
        set.addRecord({ Value(a.id), Value(a.title), Value(a.body.substr(0, a.body.find('\n'))), Value(a.pubdate), Value(a.category) });
    return set;
}

SimReply newsFailure(const std::string& text) { return SimReply({ SimReply::errorSet(text, text) }); }

} // namespace

SimNews::SimNews(SimInformation& information, SimMarket& market)
    : m_information(information)
    , m_market(market)
{
    const std::pair<const char*, const char*> titles[] = {
        { "1001", "要闻" }, { "1002", "自选股" }, { "1003", "操盘必读" }, { "1004", "行业研究" },
        { "1005", "宏观经济" }, { "1006", "公司新闻" }, { "1007", "基金动态" }, { "1008", "港股资讯" }, { "1009", "期货要闻" },
    };
    for (const auto& [code, title] : titles) {
        SimNewsColumn column { code, title, { std::string(code) + "01", std::string(code) + "02" }, 0 };
        // The headline column runs to three pages (20, 20, 5), the others to one or two.
        column.articlesPerCategory = column.code == "1001" ? 23 : 12;
        m_columns.push_back(std::move(column));
    }
    m_helpTexts["help_wxtx"] = "本应用所载资讯仅供参考，不构成任何投资建议。投资者据此操作，风险自担。\n"
                               "本公司力求资讯准确可靠，但对其准确性、完整性不作任何保证。\n"
                               "市场有风险，投资需谨慎。";
}

void SimNews::install(BrokerSimulator& simulator)
{
    simulator.addHandler(504, 5, [this](const SimRequest& r) { return helpText(r); });
    simulator.addHandler(504, 76, [this](const SimRequest& r) { return columnList(r); });
    simulator.addHandler(504, 77, [this](const SimRequest& r) { return categories(r); });
    simulator.addHandler(504, 78, [this](const SimRequest& r) { return page(r, false); });
    simulator.addHandler(504, 79, [this](const SimRequest& r) { return page(r, true); });
    simulator.addHandler(504, 81, [this](const SimRequest& r) { return titleList(r); });
}

std::vector<SimNewsColumn> SimNews::columns() const
{
    std::lock_guard lock(m_mutex);
    return m_columns;
}

void SimNews::setColumns(std::vector<SimNewsColumn> columns)
{
    std::lock_guard lock(m_mutex);
    m_columns = std::move(columns);
}

void SimNews::setHelpText(const std::string& alias, const std::string& text)
{
    std::lock_guard lock(m_mutex);
    m_helpTexts[alias] = text;
}

void SimNews::setArticleSpacing(double seconds)
{
    std::lock_guard lock(m_mutex);
    m_spacing = seconds;
}

const SimNewsColumn* SimNews::columnOfCategory(const std::string& category) const
{
    for (const auto& column : m_columns) {
        if (std::find(column.categories.begin(), column.categories.end(), category) != column.categories.end())
            return &column;
    }
    return nullptr;
}

SimArticle SimNews::article(const std::string& category, int64_t slot) const
{
    const SimNewsColumn* column = columnOfCategory(category);
    size_t which = static_cast<size_t>(std::find(column->categories.begin(), column->categories.end(), category) - column->categories.begin());
    SimArticle a;
    a.id = category + std::to_string(slot);
    a.category = category;
    a.title = column->title + "：" + kHeadlines[static_cast<size_t>(slot + static_cast<int64_t>(which) * 3) % std::size(kHeadlines)];
    a.source = which == 0 ? "证券时报" : "上海证券报";
    a.pubdate = pubdate(slotTime(*column, which, slot));
    a.body = "  " + a.title + "。\r\n分析人士指出，" + column->title + "方面近期值得关注。\n" + "更多内容请关注后续报道。";
    return a;
}

double SimNews::slotTime(const SimNewsColumn& column, size_t which, int64_t slot) const
{
    // The categories of a column take turns, one article every spacing.
    const double period = spacing() * static_cast<double>(column.categories.size());
    return static_cast<double>(slot) * period + spacing() * static_cast<double>(which);
}

int64_t SimNews::newestSlot(const SimNewsColumn& column, size_t which, double now) const
{
    const double period = spacing() * static_cast<double>(column.categories.size());
    return static_cast<int64_t>(std::floor((now - spacing() * static_cast<double>(which)) / period));
}

double SimNews::spacing() const { return std::max(m_spacing, 1.0); }

std::vector<SimArticle> SimNews::articlesOf(const std::vector<std::string>& categories, double now) const
{
    std::lock_guard lock(m_mutex);
    std::vector<SimArticle> articles;
    for (const auto& category : categories) {
        const SimNewsColumn* column = columnOfCategory(category);
        if (!column)
            continue;
        // The headline column's second category is one article short, so it holds 45 in all.
        bool last = category == column->categories.back() && column->code == "1001";
        int count = column->articlesPerCategory - (last ? 1 : 0);
        size_t which = static_cast<size_t>(std::find(column->categories.begin(), column->categories.end(), category) - column->categories.begin());
        const int64_t newest = newestSlot(*column, which, now);
        for (int64_t slot = newest; slot > newest - count; --slot)
            articles.push_back(article(category, slot));
    }
    std::stable_sort(articles.begin(), articles.end(), [](const SimArticle& a, const SimArticle& b) { return a.pubdate > b.pubdate; });
    return articles;
}

std::vector<SimArticle> SimNews::articlesAbout(const std::vector<std::string>& codes, double now) const
{
    std::lock_guard lock(m_mutex);
    std::vector<SimArticle> articles;
    std::set<std::string> seen;
    const auto& universe = m_market.universe();
    // Each stock has an article every three spacings, its turn set by its code, so an article's time
    // follows from its id whatever list asks for it.
    const double period = 3 * spacing();
    for (const auto& code : codes) {
        if (!digits(code) || !seen.insert(code).second)
            continue;
        auto found = universe.find(code);
        std::string name = found ? universe.instruments()[*found].name : code;
        const double turn = static_cast<double>(std::stoll(code) % 3) * spacing() + 30;
        const auto newest = static_cast<int64_t>(std::floor((now - turn) / period));
        for (int64_t slot = newest; slot > newest - 2; --slot) {
            SimArticle a;
            a.id = "9" + code + std::to_string(slot);
            a.category = m_columns.size() > 1 && !m_columns[1].categories.empty() ? m_columns[1].categories[0] : std::string();
            a.title = name + "(" + code + ")" + kStockHeadlines[static_cast<size_t>(slot) % std::size(kStockHeadlines)];
            a.source = "证券日报";
            a.pubdate = pubdate(static_cast<double>(slot) * period + turn);
            a.body = a.title + "。\n详情请见公司公告。";
            articles.push_back(std::move(a));
        }
    }
    std::stable_sort(articles.begin(), articles.end(), [](const SimArticle& a, const SimArticle& b) { return a.pubdate > b.pubdate; });
    return articles;
}

void SimNews::publish(const std::vector<SimArticle>& articles)
{
    std::vector<SimArticle> fresh;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& a : articles) {
            if (m_published.insert(a.id).second)
                fresh.push_back(a);
        }
    }
    for (auto& a : fresh)
        m_information.addArticle(std::move(a));
}

SimReply SimNews::columnList(const SimRequest& request)
{
    if (request.parameters.valueOr("constlevel") != "1")
        return newsFailure("栏目级别错误");
    std::lock_guard lock(m_mutex);
    RecordSetWriter set;
    set.addColumn(ColumnType::UnicodeText, "ConstCode").addColumn(ColumnType::UnicodeText, "Constdesc");
    for (const auto& column : m_columns)
        set.addRecord({ Value(column.code), Value(column.title) });
    return SimReply({ set });
}

SimReply SimNews::categories(const SimRequest& request)
{
    std::string code = request.parameters.valueOr("constcode");
    std::lock_guard lock(m_mutex);
    for (const auto& column : m_columns) {
        if (column.code == code) {
            RecordSetWriter set;
            set.addColumn(ColumnType::UnicodeText, "ConstCode").addColumn(ColumnType::UnicodeText, "Constdesc");
            for (size_t i = 0; i < column.categories.size(); ++i)
                set.addRecord({ Value(column.categories[i]), Value(column.title + std::to_string(i + 1)) });
            return SimReply({ set });
        }
    }
    return newsFailure("栏目不存在");
}

SimReply SimNews::page(const SimRequest& request, bool byStocks)
{
    const auto& p = request.parameters;
    int64_t page = numberOr(p.valueOr("curpage"), 1);
    int64_t rows = numberOr(p.valueOr("pagerows"), 20);
    if (page < 1 || rows < 1 || rows > 1000)
        return newsFailure("分页参数错误");
    double now = Clock::current().now();
    std::vector<SimArticle> all = byStocks ? articlesAbout(splitBars(p.valueOr("Stocklist")), now)
                                           : articlesOf(splitBars(p.valueOr("NewsCategory")), now);
    std::vector<SimArticle> shown;
    size_t first = static_cast<size_t>((page - 1) * rows);
    for (size_t i = first; i < all.size() && i < first + static_cast<size_t>(rows); ++i)
        shown.push_back(all[i]);
    publish(shown);
    return SimReply({ pageSet(shown) });
}

SimReply SimNews::helpText(const SimRequest& request)
{
    std::lock_guard lock(m_mutex);
    auto found = m_helpTexts.find(request.parameters.valueOr("alias"));
    if (found == m_helpTexts.end())
        return newsFailure("帮助信息不存在");
    RecordSetWriter set;
    set.addColumn(ColumnType::UnicodeText, "cm_scont_cont");
    set.addRecord({ Value(found->second) });
    return SimReply({ set });
}

SimReply SimNews::titleList(const SimRequest& request)
{
    // The article ids as numbers, then the titles: what a link-defined news list reads by position.
    std::vector<SimArticle> all = articlesOf(splitBars(request.parameters.valueOr("NewsCategory")), Clock::current().now());
    if (all.size() > 20)
        all.resize(20);
    publish(all);
    RecordSetWriter set;
    set.addColumn(ColumnType::Int64, "ID").addColumn(ColumnType::UnicodeText, "REPORTTITLE");
    for (const auto& a : all)
        set.addRecord({ Value(int64_t(std::stoll(a.id))), Value(a.title) });
    return SimReply({ set });
}
