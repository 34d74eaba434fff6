/*
 * Drives a CDCPh against a backend that records primitives instead of painting, then compares
 * kinds, points, colours and antialias flags with expected values. A fixture joins the two and
 * installs a fixed text measure, which is static and therefore shared by every CDCPh until the
 * fixture removes it. Records pile up across calls, so a test clears the backend before a step
 * that expects a single new record. Besides the recorded output, the tests check the pen colour
 * and the current point, which persist from one call to the next. Measuring with the real system
 * font is tested outside the fixture.
 */
#include "engine/CDCPh.h"
#include "engine/RecordingDCBackend.h"

#include "platform/graphics/UIImage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Kind = DCRecord::Kind;
// Equals the initial 0xff000000 pen and text colours, because the top byte takes no part in the
// conversion.
const UIColor kBlack = UIColor::colorWithRed(0, 0, 0);

// Builds an expected point list that can be compared in one go with the points of a record.
std::vector<CGPoint> pts(std::initializer_list<std::pair<double, double>> list)
{
    std::vector<CGPoint> result;
    for (auto [x, y] : list)
        result.push_back({ x, y });
    return result;
}

// gtest builds a new fixture object for each test, so pen, current point and records start fresh.
// The text measure is static and does not, which is why it is set and reset around each test.
class CDCPhTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Gives sizes that do not depend on installed fonts: at size 10 a half-width character is
        // 5 wide and the text 12 high.
        CDCPh::SetTextMeasure(RecordingDCBackend::fixedTextExtent);
        dc.SetContext(&backend);
    }
    // Without this reset the fixed measure would stay in force for later tests, including the one
    // that measures with the system font.
    void TearDown() override { CDCPh::SetTextMeasure(nullptr); }

    // Takes a new snapshot of the drawn records and returns the first. Each call overwrites the
    // snapshot, so a reference from an earlier call should not be kept across a later one. The
    // size check does not stop the test, hence the fallback for an empty list.
    const DCRecord& only()
    {
        // Static so that the returned reference stays valid after the call when nothing was drawn.
        static DCRecord none;
        drawn = backend.drawn();
        EXPECT_EQ(drawn.size(), 1u);
        return drawn.empty() ? none : drawn[0];
    }

    CDCPh dc;
    RecordingDCBackend backend;
    // Owns the record that only() hands out by reference.
    std::vector<DCRecord> drawn;
};

// Checks the initial state first, then how strokes follow the pen and the current point. The order
// matters, since later expectations build on the point left by earlier lines.
TEST_F(CDCPhTest, NewContextDrawsBlackLinesWithoutAntialiasAndMovesTheCurrentPoint)
{
    CDCPh fresh;
    EXPECT_EQ(fresh.m_uiColorPen, 0xff000000u);
    EXPECT_EQ(fresh.m_uiColorBrush, 0xff000000u);
    EXPECT_EQ(fresh.m_uiColorText, 0xff000000u);
    EXPECT_EQ(fresh.m_iSizeFont, -1);
    EXPECT_EQ(fresh.m_hSrc, nullptr);
    // Without a context nothing is drawn but LineTo still moves.
    fresh.LineTo(7, 8);
    EXPECT_EQ(fresh.m_pointCur, (T_phPoint { 7, 8 }));

    // The line starts at (0, 0), the current point of a context that has not drawn yet.
    dc.LineTo(10, 20);
    const DCRecord& line = only();
    EXPECT_EQ(line.kind, Kind::Stroke);
    EXPECT_EQ(line.points, pts({ { 0, 0 }, { 10, 20 } }));
    EXPECT_EQ(line.color, kBlack);
    EXPECT_EQ(line.width, 1);
    EXPECT_FALSE(line.antialias);
    EXPECT_TRUE(backend.antialias); // switched back on
    EXPECT_EQ(dc.m_pointCur, (T_phPoint { 10, 20 }));

    backend.clear();
    // Red sits in the lowest byte, so 0x0000ff under the ignored top byte is pure red.
    dc.SetPenColor(0xff0000ff); // the top byte is ignored
    dc.LineToWidth(10, 30, 0);  // width <= 0 means 1
    dc.LineToWidth(10, 40, 3);
    drawn = backend.drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].width, 1);
    EXPECT_EQ(drawn[1].width, 3);
    EXPECT_EQ(drawn[1].color, (UIColor::colorWithRed(1, 0, 0)));

    backend.clear();
    dc.SetPixel(3, 4);
    // A single pixel is recorded as a stroke one unit long that ends at the requested point: (3,
    // 4) becomes (2, 4) to (3, 4).
    EXPECT_EQ(only().points, pts({ { 2, 4 }, { 3, 4 } }));
    EXPECT_EQ(dc.m_pointCur, (T_phPoint { 10, 40 })); // SetPixel never moves

    backend.clear();
    dc.SetPenColor(0x332211);
    dc.DrawLine(1, 2, 3, 4);
    EXPECT_EQ(only().points, pts({ { 1, 2 }, { 3, 4 } }));
    // Three different bytes reveal a swapped channel order: 0x332211 must split into red 0x11,
    // green 0x22 and blue 0x33.
    EXPECT_EQ(only().color, (UIColor::rgb255(0x11, 0x22, 0x33)));
}

