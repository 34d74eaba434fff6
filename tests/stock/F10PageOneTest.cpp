// F10 page one fed the simulator's replies: page heights before and after each tab's replies, the delegate
// calls of taps, owner choices and swipes, main-business figures, empty sets, and screenshots of the tabs.
#include "network/KAVUserDefoult.h"
#include "network/RMQTTCRS.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIViewController.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"
#include "sim/BrokerSimulator.h"
#include "stock/f10/RMQTFinanceDetailCell.h"
#include "stock/f10/RMQTKF10View.h"
#include "stock/f10/RMQTMainBusinessCell.h"
#include "tests/stock/F10TestSupport.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

using Kind = SimCompanyData::Kind;
using Sets = RMQTKF10View::Sets;

// Records the delegate calls in order.
class Recorder : public RMQTKF10ViewDelegate {
public:
    // Each callback becomes one word plus its index, so a test can compare the kind, the argument
    // and the order of all calls in a single vector.
    void NewButtonClickResponse(int64_t i) override { calls.push_back("load " + std::to_string(i)); }
    void resetF10TabSelected(int64_t i) override { calls.push_back("mirror " + std::to_string(i)); }
    void resetKlineIndex(int64_t i) override { calls.push_back("front " + std::to_string(i)); }
    void adjustF10ViewAction() override { calls.push_back("adjust"); }
    std::vector<std::string> calls;
};


// A one-row set of text columns.
Sets scripted(std::vector<std::pair<std::string, std::string>> cells, int rows = 1)
{
    RecordSetWriter set;
    ValueArray record;
    // Columns are declared as type 9 while the values are written as texts, the form in which the
    // simulator delivers figures.
    for (auto& [name, value] : cells) {
        set.addColumn(9, name);
        record.push_back(Value(value));
    }
    // The same record is repeated; with rows at 0 the set has its columns and no records.
    for (int i = 0; i < rows; ++i)
        set.addRecord(record);
    // Goes through the written bytes and the decoder, so the page gets its sets the way it gets
    // them from a reply.
    return RMQTTCRS::buildMuTableRMQTTCRSWithData(RecordSetWriter::body({ set }));
}

// Holds a page of its own for each test, bound to a stock that has main business and more than
// four news items. Replies are computed directly from the simulated data and handed to the parse
// methods, so no connection is involved and a test decides which reply comes when.
class F10PageOneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // More than four news items are needed because the news table shows four rows and the
        // button for more appears beside them.
        code = firstStock([&](const std::string& c) { return data.hasMainBusiness(c) && data.itemCount(c, Kind::News) > 4; });
        // 318 is the first tab's loading height of 280 plus the 38 of the tab bar.
        view = std::make_shared<RMQTKF10View>(CGRectMake(0, 0, 320, 318), "股票", code);
        // Attached after construction, so the recorder starts empty and the first test of taps can
        // compare the calls without clearing it.
        view->setDelegate(recorder);
    }

    std::string firstStock(const std::function<bool(const std::string&)>& test)
    {
        return F10TestSupport::firstStock(market.universe(), test);
    }

    Sets reply(int sub, const std::string& stock) { return F10TestSupport::reply(data, sub, stock); }

    double viewHeight() const { return view->frame().size.height; }
    // Read from the shared defaults and not from the view, so its value outlasts a single action;
    // a test that wants to see a new write has to set it to false first.
    bool scrollFlag() const { return KAVUserDefoult::standerDefoult().getBoolForKey("kline_F10_scroll"); }

    // Walks the whole tree below the page and collects labels whose text matches exactly. A hidden
    // label is skipped, but a visible label inside a hidden parent still counts, since only the
    // label's own flag is looked at.
    std::vector<std::shared_ptr<UILabel>> labelsOf(const UIView& page, const std::string& text)
    {
        std::vector<std::shared_ptr<UILabel>> found;
        // Held in a std::function so that the lambda can call itself by name.
        std::function<void(const UIView&)> walk = [&](const UIView& v) {
            for (auto& child : v.subviews()) {
                if (auto label = std::dynamic_pointer_cast<UILabel>(child); label && label->text() == text && !label->isHidden())
                    found.push_back(label);
                walk(*child);
            }
        };
        walk(page);
        return found;
    }

    // A temporary home, so that the settings the page saves stay inside the test.
    AppHarness harness;
    SimMarket market;
    // Has to follow the market in the class, because it is built from it.
    SimCompanyData data { market };
    std::string code;
    std::shared_ptr<RMQTKF10View> view;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(F10PageOneTest, ViewIsItsFrontPagePlusTheTabBar)
{
    // Indexed by tab: news, announcements, finance, main business.
    const double loading[] = { 280, 280, 320, 460 };
    // Every step changes to a different page, and going from 3 to 0 also shows the view shrinking,
    // from 498 to 318.
    for (int i : { 2, 3, 0, 1 }) {
        view->adjustViewByMenuIndex(i);
        EXPECT_EQ(viewHeight(), loading[i] + 38);
        EXPECT_EQ(view->detailsScrollView->frame().size.height, loading[i]);
    }
    // An index past the four tabs is accepted and leaves the view at 318.
    view->adjustViewByMenuIndex(7);
    EXPECT_EQ(viewHeight(), 280 + 38);
}

