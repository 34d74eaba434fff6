#pragma once
// The base view of the older chart family. It draws into an off-screen bitmap of one pixel per point,
// composed from a grid, a chart and a cursor layer (in that order): the chart layer is drawn again only
// by drawGraphics (after new data), while every display pass redraws grid and cursor. Subclasses fill
// in the drawing steps and the layout; the base gives the shared rectangles, prices and record sets,
// the line and area routines for one field of a record set, and the touch handling that turns a finished
// gesture into an action code for the chart delegate. Main thread only; drawing and the touch entry
// points hold the view's own recursive lock.
#include "network/KAVFloat.h"
#include "network/KAVTCRS.h"
#include "platform/graphics/CGLayer.h"
#include "platform/ui/UIView.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KAVChartView;

// Receives the finished gestures of a chart.
class KAVChartViewDelegate {
public:
    virtual ~KAVChartViewDelegate() = default;
    // The action code (0 tap, 1 double tap, 2-5 swipes right, left, down, up, 6-9 pinch and spread
    // across and down), the rectangle holding the gesture's first point and that point; YES when handled.
    virtual bool doAction(KAVChartView& chartView, int64_t action, const CGRect& rect, CGPoint point) { return false; }
};

class KAVChartView : public UIView {
public:
    explicit KAVChartView(const CGRect& frame);
    ~KAVChartView() override;

    // Steps the subclasses fill in.
    // Sets cursorIndex for the point and answers it.
    virtual int64_t setCursorIndexWithPoint(CGPoint point) { return 0; }
    // Lays the rectangles out so that the widest price text fits.
    virtual void prepareRectWithMaxPrice(const std::string& maxPrice) { }
    virtual void drawGridWithContext(CGContext& context) { }
    virtual void drawChartWithContext(CGContext& context) { }
    virtual void drawBarWithContext(CGContext& context) { }
    virtual void drawCursorWithContext(CGContext& context) { }
    virtual std::string abstractTitle() const { return ""; }
    // The chart's request parameters; nothing for a chart without a request.
    virtual std::optional<std::string> requestStringWithMFunc(int64_t mfunc, int64_t sfunc) const { return std::nullopt; }
    virtual void parseHQData(const std::vector<std::shared_ptr<KAVTCRS>>& data) { }

    // Places the view and makes the bitmap and its layers for the rectangle's size.
    void resizeRect(const CGRect& rect);
    // Draws the chart layer again and asks for display.
    void drawGraphics();
    void drawRect(CGContext& context) override;

    // One fixed-point field of every record as a line (type 1) or a filled area (any other type), scaled
    // between the minimum and the maximum across the point count.
    void drawHQLineInContext(CGContext& context, const CGRect& rect, const std::shared_ptr<KAVTCRS>& data, std::string_view fieldName,
        const UIColor& color, int64_t lineType, CGFloat lineWidth, const std::optional<KAVFloat>& maxValue,
        const std::optional<KAVFloat>& minValue, int64_t maxPointInHorizontal);
    // The same for an integer field; 999999999 marks a record without a value.
    void drawHQLineIntInContext(CGContext& context, const CGRect& rect, const std::shared_ptr<KAVTCRS>& data, std::string_view fieldName,
        const UIColor& color, int64_t lineType, CGFloat lineWidth, int64_t maxValue, int64_t minValue, int64_t maxPointInHorizontal);

    // Touches: the entry points pass on to the superclass what the handlers leave.
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    // Each answers YES when it has handled the touches; a scroll view holding a chart calls them directly.
    bool chartViewTouchesBegan(const UITouchSet& touches, UIEvent* event);
    bool chartViewTouchesMoved(const UITouchSet& touches, UIEvent* event);
    bool chartViewTouchesEnded(const UITouchSet& touches, UIEvent* event);
    bool chartViewTouchesCancelled(const UITouchSet& touches, UIEvent* event);

