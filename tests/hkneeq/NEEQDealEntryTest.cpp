// The NEEQ deal confirmation pages and the pager around them, against the simulator: the agreement
// number's limit per view type, the counterparty values of each order kind in the one 500/104, the checks
// in order, a report chosen on the last page jumping to its deal page filled and looked up, the magnifier
// switching to the report list, the form emptied when left, and the income pager's two equal titles.
#include "tests/hkneeq/NEEQFixture.h"

#include "network/LinkParameters.h"
#include "network/TradeRequestPrefix.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIScreen.h"
#include "trade/NEEQ/NEEQReportViewController.h"

namespace {

// Drives the deal pages of the pager as a user would, and checks the requests, alerts and fields
// that result. Typing a code sends a look-up, 500/4 on the buy pages 4 and 6 or 500/5 on the sell
// pages 5 and 7, which fills in the name; the order button then leads through a confirmation to
// 500/104. Pages 6 and 7 also carry a counterparty holder number. The tests share the simulator's
// request log, so it is cleared before an action whose requests are counted.
class NEEQDealEntryTest : public NEEQFixture {
protected:
    std::shared_ptr<NEEQDealEntrustViewController> dealPage(UIPageMainViewController& pager, size_t index)
    {
        return shownPage<NEEQDealEntrustViewController>(pager, index);
    }

    // The code is typed because that starts the look-up; the other fields are simply set. Pages
    // without a holder field return null for it, and the holder argument is then ignored. No price
    // is set here, so callers read whatever the form holds.
    void fill(NEEQDealEntrustViewController& form, const std::string& seat, const std::string& holder, const std::string& confer)
    {
        typeInto(*form.codeField(), neeq[0].code);
        form.countField()->setText("1000");
        form.seatField()->setText(seat);
        if (form.holderField())
            form.holderField()->setText(holder);
        form.conferField()->setText(confer);
    }

