/*
 * Maps screen class names to factories and makes screens from those names. Registration only
 * stores a lambda; a screen is constructed when ShellScreens::make asks the registry for its name,
 * and a name the registry cannot serve still yields a plain placeholder. Each specialised
 * placeholder inherits the service interfaces of the screen it stands for, so a cast to such an
 * interface succeeds, and its overrides record calls through note. classNameOf goes the other way,
 * from a screen to the name it was opened under or its own type name.
 */
#include "shell/ShellScreens.h"

#include "network/ApplicationFlags.h"
#include "network/KAVMenu.h"
#include "network/KAVScreenRegistry.h"
#include "network/KAVStock.h"
#include "platform/foundation/PerformRequest.h"
#include "shell/AppDelegate.h"
#include "shell/KAVPlaceholderViewController.h"
#include "shell/SettingsScreens.h"
#include "shell/RMQTAboutMeViewController.h"
#include "shell/RMQTLoginViewController.h"
#include "shell/RMQTNewcomerGuidViewController.h"
#include "shell/ShellNeighbours.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>


namespace {

// The interfaces are public bases so that makeAs can cast across from UIViewController to any of
// them. With an empty pack, Placeholder<> offers no interface beyond the base placeholder's.
template<typename... Services>
class Placeholder : public KAVPlaceholderViewController, public Services... {
public:
    using KAVPlaceholderViewController::KAVPlaceholderViewController;
};

class WatchListPlaceholder : public Placeholder<RMQTZXViewControllerServices> {
public:
    using Placeholder::Placeholder;
    // An absent notice and an empty one leave the same note.
    void setM_noticeContent(std::optional<std::string> notice) override { note("setM_noticeContent:" + notice.value_or("")); }
    void callSearch() override
    {
        // Noted before the stock finder is asked for, so this note comes ahead of anything that
        // call leads to.
        note("callSearch");
        showTheStockFinderForZixuan();
    }
    void restoreUserActivityState(const NSUserActivity& activity) override
    {
        // Only the searchable item's identifier is noted; the rest of userInfo is dropped.
        note("restoreUserActivityState:" + activity.userInfo.get(CSSearchableIndex::kSearchableItemActivityIdentifier).toString());
    }
    void setShangChuangStatus() override { note("setShangChuangStatus"); }
    void viewWillAppear(bool animated) override
    {
        Placeholder::viewWillAppear(animated);
        // Cleared on every appearance, not just the first, and after the base class has handled
        // it. The flag is a global, so the change reaches beyond this screen.
        g_splashFlag = 0;
    }
};

class ChooseTradeTypePlaceholder : public Placeholder<RMQTChooseTradeTypeViewControllerServices> {
public:
    using Placeholder::Placeholder;
    void setM_flagForRzRq(int64_t flag) override { note("setM_flagForRzRq:" + std::to_string(flag)); }
    void setChooseTradeType(int64_t type) override { note("setChooseTradeType:" + std::to_string(type)); }
};

class RiskTipsPlaceholder : public Placeholder<RMQTTradeRiskTipsViewControllerServices> {
public:
    using Placeholder::Placeholder;
    void initWithTargetControllerType(int64_t type) override { note("initWithTargetControllerType:" + std::to_string(type)); }
    void setM_flagFortrade(int64_t flag) override { note("setM_flagFortrade:" + std::to_string(flag)); }
    // The delegate is held weakly: this screen does not keep it alive, and whoever sets it must
    // own it elsewhere.
    void setDelegate(std::weak_ptr<RMQTTradeRiskTipsViewControllerDelegate> delegate) override
    {
        m_delegate = std::move(delegate);
        note("setDelegate");
    }
    // Null when no delegate was set or its last owner has let go; callers must test the result.
    std::shared_ptr<RMQTTradeRiskTipsViewControllerDelegate> delegate() const { return m_delegate.lock(); }

private:
    std::weak_ptr<RMQTTradeRiskTipsViewControllerDelegate> m_delegate;
};

// A screen a trade log-out returns to.
template<typename Services>
class ExitTargetPlaceholder : public Placeholder<Services> {
public:
    using Placeholder<Services>::Placeholder;
    // The explicit this-> is required: the base depends on Services, so an unqualified note would
    // not be looked up there.
    void showExitInfo() override { this->note("showExitInfo"); }
};

class StockDetailPlaceholder : public ExitTargetPlaceholder<RMQTKLineViewControllerServices> {
public:
    using ExitTargetPlaceholder::ExitTargetPlaceholder;
    void setLinkStatus() override { note("setLinkStatus"); }
    void initWithKAVStock(std::shared_ptr<KAVStock> stock) override
    {
        // A stock with code 600000, name A and market 1 is noted as "initWithKAVStock:600000:A:1";
        // a null stock leaves nothing after the first colon.
        note("initWithKAVStock:" + (stock ? stock->code() + ":" + stock->name() + ":" + std::to_string(stock->marketID()) : std::string()));
    }
    void setIFromZXIndex(int64_t index) override { note("setIFromZXIndex:" + std::to_string(index)); }
    void setIFromZXLeft(int64_t index) override { note("setIFromZXLeft:" + std::to_string(index)); }
    void setIFromZXRight(int64_t index) override { note("setIFromZXRight:" + std::to_string(index)); }
    void switchToOtherStockWith(std::shared_ptr<KAVStock> stock) override
    {
        // Unlike initWithKAVStock, the note leaves out the market ID.
        note("switchToOtherStockWith:" + (stock ? stock->code() + ":" + stock->name() : std::string()));
    }
};

class TradeLoginPlaceholder : public Placeholder<RMQTTradeLoginViewControllerServices> {
public:
    using Placeholder::Placeholder;
    void setM_flag_forRzRq(int64_t flag) override { note("setM_flag_forRzRq:" + std::to_string(flag)); }
    void setM_flag_for_Jump(int64_t flag) override { note("setM_flag_for_Jump:" + std::to_string(flag)); }
    void setM_flagForFuWuDingZhi(int64_t flag) override { note("setM_flagForFuWuDingZhi:" + std::to_string(flag)); }
    void setLogintype(int64_t type) override { note("setLogintype:" + std::to_string(type)); }
};

class StockTradePlaceholder : public Placeholder<RMQTStockTradeViewControllerServices> {
public:
    using Placeholder::Placeholder;
    void setCurrectPageIndex(int64_t page) override { note("setCurrectPageIndex:" + std::to_string(page)); }
    void swtichTitleAndPageViews(int64_t page) override { note("swtichTitleAndPageViews:" + std::to_string(page)); }
    void tradeForBuyAndSell(std::shared_ptr<KAVStock> stock, int64_t action, const Value&) override
    {
        // The third argument is not noted. Code 600000 with action 1 gives
        // "tradeForBuyAndSell:600000:1", a null stock "tradeForBuyAndSell::1".
        note("tradeForBuyAndSell:" + (stock ? stock->code() : std::string()) + ":" + std::to_string(action));
    }
};

class HKTradePlaceholder : public Placeholder<HKTradeViewControllerServices> {
public:
    using Placeholder::Placeholder;
    void setM_BuyOrSell(int64_t action) override { note("setM_BuyOrSell:" + std::to_string(action)); }
};

// Screen must be constructible from class name, title and top-level flag, which is why the
// placeholder classes inherit their base's constructors.
template<typename Screen>
void add(const char* className, const char* title, bool topLevel)
{
    // Copied into strings that the lambda captures by value, because the factory runs long after
    // this call has returned.
    std::string name = className;
    std::string text = title;
    // Each call makes a fresh screen, so no state carries over between openings. The menu may be
    // null, as make passes on its default.
    KAVScreenRegistry::registerScreen(name, [name, text, topLevel](const std::shared_ptr<KAVMenu>& menu) -> std::shared_ptr<UIViewController> {
        auto screen = std::make_shared<Screen>(name, text, topLevel);
        screen->setViewMenu(menu);
        return screen;
    });
}

void registerPlaceholders()
{
    // The drawer's and the entries' top-level screens.
    add<Placeholder<RMQTHQViewControllerServices>>("RMQTHQViewController", "行情", true);
    add<WatchListPlaceholder>("RMQTZXViewController", "自选", true);
    add<RiskTipsPlaceholder>("RMQTTradeRiskTipsViewController", "风险提示", true);
    add<ExitTargetPlaceholder<RMQTYYTViewControllerServices>>("RMQTYYTViewController", "掌上营业厅", true);
    add<ChooseTradeTypePlaceholder>("RMQTChooseTradeTypeViewController", "交易", true);
    // The network settings page has no title of its own.
    add<Placeholder<>>("KAVSettingViewController", "", false);

    // Screens pushed from the base screen class.
    add<StockDetailPlaceholder>("RMQTKLineViewController", "个股行情", false);
    add<ExitTargetPlaceholder<RMQTFoundDetailViewControllerServices>>("RMQTFoundDetailViewController", "基金详情", false);
    add<Placeholder<RMQTEditStockViewControllerServices>>("RMQTEditStockViewController", "编辑自选", false);
    add<TradeLoginPlaceholder>("RMQTTradeLoginViewController", "交易登录", false);
    add<StockTradePlaceholder>("RMQTStockTradeViewController", "股票交易", false);
    add<HKTradePlaceholder>("HKTradeViewController", "港股通交易", false);
    // Shares its title with RMQTJJSCViewController below; the class name is the key, so the two
    // stay separate entries.
    add<Placeholder<>>("RMQTFundAccountViewController", "开放式基金", false);
    // Screens the quote home's lists open.
    add<Placeholder<>>("RMQTJJSCViewController", "开放式基金", false);
}

void registerBuiltScreens()
{
    // The menu is ignored here and for the newcomer guide; of these three screens only
    // RMQTAboutMeViewController receives it.
    KAVScreenRegistry::registerScreen("RMQTLoginViewController", [](const std::shared_ptr<KAVMenu>&) -> std::shared_ptr<UIViewController> {
        return std::make_shared<RMQTLoginViewController>();
    });
    KAVScreenRegistry::registerScreen("RMQTAboutMeViewController", [](const std::shared_ptr<KAVMenu>& menu) -> std::shared_ptr<UIViewController> {
        auto screen = std::make_shared<RMQTAboutMeViewController>();
        screen->setViewMenu(menu);
        return screen;
    });
    KAVScreenRegistry::registerScreen("RMQTNewcomerGuidViewController", [](const std::shared_ptr<KAVMenu>&) -> std::shared_ptr<UIViewController> {
        return std::make_shared<RMQTNewcomerGuidViewController>();
    });
}

}