TEST_F(F10PageOneTest, TapsOwnerChoicesAndSwipesTellTheDelegate)
{
    // Choosing through the tab bar counts as a user's tap, so the call order includes "mirror",
    // which tells the owner to move its own copy of the selection.
    view->m_subMenu->setClickButtonIndex(1);
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "load 1", "adjust", "mirror 1", "front 1" }));
    // Pages lie side by side, each 320 wide, so tab 1 starts at 320.
    EXPECT_EQ(view->detailsScrollView->contentOffset().x, 320);

    // The owner's own choice is not echoed back to it.
    recorder->calls.clear();
    view->setClickAtIndex(3);
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "load 3", "adjust", "front 3" }));
    EXPECT_EQ(viewHeight(), 460 + 38);
    EXPECT_FALSE(scrollFlag());

    // A swipe to a page still loading asks the detail screen to load it while it scrolls.
    recorder->calls.clear();
    // Moving the offset alone does not finish a swipe; the test calls the end-of-scrolling handler
    // itself. 640 / 320 selects page 2.
    view->detailsScrollView->setContentOffset(CGPointMake(640, 0));
    view->scrollViewDidEndDecelerating(*view->detailsScrollView);
    // A swipe reports "adjust" before "load", the reverse of a tap.
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "adjust", "load 2", "mirror 2", "front 2" }));
    EXPECT_EQ(view->m_subMenu->currentTab(), view->m_subMenu->tabAtIndex(2));
    EXPECT_TRUE(scrollFlag());

    // Once built, a swipe to it stores nothing.
    KAVUserDefoult::standerDefoult().setBool(false, "kline_F10_scroll");
    // The first of the four finance replies is enough for the page to count as built.
    view->ParseFinancesData_ZB(reply(57, code));
    // Goes to page 0 first so that the next swipe really changes page.
    view->detailsScrollView->setContentOffset(CGPointMake(0, 0));
    view->scrollViewDidEndDecelerating(*view->detailsScrollView);
    view->detailsScrollView->setContentOffset(CGPointMake(640, 0));
    view->scrollViewDidEndDecelerating(*view->detailsScrollView);
    EXPECT_FALSE(scrollFlag());
}