    // Returns the texts of the confirmation, captured before it is accepted, or nothing if no
    // alert came up. The alert with the order's result stays open for the caller to read and
    // dismiss.
    std::optional<AppHarness::AlertTexts> order(NEEQDealEntrustViewController& form)
    {
        sim().clearRequests();
        tapButton(form.orderButton().get());
        auto confirmation = harness.alertTexts();
        if (confirmation && harness.tapAlertButton("确定"))
            settle();
        return confirmation;
    }
};

TEST_F(NEEQDealEntryTest, AgreementNumberStopsAtItsLimit)
{
    auto pager = openPager(0);
    // Nine digits are typed into each page's field: page 4 keeps 12345678 and page 6 keeps 123456.
    // One delete then leaves seven and five digits, so a full field still accepts the delete key.
    for (auto [index, limit] : { std::pair<size_t, size_t> { 4, 8 }, { 6, 6 } }) {
        SCOPED_TRACE(index);
        auto form = dealPage(*pager, index);
        ASSERT_TRUE(form);
        type(*form->conferField(), "123456789");
        EXPECT_EQ(form->conferField()->text(), std::string("123456789").substr(0, limit));
        harness.tapKey(UIKeyboardDeleteKeyLabel);
        EXPECT_EQ(form->conferField()->text().size(), limit - 1) << "deleting is always possible";
        form->Done(nullptr);
        harness.runUntilIdle();
    }
}

TEST_F(NEEQDealEntryTest, EachKindCarriesItsCounterpartyValues)
{
    auto pager = openPager(0);
    struct Case {
        size_t page;
        int lookup;
        std::string tail;
    };
    // The tail holds only what differs between the kinds. Buying sends entrust_bs=1 and selling 2;
    // pages 4 and 5 send entrust_prop=c, pages 6 and 7 send e, and only the latter pair adds
    // oppo_stkaccount.
    const Case cases[] = { { 4, 4, "&entrust_bs=1&oppo_seatno=002011&confer_no=10000001&entrust_prop=c" },
        { 5, 5, "&entrust_bs=2&oppo_seatno=002011&confer_no=10000001&entrust_prop=c" },
        { 6, 4, "&entrust_bs=1&oppo_seatno=002011&confer_no=123456&oppo_stkaccount=0899999999&entrust_prop=e" },
        { 7, 5, "&entrust_bs=2&oppo_seatno=002011&confer_no=123456&oppo_stkaccount=0899999999&entrust_prop=e" } };
    for (auto& c : cases) {
        SCOPED_TRACE(c.page);
        auto form = dealPage(*pager, c.page);
        ASSERT_TRUE(form);
        sim().clearRequests();
        // The agreement number is as long as the kind of page allows, eight digits or six; a
        // longer one would be cut and the expected tail would not match.
        fill(*form, "002011", "0899999999", c.page < 6 ? "10000001" : "123456");
        ASSERT_EQ(requestsOf(500, c.lookup).size(), 1u);
        expectText(requestsOf(500, c.lookup)[0], makeTradeRequestString(c.lookup) + "&stkcode=" + neeq[0].code);
        EXPECT_EQ(form->nameLabel()->text(), " " + neeq[0].name);
        // Read before ordering, since an accepted order empties fields of the form. The same text
        // must appear in both the confirmation and the request.
        const std::string price = form->priceField()->text();
        auto confirmation = order(*form);
        ASSERT_TRUE(confirmation);
        const bool buy = c.page % 2 == 0;
        EXPECT_EQ(confirmation->title, buy ? "买入确定" : "卖出确定");
        // The two wordings differ in more than the verb: buying puts a colon before the name,
        // selling puts a question mark after it.
        const std::string head = buy ? "您确定要买入： " + neeq[0].name + "\n买入价格：" + price + " 元\n买入数量：1000 股\n"
                                     : "您确定要卖出 " + neeq[0].name + "？\n卖出价格：" + price + " 元\n卖出数量：1000 股\n";
        EXPECT_EQ(confirmation->message,
            head + "对方席坐：002011\n" + (c.page < 6 ? "成交约定号：10000001\n" : "对方股东号：0899999999\n成交约定号：123456\n"));
        ASSERT_EQ(requestsOf(500, 104).size(), 1u);
        expectText(requestsOf(500, 104)[0], "tc_mfuncno=500&tc_sfuncno=104&stock_account=" + neeqSecuid() + "&stock_code=" + neeq[0].code
                + "&entrust_price=" + price + "&entrust_amount=1000" + c.tail + "&" + normalSession);
        // Each pass adds an order to the same book, so the last entry is the one just placed and
        // its number must be the one in the alert.
        ASSERT_FALSE(neeqBook().orders().empty());
        EXPECT_EQ(alertTitles(), std::vector<std::string> { "委托成功，合同编号：" + neeqBook().orders().back().ordersNo });
        dismissAlerts();
        EXPECT_EQ(form->conferField()->text(), "");
        EXPECT_EQ(form->seatField()->text(), "");
    }
}

TEST_F(NEEQDealEntryTest, ChecksInOrder)
{
    auto pager = openPager(0);
    struct Case {
        size_t page;
        const char* seat;
        const char* holder;
        const char* confer;
        std::string expected;
    };
    // The second case leaves both agreement number and seat empty, and the message names the
    // agreement number, which shows that it is checked first. In the last case the holder contains
    // & and =, which would add a field to the request text.
    const Case cases[] = { { 4, "002011", "", "", "成交约定号不能为空!" }, { 4, "", "", "", "成交约定号不能为空!" }, { 4, "", "", "1", "对方席坐不能为空!" },
        { 6, "002011", "", "1", "对方股东号不能为空!" }, { 6, "002011", "08&9=1", "1", kIllegalParameterMessage } };
    for (auto& c : cases) {
        SCOPED_TRACE(c.expected);
        auto form = dealPage(*pager, c.page);
        ASSERT_TRUE(form);
        // Code, price and count are filled in every case, so only the counterparty fields can stop
        // the order.
        form->codeField()->setText(neeq[0].code);
        form->priceField()->setText("1.00");
        form->countField()->setText("1000");
        form->seatField()->setText(c.seat);
        if (form->holderField())
            form->holderField()->setText(c.holder);
        form->conferField()->setText(c.confer);
        sim().clearRequests();
        tapButton(form->orderButton().get());
        EXPECT_EQ(alertTitles(), std::vector<std::string> { c.expected });
        dismissAlerts();
        EXPECT_TRUE(requestsOf(500, 104).empty());
        // A refused order keeps what was entered, unlike an accepted one, which clears it.
        EXPECT_EQ(form->conferField()->text(), c.confer);
    }
}

TEST_F(NEEQDealEntryTest, AReportTapFillsItsDealPageAndLooksItUp)
{
    auto pager = openPager(0);
    showPage(*pager, 10);
    auto reports = page<NEEQReportViewController>(*pager, 10);
    ASSERT_TRUE(reports);
    ASSERT_EQ(requestsOf(500, 107).size(), 1u);
    expectText(requestsOf(500, 107)[0], "tc_mfuncno=500&tc_sfuncno=107&" + normalSession);
    auto all = neeqBook().reports();
    ASSERT_EQ(reports->tableView()->rows(), static_cast<int>(all.size()));
    harness.screenshot("neeq-reports");

    // Row 0 is a sell report: it goes to 协议定价成交买入 (page 4); row 1 a buy report, to page 5.
    for (int row : { 0, 1 }) {
        SCOPED_TRACE(row);
        // The first tap has left the pager on a deal page, so the list has to be shown again
        // before the second row can be tapped.
        if (pager->shownPageIndex() != 10)
            showPage(*pager, 10);
        sim().clearRequests();
        ASSERT_TRUE(harness.tap(*reports->tableView()->showRow(row).title));
        settle();
        // The target comes from the report's type in the book: 6S leads to page 4 and look-up
        // 500/4, any other type to page 5 and 500/5.
        const size_t target = all[static_cast<size_t>(row)].type == "6S" ? 4 : 5;
        EXPECT_EQ(pager->shownPageIndex(), static_cast<int64_t>(target));
        auto form = page<NEEQDealEntrustViewController>(*pager, target);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->codeField()->text(), all[static_cast<size_t>(row)].code);
        EXPECT_EQ(form->seatField()->text(), all[static_cast<size_t>(row)].seat);
        EXPECT_EQ(form->conferField()->text(), all[static_cast<size_t>(row)].conferNo);
        const int lookup = target == 4 ? 4 : 5;
        ASSERT_EQ(requestsOf(500, lookup).size(), 1u);
        expectText(requestsOf(500, lookup)[0], makeTradeRequestString(lookup) + "&stkcode=" + all[static_cast<size_t>(row)].code);
        EXPECT_EQ(form->nameLabel()->text(), " " + all[static_cast<size_t>(row)].name);
        if (row == 0)
            harness.screenshot("neeq-deal-filled");
    }
    // Leaving a deal page empties it.
    showPage(*pager, 4);
    // Page 5 was filled by the second row's tap, so an empty code here can only come from leaving
    // it.
    EXPECT_EQ(page<NEEQDealEntrustViewController>(*pager, 5)->codeField()->text(), "");
}

