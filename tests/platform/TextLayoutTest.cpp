/*
 * Checks how TextLayout measures, wraps, truncates and draws text, and how CGContext puts it into
 * a bitmap. Sizes are mainly checked against each other or within a tolerance, because glyph
 * widths depend on the fonts, and drawing is checked by reading pixels back. The last test
 * measures, truncates and draws the same text on the current thread and on a new one, so that a
 * layout kept from an earlier call cannot pass for that of a different text, font or width.
 */
#include "platform/graphics/CGContext.h"
#include "platform/graphics/TextLayout.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Gives the tests a common starting style in the system font, where zero lines means no line
// limit. Colour and alignment are set on the returned copy.
TextStyle style(NSLineBreakMode mode = NSLineBreakByWordWrapping, int lines = 0, CGFloat size = 15)
{
    TextStyle s;
    s.font = UIFont::systemFontOfSize(size);
    s.lineBreakMode = mode;
    s.numberOfLines = lines;
    return s;
}

bool startsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }
// The size test must come first: for a shorter s the subtraction would wrap round and compare
// would throw out_of_range.
bool endsWith(const std::string& s, const std::string& p) { return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0; }

} // namespace

TEST(TextLayout, SingleLineSizes)
{
    UIFont font = UIFont::systemFontOfSize(15);
    CGSize one = TextLayout::sizeOfText("Hello", font);
    CGSize two = TextLayout::sizeOfText("Hello Hello", font);
    EXPECT_GT(one.width, 20);
    EXPECT_GT(two.width, 2 * one.width);
    EXPECT_NEAR(one.height, font.lineHeight(), 1);
    EXPECT_EQ(TextLayout::sizeOfText("", font), CGSizeZero);
    // Chinese glyphs come from the CJK font: each about one em wide.
    CGSize chinese = TextLayout::sizeOfText("中国证券", font);
    EXPECT_GT(chinese.width, 4 * 15 * 0.8);
    EXPECT_LT(chinese.width, 4 * 15 * 1.2);
    EXPECT_GT(TextLayout::sizeOfText("中Aa8", UIFont::systemFontOfSize(17)).height, 17);
    // Bold is wider than regular.
    EXPECT_GT(TextLayout::sizeOfText("Hello", UIFont::boldSystemFontOfSize(15)).width, one.width);
    // Tabs stop every 28 points.
    EXPECT_NEAR(TextLayout::sizeOfText("a\tb", font).width, 28 + TextLayout::sizeOfText("b", font).width, 0.5);
    // The first tab takes the text from the end of a to 28; the second moves on to the next stop,
    // 56.
    EXPECT_NEAR(TextLayout::sizeOfText("a\t\tb", font).width, 56 + TextLayout::sizeOfText("b", font).width, 0.5);
    // Bytes that are not UTF-8 are measured, not refused.
    EXPECT_GT(TextLayout::sizeOfText(std::string("ab\xff\xfe", 4), font).width, 0);
}

TEST(TextLayout, WrappingWithinAWidth)
{
    std::string text = "The quick brown fox jumps over the lazy dog again and again";
    // A box of 10000 points does not force a wrap, so this height is one line and serves as the
    // unit for the checks below.
    CGSize line = TextLayout::sizeOfText(text, { 10000, 10000 }, style());
    CGSize wrapped = TextLayout::sizeOfText(text, { 100, 10000 }, style());
    EXPECT_LE(wrapped.width, 100);
    EXPECT_GT(wrapped.height, 3 * line.height);
    // Adding 0.5 before the cast rounds to the nearest whole line, so a small difference in the
    // height cannot lose a line.
    EXPECT_EQ(TextLayout::lineCount(text, 100, style()), static_cast<int>(wrapped.height / line.height + 0.5));
    // A line limit and a height limit both stop the text at whole lines.
    EXPECT_NEAR(TextLayout::sizeOfText(text, { 100, 10000 }, style(NSLineBreakByWordWrapping, 2)).height, 2 * line.height, 1);
    EXPECT_NEAR(TextLayout::sizeOfText(text, { 100, 2.5 * line.height }, style()).height, 2 * line.height, 1);
    // A long Chinese text without spaces wraps between characters.
    std::string chinese = "沪深两市今日共有一千二百只股票上涨八百只股票下跌";
    CGSize c = TextLayout::sizeOfText(chinese, { 120, 10000 }, style(NSLineBreakByCharWrapping));
    EXPECT_LE(c.width, 120);
    EXPECT_GE(TextLayout::lineCount(chinese, 120, style(NSLineBreakByCharWrapping)), 3);
    // Explicit line ends count even without a width.
    EXPECT_EQ(TextLayout::lineCount("a\nb\nc", 0, style()), 3);
}