TEST_F(F10PageOneTest, FinanceStatementsBuildReplyByReply)
{
    view->setClickAtIndex(2);
    EXPECT_EQ(viewHeight(), 358);
    struct Step {
        int sub;
        void (RMQTKF10View::*parse)(const Sets&);
        // The height of the whole page after this reply, not of the statement alone.
        double pageHeight;
    };
    // Each sum is what is built so far, plus a 40 heading and 40 per row for the new statement,
    // plus 60 for each statement still waiting. After the first: 40 + 600 + 180 = 820. The second
    // starts at 640, because its own placeholder gives way, and reaches 1600; the third gives
    // 1980. The last adds 400 to 1920 and leaves no placeholder.
    const Step steps[] = {
        { 57, &RMQTKF10View::ParseFinancesData_ZB, 40 + 15 * 40 + 3 * 60 },
        { 58, &RMQTKF10View::ParseFinancesData_FZB, 640 + 40 + 20 * 40 + 2 * 60 },
        { 59, &RMQTKF10View::ParseFinancesData_LRB, 1480 + 40 + 10 * 40 + 60 },
        { 60, &RMQTKF10View::ParseFinancesData_XJLB, 2320 },
    };
    for (auto& step : steps) {
        SCOPED_TRACE(step.sub);
        auto sets = reply(step.sub, code);
        (view.get()->*step.parse)(sets);
        // The page has grown while the view keeps the 358 it had when the tab was chosen; only the
        // call after the loop fits it, to 2320 + 38.
        EXPECT_EQ(view->pageHeight(2), step.pageHeight);
        // The owner fits the view once the tab's replies are in.
        EXPECT_EQ(viewHeight(), 358);
    }
    view->adjustViewByMenuIndex(2);
    EXPECT_EQ(viewHeight(), 2358);

    // Per-share figures as delivered, the statements' with three decimals.
    auto zb = reply(57, code)[0];
    // At least one and not exactly one, because another figure may happen to have the same text.
    EXPECT_EQ(labelsOf(*view->financeView, *zb->toStringWithFieldName("BVPS")).size() >= 1, true);
    auto fzb = reply(58, code)[0];
    char three[64];
    // Formats the expected text from the delivered one the same way, so the check follows the
    // simulator's figures.
    std::snprintf(three, sizeof three, "%0.3f", std::stod(*fzb->toStringWithFieldName("TOTALASSET")));
    EXPECT_FALSE(labelsOf(*view->financeView, three).empty()) << three;
    // The two captions differ in one character, 债 against 责, and only the first may appear.
    EXPECT_EQ(labelsOf(*view->financeView, "财务负债表").size(), 1u);
    EXPECT_TRUE(labelsOf(*view->financeView, "财务负责表").empty());

    // A refresh rebuilds from the top; a set without the fields shows them empty or as 0.000.
    view->ParseFinancesData_ZB(scripted({ { "OTHER", "1" } }));
    view->ParseFinancesData_FZB(scripted({ { "OTHER", "1" } }));
    // The same 1600 as after the second step above: the height depends on which statements are
    // built, not on their values.
    EXPECT_EQ(view->pageHeight(2), 640 + 40 + 20 * 40 + 2 * 60);
    // One for each of the 20 rows of the second statement; the first one shows its missing figures
    // as empty texts, so it adds none.
    EXPECT_EQ(labelsOf(*view->financeView, "0.000").size(), 20u);
    // Nothing of the first build is left under the new rows.
    EXPECT_EQ(labelsOf(*view->financeView, "基本每股收益").size(), 1u);
    // The figure from the first build must be gone, which shows that its rows were removed and not
    // just covered.
    EXPECT_TRUE(labelsOf(*view->financeView, three).empty());
}

