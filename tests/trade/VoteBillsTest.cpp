// Voting on bills over loopback HTTP: both request forms with "|"-joined lists, one bill and several, the
// one-tap vote and a single change, "一键取消", the result title with refused bills and the cards that
// remain, the buttons that follow an empty list, an empty reply, and an exchange type that sends nothing.
#include "network/KAVScreenRegistry.h"
#include "tests/trade/TransferFixture.h"
#include "trade/StockTrade/RMQTVoteBillDetailViewCell.h"
#include "trade/StockTrade/RMQTVoteCodeViewController.h"
#include "trade/StockTrade/RMQTVoteFirstTableViewCell.h"
#include "trade/StockTrade/RMQTVoteFirstViewController.h"
#include "trade/StockTrade/RMQTVoteQueryViewController.h"
#include "trade/StockTrade/RMQTVoteViewController.h"
#include "uikit/CustomeAlertView.h"

namespace {

class VoteBillsTest : public TransferFixture {
protected:
    // The voting screen as the vote-code screen opens it, on the bills of the meeting; `bills` keeps the first ones.
    std::shared_ptr<RMQTVoteViewController> openVoting(const std::string& meetingSeq, const std::string& exchangeType, size_t bills = 3)
    {
        std::vector<ValueDictionary> rows;
        std::string voteCode;
        for (auto& bill : sim().tradeBook().bills()) {
            if (bill.meetingSeq != meetingSeq || rows.size() >= bills)
                continue;
            ValueDictionary row;
            row.set("vote_motion", Value(bill.motion));
            row.set("vote_info", Value(bill.info));
            row.set("en_refcode", Value(bill.voteCode));
            row.set("meeting_seq", Value(bill.meetingSeq));
            rows.push_back(row);
            voteCode = bill.voteCode;
        }
        // A bill of another vote code is not shown.
        ValueDictionary other;
        other.set("vote_motion", Value(std::string("9")));
        other.set("en_refcode", Value(std::string("799999")));
        rows.push_back(other);
        auto screen = std::make_shared<RMQTVoteViewController>();
        screen->init(rows, voteCode, "stock");
        screen->setExchange_type(exchangeType);
        stack()->pushViewController(screen, false);
        settle();
        return screen;
    }
    void tapButton(RMQTVoteViewController& screen, int tag)
    {
        auto button = screen.button(tag);
        ASSERT_TRUE(button);
        ASSERT_TRUE(harness.tap(*button));
        harness.runUntilIdle();
    }
    // One-tap vote: 102 for, 103 against, 104 abstain.
    void oneTap(RMQTVoteViewController& screen, int choice)
    {
        tapButton(screen, RMQTVoteViewController::kOneTapTag);
        tapButton(screen, choice);
    }
    // The card's pop-up and one of its buttons.
    void voteOn(RMQTVoteBillDetailViewCell& card, const std::string& title)
    {
        ASSERT_TRUE(harness.tap(card));
        harness.wait(0.5);
        auto button = harness.findButton(title);
        ASSERT_TRUE(button) << title;
        harness.tap(*button);
        harness.wait(0.5);
    }
    void submit(RMQTVoteViewController& screen)
    {
        tapButton(screen, RMQTVoteViewController::kSubmitTag);
        settle();
    }
    // From the meetings list by touch: the company's card, then its one vote code; the voting screen.
    RMQTVoteViewController* openFromList(RMQTVoteFirstViewController& list, const std::string& company)
    {
        std::shared_ptr<UITableViewCell> card;
        for (auto& cell : list.tableView()->visibleCells()) {
            auto meeting = std::dynamic_pointer_cast<RMQTVoteFirstTableViewCell>(cell);
            if (meeting && meeting->companyName()->text().starts_with(company + "("))
                card = cell;
        }
        EXPECT_TRUE(card) << company;
        if (!card || !harness.tap(*card))
            return nullptr;
        harness.wait(1);
        settle();
        auto* codes = dynamic_cast<RMQTVoteCodeViewController*>(harness.topScreen());
        EXPECT_TRUE(codes && codes->tableView() && !codes->tableView()->visibleCells().empty());
        if (!codes || !codes->tableView() || codes->tableView()->visibleCells().empty())
            return nullptr;
        harness.tap(*codes->tableView()->visibleCells()[0]);
        harness.wait(1);
        return dynamic_cast<RMQTVoteViewController*>(harness.topScreen());
    }
};

}