    // Accessors.
    const CGRect& drawRectArea() const { return _drawRect; }
    const CGRect& lineRect() const { return _lineRect; }
    const CGRect& cjlRect() const { return _cjlRect; }
    const CGRect& midBoxRect() const { return _midBoxRect; }
    const CGRect& detailRect() const { return _detailRect; }
    const CGRect& chartRect() const { return _chartRect; }
    const CGRect& vBarRect() const { return _vBarRect; }
    const CGRect& hBarRect() const { return _hBarRect; }
    const std::shared_ptr<KAVTCRS>& baseHQRS() const { return _baseHQRS; }
    void setBaseHQRS(std::shared_ptr<KAVTCRS> set) { _baseHQRS = std::move(set); }
    const std::shared_ptr<KAVTCRS>& chartHQRS() const { return _chartHQRS; }
    void setChartHQRS(std::shared_ptr<KAVTCRS> set) { _chartHQRS = std::move(set); }
    const std::shared_ptr<KAVTCRS>& detailHQRS() const { return _detailHQRS; }
    void setDetailHQRS(std::shared_ptr<KAVTCRS> set) { _detailHQRS = std::move(set); }
    const std::shared_ptr<KAVTCRS>& addonHQRS() const { return _addonHQRS; }
    void setAddonHQRS(std::shared_ptr<KAVTCRS> set) { _addonHQRS = std::move(set); }
    const std::string& stkName() const { return _stkName; }
    void setStkName(std::string name) { _stkName = std::move(name); }
    const std::string& stKCode() const { return _stKCode; }
    void setStKCode(std::string code) { _stKCode = std::move(code); }
    int64_t stkMarketID() const { return _stkMarketID; }
    void setStkMarketID(int64_t id) { _stkMarketID = id; }
    int64_t stkClass() const { return _stkClass; }
    void setStkClass(int64_t cls) { _stkClass = cls; }
    const std::optional<KAVFloat>& price_zj() const { return _price_zj; }
    void setPrice_zj(std::optional<KAVFloat> p) { _price_zj = p; }
    const std::optional<KAVFloat>& price_max() const { return _price_max; }
    void setPrice_max(std::optional<KAVFloat> p) { _price_max = p; }
    const std::optional<KAVFloat>& price_min() const { return _price_min; }
    void setPrice_min(std::optional<KAVFloat> p) { _price_min = p; }
    const std::optional<KAVFloat>& price_zs() const { return _price_zs; }
    void setPrice_zs(std::optional<KAVFloat> p) { _price_zs = p; }
    const std::optional<KAVFloat>& price_jk() const { return _price_jk; }
    void setPrice_jk(std::optional<KAVFloat> p) { _price_jk = p; }
    const std::optional<KAVFloat>& djprice_max() const { return _djprice_max; }
    void setDjprice_max(std::optional<KAVFloat> p) { _djprice_max = p; }
    const std::optional<KAVFloat>& djprice_min() const { return _djprice_min; }
    void setDjprice_min(std::optional<KAVFloat> p) { _djprice_min = p; }
    int64_t cjl_max() const { return _cjl_max; }
    void setCjl_max(int64_t v) { _cjl_max = v; }
    int64_t cjvol_max() const { return _cjvol_max; }
    void setCjvol_max(int64_t v) { _cjvol_max = v; }
    int64_t cursorIndex() const { return _cursorIndex; }
    void setCursorIndex(int64_t index) { _cursorIndex = index; }
    int64_t maxPoints() const { return _maxPoints; }
    bool showCursor() const { return _showCursor; }
    void setShowCursor(bool show) { _showCursor = show; }
    const std::weak_ptr<KAVChartViewDelegate>& chartDelegate() const { return _chartDelegate; }
    void setChartDelegate(std::weak_ptr<KAVChartViewDelegate> delegate) { _chartDelegate = std::move(delegate); }
    CGPoint beginPoint(int index) const { return _beginPoint[index & 1]; }
    // The composed bitmap and the layers, for inspection; null until a size was given.
    const CGContext* bitmapContext() const { return _myContext.get(); }
    const CGLayer* chartLayer() const { return _chartLayer.get(); }

protected:
    // price_max's text, or "123" while there is no maximum.
    std::string maxPriceText() const;

    std::unique_ptr<CGContext> _myContext;
    // The bitmap's own area: the given rectangle's size from the origin, since the bitmap is the view's.
    CGRect _drawRect;
    CGRect _topRect, _chartRect, _vBarRect, _hBarRect;
    CGRect _lineRect, _cjlRect, _midBoxRect, _detailRect;
    std::shared_ptr<KAVTCRS> _baseHQRS, _chartHQRS, _detailHQRS, _addonHQRS;
    std::unique_ptr<CGLayer> _cursorLayer, _chartLayer, _grideLayer, _hqboxLayer;
    std::string _stkName, _stKCode;
    int64_t _stkMarketID { 0 };
    int64_t _stkClass { 0 };
    std::optional<KAVFloat> _price_zj, _price_max, _price_min, _price_zs, _price_jk;
    int64_t _cjl_max { 0 };
    int64_t _cjvol_max { 0 };
    std::optional<KAVFloat> _djprice_max, _djprice_min;
    int64_t _cursorIndex { 0 };
    int64_t _maxPoints { 0 };
    bool _showCursor { false };
    CGFloat _perXStep { 0 };
    CGFloat _perYStep { 0 };
    bool _computerRectBeforDrawing { false };
    std::weak_ptr<KAVChartViewDelegate> _chartDelegate;
    CGPoint _beginPoint[2];

private:
    // The action code of the event's touches against the begin points (see KAVChartViewDelegate).
    int64_t gestureCodeForEvent(UIEvent* event) const;

    mutable std::recursive_mutex m_lock;
};
