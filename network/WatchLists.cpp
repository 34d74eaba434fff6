/*
 * Reads and edits the stock groups kept as arrays in the settings store, and turns the default
 * group into request text and back. An edit fetches a group's array, changes it locally and writes
 * the whole array back under the same key. Names and stock entries share one array and are told
 * apart only by the presence of a ".", so the functions that look for a name go through
 * isNameElement. Of the edits, only addStockToWatchList also saves the settings to disk; after the
 * others the caller has to see to that.
 */
#include "network/WatchLists.h"

#include "network/TransientNotice.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TextEncoding.h"

#include <algorithm>
#include <iterator>

namespace {
// The order matters: index 0 is the default group and the fallback of currentGroupKey, and
// removeStockFromWatchLists treats each index above 0 as a slot that may be free.
constexpr const char* kGroupKeys[] = { "your stocks", "your stocks1", "your stocks2", "your stocks3", "your stocks4" };
constexpr const char* kCurrentGroupKey = kWatchListCurrentGroup;
constexpr size_t kGroupLimit = kWatchListGroupLimit;

// Both bounds are inclusive and count UTF-16 units, not bytes.
bool codeLengthIn(const std::string& code, size_t low, size_t high)
{
    size_t length = utf16Length(code);
    return length >= low && length <= high;
}

// A group with no name element, or with no elements, has the name "" and is therefore not
// inactive.
bool isInactive(const ValueArray& group)
{
    return watchListGroupName(group) == kWatchListFreeSlot;
}

// Entries built by watchListEntry contain dots, so a name containing one would be taken for a
// stock; renameWatchListGroup refuses such names for this reason. Elements that are not text are
// no names either.
bool isNameElement(const Value& element)
{
    return element.text() && element.text()->find('.') == std::string::npos;
}

// Compares the whole entry: the same code with another market or type is a different stock.
bool holds(const ValueArray& group, const std::string& entry)
{
    return std::find(group.begin(), group.end(), Value(entry)) != group.end();
}

// Codes of three to six characters can be added or removed; others are refused with a message.
bool isEditableCode(const std::string& code)
{
    if (codeLengthIn(code, 3, 6))
        return true;
    TransientNotice::show("非法股票代码！");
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
        // The absent array is ruled out first, because the later tests dereference it. Group 0
        // skips the free-slot test, since it has no name element.
        if (!group || (i > 0 && isInactive(*group)) || !holds(*group, entry))
            continue;
        // holds() has just found the entry, so the search cannot give end(), which erase does not
        // accept.
        group->erase(std::find(group->begin(), group->end(), Value(entry)));
        settings.setArray(std::move(*group), kGroupKeys[i]);
        TransientNotice::show("删除自选股成功！");
        // Stops at the first hit: the same stock in a later group stays there.
        return true;
    }
    TransientNotice::show("此股票不存在！");
    return false;
}

bool addStockToWatchList(const std::string& code, int64_t marketId, int64_t typeId, bool announce)
{
    if (!isEditableCode(code))
        return false;
    const std::string entry = watchListEntry(code, marketId, typeId);
    auto& settings = KAVUserDefoult::standerDefoult();
    const std::string key = currentGroupKey();
    // A key with no array yet starts empty, so the first add creates the group.
    ValueArray group = settings.getArrayForKey(key).value_or(ValueArray {});
    // Tested before the limit, so a full group that already has the stock reports the duplicate,
    // not the limit.
    if (holds(group, entry)) {
        if (announce)
            TransientNotice::show("此股票已存在！");
        return false;
    }
    if (group.size() >= kGroupLimit) {
        if (announce)
            TransientNotice::show("很抱歉，自选股最多只能添加55个！");
        return false;
    }
    // This may put the entry ahead of the group's name element, which does no harm: the name is
    // found by its missing ".", not by its position.
    group.insert(group.begin(), Value(entry));
    // The array must be set before saveToFile below, or the archive would be written without the
    // new entry.
    settings.setArray(std::move(group), key);
    // An add that did not reach the disk is told by the write-failure notice, never as a success.
    if (settings.saveToFile() && announce)
        TransientNotice::show("新增自选股成功！");
    // True means that the group in memory has the entry, even when the save failed.
    return true;
}

// Slot 2 gives "your stocks2". kGroupKeys spells the same keys out, so the two must stay in step.
std::string watchListSlotKey(int slot)
{
    return stringWithFormat("%@%d", std::string(kWatchListDefaultGroup), slot);
}

ValueArray watchListGroup(const std::string& key)
{
    return KAVUserDefoult::standerDefoult().getArrayForKey(key).value_or(ValueArray {});
}

std::string watchListGroupName(const ValueArray& group)
{
    auto name = std::find_if(group.begin(), group.end(), isNameElement);
    return name == group.end() ? std::string() : *name->text();
}

std::string watchListDisplayName(const std::string& key)
{
    return key == kWatchListDefaultGroup ? std::string("默认") : watchListGroupName(watchListGroup(key));
}

std::string watchListCurrentGroupKey()
{
    return currentGroupKey();
}

std::vector<std::string> listedWatchListGroups()
{
    std::vector<std::string> keys { kWatchListDefaultGroup };
    for (int slot = 1; slot <= kWatchListSlots; ++slot) {
        // An absent slot has the empty name and so counts as a group in use.
        if (!isInactive(watchListGroup(watchListSlotKey(slot))))
            keys.push_back(watchListSlotKey(slot));
    }
    return keys;
}