void registerShellScreens()
{
    // Must stay first: a later registration under the same name replaces the earlier one, so a
    // placeholder registered last would hide the built screen.
    registerPlaceholders();
    registerSettingsScreens();
    registerBuiltScreens();
}

std::shared_ptr<UIViewController> ShellScreens::make(const std::string& className, const std::shared_ptr<KAVMenu>& menu)
{
    // A null from the registry falls through to the placeholder, so callers of make get a screen
    // in either case.
    if (auto screen = KAVScreenRegistry::makeScreen(className, menu))
        return screen;
    // The class name doubles as the title: an unregistered "X" opens a page titled "X". It carries
    // none of the service interfaces, so makeAs for one of them gives null.
    auto screen = std::make_shared<KAVPlaceholderViewController>(className, className, false);
    screen->setViewMenu(menu);
    return screen;
}

std::string ShellScreens::classNameOf(const UIViewController* screen)
{
    if (!screen)
        return {};
    // Has to come before the type lookup: a watch list placeholder would otherwise report
    // WatchListPlaceholder instead of RMQTZXViewController.
    if (auto* placeholder = dynamic_cast<const KAVPlaceholderViewController*>(screen))
        return placeholder->className();
    int status = 0;
    // Dereferencing the pointer gives the dynamic type, not UIViewController. With no buffer
    // passed in, the result is allocated with malloc, hence std::free below, which also accepts
    // the null left by a failure.
    char* name = abi::__cxa_demangle(typeid(*screen).name(), nullptr, nullptr, &status);
    // Falls back to the mangled name when demangling fails. The text is copied here, before the
    // buffer is freed.
    std::string text = status == 0 && name ? name : typeid(*screen).name();
    std::free(name);
    return text;
}
