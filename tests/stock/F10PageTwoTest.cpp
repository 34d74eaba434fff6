// F10 page two: loading heights, the research chain with its rating cursor and report list, the profile and
// diagnosis pages fed the simulator's replies, stars, best performers as links, delegate calls, screenshots.
#include "network/RMQTTCRS.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIViewController.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"
#include "sim/BrokerSimulator.h"
#include "stock/f10/RMQTCompIntroduceCell.h"
#include "stock/f10/RMQTKF10View2.h"
#include "tests/stock/F10TestSupport.h"
#include "tests/support/AppHarness.h"
#include "uikit/UnderLineLabel.h"

#include <gtest/gtest.h>

namespace {

using Kind = SimCompanyData::Kind;
using Sets = RMQTKF10View2::Sets;

// Drives the second company page with scripted and simulated replies and checks its heights,
// texts, stars and links. A recorder stands in for the owner and turns each callback into a line
// of text, so call order can be compared. Helper functions write record sets to bytes and decode
// them again, and the fixture feeds these to the parse methods in the order a page needs: the
// research summary first, then the two rating bands, then the list. A last test taps through the
// tabs inside a launched app and takes pictures.
class PageTwoRecorder : public RMQTKF10View2Delegate {
public:
    void NewButtonClickResponse2(int64_t i) override { calls.push_back("load " + std::to_string(i)); }
    void resetF10TabSelected2(int64_t i) override { calls.push_back("mirror " + std::to_string(i)); }
    void resetKlineIndex2(int64_t i) override { calls.push_back("front " + std::to_string(i)); }
    void adjustF10View2Action() override { calls.push_back("adjust"); }
    void jumpToKLineControllerWithStockCode(const std::string& code, const std::string& name, int64_t market) override
    {
        // Written as name, code, market, although the callback takes the code first.
        calls.push_back("open " + name + " " + code + " " + std::to_string(market));
    }
    std::vector<std::string> calls;
};

// A set of text columns with the rows given.
Sets scripted(std::vector<std::string> names, std::vector<std::vector<std::string>> rows)
{
    RecordSetWriter set;
    for (auto& name : names)
        set.addColumn(101, name);
    // Cells are matched to the columns by position; without rows the set still carries its
    // columns, which is how the tests make an empty reply.
    for (auto& row : rows) {
        ValueArray record;
        for (auto& cell : row)
            record.push_back(Value(cell));
        set.addRecord(record);
    }
    return RMQTTCRS::buildMuTableRMQTTCRSWithData(RecordSetWriter::body({ set }));
}

// Just the rating varies, as it places the cursor; the five agency counts stay fixed at 5 down to
// 1.
Sets ratingCounts(const std::string& rating)
{
    return scripted({ "COMPOSITERATINGVAL", "BUYAGENCYNUM", "INCREASEAGENCYNUM", "NEUTRALAGENCYNUM", "REDUCEAGENCYNUM", "SELLAGENCYNUM" },
        { { rating, "5", "4", "3", "2", "1" } });
}

// Rows differ in id and title only. With 0 rows the list is empty but still has its columns.
Sets reports(int rows)
{
    std::vector<std::vector<std::string>> records;
    for (int i = 0; i < rows; ++i)
        records.push_back({ "R" + std::to_string(i), "报告" + std::to_string(i), "买入", "2016-06-01 10:00:00" });
    return scripted({ "ID", "REPORTTITLE", "INVRATINGDESC", "PUBDATE" }, records);
}

// Each test gets a fresh view on a stock with more than four reports. Searches go through the view
// tree by type and text, so most checks hold whatever the nesting of the rows.
class F10PageTwoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        code = firstStock([&](const std::string& c) { return data.itemCount(c, Kind::Report) > 4; });
        // 548 is the first tab's loading height of 510 plus the 38 of the tab bar.
        view = std::make_shared<RMQTKF10View2>(CGRectMake(0, 0, 320, 548), "股票", code);
        view->setDelegate(recorder);
    }

    std::string firstStock(const std::function<bool(const std::string&)>& test)
    {
        return F10TestSupport::firstStock(market.universe(), test);
    }

    Sets reply(int sub) { return F10TestSupport::reply(data, sub, code); }

    // Runs the whole research chain in its order; the summary starts the page anew and each later
    // reply is placed below what is already there.
    void research(const Sets& list)
    {
        view->ParseStudyReportData_PJGJ(scripted({ "CLOSINGPRICE", "AVGPRICE", "PriceChange" }, { { "10.5", "12.00", "14.29" } }));
        view->ParseStudyReportData_BJDPJ(ratingCounts("4"));
        view->ParseStudyReportData_SJDPJ(ratingCounts("3"));
        view->ParseStudyReportData_LIST(list);
    }

    // Collects the visible views of one type in tree order; without a test every one matches.
    // Subclasses match too, because of the dynamic cast. Children of a hidden view are still
    // searched.
    template<typename T>
    std::vector<std::shared_ptr<T>> find(const UIView& root, const std::function<bool(const T&)>& test = {})
    {
        std::vector<std::shared_ptr<T>> found;
        std::function<void(const UIView&)> walk = [&](const UIView& v) {
            for (auto& child : v.subviews()) {
                if (auto typed = std::dynamic_pointer_cast<T>(child); typed && !typed->isHidden() && (!test || test(*typed)))
                    found.push_back(typed);
                walk(*child);
            }
        };
        walk(root);
        return found;
    }
    std::vector<std::shared_ptr<UILabel>> labels(const UIView& root, const std::string& text)
    {
        return find<UILabel>(root, [&](const UILabel& l) { return l.text() == text; });
    }
    // Counts every visible image view in the row as a star and returns the left edges, so that
    // both number and spacing can be checked.
    std::vector<double> starsAt(const UIView& row)
    {
        std::vector<double> xs;
        for (auto& star : find<UIImageView>(row))
            xs.push_back(star->frame().origin.x);
        return xs;
    }

    AppHarness harness; // a temporary home for what the rows read and write
    SimMarket market;
    // Must stay below the market, from which it is initialised.
    SimCompanyData data { market };
    std::string code;
    std::shared_ptr<RMQTKF10View2> view;
    std::shared_ptr<PageTwoRecorder> recorder = std::make_shared<PageTwoRecorder>();
};

