/*
 * Builds a sliding quote panel from labels and fills them by tag. SetDetialViewByStockType must
 * run first: it fixes the size, stores the class and creates the labels for that class.
 * SetDetailData then reads the quote set and writes each value through show, choosing the fill
 * method by the same class. The tag numbers are the only link between building and filling, so
 * both sides must change together. PushDetailView slides the whole panel between its collapsed and
 * opened places.
 */
#include "stock/chartviews/RMQTDetailView.h"

#include "network/KAVUIFactory.h"
#include "network/QuoteColors.h"
#include "network/RMQTUIUtility.h"
#include "network/WatchLists.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

// Stands in each value label until data comes, and again for a field the set lacks.
const char* const kNone = "--";

UIColor titleGrey() { return UIColor::lightGrayColor(); }

std::string text(const std::optional<RMQTFloat>& number) { return number ? number->toString() : kNone; }
std::string money(const std::optional<RMQTFloat>& number) { return number ? number->toMoney() : kNone; }
// The sign is added only to a real number, so a missing one reads "--" and not "--%".
std::string percent(const std::optional<RMQTFloat>& number) { return number ? number->toString() + "%" : kNone; }

} // namespace

RMQTDetailView::RMQTDetailView(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(UIColor::blackColor());
}

void RMQTDetailView::addLabel(const CGRect& frame, const std::string& title, const UIColor& colour, int fontSize, NSTextAlignment alignment, int tag)
{
    auto label = RMQTUIUtility::createLabel(frame, title, colour, UIColor::clearColor(), fontSize, alignment);
    label->setTag(tag);
    addSubview(label);
}

void RMQTDetailView::show(int tag, const std::string& value, const UIColor& colour)
{
    // A tag without a label is skipped silently, so a mistyped tag shows up only as a value that
    // stays "--".
    if (auto label = std::dynamic_pointer_cast<UILabel>(viewWithTag(tag))) {
        label->setText(value);
        label->setTextColor(colour);
    }
}

void RMQTDetailView::SetDetialViewByStockType(int64_t stkClass)
{
    m_stkClass = stkClass;
    CGRect f = frame();
    // The old height serves as the lower edge: the panel starts 70 above it and the rest hangs
    // below. An old height of 460 gives y = 390. The frame must be set before the builders run,
    // since they take their widths from it.
    setFrame(CGRectMake(0, f.size.height - 70, f.size.width, stkClass == 2 ? 130 : 250));
    if (stkClass == 2)
        SetIndexDetailView();
    else
        SetOtherDetailView();
}

void RMQTDetailView::SetSeperateLines()
{
    CGFloat w = frame().size.width, h = frame().size.height;
    auto line = [this](CGRect r) {
        if (auto view = RMQTUIUtility::createImageView(r, "mainPageLine", UIColor::clearColor()))
            addSubview(view);
    };
    line(CGRectMake(frame().origin.x, 10, w, 1));
    line(CGRectMake(0, 10, 1, h));
    line(CGRectMake(w - 1, 10, 1, h));
    line(CGRectMake(w / 2, 10, 1, 60));
    line(CGRectMake(w / 2, 30, w, 1));
    line(CGRectMake(w / 2, 50, w, 1));
    // The lowest line sits half a point inside the panel height of 130 or 250.
    for (CGFloat y : m_stkClass == 2 ? std::vector<CGFloat> { 70, 90, 110, 129.5 } : std::vector<CGFloat> { 70, 90, 150, 249.5 })
        line(CGRectMake(0, y, w, 1));

    auto add = std::make_shared<UIButton>(CGRectMake(0, 10, 25, 23), UIButtonType::Custom);
    add->setBackgroundImage(UIImage::imageNamed("addtosel"), UIControlStateNormal);
    add->addTarget(this, &RMQTDetailView::OnAddToSel, UIControlEventTouchUpInside);
    addSubview(add);

    // The handle fills the 10 points above the content, which is why everything else starts at y =
    // 10. It is kept in a member because PushDetailView swaps its picture. Its tag 1 lies below
    // the value tags, which start at 10.
    m_handle = std::make_shared<UIButton>(CGRectMake(w / 2 - 20, 0, 40, 10), UIButtonType::Custom);
    m_handle->setTag(1);
    m_handle->setBackgroundImage(UIImage::imageNamed("pushup"), UIControlStateNormal);
    addSubview(m_handle);
}

