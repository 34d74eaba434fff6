#pragma once
// Free functions that screens of every subsystem share: the one-button alert, the application fonts,
// saving the user's data, read-news marks, menu lookups, and text, byte and time helpers. Link and
// request helpers are in LinkParameters.h, trade prefixes in TradeRequestPrefix.h, the watch list in
// WatchLists.h, the centre stack in KAVMainNavigation.h. Main thread only.
#include "network/KAVStock.h"
#include "platform/foundation/Bytes.h"
#include "platform/graphics/UIFont.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KAVMenu;
class UIAlertView;

// A system alert with the title and message and the one button "确定", shown at once; answers it.
std::shared_ptr<UIAlertView> showAlertMessage(const std::optional<std::string>& title, const std::optional<std::string>& message);

// Tells the user that one of the app's files could not be written (`what` names it, e.g. "配置文件"),
// once per run: a read-only home fails every write, and one alert says it. Answers whether it was shown.
bool showWriteFailureOnce(const std::string& what, const std::string& path);
// Hands one of the app's files to the file writer for a change nothing shows success for; when the bytes
// could not be made or the write fails, it is told as above (on the main loop, once it has landed).
void writeInBackgroundOrTell(const std::string& what, const std::string& path, std::optional<Bytes> data, unsigned mode = 0644);
// The same for a property list, written as XML: told as above when `tellAs` names the file, else a failure
// goes unsaid. Answers whether the list could be made into bytes (nothing is written when not).
bool writePropertyListInBackground(const Value& list, const std::string& path, const std::optional<std::string>& tellAs = std::nullopt);
// Tells the user that one of the app's files was found damaged at start and begins anew as on a fresh
// install, once per run however many are. Answers whether it was shown.
bool showDamagedFileOnce(const std::string& what, const std::string& path);
// Lets the next write failure and damaged file be told again (tests).
void resetWriteFailureForTesting();

// "Arial" at the settings size "defoult font size", and 2 points smaller.
UIFont getDefaultFont();
UIFont getDefaultSmallFont();
// Saves the settings archive, then the viewed-stock history when it holds a stock.
void saveUserData();

bool isNewsRead(const std::optional<std::string>& newsId);
// Adds the id to the read list (emptied first once it holds 1000); false when absent or listed already.
bool markNewsRead(const std::optional<std::string>& newsId);

// The shown menu items among the node's children; nothing when no menu tree is loaded.
std::optional<std::vector<std::shared_ptr<KAVMenu>>> getVisibleMenuItems(int64_t nodeId);
// The node's children whose link has that page; nothing when none has.
std::optional<std::vector<std::shared_ptr<KAVMenu>>> getMenuItemsWithLink(std::string_view page, int64_t nodeId);

std::string stringFromUTF16Buffer(const uint8_t* bytes, size_t byteLength);
// UTF-16 code units low byte first; no byte-order mark, no terminator.
Bytes makeUTF16LEData(std::string_view text);
std::string makeHexString(const uint8_t* bytes, size_t length, bool upperCase);
// 32 upper-case hexadecimal digits.
std::string makeMD5HexString(const uint8_t* bytes, size_t length);
// YES for an unsigned decimal number (spaces around it allowed) or an empty text.
bool isValidNumberText(const std::optional<std::string_view>& text);
// A number text as the lists show it: a zero carries no minus sign ("-0.00", a loss that rounds to
// nothing, reads "0.00"); any other text stays as it is.
std::string unsignedZeroText(std::string text);
// The local time as the integer HHmm (09:05 gives 905).
int getCurrentTimeHHmm();

// YES when a stock of the list is the same as the stock (code, market and type).
bool containsStock(const KAVStock::StockList& stocks, const KAVStock& stock);