TEST_F(VoteBillsTest, ShanghaiFormWithAOneTapVoteAndASingleChange)
{
    // The meeting of the Shanghai company the customer holds.
    const auto held = sim().tradeBook().meetings().back();
    ASSERT_EQ(held.meetingSeq, "M4001");
    auto screen = openVoting("M4001", "1");
    ASSERT_EQ(screen->cards().size(), 3u);
    oneTap(*screen, 102);
    EXPECT_EQ(screen->button(RMQTVoteViewController::kOneTapTag)->currentTitle(), "一键取消");
    voteOn(*screen->cards()[1], "弃 权");
    EXPECT_EQ(screen->cards()[1]->statusLabel()->text(), "弃权");
    // The pop-up shows the card's vote in blue.
    ASSERT_TRUE(harness.tap(*screen->cards()[1]));
    harness.wait(0.5);
    EXPECT_EQ(harness.findButton("弃 权")->titleColorForState(UIControlStateNormal), UIColor::rgb255(0, 160, 233));
    harness.screenshot("vote-bills-pop-up");
    harness.tap(*harness.findButton("返 回"));
    harness.wait(0.5);

    sim().tradeBook().refuseVotesOn("3");
    submit(*screen);
    auto sent = requestsOf(270);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(startsWith(sentText(sent[0]), normalSession
        + "&entrust_prop=VTE&entrust_bs=B&exchange_type=1&stock_account=&stock_code=7" + held.code.substr(1)
            + "&noteids=1|2|3&types=1|3|1&seqs=M4001|M4001|M4001&"))
        << sentText(sent[0]);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "议案编号1 2 投票成功\n3 投票失败" });
    dismissAlerts();
    // The refused bill stays, not voted; the one-tap state is over.
    ASSERT_EQ(screen->cards().size(), 1u);
    EXPECT_EQ(screen->cards()[0]->billcode(), "3");
    EXPECT_EQ(screen->cards()[0]->statusLabel()->text(), "未表决");
    EXPECT_EQ(screen->button(RMQTVoteViewController::kOneTapTag)->currentTitle(), "一键表决");
    EXPECT_EQ(sim().tradeBook().votes().size(), 2u);
    harness.screenshot("vote-bills-after");
}

TEST_F(VoteBillsTest, ShenzhenFormWithOneBillAndEverythingAccepted)
{
    const auto held = sim().tradeBook().meetings().front();
    ASSERT_EQ(held.meetingSeq, "M1001");
    auto screen = openVoting("M1001", "0", 1);
    ASSERT_EQ(screen->cards().size(), 1u);
    voteOn(*screen->cards()[0], "反 对");
    submit(*screen);
    auto sent = requestsOf(278);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(startsWith(sentText(sent[0]), normalSession
        + "&entrust_prop=H&entrust_bs=1&exchange_type=0&stock_account=&stock_code=7" + held.code.substr(1)
            + "&entrust_price=1&entrust_amount=2&meeting_seq=M1001&"))
        << sentText(sent[0]);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "议案编号1 投票成功\n" });
    dismissAlerts();
    // No card left: 一键表决 and 提交 follow the list and answer no tap.
    EXPECT_TRUE(screen->cards().empty());
    for (int tag : { RMQTVoteViewController::kOneTapTag, RMQTVoteViewController::kSubmitTag }) {
        EXPECT_FALSE(screen->button(tag)->isEnabled()) << tag;
        EXPECT_FALSE(screen->button(tag)->isHidden()) << tag;
    }
    harness.tap(*screen->button(RMQTVoteViewController::kOneTapTag));
    harness.runUntilIdle();
    EXPECT_TRUE(screen->button(102)->isHidden());
    submit(*screen);
    EXPECT_EQ(requestsOf(278).size(), 1u);
    EXPECT_TRUE(alertTitles().empty());
}

