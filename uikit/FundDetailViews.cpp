/*
 * Keeps one pair of view makers for the whole process, in function-local statics that are
 * constructed on first use. Installing again replaces both.
 */
#include "uikit/FundDetailViews.h"

namespace {

FundDetailViews::Maker& trendMaker()
{
    static FundDetailViews::Maker maker;
    return maker;
}

FundDetailViews::Maker& rowMaker()
{
    static FundDetailViews::Maker maker;
    return maker;
}

}

void FundDetailViews::install(Maker trendChart, Maker titleValueRow)
{
    trendMaker() = std::move(trendChart);
    rowMaker() = std::move(titleValueRow);
}

std::shared_ptr<UIView> FundDetailViews::makeTrendChart(const CGRect& frame)
{
    // Calling an empty std::function throws, so it is tested first; a maker that returns null also
    // ends in the plain view.
    auto view = trendMaker() ? trendMaker()(frame) : nullptr;
    return view ? view : std::make_shared<UIView>(frame);
}

std::shared_ptr<UIView> FundDetailViews::makeTitleValueRow(const CGRect& frame)
{
    auto view = rowMaker() ? rowMaker()(frame) : nullptr;
    return view ? view : std::make_shared<UIView>(frame);
}
