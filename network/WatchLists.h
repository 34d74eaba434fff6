#pragma once
// The watch list in the settings archive: five groups, the array "your stocks" (group 0) and "your stocks1"
// to "your stocks4", each of entries "code.market.type"; the text "your selected" names the current group.
// Groups 1 to 4 also hold a name element (the first element without "."); the name "NONE" marks the slot
// free. Refusals and successes of the stock operations are told to the user as a fading message. Main
// thread only.
#include "platform/foundation/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The entry text "code.market.type".
std::string watchListEntry(const std::string& code, int64_t marketId, int64_t typeId);
// Whether a group (inactive ones included) holds the stock; NO unless the code has 5 or 6 characters.
bool isStockInWatchLists(const std::string& code, int64_t marketId, int64_t typeId);
// Removes the stock from the first active group holding it (group 0 first); kept in memory, not saved.
bool removeStockFromWatchLists(const std::string& code, int64_t marketId, int64_t typeId);
// Puts the stock first in the current group and saves the settings archive; at most 55 per group.
// `announce` off: no fading message either way (an add that follows another action). The success
// message is shown only when the archive was written.
bool addStockToWatchList(const std::string& code, int64_t marketId, int64_t typeId, bool announce = true);

// Group storage shared by the watch-list screen, its editor and the group pickers.
inline constexpr const char* kWatchListDefaultGroup = "your stocks";
inline constexpr const char* kWatchListCurrentGroup = "your selected";
inline constexpr const char* kWatchListFreeSlot = "NONE";
inline constexpr const char* kWatchListNewGroupName = "新建分组";
inline constexpr int kWatchListSlots = 4;
inline constexpr size_t kWatchListGroupLimit = 55;

// "your stocks1" ... "your stocks4" for slots 1 to 4.
std::string watchListSlotKey(int slot);
// The group array of a key; an absent value reads as empty.
ValueArray watchListGroup(const std::string& key);
// The first element without "."; "" when there is none.
std::string watchListGroupName(const ValueArray& group);
// What a picker row and the title show: "默认" for the default group, else the name.
std::string watchListDisplayName(const std::string& key);
// The stored current group key ("your stocks" when unset or naming no group).
std::string watchListCurrentGroupKey();
// The default group, then the slots in use in slot order.
std::vector<std::string> listedWatchListGroups();
// The stock entries of a group without its name element (the default group has none).
std::vector<std::string> watchListStockEntries(const std::string& key);
// The entry as the quote request sends it: cut before its last "." ("000001.2.2" -> "000001.2").
std::string watchListRequestCode(const std::string& entry);
// The default group's server copy (501/24): the device identifier and the entries of "your stocks"
// joined by "|" ("Usr_optional=" empty for an empty group). Entries a request may not carry are left out.
std::string watchListUploadRequest();
// The download of that copy (501/25) for this device.
std::string watchListDownloadRequest();
// The default group as the server keeps it ("a|b|c"): the entries a request may carry, at most 55.
ValueArray watchListFromServerText(const std::string& text);
// The group written when the server keeps none: the Shanghai and Shenzhen indexes and one fund.
ValueArray watchListDefaultEntries();

// The first free slot becomes "新建分组"; its key, or nothing with five groups listed. Not saved.
std::optional<std::string> addWatchListGroup();
// Frees the slot (its stocks are dropped). Not saved.
void deleteWatchListGroup(const std::string& key);
// Writes the name over the group's name element (put first when it has none). Not saved.
void setWatchListGroupName(const std::string& key, const std::string& name);
// The text without any space.
std::string removingSpaces(const std::string& text);

// The picker's in-place rename of a group: checked, then stored without spaces.
enum class WatchListRename { Stored, TooLong, IllegalCharacter, TooShort };
// "长度不能超过十个字！" / "名字含有非法字符！" for the two refusals; empty otherwise.
std::string watchListRenameMessage(WatchListRename result);
WatchListRename renameWatchListGroup(const std::string& key, const std::string& text);
