#pragma once
// The watch-list screen (自选), the app's default first screen: live quotes of the current group's stocks
// in the report grid (at most 50 rows), coloured by the move against the previous close; local sorting of
// the latest price, change and change percent; a pull-down and a timer refresh; a tap opens the stock
// detail with paging to the neighbouring rows; a firm press peeks; the title opens the group picker; the
// edit button opens the editor; the first-use guide chain runs over it. The last rows and titles are kept
// on the application delegate so that the next watch-list shows them at once. Its timers and delayed
// calls are bound to the screen and stopped when it leaves. Main thread only, except showNewGuide, which
// may arrive on any thread.
#include "market/NewGroupStockViewDelegate.h"
#include "market/GroupStockViewDelegate.h"
#include "market/RenameGroupNameViewDelegate.h"
#include "network/KAVStock.h"
#include "platform/services/CSSearchableIndex.h"
#include "network/RMQTTCRS.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIViewControllerPreviewing.h"
#include "shell/KAVViewControllers.h"
#include "shell/ShellNeighbours.h"
#include "uikit/RMQTTableView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class NewGroupStockView;
class GroupStockView;
class RMQTMyRefreshControl;
class UILabel;
class UITapGestureRecognizer;

class RMQTZXViewController : public KAVViewControllers, public RMQTZXViewControllerServices, public RMQTTableViewDelegate,
                             public NewGroupStockViewDelegate, public GroupStockViewDelegate, public RenameGroupNameViewDelegate,
                             public UIViewControllerPreviewingDelegate, public UIGestureRecognizerDelegate {
public:
    // Posted by the stock detail after a swipe, with userInfo "object" "-1" (previous) or "1" (next).
    static constexpr const char* kChangeKLineStockNotification = "Notification_changeKLineStock";
    static constexpr const char* kThreeDTouchNotification = "Notification_3DTouch";
    static constexpr int kMaximumRows = 50;
    static constexpr int kEditButtonTag = 200;

    RMQTZXViewController();
    ~RMQTZXViewController() override;
    // Creation: observers and the first-run guide state; called once the screen is shared.
    static std::shared_ptr<RMQTZXViewController> make();

    // Shell services.
    void setM_noticeContent(std::optional<std::string> notice) override { m_noticeContent = std::move(notice); }
    void callSearch() override { showTheStockFinderForZixuan(); }
    void showNewGuide(bool drawerClosed) override;
    // The next request uploads the default group (after the editor or a peek changed it).
    void setShangChuangStatus() override;
    // A picked system-search result: its stock opens after the next quote reply.
    void restoreUserActivityState(const NSUserActivity& activity) override;

    // Server copy of the default group. Steps: 0 quotes, 1 upload, 2 download, 3 system-search lookup.
    // A peek added or removed a stock: upload and refresh when this screen is on top.
    void peekViewMakeRequest();
    bool downloadPending() const { return m_flag_forMoRenZiXuan == 1; }
    bool normalisationPending() const { return m_flagForInit == 1; }

    // System search.
    static constexpr const char* kSpotlightDomain = "SearchAPIs-Tallowin";
    static constexpr const char* kSpotlightTimeKey = "InitCore_Second";
    static constexpr int64_t kSpotlightInterval = 604800;
    // Loads the stock list of the resource "corespotlight.plist" and rebuilds the index once a week.
    void initCoreSpotlight();
    // One searchable item per stock, indexed in one call; the result only goes to the console.
    static void setupCoreSpotlight(const ValueArray& stocks);
    static CSSearchableItem searchableItem(const Value& stock);
    // The stock of the list whose "code.pycode" is the identifier; nothing when none.
    std::optional<Value> showWithIdentifier(const std::string& identifier) const;
    // Opens the stock detail for the first stock whose code and name are the search item's.
    void pushKLineViewController(const KAVStock::StockList& stocks);
    const ValueArray& spotlightStocks() const { return m_arraySpotlight; }
    bool coreSpotlightPending() const { return m_bCoreSpotlight; }

    // Adverts: the list and its pictures are fetched off the main thread at creation; the main thread then
    // replaces only the configuration's "AdsPicturesInfo" and saves (storeAdsPicturesInfo).
    void getJsonAdsPicturesFromAli();
    // What "AdsPicturesInfo" becomes from the previous value and the server's reply body (nothing when
    // the reply is unusable: the previous value stays). Fetches missing or renewed pictures and adds
    // those it wrote to the record (AdvertPictureRecord); any thread.
    static std::optional<ValueDictionary> adsPicturesInfo(const ValueDictionary& previous, const std::optional<Bytes>& body, const std::string& base);
    // Stores the info, made from `previous`, as the configuration's "AdsPicturesInfo", then removes the
    // pictures `previous` recorded that it no longer names. Main thread.
    static void storeAdsPicturesInfo(ValueDictionary info, const ValueDictionary& previous);

    // View life cycle.
    void viewWillDidLoad() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Quote request and reply.
    std::optional<std::string> buildRequestString() override;
    void showEmptyGroup();
    void parsResponseWithData(const Bytes& data, int status) override;
    // The request of step 0 for a group, with the configured field ids; nothing when the group has no stock.
    static std::optional<std::string> quoteRequestForGroup(const std::string& groupKey);
    // "&tc_mfuncno=31000&tc_sfuncno=4&field=" and the "userSelected" ids, each with "|", then "1|2".
    static std::string quoteRequestHead();
    // The first record set of a quote reply; null after telling the user ("数据解析错误" or the error set's message).
    static std::shared_ptr<RMQTTCRS> quoteSetOfReply(const Bytes& data);

    // Refresh.
    void startZXTimer();
    void stopZXTimer();
    void onTimerRefreshZX();
    void sendMakeRequest();
    void downRefresh();
    void showEditBtn(bool hide);

    // Grid and sorting.
    void loadRMQTTableView();
    void sortMarkrtDataArrayWithArrayIndex(const std::vector<std::string>& keys, bool descending);
    void SortByTitle(int tag, bool des) override;
    void clickAtIndex(RMQTTableView& tableView, int index) override;
    void changeKLineStock(int step);

    // Peeks.
    std::shared_ptr<UIViewController> viewControllerForLocation(UIViewControllerPreviewing& context, CGPoint location) override;
    void commitViewController(UIViewControllerPreviewing& context, const std::shared_ptr<UIViewController>& screen) override;

    // Title, buttons, group pickers and the editor.
    void setMyTitleView();
    void setNavigationRightButtons();
    void installTapGesture();
    void handleSingleTap(UIGestureRecognizer* recognizer);
    // The closing tap leaves the picker's own controls (its rows, the add strip) to them.
    bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer* recognizer, UITouch* touch) override;
    void showGroupBoxAction3();
    void showGroupBoxAction();
    void editMyStock();
    void NewyouSelectedClose() override;
    void NewyouSelectedGroupKeyName(const std::string& key) override;
    void NewyouSelectedHold() override;
    void NewyouRenameGroupKeyName(const std::string& key) override { youRenameGroupKeyName(key); }
    void youSelectedClose() override;
    void youSelectedGroupKeyName(const std::string& key) override;
    void youSelectedHold() override;
    void youRenameGroupKeyName(const std::string& key) override;
    void renameGroupNameViewClickIndex(int index) override;

    // The first-use guide and the login notice.
    void showGuideView();
    void showGuideImage(const std::string& name);
    void showNoticeView();

    // State, for the screen's tests.
    const std::optional<std::string>& noticeContent() const { return m_noticeContent; }
    const std::string& selectedGroupKeyName() const { return m_selectedGroupKeyName; }
    const std::shared_ptr<RMQTTableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<RMQTTCRS>& hqrs() const { return m_hqrs; }
    const std::string& sortType() const { return m_sortType; }
    int64_t sortColumn() const { return m_iColumn; }
    const std::vector<std::string>& latestTexts() const { return m_arrayMarketIndexLst; }
    const std::shared_ptr<NSTimer>& refreshTimer() const { return m_timerZX; }
    const std::shared_ptr<NewGroupStockView>& groupPicker() const { return viewOfNewGruop; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_lblTitle; }
    const std::shared_ptr<UIImageView>& titleIcon() const { return m_titleIcon; }
    const std::shared_ptr<UITapGestureRecognizer>& singleTap() const { return singleFingerTap; }
    const std::shared_ptr<RMQTMyRefreshControl>& refreshControl() const { return m_downRefresh; }
    const std::shared_ptr<CustomeAlertView>& groupBox() const { return m_customAlertView; }
    const std::shared_ptr<CustomeAlertView>& renameBox() const { return m_renameAlertView; }