// Recorded points pair up as dash start and dash end, two units drawn and two skipped. A length of
// 9 gives 0-2, 4-6 and 8-9, with the last dash cut at the line's end.
TEST_F(CDCPhTest, DashLinesDrawOnlyStraightLinesInStepsOfFour)
{
    // An empty segment list means that nothing may be drawn. The end field is the expected current
    // point, which for a straight line is the end with the larger coordinate, whichever end was
    // given first: (10, 9) to (10, 0) leaves (10, 9).
    struct Case { int x1, y1, x2, y2; std::vector<CGPoint> segments; T_phPoint end; };
    const Case cases[] = {
        { 10, 0, 10, 9, pts({ { 10, 0 }, { 10, 2 }, { 10, 4 }, { 10, 6 }, { 10, 8 }, { 10, 9 } }), { 10, 9 } },
        { 10, 9, 10, 0, pts({ { 10, 0 }, { 10, 2 }, { 10, 4 }, { 10, 6 }, { 10, 8 }, { 10, 9 } }), { 10, 9 } },
        { 6, 5, 0, 5, pts({ { 0, 5 }, { 2, 5 }, { 4, 5 }, { 6, 5 } }), { 6, 5 } },
        { 3, 3, 3, 3, pts({ { 3, 3 }, { 3, 3 } }), { 3, 3 } },
        { 0, 0, 5, 5, {}, { 5, 5 } },
    };
    for (const Case& c : cases) {
        backend.clear();
        dc.DashLine(c.x1, c.y1, c.x2, c.y2);
        drawn = backend.drawn();
        // The diagonal case: no record appears, yet the current point still moves to (5, 5).
        if (c.segments.empty()) {
            EXPECT_TRUE(drawn.empty());
        } else {
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_EQ(drawn[0].kind, Kind::Segments);
            EXPECT_EQ(drawn[0].points, c.segments);
            EXPECT_EQ(drawn[0].width, 1);
        }
        EXPECT_EQ(dc.m_pointCur, c.end);
    }
    // Antialiasing is left as it was; the wide variant keeps its width.
    dc.SetAntialias(false);
    backend.clear();
    dc.DashLineWidth(0, 0, 0, 1, 2.5f);
    EXPECT_FALSE(only().antialias);
    EXPECT_EQ(only().width, 2.5);
    // The far end of a line at the edge of the coordinate range ends the loop.
    backend.clear();
    // The dashes are max-5 to max-3 and max-1 to max, hence four points. A further step of four
    // from max-1 would not fit in 32 bits, so the loop must end without taking it.
    dc.DashLine(0, INT32_MAX - 5, 0, INT32_MAX);
    EXPECT_EQ(only().points.size(), 4u);
}

