#include "GridTestSupport.h"

#include "engine/CXScrollBar.h"
#include "engine/IScrollBarCallback.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct CodeLog : IScrollBarCallback {
    void OnHScroll(int32_t code) override { codes.push_back(code); }
    void OnVScroll(int32_t code) override { codes.push_back(100 + code); }
    std::vector<int32_t> codes;
};

struct NoOrigin : ICoorTrans {
    T_phRect RectAddOrigin(const T_phRect& r) const override { return { r.left + 5, r.top + 7, r.right + 5, r.bottom + 7 }; }
    T_phRect RectSubOrigin(const T_phRect& r) const override { return r; }
    void PointAddOrigin(T_phPoint&) const override { }
    void PointSubOrigin(T_phPoint&) const override { }
};

class XScrollBarTest : public ::testing::Test {
protected:
    std::unique_ptr<CXScrollBar> horizontalBar(T_phRect rect, int32_t range, int32_t pos)
    {
        auto bar = std::make_unique<CXScrollBar>(&log, &host, &origin, true);
        bar->SetRange(0, range, false);
        bar->SetRect(rect, false);
        bar->SetScrollPos(pos, false);
        return bar;
    }
    CodeLog log;
    FakeHost host;
    NoOrigin origin;
};

// A 100-point horizontal bar with 10-point buttons: the thumb travels 10 .. 80 over the range.
TEST_F(XScrollBarTest, ThumbFollowsThePositionAndClampsToTheTrack)
{
    struct Case {
        int32_t range, pos, thumbX;
    } cases[] = {
        { 140, 0, 10 },
        { 140, 70, 45 },
        { 140, 140, 80 },
        { 140, 200, 80 }, // past the range: held at the track's end
        { 140, -50, 10 }, // before the start: held at the first button
        { 0, 0, 10 },     // no range
    };
    for (const Case& c : cases) {
        CXScrollBar bar(&log, &host, &origin, true);
        bar.SetRange(0, c.range, false);
        bar.SetRect({ 0, 0, 99, 9 }, false);
        bar.SetScrollPos(c.pos, false);
        EXPECT_EQ(bar.m_iThumbX, c.thumbX) << c.range << " " << c.pos;
    }

    // Vertical, 100 long with arrows and a 10-point thumb: 10 + pos x 70 / range; without arrows pos x 90 / range.
    CXScrollBar vertical(&log, &host, &origin, false);
    vertical.SetRange(0, 140, false);
    vertical.SetRect({ 0, 0, 9, 99 }, false);
    vertical.SetScrollPos(70, false);
    EXPECT_EQ(vertical.m_iThumbY, 45);
    vertical.m_bNoArrows = true;
    vertical.SetScrollPos(70, false);
    EXPECT_EQ(vertical.m_iThumbY, 45);
    vertical.SetScrollPos(140, false);
    EXPECT_EQ(vertical.m_iThumbY, 90);
}

TEST_F(XScrollBarTest, PressesMapToScrollCodesAndTrackPressesToAPosition)
{
    struct Case {
        int32_t startPos;
        T_phPoint press;
        std::vector<int32_t> codes;
        int32_t pos;
    } cases[] = {
        { 70, { 30, 5 }, { 5 }, 40 },   // track: the thumb jumps there
        { 70, { 85, 5 }, { 5 }, 140 },  // past the track's end: clamped to its end
        { 70, { 5, 5 }, { 0 }, 70 },    // back button
        { 70, { 95, 5 }, { 1 }, 70 },   // forward button (the grid moves the position)
        { 70, { 50, 5 }, {}, 70 },      // the thumb itself
        { 70, { 200, 5 }, { 5 }, 140 }, // the grid passes only presses on the bar; beyond it clamps
    };
    for (const Case& c : cases) {
        log.codes.clear();
        auto bar = horizontalBar({ 0, 0, 99, 9 }, 140, c.startPos);
        bar->OnTouchDown(c.press);
        EXPECT_EQ(log.codes, c.codes) << c.press.x;
        EXPECT_EQ(bar->m_iPos, c.pos) << c.press.x;
    }
    auto bar = horizontalBar({ 0, 0, 99, 9 }, 140, 70);
    bar->OnTouchDown({ 50, 5 });
    EXPECT_EQ(bar->m_bThumbPressed, 1);

    // Vertical: the thumb's hit box is one button high; the codes go to the vertical command.
    log.codes.clear();
    CXScrollBar vertical(&log, &host, &origin, false);
    vertical.SetRange(0, 140, false);
    vertical.SetRect({ 0, 0, 9, 99 }, false);
    vertical.OnTouchDown({ 5, 95 });
    vertical.OnTouchDown({ 5, 30 });
    EXPECT_EQ(log.codes, (std::vector<int32_t> { 101, 105 }));
    EXPECT_EQ(vertical.m_iPos, 40);
}

