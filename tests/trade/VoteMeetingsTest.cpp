// The shareholder meetings list over loopback HTTP: the 500/274 text, rows keyed by description, the
// "deal_status" filter, card and row heights, a reused cell, the list asked again on return, and a choice
// that opens the vote codes.
#include "network/KAVScreenRegistry.h"
#include "tests/trade/TransferFixture.h"
#include "trade/StockTrade/RMQTVoteCodeViewController.h"
#include "trade/StockTrade/RMQTVoteFirstTableViewCell.h"
#include "trade/StockTrade/RMQTVoteFirstViewController.h"

namespace {

class VoteMeetingsTest : public TransferFixture {
protected:
    std::shared_ptr<RMQTVoteFirstViewController> openList()
    {
        auto list = std::dynamic_pointer_cast<RMQTVoteFirstViewController>(KAVScreenRegistry::makeScreen("RMQTVoteFirstViewController"));
        EXPECT_TRUE(list);
        if (list) {
            stack()->pushViewController(list, false);
            settle();
        }
        return list;
    }
    static ValueDictionary meeting(const std::string& name)
    {
        ValueDictionary row;
        row.set("公司名称", Value(std::string("天禾股份")));
        row.set("类别名称", Value(std::string("A股")));
        row.set("股东大会名称", Value(name));
        row.set("开始日期", Value(std::string("20260108")));
        row.set("结束日期", Value(std::string("20260110")));
        return row;
    }
};

}

TEST_F(VoteMeetingsTest, ListKeyedByDescriptionWithoutDealtMeetings)
{
    auto list = openList();
    auto sent = requestsOf(274);
    ASSERT_EQ(sent.size(), 1u);
    // The blanks are the values.
    EXPECT_TRUE(startsWith(sentText(sent[0]), normalSession + "&exchange_type= &stock_code= &request_num=1000&")) << sentText(sent[0]);
    // Four meetings, one of them dealt with.
    ASSERT_EQ(list->voteCompanyInfo().size(), 3u);
    auto& first = list->voteCompanyInfo()[0];
    // The first is of the Shenzhen company the customer holds.
    const auto held = sim().tradeBook().meetings().front();
    EXPECT_EQ(first.get("公司名称").toString(), held.companyName);
    EXPECT_EQ(first.get("证券代码").toString(), held.code);
    EXPECT_EQ(first.get("股东大会编码").toString(), "M1001");
    EXPECT_EQ(first.get("market").toString(), "0");
    EXPECT_TRUE(first.get("处理状态").isNull());
    ASSERT_TRUE(list->tableView());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 3);
    harness.screenshot("vote-meetings");

    // A choice opens the meeting's vote codes.
    list->didSelectRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(1, 0));
    harness.wait(1);
    ASSERT_EQ(topClass(), "RMQTVoteCodeViewController");
    auto* codes = dynamic_cast<RMQTVoteCodeViewController*>(harness.topScreen());
    ASSERT_TRUE(codes);
    EXPECT_EQ(codes->exchange_type(), "1");
    EXPECT_EQ(codes->meeting_seq(), "M2001");
    settle();
    auto codeRequests = requestsOf(273);
    ASSERT_EQ(codeRequests.size(), 1u);
    EXPECT_NE(sentText(codeRequests[0]).find("&stock_code=603999&meeting_seq=M2001"), std::string::npos);
    // Back on the list: asked again.
    stack()->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(requestsOf(274).size(), 2u);
    // "查询" opens the votes cast.
    harness.tap(*list->queryButton());
    harness.wait(1);
    EXPECT_EQ(topClass(), "RMQTVoteQueryViewController");
}

TEST_F(VoteMeetingsTest, EmptyOrDealtRepliesAndFailures)
{
    sim().tradeBook().setMeetings({ { "南岭电力", "B股", "200999", "2", "会议", "M3001", "20260101", "20260102", "1" } });
    auto list = openList();
    EXPECT_TRUE(list->voteCompanyInfo().empty());
    ASSERT_TRUE(list->tableView());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(alertTitles().empty());
    // An error set: its text, and no list.
    sim().addFault(SimFault::errorSet("暂无投票权限", 1, SimFunction { 500, 274 }));
    list->makeRequest();
    settle();
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "暂无投票权限" });
    EXPECT_FALSE(list->tableView());
    dismissAlerts();
    scriptRaw(274, Bytes { 9, 9, 9 });
    list->makeRequest();
    settle();
    EXPECT_EQ(alertTitles(), std::vector<std::string> { RMQTVoteFirstViewController::kUndecodable });
}

TEST_F(VoteMeetingsTest, CardHeightsFollowTheWrappedName)
{
    RMQTVoteFirstTableViewCell fresh(UITableViewCellStyle::Default, RMQTVoteFirstTableViewCell::kReuseIdentifier);
    const double oneLine = fresh.assignmentLabel(meeting("临时股东大会"));
    const double lineHeight = oneLine - 120;
    EXPECT_GT(lineHeight, 10);
    EXPECT_LT(lineHeight, 40);
    EXPECT_EQ(fresh.companyName()->text(), "天禾股份(A股)");
    EXPECT_EQ(fresh.beginData()->text(), "股东大会召开日：20260108");
    EXPECT_EQ(fresh.endDate()->text(), "最后交易日：20260110");
    // The lines sit right under the name.
    EXPECT_EQ(fresh.beginData()->frame().origin.y, 50 + lineHeight);
    const std::string longName = "2025年年度股东大会暨关于修订公司章程及董事会议事规则、监事会议事规则和独立董事工作制度的会议";
    const double wrapped = fresh.assignmentLabel(meeting(longName));
    EXPECT_GT(wrapped, oneLine + lineHeight);
    EXPECT_EQ(fresh.rootView()->frame().size.height, wrapped);
    // A reused cell measures as a fresh one.
    EXPECT_EQ(fresh.assignmentLabel(meeting("临时股东大会")), oneLine);
    EXPECT_EQ(fresh.beginData()->frame().origin.y, 50 + lineHeight);

    // The votes-cast card: the badge hides, the bill name wraps too.
    RMQTVoteFirstTableViewCell vote(UITableViewCellStyle::Default, RMQTVoteFirstTableViewCell::kReuseIdentifier);
    ValueDictionary cast = meeting("临时股东大会");
    cast.set("投票议案", Value(std::string("2")));
    cast.set("议案名称", Value(std::string("关于续聘会计师事务所的议案")));
    const double castHeight = vote.voteInfo(cast);
    vote.setLabelHide();
    EXPECT_TRUE(vote.badge()->isHidden());
    EXPECT_EQ(vote.companyName()->text(), "天禾股份");
    EXPECT_EQ(vote.beginData()->text(), "议案编号：2");
    EXPECT_EQ(castHeight, 90 + lineHeight + vote.endDate()->frame().size.height);

    // In the list, a row is its card and 20 points.
    auto list = std::make_shared<RMQTVoteFirstViewController>();
    stack()->pushViewController(list, false);
    settle();
    ASSERT_TRUE(list->tableView());
    for (int row = 0; row < 3; ++row) {
        auto cell = std::dynamic_pointer_cast<RMQTVoteFirstTableViewCell>(list->cellForRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(row, 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(list->heightForRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(row, 0)), cell->rootView()->frame().size.height + 20);
    }
}
