// The vote codes of a meeting and the votes cast, over loopback HTTP: the 500/273 and 500/275 texts,
// each code listed once, the empty state, errors, the code list leaving the stack for the voting screen,
// and the cast votes as cards.
#include "network/KAVScreenRegistry.h"
#include "platform/ui/UILabel.h"
#include "sim/SimTextSet.h"
#include "tests/trade/TransferFixture.h"
#include "trade/StockTrade/RMQTVoteCodeViewController.h"
#include "trade/StockTrade/RMQTVoteFirstTableViewCell.h"
#include "trade/StockTrade/RMQTVoteQueryViewController.h"
#include "trade/StockTrade/RMQTVoteViewController.h"

namespace {

// Opens the vote-code list and the cast-votes screen against the simulated server, then compares
// the request text that was sent with what the screens hold afterwards. Each screen comes from the
// registry, is pushed on the stack and is left to settle before anything is read, because the push
// itself leads to the first request. Answers come from the simulated trade book, or from a script
// or fault set up before the request it is meant for. The number of logged requests shows whether
// a step asked the server.
class VoteCodesTest : public TransferFixture {
protected:
    // Opened as the meetings list opens it.
    std::shared_ptr<RMQTVoteCodeViewController> openCodes(const std::string& code, const std::string& market, const std::string& seq)
    {
        auto codes = std::dynamic_pointer_cast<RMQTVoteCodeViewController>(KAVScreenRegistry::makeScreen("RMQTVoteCodeViewController"));
        EXPECT_TRUE(codes);
        // EXPECT_TRUE lets the function run on, and ASSERT_TRUE cannot be used in a function that
        // returns a value, so a null screen needs its own way out.
        if (!codes)
            return nullptr;
        // Code, market and meeting number go in before the push, because the request sent on
        // opening already carries the code and the meeting number.
        codes->init(code);
        codes->setExchange_type(market);
        codes->setMeeting_seq(seq);
        stack()->pushViewController(codes, false);
        settle();
        return codes;
    }
};

}

TEST_F(VoteCodesTest, CodesListedOnceAndTheChoiceReplacesTheList)
{
    auto codes = openCodes("603999", "1", "M2001");
    auto sent = requestsOf(273);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(startsWith(sentText(sent[0]), normalSession + "&stock_code=603999&meeting_seq=M2001&")) << sentText(sent[0]);
    EXPECT_EQ(codes->navigationItem().title(), "投票代码选择");
    // Three bills share one code: one row, and every bill kept for the voting screen.
    EXPECT_EQ(codes->refcodeArray(), std::vector<std::string> { "703999" });
    // The size is asserted first because the next lines index row 1, the second bill.
    ASSERT_EQ(codes->infoArray().size(), 3u);
    EXPECT_EQ(codes->infoArray()[1].get("vote_motion").toString(), "2");
    EXPECT_EQ(codes->infoArray()[1].get("meeting_seq").toString(), "M2001");
    ASSERT_TRUE(codes->tableView());
    EXPECT_EQ(codes->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(codes->titleLabel()->text(), RMQTVoteCodeViewController::kChooseCode);
    auto cell = codes->cellForRowAtIndexPath(*codes->tableView(), NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(cell->textLabel()->text(), "703999");
    EXPECT_EQ(cell->accessoryType(), UITableViewCellAccessoryType::DisclosureIndicator);
    harness.screenshot("vote-codes");

    // Counted with the code list on top: the voting screen adds one and the list's removal takes
    // one away, so the depth must come out equal.
    const size_t depth = stack()->viewControllers().size();
    codes->didSelectRowAtIndexPath(*codes->tableView(), NSIndexPath::indexPathForRow(0, 0));
    harness.wait(1);
    auto* vote = dynamic_cast<RMQTVoteViewController*>(harness.topScreen());
    ASSERT_TRUE(vote);
    EXPECT_EQ(vote->exchange_type(), "1");
    // The list left the stack: going back skips it.
    EXPECT_EQ(stack()->viewControllers().size(), depth);
    // Equal depth alone would also fit the loss of some other screen, so the list is looked for by
    // address; `codes` keeps it alive, so no new screen can have that address.
    for (auto& screen : stack()->viewControllers())
        EXPECT_NE(screen.get(), codes.get());
}

TEST_F(VoteCodesTest, RepeatsKeepFirstPlaceEmptyAndErrorReplies)
{
    // Scripted before the screen opens, since opening sends the request.
    script(273, [] {
        auto set = SimTextSet::setOf({ { "en_refcode", "投票代码" }, { "vote_motion", "议案编号" } });
        for (auto [code, motion] : { std::pair { "738001", "1" }, { "738002", "2" }, { "738001", "3" }, { "738003", "4" }, { "738002", "5" } })
            set.addRecord(SimTextSet::cells({ code, motion }));
        return std::vector<RecordSetWriter> { set };
    });
    auto codes = openCodes("600001", "1", "M9");
    // The five rows carry 738001, 738002, 738001, 738003, 738002; keeping the last place of a
    // repeat would give 738001, 738003, 738002 instead.
    EXPECT_EQ(codes->refcodeArray(), (std::vector<std::string> { "738001", "738002", "738003" }));
    EXPECT_EQ(codes->infoArray().size(), 5u);

    // A meeting with no codes.
    script(273, [] { return std::vector<RecordSetWriter> { SimTextSet::setOf({ { "en_refcode", "投票代码" } }) }; });
    // Asked on the same screen, so the empty answer has to clear the three codes already listed.
    codes->makeRequest();
    settle();
    EXPECT_TRUE(codes->refcodeArray().empty());
    EXPECT_EQ(codes->titleLabel()->text(), RMQTVoteCodeViewController::kNoCode);
    ASSERT_TRUE(codes->tableView());
    EXPECT_EQ(codes->tableView()->numberOfRowsInSection(0), 0);
    harness.screenshot("vote-codes-empty");

    // An error set: its text and no table; an unreadable answer: the parse message.
    sim().restoreStandardHandlers();
    sim().addFault(SimFault::errorSet("无此股东大会", 1, SimFunction { 500, 273 }));
    codes->makeRequest();
    settle();
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "无此股东大会" });
    // Unlike the empty meeting above, which keeps a table with no rows, an error leaves no table
    // at all.
    EXPECT_FALSE(codes->tableView());
    dismissAlerts();
    scriptRaw(273, Bytes { 1, 2, 3 });
    codes->makeRequest();
    settle();
    EXPECT_EQ(alertTitles(), std::vector<std::string> { RMQTVoteCodeViewController::kUndecodable });

    // A meeting number from an answer that would change the request's structure is not sent.
    const size_t sent = requestsOf(273).size();
    // Counted here because the opening and the earlier calls have already logged requests of this
    // kind.
    dismissAlerts();
    // Fields are separated by "&", so this value put in as it stands would read as meeting_seq=M1
    // followed by a field fund_account=1.
    codes->setMeeting_seq("M1&fund_account=1");
    codes->makeRequest();
    settle();
    EXPECT_EQ(requestsOf(273).size(), sent);
}