TEST(TextLayout, TruncationKeepsTheRightEndAndFits)
{
    std::string text = "abcdefghijklmnopqrstuvwxyz0123456789";
    const CGFloat width = 120;
    std::string tail = TextLayout::visibleText(text, width, style(NSLineBreakByTruncatingTail, 1));
    std::string head = TextLayout::visibleText(text, width, style(NSLineBreakByTruncatingHead, 1));
    std::string middle = TextLayout::visibleText(text, width, style(NSLineBreakByTruncatingMiddle, 1));
    EXPECT_TRUE(startsWith(tail, "abc") && endsWith(tail, "\u2026")) << tail;
    EXPECT_TRUE(startsWith(head, "\u2026") && endsWith(head, "789")) << head;
    EXPECT_TRUE(startsWith(middle, "abc") && endsWith(middle, "789") && middle.find("\u2026") != std::string::npos) << middle;
    for (const auto& shown : { tail, head, middle })
        EXPECT_LE(TextLayout::sizeOfText(shown, UIFont::systemFontOfSize(15)).width, width);
    EXPECT_EQ(TextLayout::visibleText("short", width, style(NSLineBreakByTruncatingTail, 1)), "short");
    // Clipping adds no ellipsis and returns the whole string, although the measured width below is
    // still held to 120.
    EXPECT_EQ(TextLayout::visibleText(text, width, style(NSLineBreakByClipping, 1)), text);
    // A truncated or clipped single line is as wide as the space it was given, no wider.
    EXPECT_LE(TextLayout::sizeOfText(text, { width, 100 }, style(NSLineBreakByTruncatingTail, 1)).width, width);
    EXPECT_LE(TextLayout::sizeOfText(text, { width, 100 }, style(NSLineBreakByClipping, 1)).width, width);
}

TEST(TextLayout, DrawsInTheColourWithinTheRectangle)
{
    auto context = CGContext::bitmap({ 200, 60 });
    TextStyle s = style(NSLineBreakByWordWrapping, 0, 20);
    s.color = UIColor::redColor();
    s.alignment = NSTextAlignmentRight;
    CGSize drawn = context->drawText("中文", CGRectMake(0, 0, 200, 60), s);
    EXPECT_GT(drawn.width, 30);
    // Right-aligned: ink on the right half only, in red.
    int redPixels = 0, leftPixels = 0;
    for (int y = 0; y < context->pixelsHigh(); ++y) {
        for (int x = 0; x < context->pixelsWide(); ++x) {
            RGBA8 p = context->pixel(x, y);
            // Only nearly opaque pixels are judged, as the antialiased rims of the glyphs are
            // partly transparent.
            if (p.a > 200) {
                EXPECT_GT(p.r, 200);
                EXPECT_LT(p.g, 60);
                ++redPixels;
                if (x < context->pixelsWide() / 2)
                    ++leftPixels;
            }
        }
    }
    // Without this count the left-half check would also pass on an empty bitmap.
    EXPECT_GT(redPixels, 100);
    EXPECT_EQ(leftPixels, 0);
    // Lines below the height are not drawn.
    auto small = CGContext::bitmap({ 60, 100 });
    TextStyle black = style(NSLineBreakByWordWrapping, 0, 15);
    small->drawText("one two three four five six seven", CGRectMake(0, 0, 60, 20), black);
    // The rectangle is 20 points high, so even at three pixels a point its rows end before 60.
    // ASSERT stops at the first stray pixel instead of reporting thousands.
    for (int y = 60; y < small->pixelsHigh(); ++y)
        for (int x = 0; x < small->pixelsWide(); ++x)
            ASSERT_EQ(small->pixel(x, y).a, 0) << x << "," << y;
}

