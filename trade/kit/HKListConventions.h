#pragma once
// What the Hong Kong connect lists share: the request's session tail, taking a list answer (the alert for
// an undecodable or error answer, the notice for an empty one) and filling the grid from a record set by a
// page's column rules, every cell grey unless the page colours it. Main thread only.
#include "network/RMQTTCRS.h"
#include "platform/foundation/Bytes.h"
#include "trade/kit/QueryColumns.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class KAVViewControllers;
class RMQTTableView;

// "&" and the normal account's session string.
std::string hkSessionTail();

// The answer's first set into `kept`; false after the alert: "数据解析错误!" when nothing decodes (`kept`
// stays), the set's message when it is an error set (`kept` dropped). An empty set shows "没有相关记录!".
bool takeHKListAnswer(KAVViewControllers& page, const Bytes& data, std::shared_ptr<RMQTTCRS>& kept);

// A list whose first column holds only each row's check box: the corner title over it, every collected
// column a data column, and only the records `shown` accepts (read at the set's current record) as rows.
struct HKTickList {
    std::string corner;
    std::function<bool(RMQTTCRS&)> shown;
};

// The grid filled from every record of the set by the rules; `colour` may give a cell's colour.
void showHKList(RMQTTableView& grid, RMQTTCRS& set, const QueryColumnRules& rules,
    const std::function<std::optional<UIColor>(const QueryColumn&, const std::string& value)>& colour = {},
    const std::optional<HKTickList>& ticks = std::nullopt);
