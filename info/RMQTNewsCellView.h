#pragma once
// The news list of one column: an advert banner as table header, rows held as pages of 20 with read marks
// and relative publication times, pull-down (first page again) and pull-up (next page). It sends nothing
// itself: its owner gives it the blocks to call on pulls and hands it each page. Main thread only.
#include "info/RMQTAdsView.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class RMQTMyRefreshControl;
class RMQTTCRS;
class UIImageView;
class UILabel;
class UIPageControl;

class RMQTNewsCellView : public UIView, public UITableViewDataSource, public UITableViewDelegate, public RMQTAdsViewTarget {
public:
    static constexpr int kPageRows = 20;
    static constexpr double kRowHeight = 60;
    static constexpr int kBannerTag = 300;
    static constexpr int kPictureTag = 100;
    static constexpr const char* kLoading = "数据加载中...";
    static constexpr const char* kNoData = "暂无数据";

    // Screen width × 250 ÷ 480.
    static double bannerHeight();
    // The age of a "PUBDATE" at clock time `now`: "刚刚", minutes, hours, one day, else the date part.
    static std::string ageText(const std::string& pubdate, double now);
    // The configured link opened for an advert whose own link is not a valid web address.
    static std::string defaultAdvertLink();

    static std::shared_ptr<RMQTNewsCellView> initWithFrame(const CGRect& frame);
    explicit RMQTNewsCellView(const CGRect& frame) : UIView(frame) { }

    void setNewsData(std::shared_ptr<RMQTTCRS> page, bool append);
    int64_t getArrayCount() const { return static_cast<int64_t>(m_arrayNewsData.size()); }

    void setStrConstCode(std::string code) { strConstCode = std::move(code); }
    void setDownMakeRequest(std::function<void()> block) { downMakeRequest = std::move(block); }
    void setUpMakeRequest(std::function<void()> block) { upMakeRequest = std::move(block); }
    void setCallFundTrade(std::function<void(int64_t action, const std::string& fundCode)> block) { callFundTrade = std::move(block); }
    const ValueArray& arrayshowedAds() const { return m_arrayshowedAds; }
    void setArrayshowedAds(ValueArray adverts) { m_arrayshowedAds = std::move(adverts); }

    void ShowAdsWebView(int tag) override;
    void downRefresh();
    void upRefresh();
    void refreshFinish();
    void hiddenLabelWithDelayTime(double seconds);
    void hiddenLabel();

    // Table data source and delegate; the banner's paging.
    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kRowHeight; }
    double heightForHeaderInSection(UITableView&, int) override { return 0; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewWillBeginDecelerating(UIScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    // The page and row within it that table row `row` shows.
    static std::pair<size_t, int> pageAndRow(int row) { return { static_cast<size_t>(row / kPageRows), row % kPageRows }; }

    std::string strConstCode;
    std::function<void()> downMakeRequest;
    std::function<void()> upMakeRequest;
    std::function<void(int64_t, const std::string&)> callFundTrade;
    int64_t m_iNewsRows { 0 };
    double m_fOffsetX { 0 };

    const std::vector<std::shared_ptr<RMQTTCRS>>& pages() const { return m_arrayNewsData; }
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<UILabel>& statusLabel() const { return m_labelNoData; }
    const std::shared_ptr<RMQTAdsView>& adsView() const { return m_adsView; }
    const std::shared_ptr<UIPageControl>& pageControl() const { return m_pageControl; }
    const std::shared_ptr<RMQTMyRefreshControl>& downControl() const { return m_downRefresh; }
    const std::shared_ptr<RMQTMyRefreshControl>& upControl() const { return m_upRefresh; }
    // The advert index of the picture in banner slot `slot`; -1 when none.
    int advertInSlot(int slot) const;

private:
    void build();
    std::shared_ptr<UIView> headerviewForTable();
    // The adverts switched on in "AdsPicturesInfo" → "News_Info" of the configuration.
    static ValueArray openAdverts();
    void openAdvertLink(const std::string& link);

    std::vector<std::shared_ptr<RMQTTCRS>> m_arrayNewsData;
    ValueArray m_arrayshowedAds;
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<UILabel> m_labelNoData;
    std::shared_ptr<RMQTMyRefreshControl> m_downRefresh;
    std::shared_ptr<RMQTMyRefreshControl> m_upRefresh;
    std::shared_ptr<RMQTAdsView> m_adsView;
    std::shared_ptr<UIPageControl> m_pageControl;
    std::vector<std::shared_ptr<UIImageView>> m_pictures;
};
