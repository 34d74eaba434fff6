#pragma once
// The per-stock quote screen: a dark top quote pane, the chart pane (intraday trend with the five-level
// quotes and detail figures, or the K-line with periods, indicators and zoom), a detail block for Hong
// Kong stocks and the two F10 company-data pages, stacked in one vertical scroll view, with a buy/sell
// bar over the bottom. One request channel carries, reply by reply, the quote snapshot with the trend,
// the K-line, the F10 chains of both pages, the watch-list upload and the trade login of the buy/sell
// path; every reply is dispatched by the "index" it was asked with, not by the screen's current state.
// Its own refresh timer runs while it is on show. Main thread only.
#include "engine/RMQTKLineView.h"
#include "market/NewGroupStockViewDelegate.h"
#include "engine/RMQTTreadView.h"
#include "network/KAVDictionary.h"
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIScrollView.h"
#include "shell/KAVViewControllers.h"
#include "shell/ShellNeighbours.h"
#include "stock/f10/RMQTKF10View.h"
#include "stock/f10/RMQTKF10View2.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AppDelegate;
class KAVStock;
struct NSNotification;
class NSTimer;
class RMQTMyRefreshControl;
class RMQTTCRS;
class UIButton;
class UIGestureRecognizer;
class UILabel;
class NewGroupStockView;
class RMQTKLineViewCopy;
class UIPanGestureRecognizer;
class UIPinchGestureRecognizer;
class UITapGestureRecognizer;