TEST_F(F10PageTwoTest, LoadingHeightsAndTabRules)
{
    // Indexed by tab: profile, research, diagnosis.
    const double loading[] = { 510, 323, 1030 };
    for (int i : { 1, 2, 0 }) {
        view->adjustViewByMenuIndex(i);
        EXPECT_EQ(view->frame().size.height, loading[i] + 38);
    }
    recorder->calls.clear();
    view->setClickAtIndex(2);
    // The "front" index goes on from page one, whose four tabs are 0 to 3: tab 2 here is 4 + 2 =
    // 6. "load" and "mirror" use the tab's own index.
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "load 2", "adjust", "front 6" }));
    recorder->calls.clear();
    view->m_subMenu->setClickButtonIndex(0);
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "load 0", "adjust", "mirror 0", "front 4" }));
    recorder->calls.clear();
    // 320 is one page width, so this swipe ends on tab 1. Unlike on page one, the load call comes
    // before the adjustment.
    view->detailsScrollView->setContentOffset(CGPointMake(320, 0));
    view->scrollViewDidEndDecelerating(*view->detailsScrollView);
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "load 1", "adjust", "mirror 1", "front 5" }));
    EXPECT_EQ(view->m_subMenu->currentTab(), view->m_subMenu->tabAtIndex(1));
}