void RMQTDetailView::SetTopLeftPart()
{
    CGFloat w = frame().size.width;
    // Tags 10, 11 and 12 are the latest price, the change and the change percentage, filled by
    // SetTopLeftPartData for both layouts.
    addLabel(CGRectMake(1, 10, w / 2, 40), kNone, titleGrey(), 27, NSTextAlignmentCenter, 10);
    addLabel(CGRectMake(1, 50, w / 4, 20), kNone, titleGrey(), 15, NSTextAlignmentLeft, 11);
    addLabel(CGRectMake(w / 4, 50, w / 4, 20), kNone, titleGrey(), 15, NSTextAlignmentRight, 12);
}

void RMQTDetailView::addTopRightRows(const std::vector<std::pair<const char*, int>>& rows)
{
    CGFloat w = frame().size.width;
    for (size_t row = 0; row < rows.size(); ++row) {
        // Three rows of 20 from y = 10 end at 70, where the lower part begins in both layouts.
        CGFloat y = 10 + 20 * static_cast<CGFloat>(row);
        // Titles get no tag of their own since they never change; only the value label beside them
        // does.
        addLabel(CGRectMake(w / 2, y, w / 4, 20), rows[row].first, titleGrey(), 15, NSTextAlignmentLeft);
        addLabel(CGRectMake(3 * w / 4, y, w / 4, 20), kNone, titleGrey(), 15, NSTextAlignmentRight, rows[row].second);
    }
}

void RMQTDetailView::SetIndexDetailView()
{
    SetSeperateLines();
    SetTopLeftPart();
    CGFloat w = frame().size.width;
    // Tags 13 to 18 mean the same fields here as in SetOtherDetailView, though they stand in other
    // places.
    addTopRightRows({ { "昨收", 13 }, { "总量", 14 }, { "金额", 15 } });
    const std::pair<const char*, int> lower[] = { { "今日开盘", 16 }, { "最高指数", 17 }, { "最低指数", 18 } };
    for (int row = 0; row < 3; ++row) {
        CGFloat y = 70 + 20 * row;
        addLabel(CGRectMake(0, y, w / 2, 20), lower[row].first, titleGrey(), 15, NSTextAlignmentLeft);
        addLabel(CGRectMake(w / 2, y, w / 2, 20), kNone, titleGrey(), 15, NSTextAlignmentRight, lower[row].second);
    }
}