TEST_F(NEEQDealEntryTest, AMutualReportPageTakesOnlyTheCode)
{
    auto pager = openPager(0);
    // All three values are passed, but page 6 uses only the code. The seat and agreement number
    // must stay empty, while the code still triggers one look-up.
    pager->showPageIndex(6, ValueDictionary { { "stkcode", Value(neeq[1].code) }, { "seat_no", Value(std::string("002011")) },
                                                { "confer_no", Value(std::string("10000001")) } });
    settle();
    auto form = page<NEEQDealEntrustViewController>(*pager, 6);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->codeField()->text(), neeq[1].code);
    EXPECT_EQ(form->seatField()->text(), "");
    EXPECT_EQ(form->conferField()->text(), "");
    EXPECT_EQ(requestsOf(500, 4).size(), 1u);
}

TEST_F(NEEQDealEntryTest, OutsideCodesAndUnknownStocks)
{
    auto pager = openPager(0);
    // A code the server does not know leaves the form as it was, without a word.
    auto form = dealPage(*pager, 4);
    ASSERT_TRUE(form);
    // A marker set by hand: if the answer for the unknown code touched the name, this text would
    // be gone.
    form->nameLabel()->setText(" 前一只");
    sim().clearRequests();
    typeInto(*form->codeField(), "439999");
    EXPECT_EQ(requestsOf(500, 4).size(), 1u);
    EXPECT_TRUE(alertTitles().empty());
    EXPECT_EQ(form->nameLabel()->text(), " 前一只");
    // A code from outside that would change the request is refused and nothing is sent.
    sim().clearRequests();
    // The & would end the stkcode value and start a second field, fundid=1, in the look-up's text.
    pager->showPageIndex(4, ValueDictionary { { "stkcode", Value(std::string("430001&fundid=1")) } });
    settle();
    EXPECT_TRUE(requestsOf(500, 4).empty());
    EXPECT_EQ(alertTitles(), std::vector<std::string> { kIllegalParameterMessage });
}

TEST_F(NEEQDealEntryTest, TheMagnifierShowsTheReportList)
{
    auto pager = openPager(0);
    auto form = dealPage(*pager, 5);
    ASSERT_TRUE(form);
    sim().clearRequests();
    ASSERT_TRUE(harness.tap(*form->searchButton()));
    settle();
    EXPECT_EQ(pager->shownPageIndex(), 10);
    EXPECT_EQ(requestsOf(500, 107).size(), 1u);
    // The report list is the last of the eleven pages, so no title is left to the right of it.
    EXPECT_TRUE(pager->rightArrow()->isHidden());
}