TEST_F(F10PageTwoTest, ResearchPageGrowsReplyByReply)
{
    struct Case {
        int rows;
        double height;
        // Rows the table is tall enough to show, at most four; the table itself still holds all of
        // them.
        int tableRows;
        bool more;
        bool empty;
    };
    // The bands take 234, the list heading 40 and each shown row 60. Three rows give 454. Four
    // give 514, and the button for more adds 40 to make 554; seven rows look the same. An empty
    // list takes 100 in place of the rows.
    const Case cases[] = {
        { 4, 554, 4, true, false },
        { 7, 554, 4, true, false },
        { 3, 234 + 40 + 180, 3, false, false },
        { 0, 234 + 40 + 100, 0, false, true },
    };
    // All cases run on the same view, so going from 7 rows to 3 and to 0 shows that the button and
    // the taller table are taken back.
    for (auto& c : cases) {
        SCOPED_TRACE(c.rows);
        research(reports(c.rows));
        EXPECT_EQ(view->pageHeight(1), c.height);
        EXPECT_EQ(view->m_tableViewStudyReport->frame().size.height, 60 * c.tableRows);
        // For the case of 7 the table is 240 high but reports 7 rows, so the height limits what is
        // seen, not the data.
        EXPECT_EQ(view->m_tableViewStudyReport->numberOfRowsInSection(0), c.rows);
        EXPECT_EQ(find<UIButton>(*view->studyReportView).size(), c.more ? 1u : 0u);
        EXPECT_EQ(labels(*view->studyReportView, "暂无内容").size(), c.empty ? 1u : 0u);
        // Run again, it rebuilds: one summary, one band of each.
        EXPECT_EQ(labels(*view->studyReportView, "  研究报告").size(), 1u);
        EXPECT_EQ(labels(*view->studyReportView, "  评价估价").size(), 1u);
        EXPECT_EQ(labels(*view->studyReportView, "本季").size(), 1u);
        EXPECT_EQ(labels(*view->studyReportView, "上季").size(), 1u);
    }
    view->setClickAtIndex(1);
    research(reports(4));
    view->adjustViewByMenuIndex(1);
    // 554 plus the 38 of the tab bar.
    EXPECT_EQ(view->frame().size.height, 592);

    // An empty summary says so; the rest of the chain still fits under it.
    view->ParseStudyReportData_PJGJ(scripted({ "CLOSINGPRICE" }, {}));
    EXPECT_EQ(labels(*view->studyReportView, "--无记录--").size(), 1u);
    // A 40 heading and a 40 row with the message, then 162 reserved for the replies still to come.
    EXPECT_EQ(view->pageHeight(1), 40 + 40 + 162);
}

TEST_F(F10PageTwoTest, RatingCursorMovesInFiftyPointSteps)
{
    // The position is 60 + (5 - rating) * 50: a rating of 4.5 gives 60 + 25 = 85. An empty rating
    // counts as 0 and lands at 310.
    const std::pair<const char*, double> cases[] = { { "5", 60 }, { "3", 160 }, { "1", 260 }, { "", 310 }, { "4.5", 85 } };
    for (auto& [rating, x] : cases) {
        // The summary is fed again in each round because the rating band is built on top of it.
        view->ParseStudyReportData_PJGJ(scripted({ "CLOSINGPRICE", "AVGPRICE", "PriceChange" }, { { "1", "1", "1" } }));
        view->ParseStudyReportData_BJDPJ(ratingCounts(rating));
        // Asserted because the next line reads the cursor's frame.
        ASSERT_TRUE(view->ratingCursor);
        EXPECT_EQ(view->ratingCursor->frame(), CGRectMake(x, 111, 9, 5)) << rating;
    }
}

TEST_F(F10PageTwoTest, ProfileRowsFitTheirTexts)
{
    // The address contains the pair U+00A3 U+00AA between its two parts; the row has to show it as
    // a semicolon.
    view->ParseCompanyDetailData_JJ(scripted({ "CHINAME", "SecretaryBD", "TelCode", "EMAIL", "WebSite", "OfficeAddress" },
        { { "短", "王", "1", "a@b", "w", "上海市\u00a3\u00aa北京市" } }));
    auto rows = find<RMQTCompIntroduceCell>(*view->companyDetailView);
    ASSERT_EQ(rows.size(), 7u); // six filled and the introduction still waiting
    for (auto& row : rows) {
        // 50 is the height of a row whose text is short.
        EXPECT_EQ(row->frame().size.height, 50) << row->m_lblTitle->text();
        if (row->m_lblTitle->text() == "公司地址") {
            EXPECT_EQ(row->m_lblValue->text(), "上海市;北京市");
        }
    }
    // 40 + 300 + 50 + 40 = 430, where the 50 is the introduction's waiting row.
    EXPECT_EQ(view->pageHeight(0), 40 + 6 * 50 + 50 + 40);

    view->ParseCompanyDetailData_JJ2(scripted({ "ComProfile" }, { { "简短。" } }));
    // The arrived introduction takes 46 + 1 in place of the waiting 50, so the page drops from 430
    // to 387.
    EXPECT_EQ(view->pageHeight(0), 40 + 6 * 50 + 46 + 1 + 40);
    view->ParseCompanyDetailData_GG(scripted({ "LEADERNAME" }, {}));
    EXPECT_EQ(labels(*view->companyDetailView, "--无记录--").size(), 1u);
    // The row with the message adds 40, which makes 427.
    EXPECT_EQ(view->pageHeight(0), 40 + 6 * 50 + 46 + 1 + 40 + 40);

    // The simulator's profile: a long address takes a taller row, executives one row each.
    view->ParseCompanyDetailData_JJ(reply(61));
    view->ParseCompanyDetailData_JJ2(reply(62));
    auto executives = reply(63);
    view->ParseCompanyDetailData_GG(executives);
    // The chain has now run twice on this view; a single match for each caption shows that the
    // second run replaced the first.
    EXPECT_EQ(labels(*view->companyDetailView, "名字").size(), 1u);
    EXPECT_EQ(labels(*view->companyDetailView, "  公司高管").size(), 1u);
    EXPECT_EQ(labels(*view->companyDetailView, "  公司简介").size(), 1u);
    // The label sits inside the table's header row, so the parent's frame gives the top of the
    // executives' table.
    double executivesTop = labels(*view->companyDetailView, "名字")[0]->superview()->frame().origin.y;
    // The header and each executive take 40: five executives end the page 240 below the top.
    EXPECT_EQ(view->pageHeight(0), executivesTop + 40 * (1 + executives[0]->rowsAffected()));
}