private:
    std::shared_ptr<RMQTZXViewController> self() { return sharedAs<RMQTZXViewController>(); }
    std::weak_ptr<const void> owner() { return std::weak_ptr<const void>(weak_from_this().lock()); }
    void closeGroupPicker();
    void layoutTitle();
    // The quote-row texts, colours and the three sort keys of every record (at most 50).
    void fillRowsFromReply();
    // Record index of the last record whose name and code are the row's; -1 when none (or no row).
    int recordIndexOfRow(int row) const;
    void openStockAtRow(int row);
    int rowsShown() const;

    std::string m_selectedGroupKeyName;
    std::shared_ptr<RMQTTableView> m_tableView;
    std::shared_ptr<RMQTTCRS> m_hqrs;
    std::string m_sortType { "3" };
    bool m_bDes { false };
    int64_t m_iColumn { 0 };
    std::vector<std::string> m_arrayMarketIndexLst;
    std::vector<std::string> m_arrayMarketIndexNum;
    std::vector<std::string> m_arrayMarketIndexPer;
    std::shared_ptr<NSTimer> m_timerZX;
    std::shared_ptr<RMQTMyRefreshControl> m_downRefresh;
    std::shared_ptr<UILabel> m_lblTitle;
    std::shared_ptr<UIImageView> m_titleIcon;
    std::shared_ptr<UIView> m_titleView;
    std::shared_ptr<NewGroupStockView> viewOfNewGruop;
    std::shared_ptr<UITapGestureRecognizer> singleFingerTap;
    int64_t m_selectedIndex { 0 };
    int64_t m_index { -1 };
    std::optional<std::string> m_noticeContent;
    std::shared_ptr<CustomeAlertView> m_customAlertView;
    std::shared_ptr<CustomeAlertView> m_renameAlertView;
    std::shared_ptr<GroupStockView> m_groupStockView;
    std::string m_renameGroupKeyName;
    std::shared_ptr<UIViewControllerPreviewing> m_previewing;

    // Server copy and system search.
    int32_t m_flag_forMoRenZiXuan { 0 };
    int32_t m_flagForInit { 0 };
    bool m_bCoreSpotlight { false };
    ValueArray m_arraySpotlight;
    std::optional<Value> m_searchedShow;
    // The group the last quote request asked for.
    std::string m_requestedGroup;
    // The default group current and empty, or carried over: fetch or normalise it first.
    void setDownloadFlags();
    void parseDownloadReply(RMQTTCRS& set);
    void normaliseDefaultGroup(RMQTTCRS& set, bool normalisationDue);
};