class RMQTKLineViewController : public KAVViewControllers, public RMQTKLineViewControllerServices, public RMQTTreadViewTarget,
                                public RMQTKLineViewDelegate, public RMQTKF10ViewDelegate, public RMQTKF10View2Delegate,
                                public UIScrollViewDelegate, public NewGroupStockViewDelegate, public UIActionSheetDelegate {
public:
    using Sets = std::vector<std::shared_ptr<RMQTTCRS>>;

    // Link states: which request is built next.
    static constexpr int64_t kLinkQuote = 3, kLinkKLine = 1, kLinkTradeLogin = 2, kLinkUpload = 26, kLinkIdle = -1;
    static constexpr int64_t kFirstF10State = 4, kLastF10State = 24;
    static constexpr int kContentTag = 1010;
    static constexpr double kTopHeight = 128, kStockChartHeight = 345, kHongKongBlockHeight = 66;
    static constexpr double kPageOneHeight = 318, kPageTwoHeight = 548, kF10TabHeight = 38;
    // Period buttons 5000-5006 and the period index each selects.
    static constexpr int kPeriodTag = 5000;
    static constexpr int64_t kPeriodIndexes[7] = { 5, 6, 7, 1, 2, 3, 4 };
    static constexpr int kIndicatorChoiceTag = 3005;
    static constexpr int kZoomOutTag = 88888, kZoomInTag = 77777;
    static constexpr int kPageOneTabTag = 1314, kPageTwoTabTag = 2314;

    // init (the menu link "fschart"): observes the full-screen chart's closing and sets the first state.
    RMQTKLineViewController();
    ~RMQTKLineViewController() override;
    // initWithKAVStock: — the usual entry.
    void initWithKAVStock(std::shared_ptr<KAVStock> stock) override;
    void initPerameter();
    void setKlineFullScreen(const KAVStock& stock);
    void switchToOtherStockWith(std::shared_ptr<KAVStock> stock) override;
    void setLinkStatus() override;
    void setHqrs(std::shared_ptr<RMQTTCRS> hqrs) override { m_hqrs = std::move(hqrs); }
    void setIFromZXIndex(int64_t index) override { iFromZXIndex = index; }
    void setIFromZXLeft(int64_t index) override { iFromZXLeft = index; }
    void setIFromZXRight(int64_t index) override { iFromZXRight = index; }
    void showExitInfo() override;

    // View life cycle.
    void viewWillDidLoad() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Requests and replies.
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void RequestKLineData() override;
    // The request of an F10 state for a code; nothing outside 4..24.
    static std::optional<std::string> f10Request(int64_t state, const std::string& code);

    // Refresh.
    void startFreshTimer();
    void stopFreshTimer();
    void onCommandRefreshForKline();
    void onCommandRefreshButton();
    void downRefresh(RMQTMyRefreshControl* control);

    // Quote panes.
    void setTopViewWithData(const Sets& sets);
    void setNewTopAndWuDangData(const Sets& sets);
    void setMidView5PricesWithDataNew(const Sets& sets);
    void setZGAndZDBaseData(const Sets& sets);
    void setMidView2PartWithData(const Sets& sets);
    // A level volume of 7 or more characters loses its last four and gains "万".
    static std::string dealTheWuDangData(const std::string& volume);
    // A market value: the price times the share count, with the magnitude suffix the count's money text has.
    static std::optional<std::string> marketValueText(double price, const std::optional<RMQTFloat>& shares);
    void resetView();

    // Chart area.
    void setMiddleView(int64_t type);
    void ShowFenshiButton(int64_t on);
    void showFenshiLine();
    void showKLine();
    void KXTypesSelectAction(UIButton* button);
    void GotoIndexOrCircle();
    void handleSingleTap2();
    void buttonAction(UIButton* button);
    void youSelectedIndex(int64_t index);
    void zoomDownButtonAction(UIButton* button);
    void zoomUpButtonAction(UIButton* button);
    void pinchView(UIGestureRecognizer* recognizer);
    void showChartViewFullScreen(int64_t chart) override;
    void getInitIndex(const NSNotification& notification);
    // The indicator label's text for a stored key.
    static std::string indicatorLabelText(const std::string& key, bool chosen);

    // F10 pages.
    void menuPressActionF(UIButton* button);
    void menuPressActionF2(UIButton* button);
    void resetF10TabSelected(int64_t index) override;
    void resetF10TabSelected2(int64_t index) override;
    int64_t getF10ViewSelectIndex() const;
    int64_t getF10View2SelectIndex() const;
    void resetF10View(int64_t state);
    void resetF10View2(int64_t state);
    void setYouF10Status();
    void NewButtonClickResponse(int64_t index) override;
    void NewButtonClickResponse2(int64_t index) override;
    void resetKlineIndex(int64_t index) override { m_lastButtonIndex = index; }
    void resetKlineIndex2(int64_t index) override { m_lastButtonIndex = index; }
    void adjustF10ViewAction() override;
    void adjustF10View2Action() override;
    void jumpToKLineControllerWithStockCode(const std::string& code, const std::string& name, int64_t marketID) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    // Actions (RMQTKLineViewControllerActions.cpp): the watch list, the price alert, buying and selling,
    // sharing, the exit notice and the first-use guide.
    static constexpr int kZiXuanTag = 201, kYuJingTag = 202, kBuyTag = 203, kSellTag = 204;
    static constexpr int kExitNoticeTag = 200;
    void zixuanAction(UIButton* sender);
    void yujingAction(UIButton* sender);
    void enterBuyAction(UIButton* sender);
    void enterSellAction(UIButton* sender);
    // In "your stocks" or in an extra group whose name is not "NONE".
    static bool isInZXStockGroupsWithCode(const std::string& code, int64_t marketID, int64_t typeID);
    void addZXStockCircleWithCode(const std::string& code, int64_t marketID, const std::string& groupKey, int64_t typeID);
    void deleteZXStockCircleWithCode(const std::string& code, int64_t marketID, int64_t typeID);
    void shangchuangZiXuanGu();
    void showGroupBoxAction3();
    bool inYuJingtList() const;
    void NewyouSelectedGroupKeyName(const std::string& key) override;
    void NewyouSelectedClose() override;
    void handleSingleTap(UIGestureRecognizer* recognizer);
    void actionShare(UIButton* sender);
    // Scene 0 a friend, 1 the timeline.
    void shareToScene(int scene);
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;
    void showClearSuccessFor_exit_login(const std::string& text);
    void clearCachesSuccessFor_exit_login();
    void showGuideView();
    void showGuideImage(const std::string& imageName, int taps);

    // Swiping to the neighbour stocks of the opening list.
    void installTapGesture();
    void callPan(UIGestureRecognizer* recognizer);
    void changeLabelTitle(int64_t direction);

    // State (Part of the screen's contract with its tests and neighbours).
    std::shared_ptr<KAVStock> m_myStock;
    std::string m_stockCode;
    std::string m_stockName;
    int64_t m_marketID { 0 };
    int64_t m_typeID { 0 };
    int64_t m_linkStatus { kLinkQuote };
    int64_t m_linkF10Status { kFirstF10State };
    bool bBusyingForTK { true };
    bool bLoadF10Finished { false };
    int64_t m_show_type { 0 };
    bool m_KlineFullScreen { false };
    bool m_showBy_SellOne { false };
    int64_t m_linkStatusForZiXuang { kLinkQuote };
    int64_t m_linkF10StatusForZiXuang { kFirstF10State };
    // The 21 page flags, by F10 state 4..24: 1 once that reply was handed to its page.
    std::array<int32_t, 21> m_pageFlags {};
    int32_t& pageFlag(int64_t state) { return m_pageFlags[size_t(state - kFirstF10State)]; }
    int64_t m_lastButtonIndex { -1 };
    float fZrspPrice { 0 };
    int64_t m_iBuySellFlag { 0 };
    std::shared_ptr<NSTimer> _kFreshtimer;
    int32_t m_flag_for_first_shuaxing { 0 };
    std::weak_ptr<AppDelegate> m_delegate;
    KAVDictionary m_ZBDict;
    int64_t m_kLineTypeIndex { RMQTKLineView::kDailyPeriod };
    bool m_bHKIndexFlag { false };
    std::string strWXShare;
    int64_t iFromZXIndex { -1 };
    int64_t iFromZXLeft { -1 };
    int64_t iFromZXRight { -1 };
    std::shared_ptr<RMQTTCRS> m_hqrs;
    bool bIsInZXStock { false };
    std::string m_selectedGroupKeyName { "your stocks" };
    std::shared_ptr<NewGroupStockView> viewOfNewGruop;
    std::shared_ptr<UITapGestureRecognizer> singleFingerTap;
    std::shared_ptr<CustomeAlertView> showTradeControllerAlertView2;
    bool m_bHaveLeftView { false };
    bool m_bHaveRightView { false };
    std::shared_ptr<RMQTKLineViewCopy> m_viewLeft;
    std::shared_ptr<RMQTKLineViewCopy> m_viewRight;
    std::shared_ptr<UIPanGestureRecognizer> m_pan;

    // Views.
    std::shared_ptr<UIScrollView> contentScrollView;
    std::shared_ptr<UIView> m_topView;
    std::shared_ptr<UIView> m_middleView;
    std::shared_ptr<UIView> m_treadFullView;
    std::shared_ptr<UIView> m_kLineFullView;
    std::shared_ptr<UIView> m_addViewForGangGu;
    std::shared_ptr<UIView> bottomView;
    std::shared_ptr<UIView> viewOffenshi;
    std::shared_ptr<RMQTTreadView> m_treadView;
    std::shared_ptr<RMQTKLineView> m_kLineView;
    std::shared_ptr<UIButton> lastReponsetBtn;
    std::shared_ptr<UIView> m_ViewForShuaxing;
    std::shared_ptr<UIScrollView> viewOfRefresh;
    int64_t m_lastHighletedButton { 0 };
    std::shared_ptr<UIPinchGestureRecognizer> m_pinch;
    double m_fScale { 1 };
    int64_t m_index { 0 };
    int64_t m_indexLast { 0 };
    std::shared_ptr<RMQTKF10View> m_f10view;
    std::shared_ptr<RMQTKF10View2> m_f10view2;
    std::shared_ptr<UIScrollView> m_FixedTabScrollView;
    std::shared_ptr<UIView> m_F10TabView;
    std::shared_ptr<UIView> m_F10TabView2;
    int32_t _lastPosition { 0 };
    std::shared_ptr<RMQTMyRefreshControl> m_refreshControl;

private:
    bool isIndexScreen() const { return m_KlineFullScreen; }
    // The chart reply's common part: alerts for error sets, else the quote panes; false when nothing was filled.
    bool fillQuotePanes(const Sets& sets);
    void handleF10Reply(const Sets& sets, int64_t state);
    void handleTradeLogin(const Sets& sets, const Bytes& data);
    void pushRMQTTradeLoginViewController();
    void afterChartReply();
    void requestF10(int64_t state);
    std::string uploadRequest() const;

    // Building the panes.
    void setTopView();
    void addMiddleSubView();
    void drawFenshiLine();
    void drawKLine();
    void addIndexButton();
    void addZoomButtons();
    void addNeiPangAndWaiPangForGangGu();
    void setnavigationView(bool connect, bool hongKongOrConnect);
    void layoutF10Pages();
    void setf10TabView();
    void setf10TabView2();
    void placeTrendSide();
    void initUIOfRefresh(int64_t highlighted);
    void refreshTheFrequency(int64_t index);
    void placeHongKongBlock(bool shown);
    std::shared_ptr<UILabel> labelIn(const std::shared_ptr<UIView>& container, int tag) const;
    void setBarShown(bool shown);
    void closeGroupChooser();
    void showWatchListPicture();
    std::shared_ptr<UIButton> topButton(int tag) const;
    std::shared_ptr<RMQTKLineViewCopy> neighbourPage(int64_t row, double x);

    std::weak_ptr<const void> owner() { return std::weak_ptr<const void>(weak_from_this().lock()); }
};
