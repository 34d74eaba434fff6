#pragma once
// The quote home (行情), a top-level screen: a tab strip 沪深 / 沪港通 / 港股 / 全球 / 更多+ over a
// horizontally paged area with the three market pages and the global page; "更多+" lays the category panel
// over the last page shown. The screen owns the market pages' request cycle (index quotes, then rankings),
// a cache of each page's last raw replies in the configuration, and a refresh timer started 2 seconds
// after it comes into view. Main thread only.
#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UIScrollView.h"
#include "shell/KAVViewControllers.h"
#include "shell/ShellNeighbours.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NSTimer;
class RMQTHQMoreView;
class RMQTHSView;
class RMQTNewGlobalView;
class RMQTNewTitleMenuView;

class RMQTHQViewController : public KAVViewControllers, public RMQTHQViewControllerServices, public UIScrollViewDelegate {
public:
    static constexpr int64_t kRankingRows = 10;
    static constexpr double kTitleHeight = 40;
    static constexpr const char* kCacheKey = "hqLastData";

    RMQTHQViewController() = default;
    ~RMQTHQViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initTitleView();
    void initUIView();
    // 0-3 a page, 4 the more panel over the last page.
    void swtichTitleView(int64_t index);
    // Closes the more panel and shows page `index` again, without a request.
    void swtichTitleLastView(int64_t index);
    void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint* targetContentOffset) override;

    // Refresh timer.
    void startFreshTimer();
    void stopFreshTimer();
    void onTimerRefreshMarket();

    // Cache of the current page.
    void getCacheData();
    void saveCacheData();
    // "hqLastData_<page>".
    static std::string cacheKeyOfPage(int64_t page);

    // Nothing while a stock peek covers the pages (isCoveredByStockPeek).
    void makeRequest() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;
    void redefineParsResponseWithData(const Bytes& data, int64_t order);

    int64_t m_iPageIndex() const { return m_pageIndex; }
    void setM_iPageIndex(int64_t index) { m_pageIndex = index; }

    // State, for the screen's tests.
    int64_t lastPageIndex() const { return m_iLastPageIndex; }
    int64_t requestOrder() const { return m_requestOrder; }
    bool isMoreSelected() const { return m_bSelectedMore; }
    const ValueDictionary& lastData() const { return m_hqLastDataDic; }
    const std::shared_ptr<NSTimer>& refreshTimer() const { return m_timerFresh; }
    const std::shared_ptr<RMQTNewTitleMenuView>& titleMenuView() const { return m_titleMenuView; }
    const std::shared_ptr<UIScrollView>& pager() const { return m_scrollView; }
    // Page 0-2.
    std::shared_ptr<RMQTHSView> marketPage(int64_t page) const;
    const std::shared_ptr<RMQTNewGlobalView>& globalView() const { return m_GlobalView; }
    const std::shared_ptr<RMQTHQMoreView>& moreView() const { return m_MoreView; }

private:
    std::weak_ptr<const void> owner() { return std::weak_ptr<const void>(weak_from_this().lock()); }
    std::shared_ptr<RMQTHQViewController> self() { return sharedAs<RMQTHQViewController>(); }
    // The field list of both requests, each id followed by "|".
    std::string fieldList() const;
    // The shown market page's pull-to-refresh ends (a failed request leaves no reply to end it).
    void endPageRefresh();
    // Lays the more panel over the pages, or puts it away behind them.
    void showMorePanel(bool open);

    int64_t m_pageIndex { 0 };
    int64_t m_iLastPageIndex { 0 };
    int64_t m_requestOrder { 0 };
    std::vector<int64_t> m_arrayDataNum;
    ValueDictionary m_hqLastDataDic;
    std::array<bool, 3> m_bshowData { false, false, false };
    bool m_bSelectedMore { false };
    bool m_bScrollView { false };
    std::shared_ptr<RMQTNewTitleMenuView> m_titleMenuView;
    std::shared_ptr<UIScrollView> m_scrollView;
    std::shared_ptr<RMQTHSView> m_HSView;
    std::shared_ptr<RMQTHSView> m_HGTView;
    std::shared_ptr<RMQTHSView> m_GGView;
    std::shared_ptr<RMQTNewGlobalView> m_GlobalView;
    std::shared_ptr<RMQTHQMoreView> m_MoreView;
    std::shared_ptr<NSTimer> m_timerFresh;
};