void RMQTDetailView::SetOtherDetailView()
{
    SetSeperateLines();
    SetTopLeftPart();
    CGFloat w = frame().size.width;
    addTopRightRows({ { "委比", 19 }, { "总量", 14 }, { "量比", 20 } });
    struct GridRow {
        const char* leftTitle;
        int leftTag;
        const char* rightTitle;
        int rightTag;
    };
    // Left and right values share a row, so the tags do not run in order. Four rows from y = 70
    // end at 150, where the book starts.
    const GridRow grid[] = { { "均价", 21, "昨收", 13 }, { "换手", 22, "开盘", 16 }, { "市盈", 23, "最高", 17 }, { "金额", 15, "最低", 18 } };
    for (int row = 0; row < 4; ++row) {
        CGFloat y = 70 + 20 * row;
        addLabel(CGRectMake(1, y, w / 4, 20), grid[row].leftTitle, titleGrey(), 17, NSTextAlignmentLeft);
        addLabel(CGRectMake(w / 4, y, w / 4, 20), kNone, titleGrey(), 17, NSTextAlignmentRight, grid[row].leftTag);
        addLabel(CGRectMake(w / 2, y, w / 4, 20), grid[row].rightTitle, titleGrey(), 17, NSTextAlignmentLeft);
        addLabel(CGRectMake(3 * w / 4, y, w / 4, 20), kNone, titleGrey(), 17, NSTextAlignmentRight, grid[row].rightTag);
    }
    const char* const bids[] = { "买一", "买二", "买三", "买四", "买五" };
    const char* const asks[] = { "卖一", "卖二", "卖三", "卖四", "卖五" };
    const CGFloat column = w / 6;
    // Tags by block of five: bid prices 24 to 28, ask prices 29 to 33, bid lots 34 to 38 and ask
    // lots 39 to 43. Index 2, the third level, sits at y = 190 with tags 26, 31, 36 and 41. The
    // last row ends at 250, the panel's height.
    for (int level = 0; level < 5; ++level) {
        CGFloat y = 150 + 20 * level;
        addLabel(CGRectMake(0, y, column, 20), bids[level], titleGrey(), 15, NSTextAlignmentLeft);
        addLabel(CGRectMake(column, y, column, 20), kNone, titleGrey(), 15, NSTextAlignmentRight, 24 + level);
        addLabel(CGRectMake(2 * column, y, column, 20), kNone, UIColor::yellowColor(), 15, NSTextAlignmentRight, 34 + level);
        addLabel(CGRectMake(w / 2, y, column, 20), asks[level], titleGrey(), 15, NSTextAlignmentLeft);
        addLabel(CGRectMake(w / 2 + column, y, column, 20), kNone, titleGrey(), 15, NSTextAlignmentRight, 29 + level);
        addLabel(CGRectMake(w / 2 + 2 * column, y, column, 20), kNone, UIColor::yellowColor(), 15, NSTextAlignmentRight, 39 + level);
    }
}

void RMQTDetailView::SetDetailData(const std::shared_ptr<RMQTTCRS>& data)
{
    // Stored even when null: the labels then keep their last values, but OnAddToSel no longer has
    // a stock.
    m_detailTcrs = data;
    if (!m_detailTcrs)
        return;
    SetTopLeftPartData();
    if (m_stkClass == 2)
        SetIndexDetailViewData();
    else
        SetOtherDetailViewData();
}

void RMQTDetailView::SetTopLeftPartData()
{
    // Dereferenced without a check here and in the two other fill methods, so they may run only
    // after the null test in SetDetailData.
    const RMQTTCRS& q = *m_detailTcrs;
    auto zs = q.toRMQTFloatWithFieldName("zrsp");
    auto zjcj = q.toRMQTFloatWithFieldName("zjcj");
    show(10, text(zjcj), KAVUIFactory::GetRMQTHQColor(zjcj, zs));
    auto zhd = q.toRMQTFloatWithFieldName("zhd");
    auto zdf = q.toRMQTFloatWithFieldName("zdf");
    // A missing change or percentage is coloured as 0 while its text is "--".
    show(11, text(zhd), getSignColor(zhd ? zhd->toFloat() : 0));
    show(12, percent(zdf), getSignColor(zdf ? zdf->toFloat() : 0));
}

void RMQTDetailView::SetIndexDetailViewData()
{
    const RMQTTCRS& q = *m_detailTcrs;
    auto zs = q.toRMQTFloatWithFieldName("zrsp");
    show(13, text(zs), UIColor::whiteColor());
    show(14, money(q.toRMQTFloatWithFieldName("cjsl")), UIColor::lightGrayColor());
    // An amount is no price: it keeps the plain grey rather than a rise or fall against the close.
    show(15, money(q.toRMQTFloatWithFieldName("cjje")), UIColor::lightGrayColor());
    // Open, high and low are coloured against the previous close, which is itself shown in plain
    // white.
    for (auto [tag, field] : { std::pair { 16, "jrkp" }, { 17, "zgcj" }, { 18, "zdcj" } }) {
        auto v = q.toRMQTFloatWithFieldName(field);
        show(tag, text(v), KAVUIFactory::GetRMQTHQColor(v, zs));
    }
}