// The pen is green and the polyline red, so a pen that is not restored shows up. The cases then
// run in sequence, because the rejected calls must leave the point set by the one before them.
TEST_F(CDCPhTest, PolylinesAndPolygonsKeepOrChangeThePenAsSpecified)
{
    const T_phPoint one[] = { { 5, 6 } };
    const T_phPoint three[] = { { 0, 0 }, { 10, 0 }, { 10, 10 } };

    dc.SetPenColor(0x00ff00);
    dc.Polyline(three, 3, 0x0000ff, 2);
    EXPECT_EQ(only().points, pts({ { 0, 0 }, { 10, 0 }, { 10, 10 } }));
    EXPECT_FALSE(only().closed);
    EXPECT_FALSE(only().antialias);
    EXPECT_EQ(only().color, (UIColor::colorWithRed(1, 0, 0)));
    EXPECT_EQ(only().width, 2);
    EXPECT_EQ(dc.m_uiColorPen, 0x00ff00u);
    EXPECT_EQ(dc.m_pointCur, (T_phPoint { 10, 10 }));

    backend.clear();
    // A single point is drawn the way SetPixel draws, as a unit stroke ending there, but unlike
    // SetPixel it moves the current point.
    dc.Polyline(one, 1, 0x0000ff, 2);
    EXPECT_EQ(only().points, pts({ { 4, 6 }, { 5, 6 } }));
    EXPECT_EQ(dc.m_uiColorPen, 0x0000ffu); // one point changes the pen
    EXPECT_EQ(dc.m_pointCur, (T_phPoint { 5, 6 }));

    backend.clear();
    // A zero count, a null array and a negative count must each leave the backend without a record
    // and the current point untouched.
    dc.Polyline(three, 0, 0, 1);
    dc.Polyline(nullptr, 3, 0, 1);
    dc.Polygon(three, -1, 0, 0, 1);
    EXPECT_TRUE(backend.records.empty());
    EXPECT_EQ(dc.m_pointCur, (T_phPoint { 5, 6 }));

    // The fill comes before the outline, so the border lies on top. Both keep antialiasing on,
    // unlike the polyline above.
    dc.Polygon(three, 3, 0x000000, 0xffffff, 1.5f);
    drawn = backend.drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].kind, Kind::Fill);
    EXPECT_EQ(drawn[0].fill, (UIColor::colorWithRed(1, 1, 1)));
    EXPECT_TRUE(drawn[0].antialias);
    EXPECT_EQ(drawn[1].kind, Kind::Stroke);
    EXPECT_FALSE(drawn[1].closed);
    EXPECT_EQ(drawn[1].width, 1.5);
    EXPECT_TRUE(drawn[1].antialias);
    EXPECT_EQ(dc.m_pointCur, (T_phPoint { 10, 10 }));

    backend.clear();
    // The one-point polygon takes the same course as the one-point polyline and leaves its line
    // colour in the pen.
    dc.Polygon(one, 1, 0x123456, 0, 1);
    EXPECT_EQ(dc.m_uiColorPen, 0x123456u);

    // Without a context nothing is drawn and the current point stays.
    CDCPh detached;
    // Differs from LineTo, which moves the current point even when no context is set.
    detached.Polyline(three, 3, 0, 1);
    EXPECT_EQ(detached.m_pointCur, (T_phPoint { 0, 0 }));
}

