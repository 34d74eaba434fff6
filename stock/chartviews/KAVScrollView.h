#pragma once
// A transparent scroll view laid over an older chart that hands its touches to the chart first: what the
// chart handles stops there, the rest is the scroll view's own (dragging the history). Main thread only.
#include "platform/ui/UIScrollView.h"

class KAVChartView;

class KAVScrollView : public UIScrollView {
public:
    using UIScrollView::UIScrollView;

    // The chart that receives the touches; not owned.
    KAVChartView* realDelegate() const { return m_realDelegate; }
    void setRealDelegate(KAVChartView* chart) { m_realDelegate = chart; }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

private:
    KAVChartView* m_realDelegate { nullptr };
};
