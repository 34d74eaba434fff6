// The trade record card: its pairs by type, the side text and colour, the code after the name, and the
// tick of the cancel list that follows the order number.
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "shell/KAVViewControllers.h"
#include "tests/support/AppHarness.h"
#include "trade/StockTrade/RMQTTradeTableViewCell.h"

#include <gtest/gtest.h>

namespace {

// Every value is a string, price and count included. Tests start from this record and change or
// remove one key, so the order number is 1001 unless a test sets another.
ValueDictionary record(const std::string& bs)
{
    return { { "name", Value("平安银行") }, { "code", Value("000001") }, { "bs", Value(bs) }, { "price", Value("10.500") },
        { "count", Value("300") }, { "time", Value("093005") }, { "status", Value("已报") }, { "no", Value("1001") } };
}

std::vector<std::string> texts(const std::vector<std::shared_ptr<UILabel>>& labels)
{
    std::vector<std::string> result;
    for (auto& label : labels)
        result.push_back(label->text());
    return result;
}

TEST(RMQTTradeTableViewCell, PairsByType)
{
    AppHarness harness;
    struct Case {
        // Goes to initWithStyle and selects the set of pairs. Type 7 has no set of its own: its
        // titles are blank, price and quantity are still filled, and the third value stays empty
        // although a time is supplied.
        int64_t type;
        // The five digits of "93005" lack the hour's leading zero and must still read 09:30:05,
        // while the eight digits of "20261215" must pass through unchanged.
        std::string time; // what the owner hands over as "time"
        std::vector<std::string> titles;
        std::vector<std::string> values;
        bool checkBox;
    };
    // Times of day read hh:mm:ss; dates as they come. The cancel card's time is when the order was placed.
    const Case cases[] = {
        { 0, "093005", { "成交价格", "成交数量", "成交时间" }, { "10.500", "300", "09:30:05" }, false },
        { 1, "20261215", { "成交价格", "成交数量", "成交日期" }, { "10.500", "300", "20261215" }, false },
        { 2, "93005", { "委托价格", "委托数量", "委托状态", "委托时间" }, { "10.500", "300", "已报", "09:30:05" }, false },
        { 3, "20261215", { "委托价格", "委托数量", "委托状态", "委托日期" }, { "10.500", "300", "已报", "20261215" }, false },
        { 4, "093005", { "委托价格", "委托数量", "撤单状态", "合同号", "委托时间" }, { "10.500", "300", "已报", "1001", "09:30:05" }, true },
        { 7, "093005", { "", "", "" }, { "10.500", "300", "" }, false },
    };
    // Expected positions are computed from measured text widths, not fixed numbers, so they follow
    // the metrics of the 18 point font.
    const double w4 = KAVViewControllers::getFontSize("一二三四", UIFont::systemFontOfSize(18)).width;
    const double wn = KAVViewControllers::getFontSize("999.999", UIFont::systemFontOfSize(18)).width;
    for (auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The type is given only at creation, so each case needs a cell of its own.
        auto cell = RMQTTradeTableViewCell::initWithStyle(UITableViewCellStyle::Default, "stockquerycell", c.type, c.type == 4 ? 150 : 120);
        ValueDictionary data = record("买入");
        data.set("time", Value(c.time));
        cell->setData(data);
        EXPECT_EQ(texts(cell->titleLabels()), c.titles);
        std::vector<std::string> values;
        // dataLabel counts from 1, while the expected vectors count from 0.
        for (int i = 1; i <= static_cast<int>(c.titles.size()); ++i)
            values.push_back(cell->dataLabel(i)->text());
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(static_cast<bool>(cell->checkBox()), c.checkBox);
        // With a check box the name starts 25 further right, at 35 instead of 10.
        EXPECT_EQ(cell->nameLabel()->frame().origin.x, c.checkBox ? 35 : 10);
        // Values are fitted to their text, the status keeps its slot.
        EXPECT_NEAR(cell->dataLabel(2)->frame().size.width, KAVViewControllers::getFontSize("300", UIFont::systemFontOfSize(18)).width, 0.01);
        // Only these types have the status as third value. Its slot is as wide as "999.999"
        // whatever the text, so the fourth value starts at the same x for 已报 as for a longer
        // status.
        if (c.type >= 2 && c.type <= 4) {
            EXPECT_NEAR(cell->dataLabel(3)->frame().size.width, wn, 0.01);
            EXPECT_NEAR(cell->dataLabel(4)->frame().origin.x, 2 * w4 + wn + 25, 0.01);
        }
    }
}

TEST(RMQTTradeTableViewCell, SideTextColourAndCodeAfterTheName)
{
    AppHarness harness;
    // One cell serves the whole test, so each setData must overwrite what the previous record left
    // behind.
    auto cell = RMQTTradeTableViewCell::initWithStyle(UITableViewCellStyle::Default, "stockquerycell", 2, 120);
    struct Case {
        std::string bs;
        std::string side;
        std::string colour;
    };
    // Only the exact text 买入 counts as a buy. 撤买 contains 买 and still reads as a sell, so a
    // substring match would break this case. The colour is compared by the name of its pattern
    // image.
    const Case cases[] = { { "买入", "证券买入", "stocklist_bg_red" }, { "卖出", "证券卖出", "stocklist_bg_green" },
        { "", "证券卖出", "stocklist_bg_green" }, { "撤买", "证券卖出", "stocklist_bg_green" } };
    for (auto& c : cases) {
        SCOPED_TRACE(c.bs);
        cell->setData(record(c.bs));
        EXPECT_EQ(cell->buySellLabel()->text(), c.side);
        EXPECT_EQ(cell->buySellLabel()->textColor().patternImageName(), c.colour);
    }
    // A record without "bs" at all is a sell too.
    ValueDictionary missing = record("买入");
    missing.remove("bs");
    cell->setData(missing);
    EXPECT_EQ(cell->buySellLabel()->text(), "证券卖出");

    // A long name pushes the code right; a shorter one pulls it back.
    for (const char* name : { "中国石油天然气股份", "万科A", "平安银行" }) {
        SCOPED_TRACE(name);
        ValueDictionary data = record("买入");
        data.set("name", Value(std::string(name)));
        cell->setData(data);
        CGRect nameFrame = cell->nameLabel()->frame();
        EXPECT_NEAR(nameFrame.size.width, KAVViewControllers::getFontSize(name, UIFont::systemFontOfSize(20)).width, 0.01);
        // The code keeps a gap of 5 after the fitted name. With the name at x 10 and a width of
        // 80, it would start at 95.
        EXPECT_NEAR(cell->codeLabel()->frame().origin.x, nameFrame.origin.x + nameFrame.size.width + 5, 0.01);
    }
}

TEST(RMQTTradeTableViewCell, TickFollowsTheOrderNumber)
{
    AppHarness harness;
    auto ticked = std::make_shared<std::vector<std::string>>();
    auto cell = RMQTTradeTableViewCell::initWithStyle(UITableViewCellStyle::Default, "cancelcell", 4, 150);
    // The list is handed over before the first setData, because filling the cell is what looks the
    // order number up in it.
    cell->setArrayData(ticked);
    std::vector<ValueDictionary> heard;
    auto owner = std::make_shared<int>(0);
    // The block writes to heard by reference, so heard must outlive every notification posted
    // here.
    NSNotificationCenter::defaultCenter().addObserver(owner, RMQTTradeTableViewCell::kCheckedNotification,
        [&](const NSNotification& note) { heard.push_back(note.userInfo); });

    cell->setData(record("买入"));
    EXPECT_FALSE(cell->isChecked());
    // A click flips the cell's own tick and posts the order number with the new state. Adding the
    // number to the list is left to whoever listens.
    cell->clickCheckBox(nullptr);
    EXPECT_TRUE(cell->isChecked());
    // This must stop the test on failure, since the next lines index heard[0].
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].get("no").toString(), "1001");
    EXPECT_TRUE(heard[0].boolForKey("check"));
    EXPECT_TRUE(ticked->empty()) << "the owner keeps the list";

    // Refilled for another order the tick is recomputed from the owner's list; the list is shared, not copied.
    ValueDictionary other = record("卖出");
    other.set("no", Value("1002"));
    ticked->push_back("1002");
    cell->setData(other);
    EXPECT_TRUE(cell->isChecked());
    // Order 1001 was ticked by the click above but never entered the list, so refilling drops that
    // tick.
    cell->setData(record("买入"));
    EXPECT_FALSE(cell->isChecked());
    ticked->clear();
    cell->setData(other);
    EXPECT_FALSE(cell->isChecked());
    cell->clickCheckBox(nullptr);
    // Two clicks give two notifications, so the setData calls in between posted none. The second
    // must carry 1002, the order last filled in, not the 1001 of the first click.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].get("no").toString(), "1002");
}

}
