/*
 * Puts a menu table into a screen's view and supplies its rows, building a row's fixed look once
 * and setting only the title on each use.
 */
#include "trade/kit/TradeMenuTable.h"

#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"

namespace TradeMenuTable {

std::shared_ptr<UITableView> make(KAVViewControllers& screen)
{
    // The size is read here once, so the view needs its bounds before the call: a view 600 high
    // gives a table 560 high.
    auto table = std::make_shared<UITableView>(
        CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, screen.view()->bounds().size.height - 40), UITableViewStyle::Plain);
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    table->setDelegate(screen.sharedAs<UITableViewDelegate>());
    table->setDataSource(screen.sharedAs<UITableViewDataSource>());
    screen.view()->addSubview(table);
    return table;
}

std::shared_ptr<UITableViewCell> cell(UITableView& tableView, const char* identifier, const std::string& title)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Value1, identifier);
        cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
        cell->textLabel()->setFont(UIFont::systemFontOfSize(17));
        cell->textLabel()->setTextColor(UIColor::rgb255(51, 51, 51));
        // The line ends at 49.5 + 0.5 = 50, the bottom of a 50-point row. That height has to come
        // from the screen as delegate.
        auto line = std::make_shared<UIView>(CGRectMake(5, 49.5, tableView.frame().size.width - 10, 0.5));
        line->setBackgroundColor(UIColor::rgb255(238, 238, 238));
        cell->contentView()->addSubview(line);
    }
    // Set for reused rows too, which still carry their previous title.
    cell->textLabel()->setText(title);
    return cell;
}

}
