#pragma once
// The landscape full-screen chart of one stock. It turns its own root view to landscape and shows, under
// a one-line title bar and a cycle bar, either the trend page (the intraday trend beside a five-level /
// tick panel) or the K-line page (candles with zoom buttons and an indicator list). Requests alternate
// so that the title bar follows every K-line reply and the tick list every trend reply; a timer started
// 2 s after load refreshes the page. While a finger holds a chart's cross-hair a strip shows its values
// in place of the cycle bar. On leaving it posts "Notification_GetInitIndex" with the period and the
// indicator last chosen. Main thread only.
#include "engine/RMQTKLineView.h"
#include "engine/RMQTTreadView.h"
#include "network/KAVDictionary.h"
#include "shell/KAVViewControllers.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AppDelegate;
class KAVStock;
class NSTimer;
class RMQTRotateKlineDataView;
class RMQTRotateTreadDataView;
class RMQTTCRS;
class RMQTTreadDetailView;
class UIButton;
class UIGestureRecognizer;
class UIScrollView;
class UIView;

class RMQTFullKlineViewController : public KAVViewControllers, public RMQTTreadViewTarget, public RMQTKLineViewDelegate {
public:
    static constexpr const char* kGetInitIndexNotification = "Notification_GetInitIndex";
    // Tags of the title bar, the cycle bar, the five-level tabs and the indicator buttons.
    static constexpr int kPriceTag = 100, kVolumeTag = 101, kTimeTag = 102, kCurrentPriceTag = 105;
    static constexpr int kCycleTag = 200, kFiveTabTag = 250, kTickTabTag = 251, kIndicatorTag = 310;
    static constexpr int kBidPriceTag = 120, kBidVolumeTag = 140;
    static constexpr int kIndicatorCount = 10;
    // A stored period other than these opens the K-line page on the day period.
    static constexpr int64_t kCyclePeriods[4] = { 5, 6, 1, 3 };

    // initWithKAVStock:lineType: — type 0 opens the trend page, 1 the K-line page.
    RMQTFullKlineViewController(std::shared_ptr<KAVStock> stock, int64_t lineType);
    ~RMQTFullKlineViewController() override;

    // View life cycle.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    // Set-up.
    void doRota();
    void initData();
    void initUI();
    void getIndexinitData();

    // Request and reply.
    void makeRequest() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void setTopViewWithData(const std::vector<std::shared_ptr<RMQTTCRS>>& sets);
    void setMidView5PricesWithDataNew(const std::vector<std::shared_ptr<RMQTTCRS>>& sets);
    // A level volume as shown: shorter than 7 characters whole, else its number less the last four digits
    // followed by "万".
    static std::string dealTheWuDangData(const std::string& volume);

    // Actions.
    void setCycleView(UIButton* button);
    void setFiveView(UIButton* button);
    void selectedIndex(UIButton* button);
    void zoomOutAction(UIButton* button);
    void zoomInAction(UIButton* button);
    void pinchView(UIGestureRecognizer* recognizer);
    // The pinch steps: began resets them; a change with scale s and centre (0-1) zooms once when it crosses
    // to a new step. Answers 1 after a zoom in, -1 after a zoom out, 0 otherwise.
    void pinchBegan();
    int pinchChanged(double scale, double centre);
    void exitFullScreen(UIButton* button = nullptr);

    // Calls of the chart views.
    void popupTreadTitleDataView(bool shown, const ValueDictionary& values) override;
    void popupKlineTitleDataView(bool shown, const ValueDictionary& values) override;
    void showChartViewFullScreen(int64_t chart) override;

    // Refresh and guide.
    void startFreshTimer();
    void onCommandRefreshForKline();
    void showGuideView();

    // What is posted on leaving: "klineindex" and "index".
    const ValueDictionary& notificationInfo() const { return m_dictionaryNoctification; }

    int64_t m_show_type { 0 };
    std::shared_ptr<KAVStock> m_stockInfo;
    std::string m_stockCode;
    int64_t m_marketID { 0 };
    bool m_isShowFiveView { true };
    std::weak_ptr<AppDelegate> m_delegate;
    ValueDictionary m_dictionaryNoctification;
    bool m_isRequestTreadDetail { false };
    bool m_isTopData { false };
    std::shared_ptr<NSTimer> m_freshTimer;
    KAVDictionary m_ZBDict;
    int64_t m_kLineTypeIndex { 0 };
    double m_fZrspPrice { 0 };
    double m_fScale { 1 };
    int64_t m_index { 0 };
    int64_t m_indexLast { 0 };
    double m_width { 0 };
    std::shared_ptr<UIScrollView> m_ContenScollView;
    std::shared_ptr<UIView> m_titleView;
    std::shared_ptr<UIView> m_cycleView;
    std::shared_ptr<RMQTRotateTreadDataView> m_TreadDataView;
    std::shared_ptr<RMQTRotateKlineDataView> m_KlineDataView;
    std::shared_ptr<RMQTTreadView> m_treadView;
    std::shared_ptr<RMQTKLineView> m_klineView;
    std::shared_ptr<UIView> m_fiveView;
    std::shared_ptr<UIView> m_fiveSubView;
    std::shared_ptr<RMQTTreadDetailView> m_TreadDetailView;
    std::shared_ptr<UIView> m_indexView;
    std::shared_ptr<UIScrollView> m_indexScollView;

private:
    void creatTitleView();
    void creatCycleView();
    void creatTreadView(double contentHeight);
    void creatFiveView(double contentHeight);
    void creatFiveSubView();
    void creatKlineView(double contentHeight);
    void highlightCycle(int tag);
    void highlightIndicator(int position);
    std::shared_ptr<UIButton> barButton(const CGRect& frame, const std::string& title, double fontSize, int tag);
    std::weak_ptr<const void> owner() { return std::weak_ptr<const void>(weak_from_this().lock()); }
};
