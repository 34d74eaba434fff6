#pragma once
// What differs between the three kinds of per-stock items (0 news, 1 announcements, 2 research reports):
// the list and article requests and the fields a row and an article show.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class RMQTTCRS;
class UITableView;
class UITableViewCell;

namespace F10NewsContent {

struct Kind {
    int listFunction;
    int articleFunction;
    const char* screenTitle;
    const char* listTitleField;
    const char* listSourceField; // nullptr: the row shows no source
};

// Nothing for a content type outside 0-2.
std::optional<Kind> kind(int64_t contentType);

// "tc_mfuncno=504&tc_sfuncno=N&code=...&curpage=...&pagerows=..." of the list.
std::optional<std::string> listRequest(int64_t contentType, const std::string& code, int64_t page, int32_t rows);
// "tc_mfuncno=504&tc_sfuncno=N&id=..." of an article.
std::optional<std::string> articleRequest(int64_t contentType, const std::string& id);

// A list row ("Cell") of the type for the set's row: news and announcement rows, report rows, or an empty
// row for another type; the title grey once the item was read; a separator at the bottom.
std::shared_ptr<UITableViewCell> row(UITableView& table, RMQTTCRS* set, int row, int64_t contentType);
// A row tapped: marks the item read and pushes its article on the current navigation stack.
void openArticle(const std::shared_ptr<RMQTTCRS>& set, int row, int64_t contentType);
// "查看更多": the whole list of the stock pushed on the current navigation stack.
void openList(const std::string& code, const std::string& name, int64_t contentType);

}
