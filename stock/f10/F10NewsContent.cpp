/*
 * Keeps the differences between the item types in one table, kind(), which the request builders
 * and the list row consult, so field names and function numbers are not repeated elsewhere here. A
 * list is fetched with listRequest(), its result set is drawn by row(), and a tap leads through
 * openArticle() to the article screen, which gets the same set and the row's index. Row drawing
 * and opening both move the set's cursor, so the current row must not be assumed to survive a
 * call.
 */
#include "stock/f10/F10NewsContent.h"

#include "network/KAVMainNavigation.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "stock/f10/F10Style.h"
#include "stock/f10/RMQTF10NewsDetailViewController.h"
#include "stock/f10/RMQTF10NewsListViewController.h"
#include "stock/f10/RMQTNewsTableViewCell.h"
#include "stock/f10/RMQTStudyReportTableViewCell.h"

namespace F10NewsContent {

// A new type needs a case here and, if its cells differ, a class in row(). The two numbers are the
// list function and the article function, in that order.
std::optional<Kind> kind(int64_t contentType)
{
    switch (contentType) {
    case 0:
        return Kind { 51, 52, "新闻", "REPORTTITLE", "MEDIANAME" };
    case 1:
        return Kind { 49, 50, "公告", "TITLE", nullptr };
    case 2:
        return Kind { 69, 70, "研究报告", "REPORTTITLE", "INVRATINGDESC" };
    default:
        return std::nullopt;
    }
}

// Type 1, code 600000, page 1 and 20 rows give
// "tc_mfuncno=504&tc_sfuncno=49&code=600000&curpage=1&pagerows=20".
std::optional<std::string> listRequest(int64_t contentType, const std::string& code, int64_t page, int32_t rows)
{
    auto k = kind(contentType);
    if (!k)
        return std::nullopt;
    return "tc_mfuncno=504&tc_sfuncno=" + std::to_string(k->listFunction) + "&code=" + code + "&curpage=" + std::to_string(page)
        + "&pagerows=" + std::to_string(rows);
}

std::optional<std::string> articleRequest(int64_t contentType, const std::string& id)
{
    auto k = kind(contentType);
    if (!k)
        return std::nullopt;
    return "tc_mfuncno=504&tc_sfuncno=" + std::to_string(k->articleFunction) + "&id=" + id;
}

namespace {
// Lets row() find the separator again in a reused cell, so no other view inside the cell may carry
// this tag.
constexpr int kSeparatorTag = 5959;
}

std::shared_ptr<UITableViewCell> row(UITableView& table, RMQTTCRS* set, int row, int64_t contentType)
{
    auto k = kind(contentType);
    // All types share one reuse identifier, so a table should stay with one content type: a reused
    // cell keeps the class it was first made with.
    auto cell = table.dequeueReusableCellWithIdentifier("Cell");
    if (!cell) {
        if (contentType == 2)
            cell = std::make_shared<RMQTStudyReportTableViewCell>(UITableViewCellStyle::Default, "Cell");
        else if (k)
            cell = std::make_shared<RMQTNewsTableViewCell>(UITableViewCellStyle::Default, "Cell");
        else
            cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "Cell");
        auto separator = F10Style::line(CGRectZero, 238);
        separator->setTag(kSeparatorTag);
        cell->contentView()->addSubview(separator);
    }
    // Set on every call, not only at creation, so a reused cell follows the table's present width.
    // The line ends at 59.5 + 0.5 = 60 and so sits at the bottom of a row 60 high.
    if (auto separator = cell->contentView()->viewWithTag(kSeparatorTag))
        separator->setFrame(CGRectMake(5, 59.5, table.frame().size.width - 10, 0.5));
    if (!k || !set)
        return cell;

    // The labels are found by the cell's real class, not by contentType. A plain cell matches
    // neither cast, leaves title null and is returned without texts.
    std::shared_ptr<UILabel> title, from, date;
    if (auto news = std::dynamic_pointer_cast<RMQTNewsTableViewCell>(cell))
        title = news->lblTitle, from = news->lblFrom, date = news->lblPublicDate;
    else if (auto report = std::dynamic_pointer_cast<RMQTStudyReportTableViewCell>(cell))
        title = report->lblTitle, from = report->lblFrom, date = report->lblPublicDate;
    if (!title)
        return cell;
    // The field reads below use the set's current row, so the cursor must be moved first. The
    // index is not checked here.
    set->moveToIndex(row);
    auto text = [set](const char* field) { return set->toStringWithFieldName(field).value_or(""); };
    title->setText(text(k->listTitleField));
    title->setTextColor(isNewsRead(set->toStringWithFieldName("ID")) ? UIColor::grayColor() : F10Style::text());
    // Announcements have no source field; without this test a null field name would be looked up.
    if (k->listSourceField)
        from->setText(text(k->listSourceField));
    date->setText(F10Style::dateText(text("PUBDATE")));
    return cell;
}

void openArticle(const std::shared_ptr<RMQTTCRS>& set, int row, int64_t contentType)
{
    if (!set)
        return;
    // Must come before the "ID" is read, or the mark would go to whichever row the cursor was left
    // on.
    set->moveToIndex(row);
    markNewsRead(set->toStringWithFieldName("ID"));
    auto article = std::make_shared<RMQTF10NewsDetailViewController>();
    article->setM_newsData(set);
    article->setCurIndex(row);
    article->setM_curContentType(contentType);
    pushControllerOnMainNavigation(article);
}

// The type is not checked here; for one outside 0-2 listRequest() yields no request text.
void openList(const std::string& code, const std::string& name, int64_t contentType)
{
    auto list = std::make_shared<RMQTF10NewsListViewController>(code);
    list->setTitle(name);
    list->setM_curContentType(contentType);
    pushControllerOnMainNavigation(list);
}

}
