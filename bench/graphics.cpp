// Drawing costs against the 16.7 ms frame budget: a full quote-list screen at scale 2, and the text
// measuring that layout code does many times per frame. "fps" above 60 means the frame fits.
#include "platform/graphics/CGContext.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Paints back to front, since later calls cover earlier ones: background, bar, title, then eleven
// rows. The caller's context must hold 320 x 568 points.
void drawQuoteScreen(CGContext& c)
{
    c.setFillColor(UIColor::whiteColor());
    c.fillRect(CGRectMake(0, 0, 320, 568));
    UIImage::imageNamed("navgatorbarFor7.0")->drawInRect(c, CGRectMake(0, 0, 320, 64));
    TextStyle title;
    title.font = UIFont::boldSystemFontOfSize(20);
    title.color = UIColor::whiteColor();
    title.alignment = NSTextAlignmentCenter;
    title.numberOfLines = 1;
    c.drawText("自选股", CGRectMake(60, 30, 200, 26), title);
    const UIColor rise = UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_red.png"));
    const UIColor fall = UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_green.png"));
    TextStyle name;
    name.font = UIFont::systemFontOfSize(16);
    name.numberOfLines = 1;
    name.lineBreakMode = NSLineBreakByTruncatingTail;
    // Copied from name, so the one-line limit and tail truncation carry over; only font and
    // alignment differ.
    TextStyle number = name;
    number.font = UIFont::fontWithName("Helvetica-Bold", 16);
    number.alignment = NSTextAlignmentRight;
    for (int row = 0; row < 11; ++row) {
        // Rows are 46 points high below the 64-point bar. Row 10 starts at 524 and would end at
        // 570, so the rows reach the bottom edge at 568.
        CGFloat y = 64 + row * 46;
        // Odd rows have four characters, about 64 points at size 16, which fit the 100-point box;
        // even rows have eight, about 128, and need truncating.
        c.drawText(row % 2 ? "浦发银行" : "中国平安保险集团", CGRectMake(10, y + 6, 100, 20), name);
        TextStyle code = name;
        code.font = UIFont::systemFontOfSize(12);
        code.color = UIColor::grayColor();
        c.drawText(std::to_string(600000 + row), CGRectMake(10, y + 27, 100, 14), code);
        number.color = row % 3 ? rise : fall;
        c.drawText(std::to_string(10 + row) + ".35", CGRectMake(120, y + 13, 90, 20), number);
        // Set again for each row because the separator below leaves the fill colour grey. Rows 0,
        // 3, 6 and 9 take the falling colour.
        c.setFillColor(row % 3 ? rise : fall);
        c.fillRect(CGRectMake(230, y + 9, 80, 28));
        TextStyle change = number;
        change.color = UIColor::whiteColor();
        change.alignment = NSTextAlignmentCenter;
        c.drawText(row % 3 ? "+2.35%" : "-1.08%", CGRectMake(230, y + 13, 80, 20), change);
        c.setFillColor(UIColor::colorWithWhite(0.88));
        // Half a point is one pixel at scale 2.
        c.fillRect(CGRectMake(0, y + 45.5, 320, 0.5));
    }
}

void BM_QuoteListScreen(benchmark::State& state)
{
    auto context = CGContext::bitmap({ 320, 568 }, 2);
    drawQuoteScreen(*context);  // fonts and pictures loaded outside the timing
    for (auto _ : state) {
        drawQuoteScreen(*context);
        benchmark::ClobberMemory();
    }
    // The rate flag multiplies 1 by the iterations and divides by the elapsed time, giving frames
    // per second: 10 ms a frame reports 100.
    state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_QuoteListScreen)->Unit(benchmark::kMillisecond);

void BM_MeasureSingleLine(benchmark::State& state)
{
    UIFont font = UIFont::systemFontOfSize(15);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextLayout::sizeOfText("中国平安 601318 +2.35%", font));
}
BENCHMARK(BM_MeasureSingleLine)->Unit(benchmark::kMicrosecond);

void BM_MeasureWrappedParagraph(benchmark::State& state)
{
    TextStyle style;
    style.font = UIFont::systemFontOfSize(15);
    std::string text;
    // Built before the loop, so joining the strings is not timed.
    for (int i = 0; i < 10; ++i)
        text += "沪深两市今日共有1200只股票上涨，800只下跌。";
    for (auto _ : state)
        benchmark::DoNotOptimize(TextLayout::sizeOfText(text, { 300, 10000 }, style));
}
BENCHMARK(BM_MeasureWrappedParagraph)->Unit(benchmark::kMicrosecond);

void BM_TruncateTail(benchmark::State& state)
{
    TextStyle style;
    style.font = UIFont::systemFontOfSize(15);
    style.numberOfLines = 1;
    style.lineBreakMode = NSLineBreakByTruncatingTail;
    // The fourteen Chinese characters alone take about 210 points at size 15, so the 120-point
    // width forces the truncation path.
    for (auto _ : state)
        benchmark::DoNotOptimize(TextLayout::sizeOfText("上海浦东发展银行股份有限公司 600000", { 120, 30 }, style));
}
BENCHMARK(BM_TruncateTail)->Unit(benchmark::kMicrosecond);

} // namespace
