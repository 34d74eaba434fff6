#pragma once
// Decides when the screen needs a new frame and counts the frames drawn; both hosts draw through it. A
// frame is due when something visible changed since the last one (a view marked itself for display or
// changed what it shows), when the host says so (input, the window shown again), when the status bar's
// minute turns, and on every tick while an animation or the banner runs, plus once after. Nothing else
// draws: a screen at rest costs no frame. Main thread only.
#include <cstdint>

class FrameSchedule {
public:
    // Runs pending layout and answers whether a frame is due now.
    bool frameDue();
    // Called once the frame that frameDue asked for is drawn. What views mark while it is drawn counts
    // for the next frame.
    void frameDrawn();
    // Something the views do not know of changed (a touch, the window exposed): the next tick draws.
    void setNeedsFrame() { m_needsFrame = true; }
    // Frames drawn so far.
    unsigned long long framesDrawn() const { return m_framesDrawn; }

private:
    bool m_needsFrame { true };
    bool m_animating { false };
    unsigned long long m_framesDrawn { 0 };
    uint64_t m_drawnGeneration { 0 };
    // The display generation frameDue saw, which the frame drawn then shows.
    uint64_t m_dueGeneration { 0 };
    long m_drawnMinute { 0 };
    long m_dueMinute { 0 };
};
