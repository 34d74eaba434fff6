/*
 * Draws the fixed pieces of the quote panes straight into a view the caller hands over. Its labels
 * all go through addLabel; the level rows add shrinking figures on top of that, and the ten-level
 * block is put together from those rows and plain captions. Positions are worked out from the
 * width or the trend frame passed in, so both must be final before the call. Nothing is kept
 * between calls: a caller reaches a value label again through the tag it chose.
 */
#include "stock/detail/DetailPaneParts.h"

#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"

#include <cstdio>

namespace detail_panes {

UIColor darkGrey() { return UIColor::rgb255(43, 43, 43); }
UIColor captionGrey() { return UIColor::rgb255(136, 136, 136); }
UIColor paneCaptionGrey() { return UIColor::rgb255(170, 170, 170); }
UIColor paneValueGrey() { return UIColor::rgb255(51, 51, 51); }
UIColor paneAccent() { return UIColor::rgb255(0, 160, 233); }
UIColor levelRed() { return UIColor::rgb255(236, 76, 72); }
UIColor panePattern(const char* image) { return UIColor::colorWithPatternImage(UIImage::imageNamed(image)); }

std::shared_ptr<UILabel> addLabel(UIView& parent, const CGRect& frame, const std::string& text, const UIFont& font,
    const UIColor& colour, NSTextAlignment alignment, int tag)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setFont(font);
    label->setTextColor(colour);
    label->setTextAlignment(alignment);
    label->setText(text);
    // Tag 0 means the label is never looked up, so the view's own default stays.
    if (tag)
        label->setTag(tag);
    parent.addSubview(label);
    return label;
}

// The bounds are strict: a change of exactly the threshold, either way, still counts as unchanged
// and gives white. A fall gets no sign because the formatted negative number brings its own minus;
// only a rise needs the "+".
std::pair<UIColor, std::string> changeLook(double change, double threshold)
{
    if (change > threshold)
        return { panePattern("stocklist_bg_red.png"), "+" };
    if (change < -threshold)
        return { panePattern("stocklist_bg_green.png"), "" };
    return { UIColor::whiteColor(), "" };
}

std::string percentText(const std::string& sign, double percent)
{
    // The sign goes in front as it is, so "+" with 1.236 gives "+1.24%" and an empty sign with
    // -0.5 gives "-0.50%". A text longer than the buffer would be cut, not overrun it.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%s%.2f%%", sign.c_str(), percent);
    return buffer;
}

void addLevelRow(UIView& side, double x, double y, double height, bool sell, int level, const UIColor& priceColour,
    const std::string& levelText, int priceTag, int volumeTag, LevelColumns columns)
{
    addLabel(side, CGRectMake(x, y, 20, height), (sell ? "卖" : "买") + std::to_string(level), UIFont::fontWithName("Helvetica-Bold", 12),
        paneCaptionGrey());
    addLevelFigure(side, CGRectMake(x + columns.price, y, 36, height), levelText, priceColour, NSTextAlignmentLeft, priceTag);
    // Right-aligned, so volumes of different lengths line up at the column's outer edge.
    addLevelFigure(side, CGRectMake(x + columns.volume, y, 40, height), levelText, paneValueGrey(), NSTextAlignmentRight, volumeTag);
}

std::shared_ptr<UILabel> addLevelFigure(UIView& side, const CGRect& frame, const std::string& text, const UIColor& colour,
    NSTextAlignment alignment, int tag)
{
    // A price of six characters or more (100.00 up to 9999.99) or a volume of six digits would not fit the
    // columns' widths.
    auto label = addLabel(side, frame, text, UIFont::fontWithName("Helvetica-Bold", 12), colour, alignment, tag);
    label->setAdjustsFontSizeToFitWidth(true);
    return label;
}

