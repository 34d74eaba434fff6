/*
 * Draws a twelve-row quote panel and turns a tap on one of its book rows into a trade screen.
 * parseHQData stores the sets and the stock's identity and asks for a redraw; drawChartWithContext
 * then reads all fields afresh, paints both columns and updates the ten buttons lying over the
 * book. The table kBook ties the parts together: its index is the drawn row, the place in
 * m_buttons and the button's tag less kFirstButtonTag. quickTradeAction reads the price again from
 * the quote set, so it does not depend on what was last painted.
 */
#include "stock/chartviews/KAVXXJGView.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVMessage.h"
#include "network/KAVStock.h"
#include "network/KAVUIFactory.h"
#include "network/QuoteColors.h"
#include "network/SharedFunctions.h"
#include "platform/ui/UIButton.h"
#include "shell/KAVViewControllers.h"
#include "stock/chartviews/ChartDrawing.h"

#include <cmath>

namespace {

// What each book row offers: the price field of its button, the order link and the screen title.
struct BookRow {
    const char* label;
    const char* price;
    // Field with the level's volume in shares; drawing divides it by 100.
    const char* volume;
    const char* link;
    const char* title;
};

// The order is the display order from top to bottom, asks falling to level 1 and then bids rising
// from it. Moving an entry moves its drawn row and its button's order together, but the thick line
// under row 4 stays.
const BookRow kBook[10] = {
    { "卖五：", "sj5", "sl5", "buysale?MMLB=0", "买入委托" },
    { "卖四：", "sj4", "sl4", "buysale?MMLB=0", "买入委托" },
    { "卖三：", "sj3", "sl3", "buysale?MMLB=0", "买入委托" },
    { "卖二：", "sj2", "sl2", "buysale?MMLB=0", "买入委托" },
    { "卖一：", "sj1", "sl1", "buysale?MMLB=0", "买入委托" },
    { "买一：", "bj1", "bl1", "buysale?MMLB=1", "卖出委托" },
    { "买二：", "bj2", "bl2", "buysale?MMLB=1", "卖出委托" },
    { "买三：", "bj3", "bl3", "buysale?MMLB=1", "卖出委托" },
    { "买四：", "bj4", "bl4", "buysale?MMLB=1", "卖出委托" },
    { "买五：", "bj5", "bl5", "buysale?MMLB=1", "卖出委托" },
};
// Tags run from 10 to 19, so a tag below 10 gives a negative row, which quickTradeAction rejects.
constexpr int kFirstButtonTag = 10;

// A missing number becomes an empty text, so its label is still drawn with nothing beside it.
std::string textOf(const std::optional<KAVFloat>& number) { return number ? number->toString() : ""; }
std::string moneyOf(const std::optional<KAVFloat>& number) { return number ? number->toMoney() : ""; }

} // namespace

KAVXXJGView::KAVXXJGView(const CGRect& frame)
    : KAVChartView(frame)
{
    setBackgroundColor(UIColor::blackColor());
    _lineRect = bounds();
    CGFloat W = bounds().size.width, H = bounds().size.height;
    for (int k = 0; k < 10; ++k) {
        // The buttons cover the right column, with the same W / 2 - 20 split as the drawing. For a
        // 320 by 480 view, button 1 starts at x 140, y 41 and is 180 wide and 38 high, one point
        // inside its 40-point row at top and bottom.
        auto button = std::make_shared<UIButton>(
            CGRectMake(std::round(W / 2 - 20), std::round(k * H / 12 + 1), std::round(W / 2 + 20), std::round(H / 12 - 2)), UIButtonType::Custom);
        button->setBackgroundColor(UIColor::clearColor());
        // Half transparent, so the pressed image does not hide the row drawn beneath it.
        button->setAlpha(0.5);
        button->setTag(kFirstButtonTag + k);
        button->addTarget(this, &KAVXXJGView::quickTradeAction, UIControlEventTouchUpInside);
        addSubview(button);
        m_buttons[static_cast<size_t>(k)] = button;
    }
}

std::string KAVXXJGView::abstractTitle() const
{
    return "详细报价-" + _stkName;
}

void KAVXXJGView::parseHQData(const std::vector<std::shared_ptr<KAVTCRS>>& data)
{
    // An empty delivery or a null first set leaves the panel as it was.
    if (data.empty() || !data[0])
        return;
    if (data.size() < 2 || !data[1]) {
        _chartHQRS = data[0];
    } else {
        _baseHQRS = data[0];
        _chartHQRS = data[1];
    }
    // Set 0 names the stock in both cases, whether it is the base set or the only set.
    KAVTCRS& identity = *data[0];
    identity.fetchFirst();
    _stkName = identity.toStringWithFieldName("name").value_or("");
    _stKCode = identity.toStringWithFieldName("code").value_or("");
    _stkMarketID = identity.toIntWithFieldName("exchid");
    _stkClass = identity.toIntWithFieldName("classid");
    drawGraphics();
}