TEST_F(F10PageTwoTest, DiagnosisStarsTextsAndBestPerformers)
{
    view->ParseDiagnoselData_Like(scripted({ "star" }, { { "5" } }));
    // All 19 items at 50 each.
    EXPECT_EQ(view->pageHeight(2), 950);
    // Held by reference and used after each later reply, so the items are read as they stand at
    // that moment.
    auto& items = view->diagnosisItems();
    // Five stars, 26 apart, starting at 120.
    EXPECT_EQ(starsAt(*items[0]), (std::vector<double> { 120, 146, 172, 198, 224 }));

    // The type code selects the text item to fill; 999 belongs to none and is ignored.
    view->ParseDiagnoselData_JBM(scripted({ "Ftype", "Fcontent" }, { { "120104", "基本面尚可。" }, { "120102", "技术面偏强。" }, { "999", "x" } }));
    double texts = 0;
    // These three items hold the texts and may grow; the other 16 stay at 50, which gives the 800
    // below.
    for (int i : { 2, 8, 14 })
        texts += items[i]->frame().size.height;
    EXPECT_EQ(static_cast<UITextView&>(*items[2]).text(), "基本面尚可。");
    EXPECT_EQ(view->pageHeight(2), 800 + texts);
    // Item 18 is the last one and 50 high, so this shows that the items below the texts moved down
    // with them.
    EXPECT_EQ(items[18]->frame().origin.y + 50, view->pageHeight(2));

    // The six values go to items 3, 5, 9, 11, 15 and 17 in this order. Zero, a negative number and
    // a text that is no number draw no star.
    view->ParseDiagnoselData_JGRT(scripted({ "F0101", "F0102", "F0103", "F0104", "F0105", "F0106" }, { { "3", "0", "-2", "1", "x", "5" } }));
    EXPECT_EQ(starsAt(*items[3]).size(), 3u);
    EXPECT_TRUE(starsAt(*items[5]).empty());
    EXPECT_TRUE(starsAt(*items[9]).empty());
    EXPECT_EQ(starsAt(*items[11]).size(), 1u);
    EXPECT_TRUE(starsAt(*items[15]).empty());
    EXPECT_EQ(starsAt(*items[17]).size(), 5u);

    // A link needs a name, a code and a market. Here the second entry has no code, the third no
    // market and the fourth is empty, so three of the six become links.
    view->ParseDiagnoselData_JSM(scripted({ "F0111", "F0112", "F0113", "F0114", "F0115", "F0116" },
        { { "华夏银行|600015.2", "无代码", "缺市场|600016", "", "长江电力|600900.2", "深发展|000001.1" } }));
    auto links = find<UnderLineLabel>(*view->diagnoseView);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0]->text(), "华夏银行");
    EXPECT_TRUE(links[0]->shouldUnderline());
    EXPECT_EQ(links[0]->center(), CGPointMake(120, 25));
    // Entries that cannot be opened show their names without a link.
    EXPECT_EQ(labels(*items[6], "无代码").size(), 1u);
    EXPECT_EQ(labels(*items[10], "缺市场").size(), 1u);

    recorder->calls.clear();
    // The touch is sent to the link's own control. The third link is the sixth entry, because
    // those without a link are not in this list.
    links[0]->actionView()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    links[2]->actionView()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "open 华夏银行 600015 2", "open 深发展 000001 1" }));

    // Empty sets leave the items as laid out.
    view->ParseDiagnoselData_Like(scripted({ "star" }, { { "-1" } }));
    view->ParseDiagnoselData_JBM(scripted({ "Ftype" }, {}));
    view->ParseDiagnoselData_JSM(scripted({ "F0111" }, {}));
    view->ParseDiagnoselData_JGRT(scripted({ "F0101" }, {}));
    // Searches the whole page, so the stars drawn earlier from the six values must be gone as well
    // as those of the first item.
    EXPECT_TRUE(find<UIImageView>(*view->diagnoseView).empty());
    EXPECT_TRUE(find<UnderLineLabel>(*view->diagnoseView).empty());
    // The three texts are back at 50 each: 800 + 150.
    EXPECT_EQ(view->pageHeight(2), 950);
}