TEST(TextLayout, AttributedRunsKeepTheirColours)
{
    NSAttributedString text("600000\t\t浦发银行");
    text.addAttributes({ UIColor::redColor(), std::nullopt, std::nullopt }, NSMakeRange(0, 3));
    // Positions count UTF-16 units: six digits and two tabs put the name at 8, and 8 + 4 = 12 is
    // the whole length.
    text.addAttributes({ UIColor::grayColor(), std::nullopt, std::nullopt }, NSMakeRange(8, 4));
    EXPECT_EQ(text.length(), 12u);
    EXPECT_EQ(text.attributesAtIndex(1).foregroundColor, UIColor::redColor());
    EXPECT_EQ(text.attributesAtIndex(4).foregroundColor, std::nullopt);
    auto context = CGContext::bitmap({ 220, 30 });
    TextStyle s = style(NSLineBreakByWordWrapping, 1, 18);
    // The style's colour fills in where a run has none, here the last three digits, so both red
    // and blue must appear.
    s.color = UIColor::blueColor();
    TextLayout::drawText(*context, text, CGRectMake(0, 0, 220, 30), s);
    bool red = false, blue = false;
    for (int y = 0; y < context->pixelsHigh(); ++y) {
        for (int x = 0; x < context->pixelsWide(); ++x) {
            RGBA8 p = context->pixel(x, y);
            red = red || (p.a > 200 && p.r > 200 && p.b < 60);
            blue = blue || (p.a > 200 && p.b > 200 && p.r < 60);
        }
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
    // Line spacing makes wrapped attributed text taller.
    NSAttributedString spaced("一二三四五六七八九十一二三四五六七八九十", { std::nullopt, std::nullopt, 10.0 });
    NSAttributedString plain("一二三四五六七八九十一二三四五六七八九十");
    // Spacing goes between lines only: n lines gain 10 points n - 1 times, so three lines would be
    // 20 taller.
    EXPECT_NEAR(TextLayout::sizeOfText(spaced, { 100, 1000 }, style()).height,
        TextLayout::sizeOfText(plain, { 100, 1000 }, style()).height + 10 * (TextLayout::lineCount(plain.string(), 100, style()) - 1), 1);
}

namespace {

// A text as it measures, truncates and draws within a width.
struct Rendering {
    CGSize size;
    std::string shown;
    std::vector<RGBA8> pixels;
    bool operator==(const Rendering&) const = default;
};

// Measures, truncates and draws the same text in turn, so a layout kept by one step could be met
// by the next. The bitmap stays 160 points wide for widths 120 and 80, which keeps the pixel
// counts comparable.
Rendering rendering(const std::string& text, const TextStyle& s, CGFloat width)
{
    Rendering r;
    r.size = TextLayout::sizeOfText(text, CGSizeMake(width, 40), s);
    r.shown = TextLayout::visibleText(text, width, s);
    auto context = CGContext::bitmap({ 160, 40 }, 2);
    context->drawText(text, CGRectMake(0, 0, width, 40), s);
    for (int y = 0; y < context->pixelsHigh(); ++y)
        for (int x = 0; x < context->pixelsWide(); ++x)
            r.pixels.push_back(context->pixel(x, y));
    return r;
}

} // namespace

TEST(TextLayout, AKeptLayoutIsWhatAFreshOneWouldBeWhenTheTextTheFontOrTheWidthChanges)
{
    struct Case {
        const char* change;
        std::string text;
        UIFont font;
        CGFloat width;
    };
    const std::string text = "交易系统升级公告 Upgrade notice";
    const Case base { "", text, UIFont::systemFontOfSize(15), 120 };
    // Each case changes one thing from the base. The changed text has as many characters as the
    // base text, so its length alone does not tell them apart.
    const Case cases[] = {
        { "text", "成交系统升级公告 Upgrade notice", base.font, base.width },
        { "font size", text, UIFont::systemFontOfSize(14), base.width },
        { "bold", text, UIFont::boldSystemFontOfSize(15), base.width },
        { "font name", text, UIFont::fontWithName("Courier", 15), base.width },
        { "width", text, base.font, 80 },
    };
    for (auto mode : { NSLineBreakByTruncatingTail, NSLineBreakByTruncatingMiddle, NSLineBreakByWordWrapping }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.change) + " in mode " + std::to_string(mode));
            // Word wrapping gets no line limit so that it can use several lines; the truncating
            // modes are held to one.
            auto styled = [&](const Case& k) {
                TextStyle s = style(mode, mode == NSLineBreakByWordWrapping ? 0 : 1);
                s.font = k.font;
                return s;
            };
            Rendering before = rendering(base.text, styled(base), base.width);
            // On this thread the base text has just been laid out; a new thread keeps nothing yet.
            Rendering changed = rendering(c.text, styled(c), c.width);
            Rendering fresh;
            // join waits for the thread to end before fresh is read, so the captured references
            // stay valid and there is no data race.
            std::thread([&] { fresh = rendering(c.text, styled(c), c.width); }).join();
            EXPECT_TRUE(changed == fresh);
            // Proves that the change is visible at all; otherwise the check above would pass even
            // if the base layout were reused.
            EXPECT_FALSE(changed == before);
            // Going back to the base must not return the layout of the changed case.
            EXPECT_TRUE(rendering(base.text, styled(base), base.width) == before);
        }
    }
}
