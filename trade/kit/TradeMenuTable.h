#pragma once
// The plain trade menus' look (the other-business menu, the exchange-listed fund menu, the cash-product
// menu): a table without separators under the whole view but its last 40 points, and 50-point rows with
// a disclosure mark, a 17-point dark grey title and a light line at the bottom. Main thread only.
#include <memory>
#include <string>

class KAVViewControllers;
class UITableView;
class UITableViewCell;

namespace TradeMenuTable {

// The menu table in the screen's view, the screen its delegate and data source.
std::shared_ptr<UITableView> make(KAVViewControllers& screen);
// A reused or new menu row of the identifier showing the title.
std::shared_ptr<UITableViewCell> cell(UITableView& tableView, const char* identifier, const std::string& title);

}
