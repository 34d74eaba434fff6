/*
 * Turns a reply's fields into shown columns and raw values into cell texts, and lays the result
 * into the grid. Collecting filters and titles the fields, then applies the moves; each column
 * keeps its index in the reply, so screen order may differ from data order. Filling cuts titles,
 * cells and colours by one shared rule to keep them aligned, and reads the grid's first-column
 * type, which must be set beforehand. The code tables are built on first use and then shared
 * unchanged.
 */
#include "trade/kit/QueryColumns.h"

#include "network/SharedFunctions.h"
#include "platform/foundation/StringUtilities.h"
#include "uikit/RMQTTableView.h"

#include <algorithm>
#include <charconv>

std::string QueryValueTexts::text(const std::string& value) const
{
    // The match is exact, case included: in stockType "H" is 国债回款 while "h" is H股.
    if (auto found = codes.find(value); found != codes.end())
        return found->second;
    return otherwise.value_or(value);
}

std::string QueryColumnRules::cellText(const std::string& name, const std::string& value) const
{
    // A value table wins over a format for the same field, and its text is returned untouched,
    // without the zero handling the other two paths get.
    if (auto table = values.find(name); table != values.end())
        return table->second.text(value);
    if (auto format = formats.find(name); format != formats.end())
        return unsignedZeroText(format->second(value));
    return unsignedZeroText(value);
}

std::vector<QueryColumn> collectQueryColumns(const std::vector<std::pair<std::string, std::string>>& fields, const QueryColumnRules& rules)
{
    std::vector<QueryColumn> columns;
    // Builds the column for field `i` of the reply. The title passes through three stages, each
    // seeing the result of the one before: trimmed description, replacement by name, then
    // `retitle`.
    auto titled = [&](int64_t i) {
        const std::string& name = fields[static_cast<size_t>(i)].first;
        std::string title = stringByTrimmingWhitespace(fields[static_cast<size_t>(i)].second);
        if (auto replaced = rules.titles.find(name); replaced != rules.titles.end())
            title = replaced->second;
        if (rules.retitle)
            title = rules.retitle(name, title);
        return QueryColumn { i, name, title };
    };
    for (int64_t i = 0; i < static_cast<int64_t>(fields.size()); ++i) {
        const std::string& name = fields[static_cast<size_t>(i)].first;
        if (rules.hidden.contains(name))
            continue;
        // The skip rule sees the reply's own trimmed description, not a replaced title, so it must
        // be written against what the server sends.
        if (rules.skip && rules.skip(name, stringByTrimmingWhitespace(fields[static_cast<size_t>(i)].second)))
            continue;
        columns.push_back(titled(i));
    }
    // Each move works on the result of the one before: x to 0 and then y to 0 gives y, x. Only the
    // first column of that name is moved.
    for (auto& move : rules.moves) {
        auto at = std::find_if(columns.begin(), columns.end(), [&](const QueryColumn& c) { return c.name == move.name; });
        std::optional<QueryColumn> column;
        size_t before = columns.size();
        if (at != columns.end()) {
            before = static_cast<size_t>(at - columns.begin());
            // The column is copied before the erase, which would shift its neighbour into the slot
            // `at` points to.
            column = *at;
            columns.erase(at);
        } else if (move.evenHidden) {
            // A field brought back this way gets the same titling as a walked one. `before` stays
            // at the column count, so a position past the end puts it last.
            auto field = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == move.name; });
            if (field != fields.end())
                column = titled(field - fields.begin());
        }
        // The reply has no such field, or it was left out and may not be brought back: the move
        // does nothing.
        if (!column)
            continue;
        size_t position = move.position;
        // Without `lastWhenShort` a column only moves left. In a, b, c, d, moving d to 1 gives a,
        // d, b, c, while moving a to 2 leaves it at 0. With the flag, a to 2 gives b, c, a, d, as
        // the position counts after the removal, and a to 9 ends last.
        if (position > before && !move.lastWhenShort)
            position = before;
        columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(std::min(position, columns.size())), *column);
    }
    return columns;
}

size_t queryDataStart(int firstColumnType) { return firstColumnType == 0 ? 2 : 1; }