TEST_F(F10PageTwoTest, StockSwitchLeavesThePagesEmptyButTheReportList)
{
    research(reports(4));
    view->resetViewWithStockName("别的", "000002");
    // The one view left is the report table, which also keeps its four rows until the next list.
    EXPECT_EQ(view->studyReportView->subviews().size(), 1u);
    EXPECT_EQ(view->m_tableViewStudyReport->numberOfRowsInSection(0), 4);
    EXPECT_TRUE(view->companyDetailView->subviews().empty());
    // The diagnosis page is laid out again at once with its empty items, 19 * 50 = 950, and not
    // with the 1030 of the loading page.
    EXPECT_EQ(view->diagnosisItems().size(), 19u);
    EXPECT_EQ(view->pageHeight(2), 950);
    // The chains build again without placeholders.
    research(reports(4));
    EXPECT_EQ(view->pageHeight(1), 554);
}

TEST(F10PageTwoScreens, EveryTabFedTheSimulatorsReplies)
{
    AppHarness harness;
    auto app = harness.launchToFirstScreen();
    ASSERT_TRUE(app);
    auto& data = harness.simulator().companyData();
    // With more than four reports the list shows four rows and the button, which the fixed height
    // of 554 below relies on.
    std::string code = F10TestSupport::firstStock(harness.simulator().market().universe(),
        [&](const std::string& c) { return data.itemCount(c, Kind::Report) > 4; });
    auto scroller = F10TestSupport::stage(harness, *app);
    auto view = std::make_shared<RMQTKF10View2>(CGRectMake(0, 0, 320, 548), "股票", code);
    scroller->addSubview(view);
    harness.screenshot("f10-page-two-loading");
    using Parse = void (RMQTKF10View2::*)(const Sets&);
    // Pairs each sub-function with the method that reads its reply. The order matters within the
    // profile and research chains, where each reply is placed below the one before.
    const std::pair<int, Parse> chain[] = { { 61, &RMQTKF10View2::ParseCompanyDetailData_JJ }, { 62, &RMQTKF10View2::ParseCompanyDetailData_JJ2 },
        { 63, &RMQTKF10View2::ParseCompanyDetailData_GG }, { 64, &RMQTKF10View2::ParseStudyReportData_PJGJ },
        { 65, &RMQTKF10View2::ParseStudyReportData_BJDPJ }, { 66, &RMQTKF10View2::ParseStudyReportData_SJDPJ },
        { 69, &RMQTKF10View2::ParseStudyReportData_LIST }, { 72, &RMQTKF10View2::ParseDiagnoselData_Like },
        { 73, &RMQTKF10View2::ParseDiagnoselData_JBM }, { 74, &RMQTKF10View2::ParseDiagnoselData_JSM },
        { 75, &RMQTKF10View2::ParseDiagnoselData_JGRT } };
    for (auto& [sub, parse] : chain)
        (view.get()->*parse)(F10TestSupport::reply(data, sub, code));
    EXPECT_EQ(view->pageHeight(1), 554);
    const char* names[] = { "profile", "research", "diagnosis" };
    for (int tab = 0; tab < 3; ++tab) {
        ASSERT_TRUE(harness.tap(*view->m_subMenu->tabAtIndex(tab)));
        // The page settles before its height is compared and the picture taken.
        harness.runUntilIdle();
        EXPECT_EQ(view->frame().size.height, view->pageHeight(tab) + 38);
        // No delegate is attached here, so the scroller gets the new size from the test.
        scroller->setContentSize(view->frame().size);
        EXPECT_FALSE(harness.screenshot(std::string("f10-page-two-") + names[tab]).empty());
    }
}

} // namespace
