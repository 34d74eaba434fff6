#pragma once
// The watch list in the settings archive: five groups, the array "your stocks" (group 0) and "your stocks1"
// to "your stocks4", each of entries "code.market.type"; the text "your selected" names the current group.
// A group may also hold one element without "."; "NONE" there marks the group inactive. Refusals and
// successes are told to the user as a fading message. Main thread only.
#include <cstdint>
#include <string>

// The entry text "code.market.type".
std::string watchListEntry(const std::string& code, int64_t marketId, int64_t typeId);
// Whether a group (inactive ones included) holds the stock; NO unless the code has 5 or 6 characters.
bool isStockInWatchLists(const std::string& code, int64_t marketId, int64_t typeId);
// Removes the stock from the first active group holding it (group 0 first); kept in memory, not saved.
bool removeStockFromWatchLists(const std::string& code, int64_t marketId, int64_t typeId);
// Puts the stock first in the current group and saves the settings archive; at most 55 per group.
bool addStockToWatchList(const std::string& code, int64_t marketId, int64_t typeId);
