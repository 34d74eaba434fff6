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
#include "platform/ui/UIPickerView.h"
#include "uikit/CustomeAlertView.h"
#include "uikit/RMQTView.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class KAVStock;
class NSTimer;
class UIBarButtonItem;
class UIButton;
class UIDatePicker;
class UIImage;
class UIImageView;
class UIToolbar;
class UIWindow;

class KAVViewControllers : public UIViewController, public KAVNetDispatcher, public UIAlertViewDelegate,
                           public UIPickerViewDelegate, public UIPickerViewDataSource, public CustomeAlertViewDelegate {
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
    // A plain alert with the error's domain as title and the button "确定"; none while this screen's last one
    // is still up (a refresh that keeps failing would stack them).
    void requestErrorWithError(const NSError& error) override;
    // A reply takes the screen's error alert away.
    void requestDidAnswer() override;
    // The trade login ends as on log-out, and the trade login of that account shows over this screen, which
    // shows again once the user has logged in.
    bool tradeSessionDidEnd(const std::string& message, bool credit) override;
    // Whether the request that found the session lost is asked again once the user has logged in anew:
    // lists do (the screen the user comes back to shows its data), orders and the like never.
    virtual bool asksAgainAfterLogin() const { return false; }
    const std::weak_ptr<UIAlertView>& requestErrorAlert() const { return m_requestErrorAlert; }
    bool autoRequest() override { return m_autoRequest; }
    bool noTryAgian() override { return noTryRequest; }
    void resetTryAgian() override { noTryRequest = false; }

    // Refresh.
    void responseTheTimeRefresh();
    void onCommandRefresh();
    // YES hides the refresh button (the view tagged refreshButtonTag, 200 unless the screen says otherwise,
    // in the custom view of right bar item 1).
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
    // The trade screens' log-out item on the right: the picture "exit_btn" (23 x 20 at 8, 0 in a clear
    // 33 x 23 view) calling the given log-out box (exitLoginForTrade or exitLoginForRZRQTrade).
    void setNavigationRightExitItem(void (KAVViewControllers::*logout)());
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

    // The custom message box: title, message, and a cancelling and a confirming button (one wide
    // confirming button, which runs the cancel callback, when there is no cancel title).
    void customAlert(const std::string& message, const std::string& title, const std::string& buttonOK,
        const std::optional<std::string>& buttonCancel);
    void clickButtonOK(UIButton* button);
    void clickButtonCancel(UIButton* button);
    void msgBoxDismiss();
    const std::function<void()>& clickButtonOK() const { return m_clickButtonOK; }
    void setClickButtonOK(std::function<void()> callback) { m_clickButtonOK = std::move(callback); }
    const std::function<void()>& clickButtonCancel() const { return m_clickButtonCancel; }
    void setClickButtonCancel(std::function<void()> callback) { m_clickButtonCancel = std::move(callback); }
    // The save toast above the status bar, closed after a second.
    void showClearSuccessFor_exit_Save(const std::string& text, int tag = 12345);
    void clearCachesSuccessFor_exit_Save();
    // The short toast without dimming, closed after a second.
    void showClearSuccess(const std::string& text);
    void clearCachesSuccess();
    void showStringContent();
    void responseForTheJumpThTheCorrensepeng();

    // Picker slots 1-3: a dimming view and a bottom panel with a list or date picker and the buttons
    // "取 消" (tag slot x 1000 + 39) and "确 定" (+ 40). Both lie on the application window, the dimming over
    // all of it, so that while a panel is up nothing else on screen takes a touch or moves. One panel at a
    // time: opening another slot while one is up does nothing; a screen that is not shown opens none, and
    // an open panel goes, reporting nothing, when its screen leaves the window.
    void InitContentOfPullDown(int slot, int tag, std::shared_ptr<UIPickerView> picker, int unused, int row);
    void InitContentOfPullDownDate(int slot, int tag, std::shared_ptr<UIDatePicker> picker, double lift);
    void InitUIOfContentPullDown(int slot, int tag, std::shared_ptr<UIPickerView> picker, int row);
    void InitUIOfContentPullDownDate(int slot, int tag, std::shared_ptr<UIDatePicker> picker);
    void refreshPicker(int slot, int row);
    void CancelOfContent(UIButton* button);
    void onCommandOKOfPullDown(UIButton* button);
    void CancelOfContentDate(UIButton* button);
    void onCommandOKOfPullDownDate(UIButton* button);
    virtual void refreshContentOfPullDown() { }
    int numberOfComponentsInPickerView(UIPickerView& pickerView) override { return 0; }
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override { return 0; }
    // The user confirmed the slot's picker; the screen reads its row or date.
    virtual void choicePickViewContent(int slot) { }
    // The user cancelled (only when m_flagForPulldown is 1).
    virtual void settingSomething(int slot) { }
    // The slot's views (1-3); null before the slot was opened or for another slot.
    std::shared_ptr<UIView> pullDownDimmingView(int slot) const;
    std::shared_ptr<UIView> pullDownPanel(int slot) const;
    // The slot whose panel is up (1-3), 0 when none is.
    int openPullDownSlot() const;
    std::shared_ptr<UIPickerView> listPicker(int slot) const;
    std::shared_ptr<UIDatePicker> datePicker(int slot) const;

    // Moves the screen's view 100 (or `lift`) points up and makes it as much taller (up), or the reverse,
    // in a 0.3-second animation: a form's lower fields stay above the keyboard.
    void setViewMovedUp(bool up, double lift = 100);
    // Takes the toolbar away and gives its height to the content view (pages that have no toolbar).
    void removeToolbarForContent();

    // Text measuring: the bounding size of the text in the font within 1000 x 5000 (or width x 5000) points.
    static CGSize getFontSize(const std::string& text, const UIFont& font);
    static CGSize getFontSize(const std::string& text, const UIFont& font, double width);

    // The shared grey of the boxes and toasts, and their buttons: confirming on the yellow pictures,
    // cancelling on the black ones.
    static UIColor panelColour();
    static std::shared_ptr<UIButton> panelButton(CGRect frame, const std::string& title, bool confirming);

    // Trading (KAVViewControllersTrade.cpp): entry into trading for a stock or fund, the trade drop-down
    // menu in the title, the log-out box and the 30-minute time-out box with the forced re-login.
    void tradeWithStock(std::shared_ptr<KAVStock> stock, int64_t buySellAction, int64_t stockFund);
    void gotoTradeController();
    void pushRMQTTradeLoginViewController();
    void tradeWithStockForTrade(std::shared_ptr<KAVStock> stock, int64_t buySellAction, int64_t stockFund, const Value& accountInfo);
    void RejectTheProctol();
    void createDropdownButtonOnTitle(const std::string& title);
    void showDropdownList(UIButton* titleButton);
    void showTradeController(UIButton* entry);
    void CustomeAlertViewHiddenButton(CustomeAlertView& alert) override;
    void exitLoginForTrade();
    void exitLoginForRZRQTrade();
    void exitPasswordMima();
    // The log-out box: 0 the normal account, 1 the margin account.
    void clearStockForTrade(int64_t kind);
    void buttonClickConfirmForTrade();
    void pressCancelButtonForTrade(UIButton* button);
    void buttonClickConfirmForTradePassword();
    virtual void showTradeTimeout();
    void showNoticeLogin();
    // The deferred time-out notice: clears the settings flag "trade_time_out", saves, shows the notice.
    void dealTheTradeTimeOut();
    // When a time-out is pending (the flag "trade_time_out" set), dealTheTradeTimeOut after `delay`;
    // whether one was pending.
    bool dealTheTradeTimeOutAfter(double delay);
    void ReLoginTrade(bool margin);
    void clearMsgBoxTimeOut();
    void resetShowTradeLogin();
    void buttonClickConfirmForReloginTrade();
    // Run first by the re-login; a margin screen closes its own open login box here.
    virtual void processYourSelfThings() { }
    // The trade-menu entries by tag: title and screen class.
    static const std::vector<std::pair<std::string, std::string>>& tradeMenuEntries();

    // Top-level screens (the roots the drawer and the entries open) let the drawer be swiped open while
    // they are on top: on (open mask 14, close mask 126) in viewWillAppear, off (0, 0) in viewWillDisappear.
    static void setDrawerGesturesEnabled(bool enabled);
    // Only the drawer's open-gesture mask (screens that keep the drawer shut while they show).
    static void setDrawerOpenGestureMask(unsigned mask);

    // Fields subclasses read and write.
    bool willRequestDidLoad { false };
    bool encryptData { false };
    bool compressData { false };
    int64_t frameStatus { 0 };
    std::shared_ptr<UIImageView> backGroundView;
    std::shared_ptr<RMQTView> contentView;
    std::shared_ptr<UIToolbar> toolbar;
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
    std::shared_ptr<CustomeAlertView> showTradeControllerAlertView;
    std::shared_ptr<CustomeAlertView> m_showTradeLogin;
    std::shared_ptr<CustomeAlertView> m_showTradeLoginForTimeOut;
    std::shared_ptr<CustomeAlertView> m_showMsg;

    // Subclasses that refresh by timer switch this on in viewDidLoad, after the base implementation.
    void setAutoRequest(bool on) { m_autoRequest = on; }

protected:
    // The tag showRefesh looks for: screens whose item 1 holds another button set theirs.
    int refreshButtonTag { 200 };
    // A note box around notePanel, not yet shown, so the caller can set its level or backdrop first.
    std::shared_ptr<CustomeAlertView> makeNoteBox(int tag, const std::string& text, double fontSize);
    // Sends dismiss to the box and lets go of it.
    static void closeBox(std::shared_ptr<CustomeAlertView>& box);
    // A shown box (background picture hidden) around the panel, with this screen as its delegate.
    std::shared_ptr<CustomeAlertView> makeTradeBox(std::shared_ptr<UIView> panel, int tag, int type);
    // A toast panel: 200 x 50 in the shared grey with a centred white bold text.
    static std::shared_ptr<UIView> notePanel(const std::string& text, double fontSize);

    std::shared_ptr<KAVMenu> myMenu;
    std::shared_ptr<KAVMessage> message;

    // The weak handle timers and delayed calls keep, so that a released screen is never called back.
    std::weak_ptr<const void> owner() { return std::weak_ptr<const void>(weak_from_this().lock()); }

private:
    std::shared_ptr<KAVViewControllers> self() { return sharedAs<KAVViewControllers>(); }

    // Pops to the root, then pushes the screen of the first root menu entry whose link has the page.
    void openFirstMenuPage(const std::string& page);
    // The finder titled "股票查询", told where it was opened from, pushed on the centre stack.
    void openStockFinder(bool forWatchList);

    struct PickerSlot {
        std::shared_ptr<UIView> dimming;
        std::shared_ptr<UIView> panel;
        std::shared_ptr<UIPickerView> picker;
        std::shared_ptr<UIDatePicker> datePicker;
    };
    PickerSlot* slot(int number);
    const PickerSlot* slot(int number) const;
    void hideSlot(int number);
    // Whether the slot may open now: the screen is shown and no other slot is up.
    bool mayOpenSlot(int number);
    // Shows the slot's views again in front of the window's other views.
    void showSlot(PickerSlot& slot);
    // The date panel's place in the window's coordinates, `lift` points above the screen's shown bottom.
    CGRect datePanelFrame(const UIWindow& window, double lift);
    void addPanelButtons(UIView& panel, int slot);
    // A trade log-out or re-login: both accounts out, their secrets dropped, and the centre stack back to
    // the trade home (exit state by the account) or to the first screen that hears showExitInfo.
    void finishTradeLogout(bool withReturnTargets);

    bool m_autoRequest { false };
    std::shared_ptr<NSTimer> m_timer;
    // The alert of this screen's last failed request, while it is up (a shown alert keeps itself).
    std::weak_ptr<UIAlertView> m_requestErrorAlert;
    std::recursive_mutex m_requestLock;
    std::function<void()> m_clickButtonOK;
    std::function<void()> m_clickButtonCancel;
    PickerSlot m_slots[3];
};