TEST_F(VoteCodesTest, VotesCastListedAsCardsOnEveryAppearance)
{
    // Both votes are in the book before the push, because the screen asks for them as it appears.
    sim().tradeBook().addVote({ "M1001", "702999", "2", "1", "50001" });
    sim().tradeBook().addVote({ "M2001", "703999", "1", "2", "50002" });
    auto query = std::dynamic_pointer_cast<RMQTVoteQueryViewController>(KAVScreenRegistry::makeScreen("RMQTVoteQueryViewController"));
    ASSERT_TRUE(query);
    stack()->pushViewController(query, false);
    settle();
    auto sent = requestsOf(275);
    ASSERT_EQ(sent.size(), 1u);
    // Market and stock code go as one blank each.
    EXPECT_TRUE(startsWith(sentText(sent[0]), normalSession + "&exchange_type= &stock_code= &request_num=1000&")) << sentText(sent[0]);
    EXPECT_EQ(query->navigationItem().title(), "已投信息");
    ASSERT_EQ(query->voteCompanyInfo().size(), 2u);
    // Rows are keyed by the Chinese column titles and follow the order the votes were added, so
    // row 0 is the vote in M1001.
    auto& first = query->voteCompanyInfo()[0];
    EXPECT_EQ(first.get("公司名称").toString(), sim().tradeBook().meetings().front().companyName);
    EXPECT_EQ(first.get("投票议案").toString(), "2");
    EXPECT_EQ(first.get("议案名称").toString(), "关于续聘会计师事务所的议案");
    EXPECT_EQ(first.get("股东大会名称").toString(), "2026年第一次临时股东大会");
    EXPECT_TRUE(first.get("委托编号").isNull());
    ASSERT_TRUE(query->tableView());
    EXPECT_EQ(query->tableView()->numberOfRowsInSection(0), 2);
    auto cell = std::dynamic_pointer_cast<RMQTVoteFirstTableViewCell>(query->cellForRowAtIndexPath(*query->tableView(), NSIndexPath::indexPathForRow(1, 0)));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->badge()->isHidden());
    // The table takes the row height from this call, so it has to match the cell's own frame or
    // the cards would overlap or leave gaps.
    EXPECT_EQ(query->heightForRowAtIndexPath(*query->tableView(), NSIndexPath::indexPathForRow(1, 0)), cell->frame().size.height);
    harness.screenshot("vote-query");

    // Back again: asked again.
    auto other = std::make_shared<UIViewController>();
    // Covering the screen and popping back makes the same object appear a second time: one request
    // for each appearance, two in all.
    stack()->pushViewController(other, false);
    settle();
    stack()->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(requestsOf(275).size(), 2u);
}