void RMQTDetailView::SetOtherDetailViewData()
{
    const RMQTTCRS& q = *m_detailTcrs;
    auto zs = q.toRMQTFloatWithFieldName("zrsp");
    // Ratios are told against 1, whatever their sign.
    const std::optional<RMQTFloat> one = RMQTFloat::RMQTFloatWithValue(1, 0);
    for (auto [tag, field] : { std::pair { 19, "wb" }, { 20, "lb" } }) {
        auto v = q.toRMQTFloatWithFieldName(field);
        show(tag, text(v), KAVUIFactory::GetRMQTHQColor(v, one));
    }
    show(14, money(q.toRMQTFloatWithFieldName("cjsl")), UIColor::lightGrayColor());
    for (auto [tag, field] : { std::pair { 21, "cjjj" }, { 16, "jrkp" }, { 17, "zgcj" }, { 18, "zdcj" } }) {
        auto v = q.toRMQTFloatWithFieldName(field);
        show(tag, text(v), KAVUIFactory::GetRMQTHQColor(v, zs));
    }
    show(13, text(zs), UIColor::whiteColor());
    show(22, percent(q.toRMQTFloatWithFieldName("hsl")), UIColor::yellowColor());
    // The ratio is a plain number; only the amount carries a magnitude.
    show(23, text(q.toRMQTFloatWithFieldName("syl")), UIColor::yellowColor());
    show(15, money(q.toRMQTFloatWithFieldName("cjje")), UIColor::yellowColor());
    // Levels count from 1 here, as in the field names, but from 0 when the labels are built; hence
    // the offsets are one lower. Level 3 writes tags 26, 31, 36 and 41.
    for (int level = 1; level <= 5; ++level) {
        const std::string n = std::to_string(level);
        auto bid = q.toRMQTFloatWithFieldName("bj" + n);
        auto ask = q.toRMQTFloatWithFieldName("sj" + n);
        show(23 + level, text(bid), KAVUIFactory::GetRMQTHQColor(bid, zs));
        show(28 + level, text(ask), KAVUIFactory::GetRMQTHQColor(ask, zs));
        // Volumes come in shares and show in lots of 100; a set without the level shows none.
        auto lots = [&](const std::string& field) {
            // The integer read cannot tell a missing field from a zero volume, so the field index
            // is tested first. A present volume is cut to whole lots: 1250 shares show 12.
            return q.fieldsIndexWithName(field) < 0 ? std::string(kNone) : std::to_string(q.toIntWithFieldName(field) / 100);
        };
        show(33 + level, lots("bl" + n), UIColor::yellowColor());
        show(38 + level, lots("sl" + n), UIColor::yellowColor());
    }
}

void RMQTDetailView::PushDetailView()
{
    // Starting from the current state lets a second touch during the slide turn the panel from
    // where it is on screen.
    UIView::animateWithDuration(0.3, 0, UIViewAnimationOptionBeginFromCurrentState, [this] {
        CGRect f = frame();
        // The distance is all but the 70 points that stay visible: 180 for the 250-high panel and
        // 60 for the 130-high one. From y = 390 the larger one opens at 210.
        CGFloat travel = f.size.height - 70;
        // m_pushUp tells the direction of the next move, not the present place, so each branch
        // flips it. The handle's picture changes with it to show what the next touch will do.
        if (m_pushUp) {
            if (m_handle) {
                m_handle->setBackgroundImage(UIImage::imageNamed("pushdown"), UIControlStateNormal);
                bringSubviewToFront(m_handle.get());
            }
            m_pushUp = false;
            f.origin.y -= travel;
        } else {
            if (m_handle)
                m_handle->setBackgroundImage(UIImage::imageNamed("pushup"), UIControlStateNormal);
            m_pushUp = true;
            f.origin.y += travel;
        }
        // Set inside the block, since only changes made there are animated.
        setFrame(f);
    });
}

void RMQTDetailView::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    // Toggles as soon as a finger goes down on the panel, and the event is not passed to the base
    // class.
    PushDetailView();
}

void RMQTDetailView::OnAddToSel()
{
    // Without a quote the code is empty, which the watch list refuses with its own message.
    std::string code = m_detailTcrs ? m_detailTcrs->toStringWithFieldName("code").value_or("") : "";
    // Without a quote the market goes in as 0 beside the empty code.
    addStockToWatchList(code, m_detailTcrs ? m_detailTcrs->toIntWithFieldName("exchid") : 0, 0);
}
