#pragma once
// What the shell asks of screens that other subsystems build. The shell makes those screens by class name
// (KAVScreenRegistry) and reaches them through these small interfaces: a screen class derives from
// KAVViewControllers and from the interface named after it, and overrides what it does. A screen that the
// shell only tests for its class derives from the empty interface of that name. Placeholders implement the
// same interfaces, so every entry works before the screen itself is built. Main thread only.
#include "platform/foundation/Value.h"
#include "platform/services/CSSearchableIndex.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class KAVStock;
class RMQTTCRS;

// The watch list (自选).
class RMQTZXViewControllerServices {
public:
    virtual ~RMQTZXViewControllerServices() = default;
    // The login notice of the session login, shown in a notice pop-up when the view loads (nil or empty: none).
    virtual void setM_noticeContent(std::optional<std::string> notice) { }
    // Opens the stock finder in watch-list mode.
    virtual void callSearch() { }
    // A picked system-search result: look its stock up and open its quote screen.
    virtual void restoreUserActivityState(const NSUserActivity& activity) { }
    // The next request uploads the watch list.
    virtual void setShangChuangStatus() { }
    // One step of the first-use guide, as the drawer appears (NO) or disappears (YES).
    virtual void showNewGuide(bool drawerClosed) { }
};

// The quotes home (行情).
class RMQTHQViewControllerServices {
public:
    virtual ~RMQTHQViewControllerServices() = default;
};

// A market ranking of one market and class (沪深A股, 创业板, 沪深基金, ...), opened from the quote lists.
class RMQTBKHQViewControllerServices {
public:
    virtual ~RMQTBKHQViewControllerServices() = default;
    // The request's "market" and "class" values.
    virtual void setM_selectedMarket(const std::string& market) { }
    virtual void setM_selectedType(const std::string& type) { }
};

// Price alerts (我的预警).
class RMQTYuJingViewControllerServices {
public:
    virtual ~RMQTYuJingViewControllerServices() = default;
};

// The trade home (交易).
class RMQTTradeViewControllerServices {
public:
    virtual ~RMQTTradeViewControllerServices() = default;
    // 0 normal trading, 1 margin trading.
    virtual void setCurrentTradeType(int64_t type) { m_tradeType = type; }
    virtual int64_t currentTradeType() const { return m_tradeType; }
    virtual void setCurrentView() { }
    virtual void setM_exit_for_login(int64_t state) { }
    virtual void updateUIStatus(int64_t type) { }
    // Its log-out item in the navigation bar, beside the account item.
    virtual void setNavigationRightExitButtonForstock() { }
    // Opens a trading function by its item number (0 stock trade, 1-4 a page of it, 5 shareholders, ...).
    virtual void transactionJumpToCorresponding(int64_t item) { }

private:
    int64_t m_tradeType { 0 };
};

// Who hears that the trade risk notice was accepted (the main menu).
class RMQTTradeRiskTipsViewControllerDelegate {
public:
    virtual ~RMQTTradeRiskTipsViewControllerDelegate() = default;
    virtual void backToMainMenu() = 0;
};

// The trade risk notice (风险提示).
class RMQTTradeRiskTipsViewControllerServices {
public:
    virtual ~RMQTTradeRiskTipsViewControllerServices() = default;
    // The target kind (0 the normal trade home); sent right after the screen is made.
    virtual void initWithTargetControllerType(int64_t type) { }
    virtual void setDelegate(std::weak_ptr<RMQTTradeRiskTipsViewControllerDelegate> delegate) { }
    virtual void setM_flagFortrade(int64_t flag) { }
    virtual void setM_flagForsettingAndDingzhi(int64_t flag) { }
};

// The message centre (消息中心).
class RMQTXiaoXiViewControllerServices {
public:
    virtual ~RMQTXiaoXiViewControllerServices() = default;
    // Reloads the shown tab when it is the one the application delegate's iYuJingIndex names.
    virtual void setRefreshList() { }
};

// The wealth-mall web page (理财商城).
class RMQTOpeningAccountViewControllerServices {
public:
    virtual ~RMQTOpeningAccountViewControllerServices() = default;
    virtual void setM_wapUrl(const std::string& url) { }
};

// A screen that a trade log-out returns to: it shows the toast "成功退出交易".
class KAVTradeExitTargetServices {
public:
    virtual ~KAVTradeExitTargetServices() = default;
    virtual void showExitInfo() { }
};

