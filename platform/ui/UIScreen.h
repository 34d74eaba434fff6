#pragma once
// The phone's screen: 320 x 568 points by default (375 x 667 selectable), drawn at 2 pixels per point.
#include "platform/graphics/Geometry.h"

class UIScreen {
public:
    static UIScreen& mainScreen();
    // Back to 320 x 568.
    static void resetForTesting();

    CGRect bounds() const { return CGRectMake(0, 0, m_size.width, m_size.height); }
    // The screen less the status bar (when it shows).
    CGRect applicationFrame() const;
    double scale() const { return 2; }
    // Changes the screen size; for screens that lay out by the phone's size.
    void setSize(CGSize size) { m_size = size; }

private:
    CGSize m_size { 320, 568 };
};