TEST_F(VoteBillsTest, OneTapCancelEmptyReplyAndAnUnknownExchangeType)
{
    auto screen = openVoting("M4001", "3");
    oneTap(*screen, 103);
    for (auto& card : screen->cards())
        EXPECT_EQ(card->statusLabel()->text(), "反对");
    tapButton(*screen, RMQTVoteViewController::kOneTapTag);
    for (auto& card : screen->cards())
        EXPECT_EQ(card->getVoteType(), 0);
    submit(*screen);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { RMQTVoteViewController::kNotAllVoted });
    dismissAlerts();
    EXPECT_TRUE(requestsOf(270).empty());

    // An answer without rows: the title alone, and every card goes.
    script(270, [] { return std::vector<RecordSetWriter> { textSet({ { "noteid", "议案编号" }, { "entrust_no", "委托编号" } }, {}) }; });
    oneTap(*screen, 104);
    submit(*screen);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "议案编号" });
    dismissAlerts();
    EXPECT_TRUE(screen->cards().empty());

    // A vote code without bills opens with nothing to vote on.
    auto none = openVoting("M-none", "1");
    EXPECT_TRUE(none->cards().empty());
    EXPECT_FALSE(none->button(RMQTVoteViewController::kSubmitTag)->isEnabled());
    stack()->popViewControllerAnimated(false);
    settle();

    auto unknown = openVoting("M4001", "5");
    oneTap(*unknown, 102);
    size_t before = tradeRequests().size();
    submit(*unknown);
    EXPECT_EQ(tradeRequests().size(), before);
}

TEST_F(VoteBillsTest, AHolderVotesOnceByTouchFromTheMeetingsList)
{
    // The customer holds the first meeting's company, not 读者传媒's.
    const auto meetings = sim().tradeBook().meetings();
    const auto held = meetings.at(0);
    auto list = std::dynamic_pointer_cast<RMQTVoteFirstViewController>(KAVScreenRegistry::makeScreen("RMQTVoteFirstViewController"));
    ASSERT_TRUE(list);
    stack()->pushViewController(list, false);
    settle();
    const size_t depth = stack()->viewControllers().size();

    // A held company: every bill voted for at one tap, taken; no card remains.
    auto* voting = openFromList(*list, held.companyName);
    ASSERT_TRUE(voting);
    oneTap(*voting, 102);
    submit(*voting);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "议案编号1 2 3 投票成功\n" });
    dismissAlerts();
    EXPECT_TRUE(voting->cards().empty());
    harness.screenshot("vote-by-touch-taken");
    stack()->popToViewController(list.get(), false);
    settle();
    ASSERT_EQ(stack()->viewControllers().size(), depth);

    // 读者传媒, not held on its record date: refused, saying so; the cards keep their votes.
    voting = openFromList(*list, "读者传媒");
    ASSERT_TRUE(voting);
    oneTap(*voting, 102);
    submit(*voting);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { SimTradeBook::kVoteNotHeld });
    dismissAlerts();
    ASSERT_EQ(voting->cards().size(), 3u);
    EXPECT_EQ(voting->cards()[0]->statusLabel()->text(), "同意");
    harness.screenshot("vote-by-touch-not-held");
    stack()->popToViewController(list.get(), false);
    settle();

    // The held company again, against: refused, the first vote stands.
    voting = openFromList(*list, held.companyName);
    ASSERT_TRUE(voting);
    oneTap(*voting, 103);
    submit(*voting);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { SimTradeBook::voteTwiceText("1 2 3 ") });
    dismissAlerts();

    // "查询": the three votes of the held company, once each.
    harness.tap(*voting->navigationItem().rightBarButtonItem()->customView());
    harness.wait(1);
    settle();
    auto* query = dynamic_cast<RMQTVoteQueryViewController*>(harness.topScreen());
    ASSERT_TRUE(query);
    ASSERT_EQ(query->voteCompanyInfo().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(query->voteCompanyInfo()[i].get("公司名称").toString(), held.companyName);
        EXPECT_EQ(query->voteCompanyInfo()[i].get("投票议案").toString(), std::to_string(i + 1));
    }
    EXPECT_TRUE(harness.findLabel("议案编号：3"));
    harness.screenshot("vote-by-touch-cast");
    EXPECT_EQ(sim().tradeBook().votes().size(), 3u);
    for (auto& vote : sim().tradeBook().votes())
        EXPECT_EQ(vote.type, "1");
}