void fillQueryGrid(RMQTTableView& grid, std::vector<std::string> titles, const std::vector<std::vector<std::string>>& rows,
    const std::vector<std::vector<UIColor>>& colours, bool cutLast)
{
    const size_t first = queryDataStart(grid.myTableFirstColType());
    // Cuts any row-shaped list to its data columns. Five items with `first` 2 and `cutLast` leave
    // items 2 and 3. A list too short gives an empty one instead of a reversed range, and the test
    // on `end` keeps an empty list from wrapping below zero.
    auto dataOf = [&](const auto& all) {
        using Items = std::decay_t<decltype(all)>;
        size_t end = all.size();
        if (cutLast && end > 0)
            --end;
        return first < end ? Items(all.begin() + static_cast<std::ptrdiff_t>(first), all.begin() + static_cast<std::ptrdiff_t>(end)) : Items();
    };
    grid.RemoveAllContents();
    auto dataTitles = dataOf(titles);
    grid.appendTopTitles(dataTitles);
    // The corner takes the first title from the uncut list. With first-column type 0 the second
    // title, that of the code, goes neither to the corner nor to the data titles.
    grid.setTitleName(titles.empty() ? std::string() : titles.front());
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto& cells = rows[r];
        std::string name = cells.empty() ? std::string() : cells[0];
        // Only type 0 has a code beside the name; otherwise the second cell is already data. Both
        // are read from the uncut cells, so `cutLast` cannot remove them.
        std::string code = first == 2 && cells.size() > 1 ? cells[1] : std::string();
        // Colours are given per cell, name and code included, so they need the same cut to stay on
        // their columns. Rows beyond the colour list get none.
        std::vector<UIColor> rowColours = r < colours.size() ? dataOf(colours[r]) : std::vector<UIColor>();
        grid.appendRowItems(dataOf(cells), 100, name, code, rowColours);
    }
    grid.SetcolumnArrayWidth();
    grid.setappendTopTitles(dataTitles);
    // Loading comes last, when titles, rows and widths are all in the grid.
    grid.loadData();
}

namespace QueryCodes {

std::string chargeType(const std::string& value)
{
    int number = 0;
    auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), number);
    // An empty text or one like "abc" ends up as 0 and shows "0-前端收费". Parsing stops at the first
    // non-digit, so "1.0" counts as 1; "7" and "-1" fall outside the names and come back as they
    // were.
    if (problem != std::errc() || end == value.data())
        number = 0;
    static const char* const kNames[] = { "0-前端收费", "1-后端收费", "2-混合方式" };
    return number >= 0 && number <= 2 ? std::string(kNames[number]) : value;
}

const QueryValueTexts& orderStatus()
{
    // The table is static, so the returned reference stays valid for later calls. With no fallback
    // text, an unlisted status shows its own code.
    static const QueryValueTexts texts { { { "0", "未报" }, { "1", "待报" }, { "2", "已报" }, { "3", "已报待撤" }, { "4", "部成待撤" }, { "5", "部撤" },
        { "6", "已撤" }, { "7", "部成" }, { "8", "已成" }, { "9", "废单" }, { "C", "正报" }, { "D", "撤废" }, { "G", "单腿成交" },
        { "U", "已确认待撤" }, { "V", "已确认" }, { "W", "待确认" }, { "X", "预成交" }, { "Y", "购回待确认" }, { "Z", "已购回" },
        { "A", "已报待改" }, { "B", "预埋单撤单" }, { "E", "部成待改" }, { "F", "预埋单废单" }, { "H", "待审核" }, { "J", "复核未通过" } } };
    return texts;
}

const QueryValueTexts& hongKongOrderType()
{
    static const QueryValueTexts texts { { { "HKN", "港股订单申报" }, { "HKO", "港股零股订单申报" } } };
    return texts;
}

const QueryValueTexts& dealStatus()
{
    // Codes mean different things from table to table: "2" is 废单 here but 已报 in orderStatus, so
    // the tables cannot stand in for each other.
    static const QueryValueTexts texts { { { "0", "成交" }, { "2", "废单" }, { "4", "确认" } } };
    return texts;
}

