/*
 * Turns the growing or shrinking scale of a pinch into single zoom steps of the chart, keeping its
 * progress in fields of the calling screen.
 */
#include "stock/detail/KLinePinch.h"

#include "engine/RMQTKLineView.h"
#include "platform/ui/UIPinchGestureRecognizer.h"

// The state is const but its members are references, so these writes reach the screen's own
// fields.
void beginKLinePinch(const KLinePinchState& state)
{
    state.scale = 1;
    state.index = 1;
    state.indexLast = 0;
}

int stepKLinePinch(const KLinePinchState& state, RMQTKLineView& chart, double s, double centre)
{
    int zoomed = 0;
    if (s > state.scale) {
        // The cast drops the fraction: 1.012 gives step 3 and zooms once, however many steps were
        // jumped.
        state.index = int64_t((s - 1) * 300);
        if (state.index > state.indexLast) {
            chart.zoomInTouch(centre);
            state.indexLast = state.index;
            zoomed = 1;
        }
    } else if (s < state.scale) {
        // At 0.99 the result is -0.8, cut to 0, so nothing happens; 0.98 gives -1 and zooms out.
        state.index = int64_t((s - 1) * 80);
        if (state.index < state.indexLast) {
            chart.zoomOutTouch(centre);
            state.indexLast = state.index;
            zoomed = -1;
        }
    }
    if (zoomed)
        chart.setNeedsDisplay();
    state.scale = s;
    return zoomed;
}

void pinchKLineView(UIGestureRecognizer* recognizer, RMQTKLineView& chart, const KLinePinchState& state)
{
    auto* pinch = dynamic_cast<UIPinchGestureRecognizer*>(recognizer);
    // The second touch is read below, so fewer than two must stop here.
    if (!pinch || pinch->numberOfTouches() != 2)
        return;
    if (pinch->state() == UIGestureRecognizerState::Began) {
        beginKLinePinch(state);
    } else if (pinch->state() == UIGestureRecognizerState::Changed) {
        double x = (pinch->locationOfTouch(0, &chart).x + pinch->locationOfTouch(1, &chart).x) / 2;
        double width = chart.bounds().size.width;
        stepKLinePinch(state, chart, pinch->scale(), width > 0 ? x / width : 0.5);
    }
}
