/*
 * Gathers small helpers that mostly hand work to the settings, the file writer, the menu tree or
 * the decoder. File failures, whether found at once or reported later by a background write, meet
 * in showWriteFailureOnce, where a flag shared by the whole run lets a single alert through.
 * Read-news marks live as an array in the settings, and both news functions search it by the same
 * key.
 */
#include "network/SharedFunctions.h"

#include "network/KAVMenu.h"
#include "network/KAVTree.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "network/MD5.h"
#include "network/RecordSetDecoder.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/ui/UIAlertView.h"

#include <algorithm>

namespace {
constexpr const char* kReadNewsKey = "you readed";
constexpr size_t kReadNewsLimit = 1000;
}

// Absent texts become empty ones. The delegate is an empty weak pointer, so nobody is told when
// the button is pressed.
std::shared_ptr<UIAlertView> showAlertMessage(const std::optional<std::string>& title, const std::optional<std::string>& message)
{
    auto alert = std::make_shared<UIAlertView>(title.value_or(""), message.value_or(""), std::weak_ptr<UIAlertViewDelegate>(), "确定");
    alert->show();
    return alert;
}

namespace {
// Two flags, so that a write failure already shown does not hide a damaged file, or the reverse.
bool g_writeFailureShown = false;
bool g_damagedFileShown = false;
}

bool showWriteFailureOnce(const std::string& what, const std::string& path)
{
    if (g_writeFailureShown)
        return false;
    // Set before the alert is built, so a further failure during showing finds the flag up.
    g_writeFailureShown = true;
    showAlertMessage("系统提示", "写入" + what + path + "失败，请检查次目录是否具有读写权限");
    return true;
}

void writeInBackgroundOrTell(const std::string& what, const std::string& path, std::optional<Bytes> data, unsigned mode)
{
    if (!data) {
        showWriteFailureOnce(what, path);
        return;
    }
    // The callback copies both texts, because it runs after this function and its reference
    // parameters are gone.
    NSFileManager::defaultManager().writeFileInBackground(path, std::move(*data), mode, [what, path] { showWriteFailureOnce(what, path); });
}

bool writePropertyListInBackground(const Value& list, const std::string& path, const std::optional<std::string>& tellAs)
{
    auto data = NSPropertyListSerialization::dataWithPropertyList(list, NSPropertyListSerialization::Format::XML);
    const bool made = data.has_value();
    if (tellAs)
        writeInBackgroundOrTell(*tellAs, path, std::move(data));
    else if (made)
        NSFileManager::defaultManager().writeFileInBackground(path, std::move(*data));
    // Speaks only of the conversion; a write that fails later does not change this answer. When
    // conversion fails, the alert comes through writeInBackgroundOrTell if tellAs is given.
    return made;
}

bool showDamagedFileOnce(const std::string& what, const std::string& path)
{
    if (g_damagedFileShown)
        return false;
    g_damagedFileShown = true;
    showAlertMessage("系统提示", "读取" + what + path + "失败，文件已损坏，已恢复为初始状态");
    return true;
}

void resetWriteFailureForTesting()
{
    g_writeFailureShown = false;
    g_damagedFileShown = false;
}

UIFont getDefaultFont()
{
    return UIFont::fontWithName("Arial", KAVUserDefoult::standerDefoult().getFloatForKey("defoult font size"));
}

// Follows the same setting, so a size of 14 gives 12 here.
UIFont getDefaultSmallFont()
{
    return UIFont::fontWithName("Arial", KAVUserDefoult::standerDefoult().getFloatForKey("defoult font size") - 2);
}

void saveUserData()
{
    KAVUserDefoult::standerDefoult().saveToFile();
    auto& history = KAVStock::historyStocks();
    // An empty history stops the test before the save, so neither the write nor the alert happens.
    if (!history.empty() && !KAVStock::history(history, "KAVStocksDB.plist"))
        showWriteFailureOnce("历史记录文件", KAVStock::historyPath());
}

// An absent id counts as unread.
bool isNewsRead(const std::optional<std::string>& newsId)
{
    if (!newsId)
        return false;
    auto list = KAVUserDefoult::standerDefoult().getArrayForKey(kReadNewsKey);
    return list && std::find(list->begin(), list->end(), Value(*newsId)) != list->end();
}

