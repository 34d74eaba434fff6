#pragma once
// The column rules of the report-grid lists: which fields of a record set show, under which titles and
// in which order, the text a coded value shows, and where the grid's fixed first column cuts a row. The
// query table and the Hong Kong and NEEQ lists collect their columns here, each with its own rules.
// Main thread only.
#include "platform/graphics/UIColor.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class RMQTTableView;

struct QueryColumn {
    int64_t field { 0 };
    std::string name;
    std::string title;
};

// A coded field's texts: a listed code shows its text, any other value `otherwise` (the value itself
// when unset, so an unknown code is still seen).
struct QueryValueTexts {
    std::map<std::string, std::string> codes;
    std::optional<std::string> otherwise {};
    std::string text(const std::string& value) const;
};

struct QueryColumnRules {
    // A field put at a position after the walk. `lastWhenShort`: with fewer fields than the position
    // before it, it goes last (else it stays where it stood); `evenHidden` brings in a field the walk
    // skipped, under its description.
    struct Move {
        std::string name;
        size_t position { 0 };
        bool lastWhenShort { false };
        bool evenHidden { false };
    };

    std::set<std::string> hidden;
    // Further skips by name and (trimmed) title.
    std::function<bool(const std::string& name, const std::string& title)> skip;
    // Titles replaced by field name.
    std::map<std::string, std::string> titles;
    // Further title changes, after the replacements.
    std::function<std::string(const std::string& name, const std::string& title)> retitle;
    std::vector<Move> moves;
    // Coded fields by name, and fields whose value is reformatted.
    std::map<std::string, QueryValueTexts> values;
    std::map<std::string, std::function<std::string(const std::string&)>> formats;
    // The last collected column is not shown (neither its title nor its cells).
    bool cutLast { false };

    // The cell text of a value of the named field.
    std::string cellText(const std::string& name, const std::string& value) const;
};

// The fields of a record set as (name, description), in reply order.
template <typename Set> std::vector<std::pair<std::string, std::string>> queryFieldsOf(const Set& set)
{
    std::vector<std::pair<std::string, std::string>> fields;
    for (int64_t i = 0; i < set.fieldCount(); ++i)
        fields.emplace_back(set.getFieldNameAtIndex(i), set.getFieldDescAtIndex(i));
    return fields;
}

// The shown columns: the fields walked in order, hidden and skipped ones left out, titled by their
// trimmed description unless replaced, then the moves applied in order.
std::vector<QueryColumn> collectQueryColumns(const std::vector<std::pair<std::string, std::string>>& fields, const QueryColumnRules& rules);

// Where a grid's data columns start: after name and code (first-column type 0) or after the name.
size_t queryDataStart(int firstColumnType);

// Fills the grid: titles (the corner title the first), then one row of cells per record with its
// colours, cut by the grid's first-column type; the last column cut when the rules say so.
void fillQueryGrid(RMQTTableView& grid, std::vector<std::string> titles, const std::vector<std::vector<std::string>>& rows,
    const std::vector<std::vector<UIColor>>& colours, bool cutLast);

// The value tables of the Hong Kong and NEEQ lists.
namespace QueryCodes {
// "charge_type": 0, 1 and 2 named, any other number as it came; a text that reads as no number counts as 0.
std::string chargeType(const std::string& value);
// "entrust_status".
const QueryValueTexts& orderStatus();
// "entrust_prop" of the Hong Kong connect.
const QueryValueTexts& hongKongOrderType();
// "real_status" of deals.
const QueryValueTexts& dealStatus();
// "stock_type".
const QueryValueTexts& stockType();
// NEEQ "entrust_type" and "entrust_prop".
const QueryValueTexts& neeqOrderKind();
const QueryValueTexts& neeqOrderProperty();
// "bsflag": "B" a buy, anything else a sale.
const QueryValueTexts& buySale();
// The cash product's lists: "ofcash_status" (the trigger status, 0 正常, 1 停止) and "ofund_type" (the
// product rows' "m"); other values as sent.
const QueryValueTexts& cashTriggerStatus();
const QueryValueTexts& cashProductType();
// The report lists' "deal_status", "hkdc_business_type" and "hkdc_report_type": an unlisted code shows nothing.
const QueryValueTexts& reportStatus();
const QueryValueTexts& reportBusiness();
const QueryValueTexts& reportKind();
}
