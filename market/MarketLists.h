#pragma once
// What the quote home, its pages and the lists it opens share: opening a stock's detail or peek screen,
// the rise/fall colours of the lists, and the market and class tables of the quote settings
// "commomdSettingForHQ". Main thread only.
#include "network/KAVDictionary.h"
#include "platform/graphics/UIColor.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class KAVStock;
class RMQTTCRS;
class UINavigationController;
class UIView;
class UIViewController;

// A stock from the texts of a row: market and type ids read as integers.
std::shared_ptr<KAVStock> marketListStock(const std::string& name, const std::string& code, const std::string& exchid,
    const std::string& classid);
// "RMQTKLineViewController" or "RMQTKLinePeekViewController" for the stock, made by class name.
std::shared_ptr<UIViewController> makeStockScreen(const std::string& className, std::shared_ptr<KAVStock> stock);
// The screen a stock opens: the fund detail for an open-end fund (its net value, no five levels, no
// share orders), else the stock detail.
std::shared_ptr<UIViewController> makeDetailScreen(std::shared_ptr<KAVStock> stock);
// makeDetailScreen's screen for the stock, pushed on the main navigation stack.
void openStockDetail(std::shared_ptr<KAVStock> stock);
// The market ranking (RMQTBKHQViewController) titled `title` for a market and class value, pushed on the
// given stack (the main navigation stack when none).
void openMarketRanking(const std::string& title, const std::string& market, const std::string& type,
    UINavigationController* navigation = nullptr);
// True when the main navigation stack already holds a stock detail screen.
bool stockDetailOnMainStack();
// True when the screen is a stock peek (or the stock detail, which the peek is made as).
bool isStockPeek(const UIViewController* screen);
// True while a stock peek is up over the list. The list is covered then and sends nothing: one request is
// pending in the whole application, so the list's refresh would cancel the peek's only request and leave
// the peek empty. The list refreshes again at its first tick after the peek.
bool isCoveredByStockPeek(const UIViewController& list);

// The pattern colour of "stocklist_bg_red.png", "stocklist_bg_green.png" or "stocklist_bg_grey.png" as the
// value is above, below or within `tolerance` of zero.
UIColor riseFallColor(double value, double tolerance = 0);

// The number a named field of the set's current record stands for; 0 when it has none.
double quoteFieldFloat(const RMQTTCRS& set, std::string_view field);
// A Hong Kong price: "%.2f" for precision 2, "%.3f" for any other precision.
std::string precisionPriceText(int64_t precision, double number);

// The market and class tables of the quote settings: each "value^label" item of "market" and "type" (items
// joined by "#") as table[label] = value, in order of first insertion. Without quote settings: the alert
// "配置错误" / "请重新请求配置文件", empty tables and false.
bool readQuoteSettingTables(KAVDictionary& markets, KAVDictionary& types);
// The value at a position of a table; nothing when the table is shorter.
std::optional<std::string> quoteSettingValueAt(const KAVDictionary& table, size_t position);

// The cells a list has registered as firm-press sources: a reused cell is registered once, and a new cell
// that happens to take a freed one's place is a new source.
class PreviewSources {
public:
    // True the first time a view is offered while it lives.
    bool addSource(const std::shared_ptr<UIView>& view);

private:
    std::map<const UIView*, std::weak_ptr<UIView>> m_views;
};
