/*
 * Turns a list answer into a record set and a record set into a filled grid. takeHKListAnswer
 * decodes the bytes and keeps the first set; showHKList then walks a set with the page's column
 * rules, gathering titles, texts and colours side by side before one call hands them to the grid.
 * The walk moves the set's own cursor, so a caller must not count on its current record
 * afterwards.
 */
#include "trade/kit/HKListConventions.h"

#include "network/KAVParamter.h"
#include "network/SharedFunctions.h"
#include "shell/KAVViewControllers.h"
#include "uikit/RMQTTableView.h"

std::string hkSessionTail() { return "&" + KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or(""); }

bool takeHKListAnswer(KAVViewControllers& page, const Bytes& data, std::shared_ptr<RMQTTCRS>& kept)
{
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage("数据解析错误!", std::nullopt);
        return false;
    }
    kept = sets[0];
    if (kept->isError()) {
        showAlertMessage(kept->getError().value_or(""), std::nullopt);
        kept = nullptr;
        return false;
    }
    // An empty set still counts as taken: the result is true and `kept` holds a set without
    // records.
    if (kept->rowsAffected() == 0)
        page.showClearSuccess("没有相关记录!");
    return true;
}

void showHKList(RMQTTableView& grid, RMQTTCRS& set, const QueryColumnRules& rules,
    const std::function<std::optional<UIColor>(const QueryColumn&, const std::string& value)>& colour,
    const std::optional<HKTickList>& ticks)
{
    auto columns = collectQueryColumns(queryFieldsOf(set), rules);
    std::vector<std::string> titles;
    // A leading empty column stands for the check box; the grid's cut of its first column takes it off.
    if (ticks)
        titles.push_back(ticks->corner);
    for (auto& column : columns)
        titles.push_back(column.title);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::vector<UIColor>> colours;
    // `shown` and toStringAtIndex both read the record the cursor stands on. A refused record adds
    // neither texts nor colours, so the two lists stay in step.
    for (bool more = set.fetchFirst(); more; more = set.fetchNext()) {
        if (ticks && ticks->shown && !ticks->shown(set))
            continue;
        std::vector<std::string> cells;
        std::vector<UIColor> cellColours;
        // Keeps a row as long as the titles: three collected columns give four titles and four
        // cells.
        if (ticks) {
            cells.emplace_back();
            cellColours.push_back(UIColor::grayColor());
        }
        for (auto& column : columns) {
            const std::string value = set.toStringAtIndex(column.field).value_or("");
            cells.push_back(rules.cellText(column.name, value));
            // The page judges the value as received, not the text that cellText made of it.
            std::optional<UIColor> own = colour ? colour(column, value) : std::nullopt;
            cellColours.push_back(own.value_or(UIColor::grayColor()));
        }
        rows.push_back(std::move(cells));
        colours.push_back(std::move(cellColours));
    }
    fillQueryGrid(grid, titles, rows, colours, rules.cutLast);
}