TEST_F(NEEQDealEntryTest, PagerArrowsFollowTheTitleBarTheUserDragsAndTheSwipes)
{
    // Eleven titles are wider than the bar: the arrows tell where titles lie hidden once the user has
    // moved the bar by hand, without waiting for a title tap.
    auto pager = openPager(0);
    auto& bar = *pager->titleScrollView();
    // The arrows depend on titles lying outside the bar; if all of them fitted, the drags below
    // would prove nothing.
    ASSERT_GT(bar.contentSize().width, bar.bounds().size.width);
    auto dragBar = [&](double dx) {
        harness.dragBy(bar, dx, 0);
        settle();
    };
    struct Step {
        double dx;
        bool leftShown;
        bool rightShown;
    };
    // To the end (the last titles showing), back to the start, then to the middle.
    for (auto step : { Step { -4000, true, false }, Step { 4000, false, true }, Step { -150, true, true } }) {
        // A drag of 4000 goes far past the content, so the bar stops at its end. A negative
        // distance moves towards the last titles, and -150 from the start leaves some hidden on
        // both sides.
        dragBar(step.dx);
        EXPECT_EQ(!pager->leftArrow()->isHidden(), step.leftShown) << step.dx;
        EXPECT_EQ(!pager->rightArrow()->isHidden(), step.rightShown) << step.dx;
    }
    // Dragging the title bar moves only the titles; the page shown stays the same.
    EXPECT_EQ(pager->shownPageIndex(), 0);

    // From the last page with the bar dragged to the start, a swipe to the page before brings the bar to
    // that page's title: the right arrow tells that titles lie hidden to the right no more.
    showPage(*pager, 10);
    dragBar(4000);
    EXPECT_TRUE(pager->leftArrow()->isHidden());
    const CGRect bounds = pager->view()->bounds();
    // The start point is converted to window coordinates. Dragging 200 to the right brings in the
    // page before, from 10 to 9.
    harness.dragFrom(pager->view()->convertPointToView(CGPointMake(bounds.size.width / 2, 480), nullptr), 200, 0);
    settle();
    ASSERT_EQ(pager->shownPageIndex(), 9);
    EXPECT_FALSE(pager->leftArrow()->isHidden());
    // The right arrow is hidden once the visible edge is within 20 points of the content's end.
    // With a content 1000 wide and a bar of 375, that is from offset 605 on.
    EXPECT_EQ(pager->rightArrow()->isHidden(), bar.contentOffset().x + bar.bounds().size.width >= bar.contentSize().width - 20);
}

TEST_F(NEEQDealEntryTest, PagerTitlesAndArrowsPerType)
{
    auto neeqPager = openPager(0);
    EXPECT_EQ(neeqPager->navigationItem().title(), "新三板交易");
    EXPECT_EQ(neeqPager->titles().size(), 11u);
    EXPECT_EQ(neeqPager->shownPageIndex(), 0);
    EXPECT_TRUE(neeqPager->leftArrow()->isHidden());
    showPage(*neeqPager, 5);
    EXPECT_FALSE(neeqPager->leftArrow()->isHidden());
    EXPECT_FALSE(neeqPager->rightArrow()->isHidden());
    stack()->popViewControllerAnimated(false);
    settle();

    auto income = openPager(1);
    EXPECT_EQ(income->navigationItem().title(), "收益凭证");
    ASSERT_EQ(income->titles(), (std::vector<std::string> { "持仓", "历史成交" }));
    // The two titles share the screen width less 40: on a screen 375 wide each gets 167.5, and
    // together they make 335. Neither page then needs an arrow.
    const double half = (UIScreen::mainScreen().bounds().size.width - 40) / 2;
    for (int64_t index : { 0, 1 }) {
        if (index == 1)
            showPage(*income, 1);
        EXPECT_DOUBLE_EQ(income->titleButton(index)->frame().size.width, half);
        EXPECT_TRUE(income->leftArrow()->isHidden()) << index;
        EXPECT_TRUE(income->rightArrow()->isHidden()) << index;
    }
    EXPECT_DOUBLE_EQ(income->titleScrollView()->contentSize().width, 2 * half);
}

}

namespace {

TEST_F(NEEQDealEntryTest, TheEditedFieldStaysAboveTheKeyboard)
{
    auto pager = openPager(0);
    auto form = dealPage(*pager, 6);
    ASSERT_TRUE(form);
    // The highest point the keyboard reaches in window coordinates; the lower edge of the edited
    // field may touch it but not pass below it.
    const double keyboardTop = UIScreen::mainScreen().bounds().size.height - UIKeyboardHeight;
    for (UITextField* field : { form->seatField().get(), form->conferField().get() }) {
        ASSERT_TRUE(harness.tap(*field));
        harness.wait(0.5);
        EXPECT_TRUE(form->hasViewMoveUp());
        // Converted to window coordinates so that the upward shift of the form is counted; the
        // field's own frame would not show it.
        const CGRect frame = field->convertRectToView(field->bounds(), nullptr);
        EXPECT_LE(frame.origin.y + frame.size.height, keyboardTop);
        // Ending the edit must bring the form back to origin 0, so that the next field is tested
        // from an unshifted form.
        form->Done(nullptr);
        harness.wait(0.5);
        EXPECT_FALSE(form->hasViewMoveUp());
        EXPECT_DOUBLE_EQ(form->view()->frame().origin.y, 0);
    }
}

}