TEST_F(CDCPhTest, RectanglesEllipsesAndGradients)
{
    dc.SetBrushColor(0x0000ff);
    // Fractions are cut off, not rounded: 10.7 becomes 10 and 19.9 becomes 19. The outline in the
    // brush colour follows the fill over the same corners.
    dc.FillRect({ 10.7f, 10, 19, 19.9f });
    drawn = backend.drawn();
    ASSERT_EQ(drawn.size(), 2u);
    const auto corners = pts({ { 10, 10 }, { 19, 10 }, { 19, 19 }, { 10, 19 } }); // 9 x 9 from (10, 10)
    EXPECT_EQ(drawn[0].kind, Kind::Fill);
    EXPECT_EQ(drawn[0].points, corners);
    EXPECT_EQ(drawn[0].fill, (UIColor::colorWithRed(1, 0, 0)));
    EXPECT_FALSE(drawn[0].antialias);
    EXPECT_EQ(drawn[1].kind, Kind::Stroke);
    EXPECT_EQ(drawn[1].points, corners);
    EXPECT_TRUE(drawn[1].closed);
    EXPECT_EQ(drawn[1].color, (UIColor::colorWithRed(1, 0, 0)));
    EXPECT_TRUE(backend.antialias);

    backend.clear();
    dc.FrameRect({ 1, 2, 3, 4 });
    EXPECT_EQ(only().points, pts({ { 1, 2 }, { 3, 2 }, { 3, 4 }, { 1, 4 } }));
    EXPECT_TRUE(only().closed);
    EXPECT_FALSE(only().antialias);

    // Ellipse rectangles include their far edges, so 10 to 19 is 10 wide and 5 to 5 is still 1
    // wide. The one-unit-wide ellipse is expected without antialiasing, and the backend's setting
    // must be back on after either case.
    struct EllipseCase { T_phRect rect; CGRect box; bool antialias; };
    const EllipseCase ellipses[] = {
        { { 10, 10, 19, 19 }, CGRectMake(10, 10, 10, 10), true },
        { { 5, 5, 5, 8 }, CGRectMake(5, 5, 1, 4), false },
    };
    for (const EllipseCase& e : ellipses) {
        backend.clear();
        dc.Ellipse(e.rect, 0x000000, 0x00ff00);
        EXPECT_EQ(only().kind, Kind::Ellipse);
        EXPECT_EQ(only().box, e.box);
        EXPECT_EQ(only().antialias, e.antialias);
        EXPECT_EQ(only().fill, (UIColor::colorWithRed(0, 1, 0)));
        EXPECT_TRUE(backend.antialias);
    }

    backend.clear();
    dc.SetBrushColor(0x000080); // red 128
    // One line per unit runs from the bottom up: y = 12, 11 and 10, so the top of 10.5 counts as
    // 10. Each step adds 0.01 to the channels, taking red from 128/255 to 128/255 + 0.02 and blue
    // from 0 to 0.02.
    dc.GradientFillRect({ 0, 10.5f, 20, 12 });
    drawn = backend.drawn();
    ASSERT_EQ(drawn.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        double y = 12 - i;
        EXPECT_EQ(drawn[i].points, pts({ { 0, y }, { 20, y } }));
        EXPECT_DOUBLE_EQ(drawn[i].color.red(), 128 / 255.0 + 0.01 * i);
        EXPECT_DOUBLE_EQ(drawn[i].color.blue(), 0.01 * i);
        EXPECT_FALSE(drawn[i].antialias);
    }
}

