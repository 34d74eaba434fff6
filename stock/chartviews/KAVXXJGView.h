#pragma once
// The detailed-quote panel: on black, in twelve rows, the latest price, change and nine quote fields on
// the left and the five-level book (price, volume in lots of 100 and a volume bar) with total volume and
// amount on the right. Ten clear buttons over the book rows prepare a quick order at the row's price:
// an ask row a buy order, a bid row a sell order, through the trade screen lookup. Main thread only.
#include "stock/chartviews/KAVChartView.h"

#include <array>

class UIButton;

class KAVXXJGView : public KAVChartView {
public:
    explicit KAVXXJGView(const CGRect& frame);

    // One set is the quote set; with two or more, set 0 is the base set and set 1 the quote set.
    void parseHQData(const std::vector<std::shared_ptr<KAVTCRS>>& data) override;
    void drawChartWithContext(CGContext& context) override;
    std::string abstractTitle() const override;
    // The quick order of a book row's button.
    void quickTradeAction(UIButton* button);

    // The book row's button: sb1..sb5 for rows 0..4 (asks 5 to 1), bb1..bb5 for rows 5..9 (bids 1 to 5).
    const std::shared_ptr<UIButton>& bookButton(int row) const { return m_buttons[static_cast<size_t>(row)]; }
    // The font size the latest price was last drawn with, before fitting to its box (0 when not drawn).
    CGFloat latestPriceFontSize() const { return m_latestPriceFontSize; }

private:
    // Ask 5 to 1 then bid 1 to 5, as the ten buttons sb1..sb5, bb1..bb5.
    std::array<std::shared_ptr<UIButton>, 10> m_buttons;
    CGFloat m_latestPriceFontSize { 0 };
};