TEST_F(F10PageOneTest, MainBusinessBuildsReplyByReply)
{
    int rows[3];
    double h = 0;
    void (RMQTKF10View::*parses[3])(const Sets&) = { &RMQTKF10View::ParseMainBusinessData_HYFB, &RMQTKF10View::ParseMainBusinessData_CPFB,
        &RMQTKF10View::ParseMainBusinessData_DQFB };
    // What is reserved below the built blocks after each reply; it shrinks by 70 as a waiting
    // block is replaced.
    const double rest[3] = { 310, 240, 170 };
    for (int b = 0; b < 3; ++b) {
        auto sets = reply(53 + b, code);
        // Taken from the reply, so the expected heights follow the generated data.
        rows[b] = sets[0]->rowsAffected();
        ASSERT_GT(rows[b], 0);
        (view.get()->*parses[b])(sets);
        // A block is 50 for its head and 50 per row. With three rows in the first block h is 200
        // and the page 510; three more in the second give 400 + 240 = 640.
        h += 50 + 50 * rows[b];
        EXPECT_EQ(view->pageHeight(3), h + rest[b]);
    }
    view->ParseMainBusinessData_YWJS(reply(56, code));
    // A lower bound: a caption of 50, then two texts of at least 60 with 1 between them. Longer
    // texts make the page taller.
    EXPECT_GE(view->pageHeight(3), h + 50 + 60 + 1 + 60);
    // Every text block is at least 60 high and its caption as high as its text.
    std::vector<std::shared_ptr<UITextView>> texts;
    // Looks at direct children only, so a text view nested inside a cell would not be counted.
    for (auto& child : view->mainBusinessView->subviews())
        if (auto text = std::dynamic_pointer_cast<UITextView>(child))
            texts.push_back(text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_GE(texts[0]->frame().size.height, 60);
    // Nothing follows the second text, so its lower edge is the end of the page.
    EXPECT_EQ(view->pageHeight(3), texts[1]->frame().origin.y + texts[1]->frame().size.height);
    EXPECT_EQ(labelsOf(*view->mainBusinessView, "经营范围")[0]->frame().size.height, texts[0]->frame().size.height);
}

TEST_F(F10PageOneTest, EmptySetsSayNoRecord)
{
    // News is asked for as well, so that the stock found is a company that merely lacks
    // main-business data.
    std::string bare = firstStock([&](const std::string& c) { return !data.hasMainBusiness(c) && data.itemCount(c, Kind::News) > 0; });
    ASSERT_FALSE(bare.empty());
    view->ParseMainBusinessData_HYFB(reply(53, bare));
    // An empty block is its 50 head and one 40 row with the message, above the same 310 reserved
    // for the blocks to come.
    EXPECT_EQ(view->pageHeight(3), 50 + 40 + 310);
    view->ParseMainBusinessData_CPFB(reply(54, bare));
    view->ParseMainBusinessData_DQFB(reply(55, bare));
    view->ParseMainBusinessData_YWJS(reply(56, bare));
    // Three empty blocks of 90 and the last one's 50 + 40 make 360, less than the 460 of the
    // loading page, so the page may also shrink.
    EXPECT_EQ(view->pageHeight(3), 3 * 90 + 50 + 40);
    EXPECT_EQ(labelsOf(*view->mainBusinessView, "--无记录--").size(), 4u);
}

TEST_F(F10PageOneTest, NewsPageShowsNothingYetForAnEmptyListAndRecovers)
{
    std::string none = firstStock([&](const std::string& c) { return data.itemCount(c, Kind::News) == 0 && data.hasMainBusiness(c); });
    view->ParseCompanyNewsData(reply(51, none));
    EXPECT_TRUE(view->m_tableViewNews->isHidden());
    EXPECT_TRUE(view->showmoreNewsBtn->isHidden());
    EXPECT_EQ(labelsOf(*view->companyNewsView, "暂无内容").size(), 1u);
    // The message does not change the height: an empty list, a full one and the loading page are
    // all 280.
    EXPECT_EQ(view->pageHeight(0), 280);

    // Feeds the same view again, so whatever the empty list hid or added has to be undone by the
    // next list.
    view->ParseCompanyNewsData(reply(51, code));
    EXPECT_FALSE(view->m_tableViewNews->isHidden());
    EXPECT_FALSE(view->showmoreNewsBtn->isHidden());
    EXPECT_TRUE(labelsOf(*view->companyNewsView, "暂无内容").empty());
    EXPECT_EQ(view->m_tableViewNews->numberOfRowsInSection(0), 4);
    EXPECT_EQ(view->pageHeight(0), 280);
}

TEST(F10MainBusinessFigures, RoundedFromTheirText)
{
    // Up to two decimals the text stays as delivered, even "12."; longer ones are rounded to two,
    // halves away from zero. 9.995 must give 10.00 and 123456789.125 must give .13, where
    // formatting the double directly would give 9.99 and .12. An exponent is expanded, and an
    // empty text stays empty.
    const std::pair<const char*, const char*> cases[] = {
        { "123.4", "123.4" }, { "123.456", "123.46" }, { "0.00", "0.00" }, { "-1.5", "-1.5" }, { "100", "100" }, { "12.", "12." },
        { "0.005", "0.01" }, { "9.995", "10.00" }, { "-2.345", "-2.35" }, { ".5", "0.5" }, { "1234567.89", "1234567.89" },
        { "123456789.125", "123456789.13" }, { "", "" }, { "1.5e3", "1500.00" },
    };
    for (auto& [text, shown] : cases)
        EXPECT_EQ(RMQTKF10View::dealDecimalPointData(text), shown) << text;
}

TEST_F(F10PageOneTest, MainBusinessRowFormatting)
{
    RecordSetWriter set;
    for (const char* name : { "BUSSINESSNATURE", "OPERREVENUE", "OPERREVENUETOTOR", "OPERCOST", "OPERCOSTTOTOC", "OPERPROFITTOTOP", "MAINOPERGROSSRATIO" })
        set.addColumn(name == std::string("BUSSINESSNATURE") ? 101 : 9, name);
    // The values follow the order of the columns above; each one aims at a different display rule.
    set.addRecord({ Value(std::string("制造业")), Value("1234567.89"), Value("45.678"), Value("123.4"), Value("0.00"), Value("-1.5"), Value("12.345") });
    view->ParseMainBusinessData_HYFB(RMQTTCRS::buildMuTableRMQTTCRSWithData(RecordSetWriter::body({ set })));
    // Only one record was written, so the single cell found is its row.
    std::shared_ptr<RMQTMainBusinessCell> row;
    for (auto& child : view->mainBusinessView->subviews())
        if (auto cell = std::dynamic_pointer_cast<RMQTMainBusinessCell>(child))
            row = cell;
    ASSERT_TRUE(row);
    EXPECT_EQ(row->m_lblTitle->text(), "制造业");
    EXPECT_EQ(row->m_lblTitle1_up->text(), "1234567.89");
    // The ten-character amount gets the smaller font of 10, while the short "123.4" below keeps
    // 14.
    EXPECT_EQ(row->m_lblTitle1_up->font().pointSize(), 10);
    EXPECT_EQ(row->m_lblTitle1_down->text(), "(45.68 ％)");
    EXPECT_EQ(row->m_lblTitle2_up->text(), "123.4");
    EXPECT_EQ(row->m_lblTitle2_up->font().pointSize(), 14);
    // A share of zero shows as dashes instead of "(0.00 ％)".
    EXPECT_EQ(row->m_lblTitle2_down->text(), "--");
    EXPECT_EQ(row->m_lblTitle3->text(), "-1.5％");
    // The sign picks the colour: -1.5 gets the green image and 12.345 below the red one. Both are
    // pattern colours made from images, so they are compared as such.
    EXPECT_EQ(row->m_lblTitle3->textColor(), UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_green.png")));
    EXPECT_EQ(row->m_lblTitle4->text(), "12.35％");
    EXPECT_EQ(row->m_lblTitle4->textColor(), UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_red.png")));
}

TEST_F(F10PageOneTest, StockSwitchEmptiesFinanceAndMainBusiness)
{
    view->ParseFinancesData_ZB(reply(57, code));
    view->ParseCompanyNewsData(reply(51, code));
    view->resetViewWithStockName("别的", "000002");
    EXPECT_TRUE(view->financeView->subviews().empty());
    EXPECT_TRUE(view->mainBusinessView->subviews().empty());
    EXPECT_EQ(view->m_stockCode(), "000002");
    // The news table keeps its rows after the switch, until a new list arrives.
    EXPECT_EQ(view->m_tableViewNews->numberOfRowsInSection(0), 4);
    // The next chain builds without the placeholders.
    view->ParseFinancesData_ZB(reply(57, code));
    // 640 + 180 = 820, the same as a first build that starts from the loading layout.
    EXPECT_EQ(view->pageHeight(2), 640 + 3 * 60);
}

TEST(F10PageOneScreens, EveryTabFedTheSimulatorsReplies)
{
    AppHarness harness;
    auto app = harness.launchToFirstScreen();
    ASSERT_TRUE(app);
    auto& data = harness.simulator().companyData();
    // Announcements must exceed four too, because their page is fed and photographed along with
    // the others.
    std::string code = F10TestSupport::firstStock(harness.simulator().market().universe(), [&](const std::string& c) {
        return data.hasMainBusiness(c) && data.itemCount(c, Kind::News) > 4 && data.itemCount(c, Kind::Announcement) > 4;
    });
    auto scroller = F10TestSupport::stage(harness, *app);
    auto view = std::make_shared<RMQTKF10View>(CGRectMake(0, 0, 320, 318), "股票", code);
    scroller->addSubview(view);
    // Hands the reply straight to the parse method, so the page is filled without sending
    // requests.
    auto feed = [&](int sub, void (RMQTKF10View::*parse)(const Sets&)) { (view.get()->*parse)(F10TestSupport::reply(data, sub, code)); };
    harness.screenshot("f10-page-one-loading");
    feed(51, &RMQTKF10View::ParseCompanyNewsData);
    feed(49, &RMQTKF10View::ParseAnnouncementData);
    feed(57, &RMQTKF10View::ParseFinancesData_ZB);
    feed(58, &RMQTKF10View::ParseFinancesData_FZB);
    feed(59, &RMQTKF10View::ParseFinancesData_LRB);
    feed(60, &RMQTKF10View::ParseFinancesData_XJLB);
    feed(53, &RMQTKF10View::ParseMainBusinessData_HYFB);
    feed(54, &RMQTKF10View::ParseMainBusinessData_CPFB);
    feed(55, &RMQTKF10View::ParseMainBusinessData_DQFB);
    feed(56, &RMQTKF10View::ParseMainBusinessData_YWJS);
    // In tab order, since the loop uses the tab index to pick the name.
    const char* names[] = { "news", "announcements", "finance", "main-business" };
    for (int tab = 0; tab < 4; ++tab) {
        ASSERT_TRUE(harness.tap(*view->m_subMenu->tabAtIndex(tab)));
        // Lets everything the tap started finish, so that the frame and the picture show the
        // settled page.
        harness.runUntilIdle();
        EXPECT_EQ(view->frame().size.height, view->pageHeight(tab) + 38);
        // The view has no delegate in this test, so the test itself tells the scroller about the
        // new height.
        scroller->setContentSize(view->frame().size);
        EXPECT_FALSE(harness.screenshot(std::string("f10-page-one-") + names[tab]).empty());
    }
}

} // namespace