TEST_F(CDCPhTest, TextIsPlacedInABoxThatGrowsWithTheText)
{
    const char16_t* fifty = u"ABCDEFGHIJ"; // 10 half-width units at size 10: 50 x 12
    dc.SetFontSize(10);
    // The box takes the larger of rectangle and text, plus a margin. For the 50-wide text in a
    // 30-wide rectangle, left alignment gives 50 + 5 from left + 2, and centring gives 50 + 10
    // from left - 5. Vertically the spare height is 20 - 12 = 8: VCENTER shifts by 4, BOTTOM by 8,
    // and both together by 12. RIGHT wins over CENTER.
    struct Case { T_phRect rect; uint32_t flags; CGRect box; DCAlign align; };
    const Case cases[] = {
        { { 100, 20, 130, 40 }, DT_PH_CENTER, CGRectMake(95, 20, 60, 20), DCAlign::Center },
        { { 100, 20, 130, 40 }, 0, CGRectMake(102, 20, 55, 20), DCAlign::Left },
        { { 100, 20, 130, 40 }, DT_PH_RIGHT | DT_PH_CENTER, CGRectMake(95, 20, 55, 20), DCAlign::Right },
        { { 100, 20, 130, 40 }, DT_PH_VCENTER, CGRectMake(102, 24, 55, 20), DCAlign::Left },
        { { 100, 20, 130, 40 }, DT_PH_BOTTOM, CGRectMake(102, 28, 55, 20), DCAlign::Left },
        { { 100, 20, 130, 40 }, DT_PH_VCENTER | DT_PH_BOTTOM, CGRectMake(102, 32, 55, 20), DCAlign::Left },
        { { 0, 0, 200, 10 }, DT_PH_RIGHT, CGRectMake(-5, 0, 205, 12), DCAlign::Right },
        { { 10, 10, 10, 10 }, 0, CGRectMake(12, 10, 55, 12), DCAlign::Left }, // a zero rectangle still shows the text
    };
    for (const Case& c : cases) {
        backend.clear();
        dc.TextOut(fifty, 3, c.rect, c.flags); // the length is ignored
        EXPECT_EQ(only().kind, Kind::Text);
        EXPECT_EQ(only().text, "ABCDEFGHIJ");
        EXPECT_EQ(only().box, c.box) << c.flags;
        EXPECT_EQ(only().align, c.align);
        EXPECT_EQ(only().fontSize, 10);
        EXPECT_EQ(only().color, kBlack);
        EXPECT_TRUE(only().antialias);
    }

    backend.clear();
    dc.SetTextColor(0x00ff00);
    dc.TextOut(u"中文", -1, { 0, 0, 0, 0 }, 0);
    EXPECT_EQ(only().text, "中文");
    EXPECT_EQ(only().color, (UIColor::colorWithRed(0, 1, 0)));

    // Text that is not valid UTF-16 produces nothing, and nothing is drawn without a context.
    backend.clear();
    // 0xd800 is a high surrogate, which needs a low surrogate after it; here a plain letter
    // follows.
    const char16_t lone[] = { u'a', 0xd800, u'b', 0 };
    dc.TextOut(lone, -1, { 0, 0, 10, 10 }, 0);
    dc.TextOut(nullptr, 0, { 0, 0, 10, 10 }, 0);
    EXPECT_TRUE(backend.records.empty());
}

TEST_F(CDCPhTest, MeasuresWithoutAContextAndPadsRowHeights)
{
    CDCPh detached;
    int32_t w = -1, h = -1;
    // The length of 0 does not shorten the text, as all four characters are counted. The height is
    // the font size plus 2.
    detached.GetTextExtent(12, u"中Aa8", 0, w, h);
    EXPECT_EQ(w, 30); // 12 for 中, 6 for each of the three others
    EXPECT_EQ(h, 14);
    EXPECT_EQ(detached.GetCharSize(17), 19);
    detached.GetTextExtent(12, nullptr, 0, w, h);
    EXPECT_EQ(w, 0);

    struct Pad { int32_t h, d, expected; };
    // The second number acts as a divisor. 17 / 4 rounds to 4, added above and below for 25, while
    // 18 / 4 rounds to 5 and gives 28. A zero or negative divisor adds 2 in all. For 1 and 1 the
    // sum would be 3, but 5 is expected.
    const Pad pads[] = { { 17, 4, 25 }, { 18, 4, 28 }, { 12, 0, 14 }, { 12, -3, 14 }, { 3, 4, 5 }, { 1, 1, 5 } };
    for (const Pad& p : pads)
        EXPECT_EQ(padTextHeight(p.h, p.d), p.expected) << p.h << "/" << p.d;

    struct Sys { int32_t index; uint32_t color; };
    // The index -1 yields 0 just as 8 and 31 do, so a caller cannot tell a bad index from black by
    // the result.
    const Sys colors[] = { { 0, 0xc8d0d4 }, { 5, 0xffffff }, { 8, 0 }, { 15, 0xd8e9ec }, { 16, 0x99a8ac },
        { 27, 0xff953d }, { 30, 0xd8e9ec }, { 31, 0 }, { -1, 0 } };
    for (const Sys& s : colors)
        EXPECT_EQ(getSysColor(s.index), s.color) << s.index;
}

