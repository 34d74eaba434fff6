/*
 * These helpers take a quote list from the texts of a row to an open screen. A row's strings
 * become a stock, the kind of stock decides which screen class is made by name, and the finished
 * screen is pushed on a navigation stack. The rest serves the lists' display: colours and price
 * texts, the market and class tables read from settings, and the record of views registered for
 * previews. The functions keep no state of their own; the tables belong to the caller and the
 * record of views to its PreviewSources object.
 */
#include "market/MarketLists.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVParamter.h"
#include "network/KAVStock.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/StringUtilities.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIViewController.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"
#include "shell/ShellNeighbours.h"
#include "shell/ShellScreens.h"

#include <cstdlib>

std::shared_ptr<KAVStock> marketListStock(const std::string& name, const std::string& code, const std::string& exchid,
    const std::string& classid)
{
    // The constructor takes the code before the name, the reverse of this function's parameters.
    // atoll reads leading digits and gives 0 for a text that has none, so an empty market or type
    // id becomes 0.
    return std::make_shared<KAVStock>(code, name, std::atoll(exchid.c_str()), std::atoll(classid.c_str()));
}

std::shared_ptr<UIViewController> makeStockScreen(const std::string& className, std::shared_ptr<KAVStock> stock)
{
    auto screen = ShellScreens::make(className);
    // The stock reaches the screen only if the object made implements the detail interface; any
    // other object is returned without it.
    if (auto detail = std::dynamic_pointer_cast<RMQTKLineViewControllerServices>(screen))
        detail->initWithKAVStock(std::move(stock));
    return screen;
}

std::shared_ptr<UIViewController> makeDetailScreen(std::shared_ptr<KAVStock> stock)
{
    // The null test must come first because isOpenEndFund is called through the pointer. A null
    // stock therefore takes the stock detail path.
    if (!stock || !stock->isOpenEndFund())
        return makeStockScreen("RMQTKLineViewController", std::move(stock));
    auto screen = ShellScreens::make("RMQTFoundDetailViewController");
    if (auto detail = std::dynamic_pointer_cast<RMQTFoundDetailViewControllerServices>(screen))
        detail->initWithFoundName(stock->name(), stock->code());
    return screen;
}

void openStockDetail(std::shared_ptr<KAVStock> stock)
{
    pushControllerOnMainNavigation(makeDetailScreen(std::move(stock)));
}

void openMarketRanking(const std::string& title, const std::string& market, const std::string& type, UINavigationController* navigation)
{
    auto screen = ShellScreens::make("RMQTBKHQViewController");
    screen->setTitle(title);
    if (auto ranking = std::dynamic_pointer_cast<RMQTBKHQViewControllerServices>(screen)) {
        ranking->setM_selectedMarket(market);
        ranking->setM_selectedType(type);
    }
    if (navigation)
        navigation->pushViewController(screen, true);
    else
        pushControllerOnMainNavigation(screen);
}

bool stockDetailOnMainStack()
{
    if (auto app = AppDelegate::shared(); app && app->navigationController())
        for (auto& screen : app->navigationController()->viewControllers())
            if (dynamic_cast<RMQTKLineViewControllerServices*>(screen.get()))
                return true;
    return false;
}

bool isStockPeek(const UIViewController* screen)
{
    // The peek is a stock screen like the detail itself.
    return dynamic_cast<const RMQTKLineViewControllerServices*>(screen) != nullptr;
}

bool isCoveredByStockPeek(const UIViewController& list)
{
    // With nothing presented the pointer is null, and dynamic_cast of null yields null, so the
    // answer is false.
    return isStockPeek(list.presentedViewController().get());
}

UIColor riseFallColor(double value, double tolerance)
{
    // Both comparisons are strict, so the tolerance itself counts as grey: with 0.01, a value of
    // 0.01 is grey, 0.02 red and -0.02 green.
    const char* name = value > tolerance ? "stocklist_bg_red.png" : value < -tolerance ? "stocklist_bg_green.png" : "stocklist_bg_grey.png";
    return UIColor::colorWithPatternImage(UIImage::imageNamed(name));
}

double quoteFieldFloat(const RMQTTCRS& set, std::string_view field)
{
    auto value = set.toRMQTFloatWithFieldName(field);
    return value ? double(value->toFloat()) : 0;
}

std::string precisionPriceText(int64_t precision, double number)
{
    return stringWithFormat(precision == 2 ? "%.2f" : "%.3f", number);
}

namespace {

void fillTable(KAVDictionary& table, const std::string& items)
{
    // For "1^A^x#B" the first item stores "1" under "A" and its third part is ignored; "B" has no
    // "^", gives one part and is skipped.
    for (const auto& item : componentsSeparatedByString(items, "#")) {
        auto parts = componentsSeparatedByString(item, "^");
        if (parts.size() >= 2)
            table.setValue(Value(parts[0]), Value(parts[1]));
    }
}

}

bool readQuoteSettingTables(KAVDictionary& markets, KAVDictionary& types)
{
    // Both tables are emptied before the settings are looked up, so a failed read leaves no
    // entries from an earlier call.
    markets = KAVDictionary();
    types = KAVDictionary();
    auto settings = KAVParamter::shareParamter().getDictionaryForKey("commomdSettingForHQ");
    if (!settings) {
        showAlertMessage(std::string("配置错误"), std::string("请重新请求配置文件"));
        return false;
    }
    fillTable(markets, (*settings)["market"].toString());
    fillTable(types, (*settings)["type"].toString());
    return true;
}

std::optional<std::string> quoteSettingValueAt(const KAVDictionary& table, size_t position)
{
    if (position >= table.allValues().size())
        return std::nullopt;
    return table.allValues()[position].toString();
}

bool PreviewSources::addSource(const std::shared_ptr<UIView>& view)
{
    // Entries are keyed by address, so dead ones must go first: a new view at a freed view's
    // address would otherwise find the old key, and emplace would report it as already known.
    std::erase_if(m_views, [](const auto& entry) { return entry.second.expired(); });
    return m_views.emplace(view.get(), view).second;
}