// The two false answers differ for the user: a missing id raises an alert, a repeated one passes
// silently.
bool markNewsRead(const std::optional<std::string>& newsId)
{
    if (!newsId) {
        showAlertMessage("非法ID！", std::nullopt);
        return false;
    }
    auto& settings = KAVUserDefoult::standerDefoult();
    ValueArray list = settings.getArrayForKey(kReadNewsKey).value_or(ValueArray {});
    if (std::find(list.begin(), list.end(), Value(*newsId)) != list.end())
        return false;
    // At 1000 ids the list starts over, so after this call it holds just the new id and the older
    // ones read as unread again. The duplicate test comes first, so marking a listed id never
    // empties the list.
    if (list.size() >= kReadNewsLimit)
        list.clear();
    list.push_back(Value(*newsId));
    settings.setArray(std::move(list), kReadNewsKey);
    return true;
}

// An empty tree also gives nothing, whereas a node without shown children gives an empty list.
std::optional<std::vector<std::shared_ptr<KAVMenu>>> getVisibleMenuItems(int64_t nodeId)
{
    auto tree = KAVTree::menuTree();
    if (!tree || tree->count() == 0)
        return std::nullopt;
    std::vector<std::shared_ptr<KAVMenu>> items;
    // value_or returns the list by value, so the loop keeps it alive for its whole run; a node
    // with no list runs zero times.
    for (auto& node : tree->getChildrensByNodeID(nodeId).value_or(KAVTree::NodeList {})) {
        if (node->mObj() && node->mObj()->showOrNot())
            items.push_back(node->mObj());
    }
    return items;
}

std::optional<std::vector<std::shared_ptr<KAVMenu>>> getMenuItemsWithLink(std::string_view page, int64_t nodeId)
{
    auto tree = KAVTree::menuTree();
    if (!tree)
        return std::nullopt;
    std::vector<std::shared_ptr<KAVMenu>> items;
    for (auto& node : tree->getChildrensByNodeID(nodeId).value_or(KAVTree::NodeList {})) {
        if (node->mObj() && getLinkPage(node->mObj()->link()) == page)
            items.push_back(node->mObj());
    }
    // Unlike getVisibleMenuItems, no match gives nothing instead of an empty list, so a returned
    // list has a first item.
    if (items.empty())
        return std::nullopt;
    return items;
}

std::string stringFromUTF16Buffer(const uint8_t* bytes, size_t byteLength)
{
    return RecordSetDecoder::stringFromUTF16Buffer(bytes, byteLength);
}

Bytes makeUTF16LEData(std::string_view text)
{
    return utf8ToUtf16LE(text);
}

std::string makeHexString(const uint8_t* bytes, size_t length, bool upperCase)
{
    return hexEncode(bytes, length, upperCase);
}

std::string makeMD5HexString(const uint8_t* bytes, size_t length)
{
    Md5Context context;
    md5Init(context);
    md5Update(context, bytes, length);
    uint8_t digest[16];
    md5Final(context, digest);
    return hexEncode(digest, sizeof digest, true);
}

// " 12.5 " passes; "1 2", "1.2.3" and "-1" do not. Outer spaces are cut first, so the space test
// sees inner ones only.
bool isValidNumberText(const std::optional<std::string_view>& text)
{
    std::string_view t = text.value_or("");
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    if (t.find(' ') != std::string_view::npos)
        return false;
    if (std::count(t.begin(), t.end(), '.') > 1)
        return false;
    return std::all_of(t.begin(), t.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

std::string unsignedZeroText(std::string text)
{
    if (text.size() < 2 || text.front() != '-')
        return text;
    const std::string_view rest = std::string_view(text).substr(1);
    // At least one 0 is required, so "-" followed by a lone point stays. "-0.01" fails on its 1
    // and keeps the sign. The view points into text and must not be read after the erase.
    const bool zero = rest.find('0') != std::string_view::npos && std::count(rest.begin(), rest.end(), '.') <= 1
        && std::all_of(rest.begin(), rest.end(), [](char c) { return c == '0' || c == '.'; });
    if (zero)
        text.erase(0, 1);
    return text;
}

int getCurrentTimeHHmm()
{
    // The formatted text "0905" is read as a number, which drops the leading zero.
    return static_cast<int>(Value(NSDateFormatter("HHmm").stringFromDate(NSDate::date())).toInt());
}

bool containsStock(const KAVStock::StockList& stocks, const KAVStock& stock)
{
    return std::any_of(stocks.begin(), stocks.end(), [&](const std::shared_ptr<KAVStock>& element) {
        // Null entries in the list are passed over.
        return element && element->isSameAsStock(stock);
    });
}