std::vector<std::string> watchListStockEntries(const std::string& key)
{
    ValueArray group = watchListGroup(key);
    // Only slots lose a name here; in the default group an element without "." stays in the
    // result.
    if (key != kWatchListDefaultGroup) {
        auto name = std::find_if(group.begin(), group.end(), isNameElement);
        if (name != group.end())
            group.erase(name);
    }
    std::vector<std::string> entries;
    for (const auto& element : group)
        entries.push_back(element.toString());
    return entries;
}

std::string watchListRequestCode(const std::string& entry)
{
    // In "000001.2.2" the last "." is at index 8, so the first eight characters, "000001.2",
    // remain.
    auto point = entry.rfind('.');
    return point == std::string::npos ? entry : entry.substr(0, point);
}

std::optional<std::string> addWatchListGroup()
{
    // The list includes the default group, so a size of 5 means that no slot is free.
    if (listedWatchListGroups().size() >= 1 + kWatchListSlots)
        return std::nullopt;
    for (int slot = 1; slot <= kWatchListSlots; ++slot) {
        std::string key = watchListSlotKey(slot);
        ValueArray group = watchListGroup(key);
        // Past this test the group is known to have a name element equal to "NONE", so the search
        // below can be dereferenced without a check for end(). Only that element is overwritten.
        if (group.empty() || watchListGroupName(group) != kWatchListFreeSlot)
            continue;
        *std::find_if(group.begin(), group.end(), isNameElement) = Value(std::string(kWatchListNewGroupName));
        KAVUserDefoult::standerDefoult().setArray(std::move(group), key);
        return key;
    }
    return std::nullopt;
}

// Meant for slot keys: in the default group the marker would count as an entry.
void deleteWatchListGroup(const std::string& key)
{
    KAVUserDefoult::standerDefoult().setArray({ Value(std::string(kWatchListFreeSlot)) }, key);
}

// Does not check the name; renameWatchListGroup does that before calling. Writing over "NONE" puts
// a free slot in use.
void setWatchListGroupName(const std::string& key, const std::string& name)
{
    ValueArray group = watchListGroup(key);
    auto element = std::find_if(group.begin(), group.end(), isNameElement);
    if (element == group.end())
        group.insert(group.begin(), Value(name));
    else
        *element = Value(name);
    KAVUserDefoult::standerDefoult().setArray(std::move(group), key);
}

// Works byte by byte, which leaves UTF-8 characters whole, as no byte of a multi-byte character
// equals a space. Other blanks, such as tabs or the full-width space, are kept.
std::string removingSpaces(const std::string& text)
{
    std::string result;
    std::copy_if(text.begin(), text.end(), std::back_inserter(result), [](char c) { return c != ' '; });
    return result;
}

std::string watchListRenameMessage(WatchListRename result)
{
    switch (result) {
    case WatchListRename::TooLong:
        return "长度不能超过十个字！";
    case WatchListRename::IllegalCharacter:
        return "名字含有非法字符！";
    // Stored and TooShort both land here, so a name that is too short is refused without a text.
    default:
        return {};
    }
}

WatchListRename renameWatchListGroup(const std::string& key, const std::string& text)
{
    size_t length = utf16Length(text);
    // Length is tested first: a text of eleven units that also contains "." answers TooLong.
    if (length >= 11)
        return WatchListRename::TooLong;
    if (text.find('.') != std::string::npos)
        return WatchListRename::IllegalCharacter;
    if (length < 2)
        return WatchListRename::TooShort;
    setWatchListGroupName(key, removingSpaces(text));
    return WatchListRename::Stored;
}

std::string watchListUploadRequest()
{
    std::string list;
    for (const auto& entry : watchListGroup(kWatchListDefaultGroup)) {
        // An entry is "code.market.type"; one holding "&", "=" or "|" would change the request or the list.
        auto safe = requestParameterValue(entry.toString());
        if (!safe || safe->empty() || safe->find('|') != std::string::npos)
            continue;
        // The separator depends on the list built so far, not on the entry's position, so skipped
        // entries leave no leading or doubled "|".
        list += (list.empty() ? "" : "|") + *safe;
    }
    return "&tc_mfuncno=501&tc_sfuncno=24&Usr_id=" + plainParameterValue(KAVUIFactory::GetMacAddress()) + "&Usr_optional=" + list + "&Usr_other=";
}

std::string watchListDownloadRequest()
{
    return "&tc_mfuncno=501&tc_sfuncno=25&Usr_id=" + plainParameterValue(KAVUIFactory::GetMacAddress());
}

ValueArray watchListFromServerText(const std::string& text)
{
    ValueArray entries;
    size_t start = 0;
    // The limit counts kept entries only; empty or refused pieces do not use it up. "a||b" gives
    // "a" and "b".
    while (start <= text.size() && entries.size() < kWatchListGroupLimit) {
        size_t end = text.find('|', start);
        // The last piece has no "|" after it. Ending it at the text's size makes the next start
        // size + 1, which ends the loop; npos + 1 would wrap to 0 and read the text again from the
        // beginning.
        if (end == std::string::npos)
            end = text.size();
        std::string entry = text.substr(start, end - start);
        if (!entry.empty() && requestParameterValue(entry))
            entries.push_back(Value(std::move(entry)));
        start = end + 1;
    }
    return entries;
}

ValueArray watchListDefaultEntries()
{
    return { Value(std::string("000001.2.2")), Value(std::string("399001.1.2")), Value(std::string("008361.1.100")) };
}
