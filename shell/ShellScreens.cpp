#include "shell/ShellScreens.h"

#include "network/ApplicationFlags.h"
#include "network/KAVMenu.h"
#include "network/KAVScreenRegistry.h"
#include "platform/foundation/PerformRequest.h"
#include "shell/AppDelegate.h"
#include "shell/KAVPlaceholderViewController.h"
#include "shell/SettingsScreens.h"
#include "shell/ShellNeighbours.h"


namespace {

template<typename... Services>
class Placeholder : public KAVPlaceholderViewController, public Services... {
public:
    using KAVPlaceholderViewController::KAVPlaceholderViewController;
};

class WatchListPlaceholder : public Placeholder<RMQTZXViewControllerServices> {
public:
    using Placeholder::Placeholder;
    void setM_noticeContent(std::optional<std::string> notice) override { note("setM_noticeContent:" + notice.value_or("")); }
    void callSearch() override
    {
        note("callSearch");
        showTheStockFinderForZixuan();
    }
    void restoreUserActivityState(const NSUserActivity& activity) override
    {
        note("restoreUserActivityState:" + activity.userInfo.get(CSSearchableIndex::kSearchableItemActivityIdentifier).toString());
    }
    void setShangChuangStatus() override { note("setShangChuangStatus"); }
    void viewWillAppear(bool animated) override
    {
        Placeholder::viewWillAppear(animated);
        g_splashFlag = 0;
    }
};

class TradeHomePlaceholder : public Placeholder<RMQTTradeViewControllerServices> {
public:
    using Placeholder::Placeholder;
    void setCurrentTradeType(int64_t type) override
    {
        RMQTTradeViewControllerServices::setCurrentTradeType(type);
        note("setCurrentTradeType:" + std::to_string(type));
    }
    void viewWillAppear(bool animated) override
    {
        Placeholder::viewWillAppear(animated);
        g_splashFlag = 0;
    }
};

class RiskTipsPlaceholder : public Placeholder<RMQTTradeRiskTipsViewControllerServices> {
public:
    using Placeholder::Placeholder;
    void initWithTargetControllerType(int64_t type) override { note("initWithTargetControllerType:" + std::to_string(type)); }
    void setDelegate(std::weak_ptr<RMQTTradeRiskTipsViewControllerDelegate> delegate) override
    {
        m_delegate = std::move(delegate);
        note("setDelegate");
    }
    std::shared_ptr<RMQTTradeRiskTipsViewControllerDelegate> delegate() const { return m_delegate.lock(); }

private:
    std::weak_ptr<RMQTTradeRiskTipsViewControllerDelegate> m_delegate;
};

class MessageCentrePlaceholder : public Placeholder<RMQTXiaoXiViewControllerServices> {
public:
    using Placeholder::Placeholder;
    void setRefreshList() override
    {
        note("setRefreshList");
        if (auto app = AppDelegate::shared())
            app->iYuJingIndex = 0;
    }
};

class WealthMallPlaceholder : public Placeholder<RMQTOpeningAccountViewControllerServices> {
public:
    using Placeholder::Placeholder;
    void setM_wapUrl(const std::string& url) override { note("setM_wapUrl:" + url); }
};

class StockFinderPlaceholder : public Placeholder<RMQTStockFinderViewControllerServices> {
public:
    using Placeholder::Placeholder;
    void setFromKLineController(int64_t mode) override { note("setFromKLineController:" + std::to_string(mode)); }
    void setM_flag_for_Zixuan(int64_t flag) override { note("setM_flag_for_Zixuan:" + std::to_string(flag)); }
};

class StockHoldPlaceholder : public Placeholder<RMQTStockHoldViewControllerServices> {
public:
    using Placeholder::Placeholder;
    void resetTimer() override { note("resetTimer"); }
};

// The start-up screen until the real one is in: it opens the first real screen as soon as it shows.
class SplashPlaceholder : public Placeholder<RMQTLoginViewControllerServices> {
public:
    using Placeholder::Placeholder;
    void viewDidLoad() override
    {
        g_splashFlag = 1;
        Placeholder::viewDidLoad();
    }
    void viewDidAppear(bool animated) override
    {
        Placeholder::viewDidAppear(animated);
        PerformRequest::performAfterDelay(weak_from_this(), 0, [] {
            if (auto app = AppDelegate::shared())
                app->loadMainPage();
        });
    }
    void TryLoginAgain() override { note("TryLoginAgain"); }
};

template<typename Screen>
void add(const char* className, const char* title, bool topLevel)
{
    std::string name = className;
    std::string text = title;
    KAVScreenRegistry::registerScreen(name, [name, text, topLevel](const std::shared_ptr<KAVMenu>& menu) -> std::shared_ptr<UIViewController> {
        auto screen = std::make_shared<Screen>(name, text, topLevel);
        screen->setViewMenu(menu);
        return screen;
    });
}

void registerPlaceholders()
{
    // The drawer's and the entries' top-level screens.
    add<Placeholder<RMQTNewsViewControllerServices>>("RMQTNewsViewController", "资讯", true);
    add<Placeholder<RMQTHQViewControllerServices>>("RMQTHQViewController", "行情", true);
    add<WealthMallPlaceholder>("RMQTOpeningAccountViewController", "理财商城", true);
    add<WatchListPlaceholder>("RMQTZXViewController", "自选", true);
    add<TradeHomePlaceholder>("RMQTTradeViewController", "交易", true);
    add<RiskTipsPlaceholder>("RMQTTradeRiskTipsViewController", "风险提示", true);
    add<Placeholder<RMQTYYTViewControllerServices>>("RMQTYYTViewController", "掌上营业厅", true);
    add<MessageCentrePlaceholder>("RMQTXiaoXiViewController", "消息中心", true);
    add<Placeholder<RMQTYuJingViewControllerServices>>("RMQTYuJingViewController", "我的预警", true);
    add<Placeholder<RMQTChooseTradeTypeViewControllerServices>>("RMQTChooseTradeTypeViewController", "交易", true);
    add<SplashPlaceholder>("RMQTLoginViewController", "", false);

    // Screens pushed from the base screen class.
    add<StockFinderPlaceholder>("RMQTStockFinderViewController", "股票查询", false);
    add<Placeholder<RMQTKLineViewControllerServices>>("RMQTKLineViewController", "个股行情", false);
    add<Placeholder<RMQTEditStockViewControllerServices>>("RMQTEditStockViewController", "编辑自选", false);
    add<Placeholder<RMQTYuJingEditViewControllerServices>>("RMQTYuJingEditViewController", "预警设置", false);
    add<StockHoldPlaceholder>("RMQTStockHoldViewController", "模拟持仓", false);
    add<Placeholder<>>("RMQTTradeLoginViewController", "交易登录", false);
    add<Placeholder<>>("RMQTStockTradeViewController", "股票交易", false);
    add<Placeholder<>>("HKTradeViewController", "港股通交易", false);
    add<Placeholder<>>("RMQTFundAccountViewController", "开放式基金", false);
    add<Placeholder<>>("RMQTCurrencyFundViewController", "货币基金", false);
    add<Placeholder<>>("RMQTBankTransferViewController", "银证转账", false);
    add<Placeholder<>>("RMQTModifyPasswordViewController", "密码修改", false);
    add<Placeholder<>>("RMQTVBQContentViewController", "现金理财", false);
    add<Placeholder<>>("RMQTFeedbackViewController", "意见反馈", false);
    add<Placeholder<>>("RMQTStatementViewController", "免责声明", false);
    add<Placeholder<RMQTAdsWebViewControllerServices>>("RMQTAdsWebViewController", "详情", false);
}

}

void ShellScreens::registerAll()
{
    registerPlaceholders();
    // Built screens register after the placeholders and so replace them: each subsystem's registration
    // function is called here.
    registerSettingsScreens();
}

std::shared_ptr<UIViewController> ShellScreens::make(const std::string& className, const std::shared_ptr<KAVMenu>& menu)
{
    if (auto screen = KAVScreenRegistry::makeScreen(className, menu))
        return screen;
    auto screen = std::make_shared<KAVPlaceholderViewController>(className, className, false);
    screen->setViewMenu(menu);
    return screen;
}
