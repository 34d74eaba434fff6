// One Hong Kong connect share's book as the screens show it at one moment of the manual clock, each over
// loopback HTTP: the detail's five-level pane, the order page's quote panel and the firm-press peek all
// show the same best bid and ask, and the same empty levels 2-5 (the book carries one level).
#include "network/KAVStock.h"
#include "network/KAVUserDefoult.h"
#include "shell/AppDelegate.h"
#include "shell/ShellScreens.h"
#include "sim/SimMarket.h"
#include "stock/detail/RMQTKLinePeekViewController.h"
#include "stock/detail/RMQTKLineViewController.h"
#include "tests/hkneeq/HKOrderFixture.h"

#include <cmath>
#include <cstdio>

namespace {

// 2026-01-05 (a Monday) 13:10 in Beijing: Hong Kong's afternoon session, at the start of a price step.
constexpr double kHongKongAfternoon = 1767589800;

class HKBookAcrossScreensTest : public HKOrderFixture {
protected:
    static std::string priceText(int64_t units, int decimals)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", decimals, double(units) / std::pow(10.0, decimals));
        return text;
    }
    template <typename Screen> std::shared_ptr<Screen> push(const char* name, const std::shared_ptr<KAVStock>& stock)
    {
        auto screen = std::dynamic_pointer_cast<Screen>(ShellScreens::make(name));
        EXPECT_TRUE(screen) << name << " is registered";
        if (!screen)
            return nullptr;
        screen->initWithKAVStock(stock);
        stack()->pushViewController(screen, false);
        settle();
        return screen;
    }
    static std::string text(const std::shared_ptr<UIView>& in, int tag)
    {
        auto label = std::dynamic_pointer_cast<UILabel>(in->viewWithTag(tag));
        return label ? label->text() : "no label";
    }
};

}

TEST_F(HKBookAcrossScreensTest, TheDetailTheOrderPageAndThePeekShowTheOneBook)
{
    // The detail's newcomer guide is its own screen tests' concern.
    KAVUserDefoult::standerDefoult().setInt(0, "EnterZS");
    harness.clock().setNow(kHongKongAfternoon);
    const auto& universe = sim().market().universe();
    const auto& share = connect[0];
    const auto n = universe.find(share.code, SimMarketId::Connect);
    ASSERT_TRUE(n);
    const SimInstrument& instrument = universe.instruments()[*n];
    const int d = instrument.decimals;
    const int step = universe.moment(*n, harness.clock().now()).step;
    const SimBook book = universe.book(universe.quote(*n, harness.clock().now()));
    ASSERT_TRUE(book.bid[0] && book.ask[0]);
    auto stock = std::make_shared<KAVStock>(instrument.code, instrument.name, instrument.market, instrument.classid);

    // The detail: bid prices 114-118, ask prices 119-123, their volumes 124-133 (in hundreds of shares).
    auto detail = push<RMQTKLineViewController>("RMQTKLineViewController", stock);
    ASSERT_TRUE(detail);
    auto pane = detail->m_treadFullView;
    EXPECT_EQ(text(pane, 114), priceText(book.bid[0], d));
    EXPECT_EQ(text(pane, 119), priceText(book.ask[0], d));
    EXPECT_EQ(text(pane, 124), RMQTKLineViewController::dealTheWuDangData(std::to_string(book.bidVolume[0] / 100)));
    EXPECT_EQ(text(pane, 129), RMQTKLineViewController::dealTheWuDangData(std::to_string(book.askVolume[0] / 100)));
    for (int level = 1; level < 5; ++level) {
        for (int tag : { 114, 119, 124, 129 })
            EXPECT_EQ(text(pane, tag + level), "---") << "detail level " << level + 1;
    }
    harness.screenshot("hk-book-detail");
    stack()->popViewControllerAnimated(false);
    settle();

    // The order page of the share carried into trade: level 1 of its panel, shares as sent; the rest "--".
    auto page = openPage(0, stock);
    auto& panel = page->quotePanel();
    EXPECT_EQ(panel.priceLabel(true, 1)->text(), priceText(book.bid[0], d));
    EXPECT_EQ(panel.priceLabel(false, 1)->text(), priceText(book.ask[0], d));
    EXPECT_EQ(panel.volumeLabel(true, 1)->text(), std::to_string(book.bidVolume[0]));
    EXPECT_EQ(panel.volumeLabel(false, 1)->text(), std::to_string(book.askVolume[0]));
    for (int level = 2; level <= 5; ++level) {
        for (bool buy : { true, false }) {
            EXPECT_EQ(panel.priceLabel(buy, level)->text(), "--") << "order page level " << level;
            EXPECT_EQ(panel.volumeLabel(buy, level)->text(), "--") << "order page level " << level;
        }
    }
    stack()->popViewControllerAnimated(false);
    settle();

    // The peek: sell prices 10000-10004 (卖5 … 卖1), buy prices 20005-20009 (买1 … 买5), volumes in hundreds.
    auto peek = push<RMQTKLinePeekViewController>("RMQTKLinePeekViewController", stock);
    ASSERT_TRUE(peek);
    EXPECT_EQ(peek->label(20005)->text(), priceText(book.bid[0], d));
    EXPECT_EQ(peek->label(10004)->text(), priceText(book.ask[0], d));
    EXPECT_EQ(peek->label(40015)->text(), std::to_string(book.bidVolume[0] / 100));
    EXPECT_EQ(peek->label(30014)->text(), std::to_string(book.askVolume[0] / 100));
    for (int level = 2; level <= 5; ++level) {
        EXPECT_EQ(peek->label(20004 + level)->text(), "") << "peek bid level " << level;
        EXPECT_EQ(peek->label(10005 - level)->text(), "") << "peek ask level " << level;
    }
    harness.screenshot("hk-book-peek");

    EXPECT_EQ(universe.moment(*n, harness.clock().now()).step, step) << "every screen was shown within one price step";
}
