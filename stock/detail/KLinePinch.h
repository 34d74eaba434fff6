#pragma once
// The pinch on a K-line chart that the stock detail screen and the full-screen chart share: a pinch zooms
// in one candle step each time its scale reaches a new step of 1/300 above the last one acted on, and out
// one step each time it falls to a new step of 1/80 below it, around the fingers' centre. The screens keep
// the state (last scale, current step, last step acted on) in their own fields. Main thread only.
#include <cstdint>

class RMQTKLineView;
class UIGestureRecognizer;

struct KLinePinchState {
    double& scale;
    int64_t& index;
    int64_t& indexLast;
};

// A new pinch: scale 1, step 1, nothing acted on.
void beginKLinePinch(const KLinePinchState& state);
// One change to scale s with the centre as a share of the chart's width: 1 after a zoom in, -1 after a
// zoom out, 0 otherwise.
int stepKLinePinch(const KLinePinchState& state, RMQTKLineView& chart, double s, double centre);
// The recogniser's call: only with exactly two fingers, at its beginning and its changes.
void pinchKLineView(UIGestureRecognizer* recognizer, RMQTKLineView& chart, const KLinePinchState& state);
