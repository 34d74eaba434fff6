#pragma once
// Colours, labels and the five-level block the stock detail screen, its neighbour preview pages and the
// stock peek share, so the three draw one layout. Main thread only.
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

#include <memory>
#include <string>
#include <utility>

class UIButton;

namespace detail_panes {

UIColor darkGrey();
UIColor captionGrey();
UIColor paneCaptionGrey();
UIColor paneValueGrey();
UIColor paneAccent();
UIColor levelRed();
UIColor panePattern(const char* image);

std::shared_ptr<UILabel> addLabel(UIView& parent, const CGRect& frame, const std::string& text, const UIFont& font,
    const UIColor& colour, NSTextAlignment alignment = NSTextAlignmentLeft, int tag = 0);

// Rise, fall or unchanged of a change beyond the threshold: its colour in the quote panel and its sign.
std::pair<UIColor, std::string> changeLook(double change, double threshold = 0.000001);
// "%@%.2f%%" with the sign.
std::string percentText(const std::string& sign, double percent);

// Tags of the five-level block: price of sell k (k = 5..1) is sellPrice + 5 - k, of buy k buyPrice + k - 1;
// volumes alike; the day's figures in the order high, low, market value, outer, inner, amount, P/E, floating value.
struct LevelTags {
    int sellPrice, buyPrice, sellVolume, buyVolume;
    int figures[8];
};
// Where a level row's price (36 wide) and volume (40 wide) columns start, counted from the row's x.
struct LevelColumns {
    double price { 22 };
    double volume { 56 };
};
// One level's row at (x, y): its caption ("卖5", "买1"...), then its price and volume, which shrink to fit their
// columns.
void addLevelRow(UIView& side, double x, double y, double height, bool sell, int level, const UIColor& priceColour,
    const std::string& levelText, int priceTag, int volumeTag, LevelColumns columns = {});
// A level figure's label (a price, a volume, the current price) that shrinks to fit its column rather than
// run out of it or end in an ellipsis.
std::shared_ptr<UILabel> addLevelFigure(UIView& side, const CGRect& frame, const std::string& text, const UIColor& colour,
    NSTextAlignment alignment, int tag);
// The level rows right of the trend chart and the three rows of the day's figures below them, values
// starting as the given text.
void addLevelBlock(UIView& side, const CGRect& trend, double W, const LevelTags& tags, const UIColor& priceColour,
    const std::string& levelText);

// The quote panel's fixed parts from the line at y0 down: captions, the watch-list and alert pictures
// (tags 201 and 202 when asked) and the white "分时"/"K线" strip. W is the panel width.
void addQuoteCaptions(UIView& panel, double W, double y0, bool index);
std::pair<std::shared_ptr<UIButton>, std::shared_ptr<UIButton>> addWatchAndAlertButtons(UIView& panel, double W,
    double y0, const std::string& watchImage, const std::string& alertImage);
void addChartSwitchStrip(UIView& panel, double W, double lineY);

} // namespace detail_panes