const QueryValueTexts& stockType()
{
    static const QueryValueTexts texts { { { "0", "股票" }, { "1", "基金" }, { "2", "红利" }, { "3", "配股权证" }, { "4", "普通申购" },
        { "5", "申购回款" }, { "6", "投资基金" }, { "7", "增发申购" }, { "8", "特殊业务" }, { "9", "记账国债" }, { "A", "基金申赎" },
        { "B", "基金设红" }, { "C", "跨市转托" }, { "D", "交易权证" }, { "E", "申购配号" }, { "F", "行权权证" }, { "G", "国债申购" },
        { "H", "国债回款" }, { "I", "国债分销" }, { "J", "基金申购" }, { "K", "基金认购" }, { "L", "LOF基金" }, { "M", "ETF认购" },
        { "N", "ETF申赎" }, { "O", "基金转换" }, { "P", "配售申购" }, { "Q", "企债回购" }, { "R", "指定交易" }, { "S", "认购款" },
        { "T", "ETF基金" }, { "U", "企业债券" }, { "V", "ETF资金" }, { "W", "国债预发行" }, { "X", "凭证国债" }, { "Y", "企业转债" },
        { "Z", "国债回购" }, { "-", "国债购回" }, { "+", "企债购回" }, { "a", "私募债" }, { "c", "创业板" }, { "f", "质押代码" },
        { "h", "H股" }, { "i", "货币ETF申赎" }, { "j", "货币ETF基金" }, { "k", "国债ETF申赎" }, { "l", "国债ETF基金" },
        { "m", "资管份额转让" }, { "u", "公司债" }, { "x", "固收品种" }, { "z", "报价股份" }, { "~", "信用划转" } } };
    return texts;
}

const QueryValueTexts& neeqOrderKind()
{
    static const QueryValueTexts texts { { { "0", "委托" }, { "1", "查询" }, { "2", "撤单" }, { "3", "补单" }, { "4", "确认" }, { "5", "大宗" },
        { "6", "信用融资" }, { "7", "信用融券" }, { "8", "信用平仓" }, { "9", "信用交易" }, { "A", "撤单补单" }, { "B", "改单" },
        { "G", "期权强制平仓" } }, std::nullopt };
    return texts;
}

const QueryValueTexts& neeqOrderProperty()
{
    // The keys are lower case; an upper-case "A" finds nothing and shows as "A".
    static const QueryValueTexts texts { { { "a", "意向委托" }, { "b", "定价委托" }, { "c", "确认委托" }, { "d", "限价委托" }, { "e", "互报确认委托" } }, std::nullopt };
    return texts;
}

const QueryValueTexts& buySale()
{
    // The fallback is a real text here, so an empty flag or a lower-case "b" also shows 卖出.
    static const QueryValueTexts texts { { { "B", "买入" } }, "卖出" };
    return texts;
}

const QueryValueTexts& cashTriggerStatus()
{
    static const QueryValueTexts texts { { { "0", "正常" }, { "1", "停止" } } };
    return texts;
}

const QueryValueTexts& cashProductType()
{
    static const QueryValueTexts texts { { { "m", "现金管理产品" } } };
    return texts;
}

const QueryValueTexts& reportStatus()
{
    // An empty fallback differs from an unset one: "3" gives a blank cell here, where an unset
    // fallback would show "3".
    static const QueryValueTexts texts { { { "0", "未报" }, { "1", "待报" }, { "2", "已报" }, { "8", "成功" }, { "9", "失败" } }, "" };
    return texts;
}

const QueryValueTexts& reportBusiness()
{
    static const QueryValueTexts texts { { { "H62", "港股通投票申报业务回报" }, { "H63", "公司收购申报业务回报" }, { "H64", "公开招股申报业务" },
                                             { "H65", "供股行权申报业务" }, { "H66", "红利现金选择权申报业务" } },
        "" };
    return texts;
}

const QueryValueTexts& reportKind()
{
    static const QueryValueTexts texts { { { "HSB", "申报" }, { "HCX", "查询" }, { "HCD", "撤销" } }, "" };
    return texts;
}

}
