#pragma once
// The K-line chart of the older chart family: candles of one instrument in one of seven periods and five
// bar widths, three average lines, a lower pane of volume or one indicator, a detail panel of one bar, a
// cross-hair with a time read-out, horizontal scrolling through the history (a KAVScrollView laid over
// the chart in its superview) and a history-day button that opens the day's intraday sheet. The painter
// KAVKXChart draws the panes. Owners place it, send its request, hand it each reply and choose period,
// width, indicator and cursor. KAVKXExtendView is the same chart. Main thread only.
#include "engine/RMQTKLineView.h"
#include "network/KAVDictionary.h"
#include "platform/ui/UIScrollView.h"
#include "stock/chartviews/KAVChartView.h"
#include "stock/chartviews/KAVKXChart.h"

class KAVScrollView;
class UIButton;

class KAVKXView : public KAVChartView, public UIScrollViewDelegate {
public:
    static constexpr int kItemCount = 5;
    static constexpr int kTypeCount = 7;
    static constexpr int64_t kDayTypeIndex = 4;
    static constexpr int64_t kFullLoadCount = 320;
    static constexpr int64_t kMissingWire = 999999999;

    explicit KAVKXView(const CGRect& frame);
    // The scroll layer may outlive the chart in the superview: it no longer reaches the chart.
    ~KAVKXView() override;

    std::string abstractTitle() const override { return "K线分析-" + _stkName; }
    std::optional<std::string> requestStringWithMFunc(int64_t mfunc, int64_t sfunc) const override;
    void parseHQData(const std::vector<std::shared_ptr<KAVTCRS>>& data) override;
    void prepareRectWithMaxPrice(const std::string& maxPrice) override;
    void drawGridWithContext(CGContext& context) override;
    void drawChartWithContext(CGContext& context) override;
    void drawBarWithContext(CGContext& context) override;
    void drawCursorWithContext(CGContext& context) override;
    int64_t setCursorIndexWithPoint(CGPoint point) override;

    void scrollViewDidScroll(UIScrollView& scrollView) override;
    // The history button's action: the intraday sheet of the bar under the cross-hair.
    virtual void viewForHistory();
    // Takes the scroll layer off the superview with the chart.
    void removeFromSuperview();

    void computationBeforeDrawing();
    void computationFrame();
    void computationWithBeganIndex(int64_t begin, int64_t length);
    // The number of records a refresh asks for in the period.
    int64_t computerUpdatePointWithTypeIndex(int64_t typeIndex) const;
    int64_t caculationPointsWithKXItem(const KAVKXItem& item, const CGRect& rect);

    int64_t typeIndex() const { return _typeIndex; }
    void setTypeIndex(int64_t index) { _typeIndex = index; }
    int64_t itemIndex() const { return _itemIndex; }
    void setItemIndex(int64_t index) { _itemIndex = index; }
    const std::string& techName() const { return _curentZB; }
    void setTechName(std::string name) { _curentZB = std::move(name); }
    const KAVDictionary& techDictionary() const { return _ZBDict; }
    const KAVKXItem& kxItemAt(int index) const { return _KXItems[index]; }
    const KAVKXType& kxTypeAt(int index) const { return _KXTypes[index]; }
    const KAVKXChart* kxChart() const { return _kxChart.get(); }
    int64_t beginPoint() const { return d_beginPoint; }
    int64_t pagePoints() const { return d_pagePoints; }
    int64_t allPoints() const { return d_allPoints; }
    int64_t maxCJLData() const { return m_maxCJLDataValue; }
    const std::shared_ptr<KAVScrollView>& scrollLayer() const { return chartContent; }
    const std::shared_ptr<UIButton>& fsButton() const { return _fsButton; }
    const CGRect& topRect() const { return _topRect; }
    // Where the cross-hair stands (X, Y) and the time label's box, as last drawn; for inspection.
    CGPoint crossHair() const { return m_crossHair; }
    const CGRect& timeLabelRect() const { return m_timeLabelRect; }

private:
    const KAVKXItem& currentItem() const { return _KXItems[std::clamp<int64_t>(_itemIndex, 0, kItemCount - 1)]; }
    const KAVKXType& currentType() const { return _KXTypes[std::clamp<int64_t>(_typeIndex, 0, kTypeCount - 1)]; }
    CGFloat step() const { return currentItem().ITEM_WIDTH + currentItem().ITEM_GAP; }
    // Bars on the screen: all records when they fit, else a page.
    int64_t shownCount() const { return d_beginPoint < 0 ? d_allPoints : d_pagePoints; }
    CGFloat screenWidth() const;
    void makeTechDictionary();

    KAVKXItem _KXItems[kItemCount];
    KAVKXType _KXTypes[kTypeCount];
    int64_t _itemIndex { 1 };
    int64_t _typeIndex { kDayTypeIndex };
    KAVDictionary _ZBDict;
    std::string _curentZB;
    std::unique_ptr<KAVKXChart> _kxChart;
    int64_t d_beginPoint { 0 };
    int64_t d_pagePoints { 0 };
    int64_t d_allPoints { 0 };
    std::shared_ptr<KAVScrollView> chartContent;
    std::shared_ptr<UIButton> _fsButton;
    int64_t m_maxCJLDataValue { 0 };
    CGPoint m_crossHair { 0, 0 };
    CGRect m_timeLabelRect {};
};

class KAVKXExtendView : public KAVKXView {
public:
    using KAVKXView::KAVKXView;
};
