#pragma once
// Moving a grid by finger: CMovement scrolls a CGridCtrl while the finger moves and decides, when it
// lifts, whether the gesture was a tap, a drag or a pull past an end that asks for the next or previous
// page. MovementTimer is the shared glide meant to let a released grid slide and snap to a row edge; its
// start does nothing, so a released grid stays where the finger left it. Main thread only.
#include "platform/foundation/NSTimer.h"

#include <cstdint>
#include <memory>

class CGridCtrl;

// The gesture: e_Move 1 tap, 2 fast drag, 3 slow drag (0 none yet); e_Slip 0 no pull, 1/2 left of the
// start by at most / more than a tenth of the width, 3/4 past the right end, 5/6 above the top by at most /
// more than two rows (6 = previous page), 7/8 below the bottom (8 = next page). e_Hor and e_Ver stay 0.
struct _Result {
    int32_t e_Move { 0 };
    int32_t e_Hor { 0 };
    int32_t e_Ver { 0 };
    int32_t e_Slip { 0 };
};

class MovementTimer {
public:
    // The shared instance; made when none exists.
    static std::shared_ptr<MovementTimer> shared();
    // Drops the shared instance (a new CMovement makes a fresh one).
    static void release();
    static void renew();

    void init();
    // Both do nothing: the glide is not run.
    void SetTimer(CGridCtrl* grid, int32_t delta, bool onHor, bool leftTop) { }
    void SetBAnimation(uint8_t* flag) { }
    void OnTimer();
    void Killtimer();
    void OnMendscroll();
    const std::shared_ptr<NSTimer>& m_timer() const { return m_timerRef; }
    void setM_timer(std::shared_ptr<NSTimer> timer) { m_timerRef = std::move(timer); }

    CGridCtrl* m_pGridCtrl { nullptr };
    int32_t m_step { 5 };
    int32_t m_iDelta { 0 };
    bool m_bHor { false };
    bool m_bLeftop { false };
    bool m_bRuningTimer { false };
    uint8_t* m_bAnimation { nullptr };

private:
    std::shared_ptr<NSTimer> m_timerRef;
};

class CMovement {
public:
    CMovement();
    ~CMovement();
    CMovement(const CMovement&) = delete;
    CMovement& operator=(const CMovement&) = delete;

    void OnTouchBegin(int32_t x, int32_t y);
    void OnTouchMove(int32_t x, int32_t y);
    _Result OnTouchEnd(int32_t x, int32_t y);

    // Distances of the gesture rules.
    static constexpr int32_t kMoveSlop = 5;
    static constexpr int32_t kFastStep = 20;
    static constexpr int32_t kDirectionThreshold = 8;

    uint8_t m_bmousedown { 0 };
    uint8_t m_bmove { 0 };
    uint8_t m_bfast { 0 };
    uint8_t m_bMoveOnH { 0 };
    uint8_t m_bNeedDirect { 0 };
    uint8_t m_bSupportPageDown { 0 };
    uint8_t m_bGridLayBottomV { 0 };
    uint8_t m_bGridLayTopV { 0 };
    uint8_t m_bGridLayRightH { 0 };
    uint8_t m_bGridLayLeftH { 0 };
    uint8_t m_bShowVscrollbar { 0 };
    uint8_t m_bIgnoreHResume { 0 };
    uint8_t m_bAllowHorMove { 1 };
    uint8_t m_bAllowVerMove { 1 };
    uint8_t m_bResumeAnimation { 0 };
    int32_t m_ixstart { 0 };
    int32_t m_iystart { 0 };
    int32_t m_ipreX { 0 };
    int32_t m_ipreY { 0 };
    int32_t m_icurX { 0 };
    int32_t m_icurY { 0 };
    int32_t m_iVx { 0 };
    int32_t m_iVy { 0 };
    int32_t m_iVscrollPos { 0 };
    int32_t m_iHscrollPos { 0 };
    CGridCtrl* m_pGridctrl { nullptr };
    _Result m_rState;

private:
    // The pull past an end of the axis the drag was locked to.
    int32_t slip();
    void glide(bool horizontal, int32_t x, int32_t y);
    void clear();
};
