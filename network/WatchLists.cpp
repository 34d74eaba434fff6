#include "network/WatchLists.h"

#include "network/KAVUserDefoult.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TextEncoding.h"
#include "uikit/CustomMessage.h"

#include <algorithm>

namespace {
constexpr const char* kGroupKeys[] = { "your stocks", "your stocks1", "your stocks2", "your stocks3", "your stocks4" };
constexpr const char* kCurrentGroupKey = "your selected";
constexpr size_t kGroupLimit = 55;

bool codeLengthIn(const std::string& code, size_t low, size_t high)
{
    size_t length = utf16Length(code);
    return length >= low && length <= high;
}

bool isInactive(const ValueArray& group)
{
    return std::any_of(group.begin(), group.end(), [](const Value& element) {
        return element.text() && *element.text() == "NONE";
    });
}

bool holds(const ValueArray& group, const std::string& entry)
{
    return std::find(group.begin(), group.end(), Value(entry)) != group.end();
}

// Codes of three to six characters can be added or removed; others are refused with a message.
bool isEditableCode(const std::string& code)
{
    if (codeLengthIn(code, 3, 6))
        return true;
    CustomMessage::showMessage("非法股票代码！");
    return false;
}

// The current group's key; a value that names no group means group 0, so no other setting is ever written.
std::string currentGroupKey()
{
    auto selected = KAVUserDefoult::standerDefoult().getStringForKey(kCurrentGroupKey);
    if (selected && std::find(std::begin(kGroupKeys), std::end(kGroupKeys), *selected) != std::end(kGroupKeys))
        return *selected;
    return kGroupKeys[0];
}
}

std::string watchListEntry(const std::string& code, int64_t marketId, int64_t typeId)
{
    return stringWithFormat("%@.%zd.%zd", code, marketId, typeId);
}

bool isStockInWatchLists(const std::string& code, int64_t marketId, int64_t typeId)
{
    if (!codeLengthIn(code, 5, 6))
        return false;
    const std::string entry = watchListEntry(code, marketId, typeId);
    auto& settings = KAVUserDefoult::standerDefoult();
    return std::any_of(std::begin(kGroupKeys), std::end(kGroupKeys), [&](const char* key) {
        auto group = settings.getArrayForKey(key);
        return group && holds(*group, entry);
    });
}

bool removeStockFromWatchLists(const std::string& code, int64_t marketId, int64_t typeId)
{
    if (!isEditableCode(code))
        return false;
    const std::string entry = watchListEntry(code, marketId, typeId);
    auto& settings = KAVUserDefoult::standerDefoult();
    for (size_t i = 0; i < std::size(kGroupKeys); ++i) {
        auto group = settings.getArrayForKey(kGroupKeys[i]);
        if (!group || (i > 0 && isInactive(*group)) || !holds(*group, entry))
            continue;
        group->erase(std::find(group->begin(), group->end(), Value(entry)));
        settings.setArray(std::move(*group), kGroupKeys[i]);
        CustomMessage::showMessage("删除自选股成功！");
        return true;
    }
    CustomMessage::showMessage("此股票不存在！");
    return false;
}

bool addStockToWatchList(const std::string& code, int64_t marketId, int64_t typeId)
{
    if (!isEditableCode(code))
        return false;
    const std::string entry = watchListEntry(code, marketId, typeId);
    auto& settings = KAVUserDefoult::standerDefoult();
    const std::string key = currentGroupKey();
    ValueArray group = settings.getArrayForKey(key).value_or(ValueArray {});
    if (holds(group, entry)) {
        CustomMessage::showMessage("此股票已存在！");
        return false;
    }
    if (group.size() >= kGroupLimit) {
        CustomMessage::showMessage("很抱歉，自选股最多只能添加55个！");
        return false;
    }
    group.insert(group.begin(), Value(entry));
    settings.setArray(std::move(group), key);
    settings.saveToFile();
    CustomMessage::showMessage("新增自选股成功！");
    return true;
}