void addLevelBlock(UIView& side, const CGRect& trend, double W, const LevelTags& tags, const UIColor& priceColour,
    const std::string& levelText)
{
    // Ten rows and the 2-point gap between the sides take 10F + 2, which is the trend's height
    // less 8. A trend 210 high gives F = 20: sells from 0 to 100, buys from 102 to 202, the
    // figures from 202. Rows count from the top of the side view; the trend's own y is not used.
    const double F = (trend.size.height - 10) / 10, x = CGRectGetMaxX(trend) + 5;
    for (int k = 0; k < 10; ++k) {
        const bool sell = k < 5;
        // Sells run from level 5 down to 1 and buys from 1 up to 5, so the two best prices meet at
        // the gap. Row 0 is sell 5 with the tag sellPrice + 0, row 5 is buy 1 with buyPrice + 0.
        const int level = sell ? 5 - k : k - 4;
        const double y = sell ? k * F : 5 * F + 2 + (k - 5) * F;
        const int price = sell ? tags.sellPrice + k : tags.buyPrice + level - 1;
        const int volume = sell ? tags.sellVolume + k : tags.buyVolume + level - 1;
        addLevelRow(side, x, y, F, sell, level, priceColour, levelText, price, volume);
    }
    const UIFont system = UIFont::systemFontOfSize(14);
    const double top = 10 * F + 2;
    struct Figure {
        const char* caption;
        double x, y, captionWidth, valueX, valueWidth;
    };
    // The order must stay that of LevelTags::figures, because entry i takes tag i; the places on
    // screen are free.
    const Figure figures[8] = {
        { "最高", 10, top, 35, 40, 78 }, { "最低", 10, top + 17, 35, 40, 78 }, { "市值", 10, top + 34, 35, 40, 78 },
        { "外盘", W / 3, top, 35, W / 3 + 30, 60 }, { "内盘", W / 3, top + 17, 35, W / 3 + 30, 60 },
        { "成交额", 2 * W / 3, top, 45, 2 * W / 3 + 45, 75 }, { "市盈率", 2 * W / 3, top + 17, 45, 2 * W / 3 + 45, 75 },
        { "流通市值", W / 3, top + 34, 65, W / 3 + 60, 100 },
    };
    for (int i = 0; i < 8; ++i) {
        const Figure& f = figures[i];
        addLabel(side, CGRectMake(f.x, f.y, f.captionWidth, 17), f.caption, system, paneCaptionGrey());
        addLabel(side, CGRectMake(f.valueX, f.y, f.valueWidth, 17), "--", system, paneValueGrey(), NSTextAlignmentLeft, tags.figures[i]);
    }
}

// The columns are fifths of the width and the second row lies 37 points below the first. The index
// flag changes only the captions of the right column.
void addQuoteCaptions(UIView& panel, double W, double y0, bool index)
{
    const std::pair<const char*, CGPoint> captions[] = { { "昨收", { 2 * W / 5, y0 } }, { "今开", { 2 * W / 5, y0 + 37 } },
        { index ? "总量" : "成交量", { 3 * W / 5 + 1, y0 } }, { index ? "金额" : "换手率", { 3 * W / 5 + 1, y0 + 37 } } };
    for (const auto& [caption, at] : captions)
        addLabel(panel, CGRectMake(at.x, at.y, W / 5, 14), caption, UIFont::systemFontOfSize(14), captionGrey());
}

std::pair<std::shared_ptr<UIButton>, std::shared_ptr<UIButton>> addWatchAndAlertButtons(UIView& panel, double W, double y0,
    const std::string& watchImage, const std::string& alertImage)
{
    // Centred in the room right of the second value column.
    const double left = 4 * W / 5 + 6, x = left + (W - left - 32) / 2;
    auto make = [&](double y, const std::string& image, int tag) {
        auto button = std::make_shared<UIButton>(CGRectMake(x, y, 32, 32), UIButtonType::Custom);
        button->setBackgroundImage(UIImage::imageNamed(image), UIControlStateNormal);
        button->setTag(tag);
        panel.addSubview(button);
        return button;
    };
    // The braces evaluate in order, so the watch-list button is added first and is the first of
    // the pair.
    return { make(y0, watchImage, 201), make(y0 + 37, alertImage, 202) };
}

void addChartSwitchStrip(UIView& panel, double W, double lineY)
{
    auto line = std::make_shared<UIView>(CGRectMake(0, lineY, W, 2));
    line->setBackgroundColor(paneAccent());
    panel.addSubview(line);
    auto strip = std::make_shared<UIView>(CGRectMake(0, lineY + 2, W, 36));
    strip->setBackgroundColor(UIColor::whiteColor());
    panel.addSubview(strip);
    // The two buttons share what 120 points of margin leave: for W = 320 each is 100 wide, at 45
    // and at 175, with 30 points between them.
    const double width = (W - 120) / 2;
    const std::pair<const char*, double> switches[] = { { "分时", 45 }, { "K线", width + 75 } };
    for (const auto& [title, x] : switches) {
        auto button = std::make_shared<UIButton>(CGRectMake(x, 3, width, 30), UIButtonType::Custom);
        button->setTitle(title, UIControlStateNormal);
        button->setTitleColor(paneAccent(), UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateSelected);
        button->setBackgroundImage(UIImage::imageNamed("SubMenubackground02.png"), UIControlStateSelected);
        // Only the first entry starts at 45, so "分时" comes up selected.
        button->setSelected(x == 45);
        strip->addSubview(button);
    }
    // This line covers the last 2 points of the 36-high strip, so it has to be added after it.
    auto under = std::make_shared<UIView>(CGRectMake(0, lineY + 36, W, 2));
    under->setBackgroundColor(paneAccent());
    panel.addSubview(under);
}

} // namespace detail_panes