// Plain TEST, so no fixed measure is installed and the real one runs. Fonts differ between
// systems, so the expectations are comparisons and ranges rather than exact sizes.
TEST(CDCPhPango, MeasuresChineseAndLatinTextWithTheSystemFont)
{
    CDCPh dc;
    int32_t latinW = 0, latinH = 0, chineseW = 0, chineseH = 0;
    dc.GetTextExtent(14, u"AAAA", -1, latinW, latinH);
    dc.GetTextExtent(14, u"中中中中", -1, chineseW, chineseH);
    EXPECT_GT(latinW, 0);
    EXPECT_GT(chineseW, latinW); // CJK glyphs are full width
    EXPECT_GE(chineseH, 14);
    EXPECT_LT(chineseH, 30);
    EXPECT_GT(dc.GetCharSize(20), dc.GetCharSize(10));
}

TEST_F(CDCPhTest, ImagesLoadByNameAndArePlacedByFlags)
{
    // Valid indices run from 0 to 6, so 7 is the first one past the end.
    EXPECT_EQ(getImageByIndex(7), nullptr);
    EXPECT_EQ(getImageByIndex(-1), nullptr);
    T_phImage holder;
    EXPECT_EQ(loadImageNamed(holder, u"no_such_picture.png"), nullptr);
    EXPECT_EQ(loadImageNamed(holder, nullptr), nullptr);

    T_phImage image = getImageByIndex(0);
    ASSERT_NE(image, nullptr);
    // Aligned drawing works with whole points, so the expected boxes use the truncated size;
    // drawImageAtPoint below keeps the exact one.
    const double iw = std::trunc(image->size().width), ih = std::trunc(image->size().height);

    struct Case { uint32_t flags; double x, y; };
    const T_phRect rect { 10, 20, 109, 69 }; // 100 x 50 inclusive
    // Right and bottom subtract the size from the inclusive edge, while centring uses the full 100
    // x 50. An image 20 wide would land at x = 109 - 20 = 89 or at 10 + 80 / 2 = 50.
    const Case cases[] = {
        { 0, 10, 20 },
        { DT_PH_RIGHT, std::trunc(109 - iw), 20 },
        { DT_PH_CENTER | DT_PH_VCENTER, std::trunc(10 + (100 - iw) * 0.5), std::trunc(20 + (50 - ih) * 0.5) },
        { DT_PH_BOTTOM, 10, std::trunc(69 - ih) },
    };
    for (const Case& c : cases) {
        backend.clear();
        dc.DrawImageAligned(image, rect, c.flags);
        EXPECT_EQ(only().kind, Kind::Image);
        EXPECT_EQ(only().box, (CGRectMake(c.x, c.y, iw, ih))) << c.flags;
        EXPECT_TRUE(image->isNamed(only().imageName));
    }

    backend.clear();
    // Both corners are included, so 0 to 19 and 0 to 9 make a box of 20 x 10.
    dc.DrawImageInRect("zoomout.png", 0, 0, 19, 9);
    EXPECT_EQ(only().box, (CGRectMake(0, 0, 20, 10)));
    backend.clear();
    dc.DrawImageInRect("no_such_picture.png", 0, 0, 19, 9);
    dc.DrawImageAligned(nullptr, rect, 0);
    EXPECT_TRUE(backend.records.empty());

    drawImageAtPoint(image, &backend, 3, 4);
    EXPECT_EQ(only().box, (CGRectMake(3, 4, image->size().width, image->size().height)));
    // Takes the handle by reference and empties it, so the variable must not be used as an image
    // afterwards.
    releaseImage(image);
    EXPECT_EQ(image, nullptr);
}

}