// The other top-level screens the drawer and the entries open.
class RMQTNewsViewControllerServices : public virtual KAVTradeExitTargetServices {
public:
    virtual ~RMQTNewsViewControllerServices() = default;
};
class RMQTYYTViewControllerServices : public virtual KAVTradeExitTargetServices {
public:
    virtual ~RMQTYYTViewControllerServices() = default;
};
class RMQTSettingViewControllerServices : public virtual KAVTradeExitTargetServices {
public:
    virtual ~RMQTSettingViewControllerServices() = default;
};
class RMQTChooseTradeTypeViewControllerServices {
public:
    virtual ~RMQTChooseTradeTypeViewControllerServices() = default;
    // 1: opened after a credit-account login.
    virtual void setM_flagForRzRq(int64_t flag) { }
    // 0 the normal trade menu, 1 the margin trade menu.
    virtual void setChooseTradeType(int64_t type) { }
};

// The stock finder (股票查询).
class RMQTStockFinderViewControllerServices {
public:
    virtual ~RMQTStockFinderViewControllerServices() = default;
    // What choosing a result does without a delegate: 0 open a stock detail, 1 replace the stock detail
    // it was opened from, 3 hand the stock back to the price-alert editor.
    virtual void setFromKLineController(int64_t mode) { }
    // 1: every result row gets a check button that adds to or removes from the watch list.
    virtual void setM_flag_for_Zixuan(int64_t flag) { }
};

// The simulated holdings: its own refresh timer is released as the screen goes back.
class RMQTStockHoldViewControllerServices {
public:
    virtual ~RMQTStockHoldViewControllerServices() = default;
    virtual void resetTimer() { }
};

// The stock detail screen.
class RMQTKLineViewControllerServices : public virtual KAVTradeExitTargetServices {
public:
    virtual ~RMQTKLineViewControllerServices() = default;
    // Its next request is the trade login of the normal account with the stored margin trade password.
    virtual void setLinkStatus() { }
    // The stock it shows; opened from the watch list also the quote record set, the stock's record index
    // and its neighbours' (-1: no neighbour on that side).
    virtual void initWithKAVStock(std::shared_ptr<KAVStock> stock) { }
    virtual void setHqrs(std::shared_ptr<RMQTTCRS> hqrs) { }
    virtual void setIFromZXIndex(int64_t index) { }
    virtual void setIFromZXLeft(int64_t index) { }
    virtual void setIFromZXRight(int64_t index) { }
    // Shows another stock in place of the one shown (the stock finder opened from this screen).
    virtual void switchToOtherStockWith(std::shared_ptr<KAVStock> stock) { }
};

// The fund detail page.
class RMQTFoundDetailViewControllerServices : public virtual KAVTradeExitTargetServices {
public:
    virtual ~RMQTFoundDetailViewControllerServices() = default;
    // initWithFoundName:foundCode: — the fund it shows (before it is shown).
    virtual void initWithFoundName(const std::string& name, const std::string& code) { }
};

// The trade login: where it continues after a successful login.
class RMQTTradeLoginViewControllerServices {
public:
    virtual ~RMQTTradeLoginViewControllerServices() = default;
    // 2: on to the stock held on the application delegate.
    virtual void setM_flag_forRzRq(int64_t flag) { }
    // 8: the HK-connect trade screen follows.
    virtual void setM_flag_for_Jump(int64_t flag) { }
    // What follows a successful login: 2 pops the login, so that the opening screen shows again.
    virtual void setM_flagForFuWuDingZhi(int64_t flag) { }
    // Run, in the order added, once a login with 2 above has succeeded and gone.
    virtual void addAfterReturn(std::function<void()> action) { }
    // The account kind: 0 normal, 1 credit.
    virtual void setLogintype(int64_t type) { }
};

// The stock trade container (buy and sell pages).
class RMQTStockTradeViewControllerServices {
public:
    virtual ~RMQTStockTradeViewControllerServices() = default;
    virtual void setCurrectPageIndex(int64_t page) { }
    virtual void swtichTitleAndPageViews(int64_t page) { }
    // A row of a trade query chosen for trading: the stock, the action and the row's account information.
    virtual void tradeForBuyAndSell(std::shared_ptr<KAVStock> stock, int64_t action, const Value& accountInfo) { }
};

// The HK-connect trade pager.
class HKTradeViewControllerServices {
public:
    virtual ~HKTradeViewControllerServices() = default;
    virtual void setM_BuyOrSell(int64_t action) { }
};

// Screens the shell tests only for their class.
class RMQTEditStockViewControllerServices {
public:
    virtual ~RMQTEditStockViewControllerServices() = default;
};
class RMQTYuJingEditViewControllerServices {
public:
    virtual ~RMQTYuJingEditViewControllerServices() = default;
};

// The splash screen: retried when the application becomes active while it is still on top.
class RMQTLoginViewControllerServices {
public:
    virtual ~RMQTLoginViewControllerServices() = default;
    virtual void TryLoginAgain() { }
};

// The advert page (详情) that the report grid opens from its stock advert.
class RMQTAdsWebViewControllerServices {
public:
    virtual ~RMQTAdsWebViewControllerServices() = default;
    // The page's address; set before the view loads.
    virtual void setStrWapURL(const std::string& url) { }
};
