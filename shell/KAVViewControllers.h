#pragma once
// The base class of every screen: the view hierarchy every screen gets (background picture, white content
// view, hidden toolbar), the navigation-bar look and buttons, the default request cycle through KAVNetwork
// (a subclass builds its request text, reads its reply, and keeps its step in `frameStatus`), the refresh
// timer, the navigation operations behind the bar buttons, dialogs, the custom message box, toasts and
// three slots of bottom picker panels. Subclasses build their content in `viewWillDidLoad` inside
// `contentView`. Main thread only.
#include "network/KAVMenu.h"
#include "network/KAVMessage.h"
#include "network/KAVNetDispatcher.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIViewController.h"
#include "uikit/RMQTView.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class NSTimer;
class UIBarButtonItem;
class UIButton;
class UIImage;
class UIImageView;

class KAVViewControllers : public UIViewController, public KAVNetDispatcher, public UIAlertViewDelegate {
public:
    KAVViewControllers();
    ~KAVViewControllers() override;

    // View life cycle.
    void loadView() override;
    // Empty hook, called last in loadView: subclasses build their content here.
    virtual void viewWillDidLoad() { }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;
    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyle::LightContent; }
    bool prefersStatusBarHidden() const override { return false; }

    // Request cycle (the dispatcher protocol).
    bool isEncryData() override { return encryptData; }
    bool isCompressData() override { return compressData; }
    void makeRequest() override;
    std::optional<std::string> buildRequestString() override { return std::nullopt; }
    void parsResponseWithData(const Bytes& data, int status) override { }
    // A plain alert with the error's domain as title and the button "确定".
    void requestErrorWithError(const NSError& error) override;
    bool autoRequest() override { return m_autoRequest; }
    bool noTryAgian() override { return noTryRequest; }
    void resetTryAgian() override { noTryRequest = false; }

    // Refresh.
    void responseTheTimeRefresh();
    void onCommandRefresh();
    // YES hides the refresh button (the view tagged 200 in the custom view of right bar item 1).
    void showRefesh(bool hide);
    const std::shared_ptr<NSTimer>& timer() const { return m_timer; }

    // Views.
    std::shared_ptr<RMQTView> getView();
    void setBackgroundImage(std::shared_ptr<UIImage> image);
    static std::shared_ptr<UIImage> ScaleToSize(const std::shared_ptr<UIImage>& image, CGSize size);

    const std::shared_ptr<KAVMenu>& viewMenu() const { return myMenu; }
    void setViewMenu(std::shared_ptr<KAVMenu> menu) { myMenu = std::move(menu); }
    const std::shared_ptr<KAVMessage>& viewMessage() const { return message; }
    void setViewMessage(std::shared_ptr<KAVMessage> viewMessage) { message = std::move(viewMessage); }

    void SetMoremenuShutDown() { m_bShowMore = !m_bShowMore; }
    virtual void createToolbarItems() { }
    virtual void onCommandOption() { }
    void showSorrelInfo();

    // Navigation-bar buttons.
    void setNavigationBackButton();
    // The drawer button; shows the unread-messages picture while the application has unread messages.
    void setNavigationLeftButton2();
    void SetNavigationLeftButton();
    void SetNavigationRightButtons(bool withRefresh);
    void setNavigationRightButtons2(bool unused);
    // Trade screens put their log-out button here.
    virtual void setNavigationRightExitButton() { }
    std::shared_ptr<UIBarButtonItem> stockFinderButton();

    // Navigation.
    void leftDrawerButtonPress(UIButton* sender);
    virtual void backAction(UIButton* sender);
    void onCommandBack();
    void onCommandHome();
    void onCommandBackForGuide();
    void popViewController(const std::shared_ptr<UIViewController>& controller);
    void hideToolBar();
    void goToZXHQ();
    void goToPXHQ();
    void showTheStockFinder();
    void showTheStockFinderForZixuan();
    void showTheTodayExtensionSearch();
    void callServiceHotline();

    // A system alert whose button 0 is "确定" and button 1 "取消"; the answer comes to
    // alertViewClickedButtonAtIndex of the subclass.
    void dialogOKCancelActionWithTitle(const std::string& title, const std::string& message);

    // Text measuring: the bounding size of the text in the font within 1000 x 5000 (or width x 5000) points.
    static CGSize getFontSize(const std::string& text, const UIFont& font);
    static CGSize getFontSize(const std::string& text, const UIFont& font, double width);

    // The 2.107 hooks the trade part of this class fills in.
    virtual void showTradeTimeout() { }

    // Fields subclasses read and write.
    bool willRequestDidLoad { false };
    bool encryptData { false };
    bool compressData { false };
    int64_t frameStatus { 0 };
    std::shared_ptr<UIImageView> backGroundView;
    std::shared_ptr<RMQTView> contentView;
    std::shared_ptr<UIView> toolbar;
    double autoRequestIntervel { 0 };
    std::string m_CurrenttopTitle;
    std::shared_ptr<UIBarButtonItem> sorrelIcon;
    bool noTryRequest { false };
    bool m_bShowMore { true };
    int32_t m_enViewType { 0 };
    int32_t flagOfzixuan { 0 };
    int32_t m_flagForPulldown { 0 };
    int32_t m_flagForTradeTimeOut { 0 };
    int32_t m_Flag_ForRZRQ { 0 };

    // Subclasses that refresh by timer switch this on in viewDidLoad, after the base implementation.
    void setAutoRequest(bool on) { m_autoRequest = on; }

protected:
    std::shared_ptr<KAVMenu> myMenu;
    std::shared_ptr<KAVMessage> message;

private:
    // The weak handle timers and delayed calls keep, so that a released screen is never called back.
    std::weak_ptr<const void> owner() { return std::weak_ptr<const void>(weak_from_this().lock()); }
    std::shared_ptr<KAVViewControllers> self() { return sharedAs<KAVViewControllers>(); }

    // The finder titled "股票查询", told where it was opened from, pushed on the centre stack.
    void openStockFinder(bool forWatchList);

    bool m_autoRequest { false };
    std::shared_ptr<NSTimer> m_timer;
    std::recursive_mutex m_requestLock;
};