// A bar too short for its buttons and thumb, or one without a rectangle yet, maps every press to 0.
TEST_F(XScrollBarTest, ShortBarsAndBarsWithoutARectangleGivePositionZero)
{
    CXScrollBar unplaced(&log, &host, &origin, true);
    unplaced.SetRange(0, 100, false);
    unplaced.OnTouchDown({ 50, -1 });
    EXPECT_EQ(unplaced.m_iPos, 0);

    auto shortBar = horizontalBar({ 0, 0, 20, 9 }, 100, 0);
    shortBar->OnTouchDown({ 15, 5 });
    EXPECT_EQ(shortBar->m_iPos, 0);

    // Exactly as long as its thumb: no track at all.
    CXScrollBar vertical(&log, &host, &origin, false);
    vertical.m_bNoArrows = true;
    vertical.SetRange(0, 100, false);
    vertical.SetRect({ 0, 0, 9, 9 }, false);
    vertical.OnTouchDown({ 5, 5 });
    EXPECT_EQ(vertical.m_iPos, 0);
    CXScrollBar arrows(&log, &host, &origin, false);
    arrows.SetRange(0, 100, false);
    arrows.SetRect({ 0, 0, 9, 29 }, false);
    arrows.m_iThumbY = 15;
    arrows.OnTouchDown({ 5, 12 });
    EXPECT_EQ(arrows.m_iPos, 0);

    // Their thumb stays at the start of the track whatever the position.
    arrows.SetRect({ 0, 0, 9, 19 }, false);
    arrows.SetScrollPos(50, false);
    EXPECT_EQ(arrows.m_iThumbY, 10);
    vertical.SetScrollPos(50, false);
    EXPECT_EQ(vertical.m_iThumbY, 0);
}

TEST_F(XScrollBarTest, PaintsOnlyOnceSetAndMovedByTheGridOrigin)
{
    RecordingDCBackend backend;
    CDCPh dc;
    dc.SetContext(&backend);
    CXScrollBar bar(&log, &host, &origin, true);
    bar.Draw(dc);
    EXPECT_TRUE(backend.drawn().empty());

    bar.SetRange(0, 140, false);
    bar.SetRect({ 0, 0, 99, 9 }, false);
    bar.SetScrollPos(70, false);
    bar.Draw(dc);
    std::vector<DCRecord> drawn = backend.drawn();
    ASSERT_FALSE(drawn.empty());
    // The whole bar filled in its background, moved by the origin (5, 7).
    EXPECT_EQ(drawn[0].kind, DCRecord::Kind::Fill);
    EXPECT_EQ(drawn[0].fill, dcColor(0xffffff));
    EXPECT_EQ(drawn[0].points[0], (CGPoint { 5, 7 }));
    EXPECT_EQ(drawn[0].points[2], (CGPoint { 104, 16 }));
    // The thumb's outline at 45 .. 54 of the bar.
    bool thumbFramed = false;
    for (const DCRecord& r : drawn)
        thumbFramed |= r.closed && r.kind == DCRecord::Kind::Stroke && r.points[0] == CGPoint { 50, 7 } && r.points[1] == CGPoint { 59, 7 };
    EXPECT_TRUE(thumbFramed);

    // A vertical bar without arrows paints its thumb in the first ramp colour only.
    for (bool noArrows : { true, false }) {
        backend.clear();
        CXScrollBar vertical(&log, &host, &origin, false);
        vertical.m_uiColorFrom = 0x0000ff;
        vertical.m_uiColorTo = 0x00ff00;
        vertical.m_bNoArrows = noArrows;
        vertical.SetRect({ 0, 0, 9, 99 }, false);
        vertical.Draw(dc);
        int other = 0, first = 0;
        for (const DCRecord& r : backend.drawn()) {
            if (r.kind != DCRecord::Kind::Stroke || r.points.size() != 2 || r.points[0].x != r.points[1].x)
                continue;
            if (r.color == dcColor(0x0000ff))
                ++first;
            else if (r.color != dcColor(0x808080) && r.color != dcColor(0x6a4800))
                ++other;
        }
        EXPECT_GT(first, 0) << noArrows;
        EXPECT_EQ(other == 0, noArrows);
    }
}

}