void KAVXXJGView::drawChartWithContext(CGContext& c)
{
    if (!_chartHQRS)
        return;
    const CGFloat x = _drawRect.origin.x, y = _drawRect.origin.y, W = _drawRect.size.width, H = _drawRect.size.height;
    // Row height d, left column width a, right column start x1 and width b, and a third t of the
    // right column. A 320 by 480 area gives d = 40, a = 140, b = 180 and t = 60.
    const CGFloat d = H / 12, a = W / 2 - 20, x1 = x + a, b = W / 2 + 20, t = b / 3;
    KAVTCRS& quote = *_chartHQRS;
    // Identity, latest price, previous close, high and low come from Q; the change, open, average,
    // ratios, book and totals come from the quote set. With one set both names mean the same
    // object.
    KAVTCRS& Q = _baseHQRS ? *_baseHQRS : quote;
    if (_baseHQRS)
        _baseHQRS->fetchFirst();
    const UIFont font = getDefaultFont();
    const UIColor white = UIColor::whiteColor();
    const std::optional<KAVFloat> zs = Q.toKAVFloatWithFieldName("zrsp");
    auto text = [&](const std::string& s, const UIColor& colour, NSTextAlignment alignment, CGFloat bx, CGFloat by, CGFloat bw, CGFloat bh,
                    const UIFont& f) { drawChartTextInRect(c, s, f, colour, kCGTextFill, alignment, bx, by, bw, bh); };

    // 1. Quick orders only for a stock outside Hong Kong.
    _stkClass = Q.toIntWithFieldName("classid");
    _stkMarketID = Q.toIntWithFieldName("exchid");
    _stKCode = Q.toStringWithFieldName("code").value_or("");
    _stkName = Q.toStringWithFieldName("name").value_or("");
    // Class 2 or market 0 or 3 disables all ten buttons, so their rows start no order.
    bool tradable = _stkClass != 2 && _stkMarketID != 0 && _stkMarketID != 3;
    for (auto& button : m_buttons)
        button->setEnabled(tradable);

    // 2. The latest price over two rows, in a size from its length (the box then fits it).
    std::optional<KAVFloat> zjcj = Q.toKAVFloatWithFieldName("zjcj");
    // Reset first, so latestPriceFontSize() reports 0 when this pass has no price to draw.
    m_latestPriceFontSize = 0;
    if (zjcj) {
        std::string latest = zjcj->toString();
        // The size shrinks as the text grows: with a = 140, the five characters of "12.34" give
        // 140 / 5 * 1.3 = 36.4.
        m_latestPriceFontSize = a / static_cast<CGFloat>(latest.size()) * 1.3;
        text(latest, getCompareColor(zjcj, zs), NSTextAlignmentCenter, x, y, a, 2 * d, UIFont::fontWithName("Helvetica-Bold", m_latestPriceFontSize));
    }

    // 3. Change and change percentage, both coloured by the change's sign.
    std::optional<KAVFloat> zhd = quote.toKAVFloatWithFieldName("zhd");
    std::optional<KAVFloat> zdf = quote.toKAVFloatWithFieldName("zdf");
    // A missing change counts as 0 for the colour, which the percentage then shares. Zero also
    // gets the plus sign below.
    UIColor sign = getSignColor(zhd ? zhd->toFloat() : 0);
    if (zhd)
        text((zhd->toFloat() >= 0 ? "+" : "") + zhd->toString(), sign, NSTextAlignmentCenter, x, y + 2 * d, a / 2, d, font);
    if (zdf)
        text((zdf->toFloat() >= 0 ? "+" : "") + zdf->toString() + "%", sign, NSTextAlignmentCenter, x + a / 2, y + 2 * d, a / 2, d, font);

    // 4. Day fields.
    std::optional<KAVFloat> open = quote.toKAVFloatWithFieldName("jrkp");
    std::optional<KAVFloat> high = Q.toKAVFloatWithFieldName("zgcj");
    std::optional<KAVFloat> low = Q.toKAVFloatWithFieldName("zdcj");
    // The open can come from another set than the high and low, so the range is widened to include
    // it: an open of 10.20 with a high of 10.10 shows 10.20 as the high.
    if (open && high && KAVFloatCompare(high, open) < 0)
        high = open;
    if (open && low && KAVFloatCompare(low, open) > 0)
        low = open;
    std::optional<KAVFloat> average = quote.toKAVFloatWithFieldName("cjjj");
    struct DayRow {
        const char* label;
        std::string value;
        UIColor colour;
    };
    const DayRow rows[] = {
        { "今 开：", textOf(open), getCompareColor(open, zs) },
        { "昨 收：", textOf(zs), getCompareColor(zs, zs) },
        { "最 高：", textOf(high), getCompareColor(high, zs) },
        { "最 低：", textOf(low), getCompareColor(low, zs) },
        { "均 价：", _stkClass == 2 ? "--" : textOf(average), getCompareColor(average, zs) },
        { "量 比：", textOf(quote.toKAVFloatWithFieldName("lb")), white },
        { "委 比：", textOf(quote.toKAVFloatWithFieldName("wb")), white },
        { "换手率：", textOf(quote.toKAVFloatWithFieldName("hsl")), white },
        { "市盈率：", textOf(quote.toKAVFloatWithFieldName("syl")), white },
    };
    for (int i = 0; i < 9; ++i) {
        // Rows 0 to 2 hold the price and the change, so these nine entries fill rows 3 to 11
        // exactly.
        CGFloat top = y + (3 + i) * d;
        text(rows[i].label, white, NSTextAlignmentRight, x, top, a / 2, d, font);
        text(rows[i].value, rows[i].colour, NSTextAlignmentLeft, x + a / 2, top, a / 2, d, font);
    }

    // 5. The book: volume bars to the scale of the largest level, then label, price and lots.
    int64_t hands[10];
    int64_t M = 0;
    for (int k = 0; k < 10; ++k) {
        // Whole lots only: 1250 shares count as 12. The bars use the same rounded figures as the
        // text.
        hands[k] = quote.toIntWithFieldName(kBook[k].volume) / 100;
        M = std::max(M, hands[k]);
    }
    const UIColor lots = getChartColor(28);
    const UIColor bar = UIColor::colorWithRed(0.1, 0.1, 0.6);
    const UIColor grey = UIColor::grayColor();
    CGSize buttonSize = m_buttons[0]->frame().size;
    for (int k = 0; k < 10; ++k) {
        CGFloat yk = y + k * d;
        CGFloat top = std::round(yk) + 0.5;
        // With no level reaching one lot there is no scale, and the bar width would divide by
        // zero.
        if (M >= 1) {
            // The largest level gets a third of the column. With b = 180, a level of 50 lots
            // against a largest of 100 is 180 * 50 / 300 = 30 wide.
            CGFloat bw = b * static_cast<CGFloat>(hands[k]) / (3 * static_cast<CGFloat>(M));
            // The bar grows leftwards from x1 + b - 10, which is also the right edge of the lots
            // text.
            fillRectWithColor(c, bar, x1 + b - bw - 10, std::round(yk + 5), bw, d - 10);
        }
        std::optional<KAVFloat> price = quote.toKAVFloatWithFieldName(kBook[k].price);
        text(kBook[k].label, white, NSTextAlignmentLeft, x1, top, t, d, font);
        text(textOf(price), getCompareColor(price, zs), NSTextAlignmentLeft, x1 + t, top, t - 10, d, font);
        text(std::to_string(hands[k]), lots, NSTextAlignmentRight, x1 + 2 * t - 10, top, t, d, font);
        // The pressed colour follows this row's price against the previous close, so the image is
        // rebuilt at each draw.
        UIColor press = KAVFloatCompare(price, zs) >= 0 ? UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_red.png"))
                                                        : UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_green.png"));
        m_buttons[static_cast<size_t>(k)]->setBackgroundImage(
            makeTintedImage(nullptr, press, static_cast<int>(buttonSize.width), static_cast<int>(buttonSize.height)), UIControlStateHighlighted);
        CGFloat lineY = std::round(y + (k + 1) * d) + 0.5;
        // The thick lines part the asks from the bids and the book from the totals.
        drawLineWithRoundCap(c, grey, x1, lineY, x1 + b, lineY, k == 4 || k == 9 ? 3 : 1);
    }

    // 6. Total volume and amount.
    CGFloat top10 = std::round(y + 10 * d) + 0.5, top11 = std::round(y + 11 * d) + 0.5;
    text("总手：", white, NSTextAlignmentLeft, x1, top10, t, d, font);
    text(moneyOf(quote.toKAVFloatWithFieldName("cjsl")), lots, NSTextAlignmentLeft, x1 + t, top10, 2 * t, d, font);
    CGFloat lineY = std::round(y + 11 * d) + 0.5;
    drawLineWithRoundCap(c, grey, x1, lineY, x1 + b, lineY, 1);
    text("金额：", white, NSTextAlignmentLeft, x1, top11, t, d, font);
    text(moneyOf(quote.toKAVFloatWithFieldName("cjje")), UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_grey.png")),
        NSTextAlignmentLeft, x1 + t, top11, 2 * t, d, font);
}

void KAVXXJGView::quickTradeAction(UIButton* button)
{
    // A null button gives -1 and falls out with the foreign tags.
    int row = button ? button->tag() - kFirstButtonTag : -1;
    if (row < 0 || row >= 10)
        return;
    auto stock = std::make_shared<KAVStock>(_stKCode, _stkName, _stkMarketID, _stkClass);
    std::optional<KAVFloat> price = _chartHQRS ? _chartHQRS->toKAVFloatWithFieldName(kBook[row].price) : std::nullopt;
    // A level without a price still opens the screen, with a price of 0.
    stock->setPrice(price ? price->toFloat() : 0);
    auto screen = KAVUIFactory::tradeViewControllerWithLink(kBook[row].link, kBook[row].title);
    if (!screen)
        return;
    // The message goes in before the push, so the screen already holds the stock when it appears.
    // A screen of another type is pushed without it.
    if (auto base = std::dynamic_pointer_cast<KAVViewControllers>(screen))
        base->setViewMessage(KAVMessage::messageWithSender(sharedAs<KAVXXJGView>(), stock, 1));
    pushControllerOnMainNavigation(screen);
}
