// The new-share subscription form over loopback HTTP: the share taken from the list's notification, the
// 500/4 -> 500/901 chain, the account match by market code and "main_flag", the checks in order, the
// confirmation and the 500/900 order, an order refused until an account is chosen, and the quantity's
// keyboard with its 完成 key and lift.
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "tests/trade/NewStockFixture.h"
#include "trade/kit/TradeRecordText.h"
#include "uikit/KAVKeyboardDoneKey.h"

namespace {

class NewStockTradeFormTest : public NewStockFixture { };

TEST_F(NewStockTradeFormTest, ChainAndOrderFollowTheShareMarketCode)
{
    struct Case {
        const char* code;
        bool secondCodeSet;
        int64_t marketID;
        const char* exchange;
        const char* accountPair;
        const char* accountShown;
    };
    const Case cases[] = {
        { "002999", false, 1, "0", "market=0&secuid=0012345678", " 深圳A股0012345678" },
        { "603999", false, 2, "1", "market=1&secuid=A123456789", " 上海A股A123456789" },
        { "070999", false, 1, "0", "market=0&secuid=0012345678", " 深圳A股0012345678" },
        { "783999", false, 2, "1", "market=1&secuid=A123456789", " 上海A股A123456789" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.code);
        if (c.secondCodeSet)
            keepShareholders(secondCodeSet());
        else
            keepShareholders(accounts().normalShareholders);
        sim().newShareDesk().setQuota("0", 15000);
        sim().newShareDesk().setQuota("1", 22000);
        auto form = openForm();
        takeRequests();
        auto share = shareOfCode(c.code);
        postShare(share);

        auto sent = takeRequests();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].first, 4);
        EXPECT_NE(sent[0].second.find("&fundid=" + accounts().normalAccount + "&stkcode=" + std::string(c.code) + "&entrust_prop=3"), std::string::npos)
            << sent[0].second;
        EXPECT_EQ(sent[1].first, 901);
        EXPECT_NE(sent[1].second.find(normalSession + "&entrust_prop=3&exchange_type=" + std::string(c.exchange) + "&"), std::string::npos)
            << sent[1].second;
        EXPECT_EQ(form->marketID(), c.marketID);
        EXPECT_EQ(form->navigationItem().title(), share.name);
        EXPECT_EQ(form->stockCode()->text(), c.code);
        EXPECT_EQ(form->stockNameTextLabel()->text(), " " + share.name);
        EXPECT_EQ(form->labelBuyLimitUp()->text(), " " + std::to_string(share.highAmount));
        EXPECT_EQ(form->labelBuyUnit()->text(), " " + std::to_string(share.buyUnit));
        // A share's most is its upper limit within the day's quota; the bond's is its upper limit.
        EXPECT_EQ(form->maxNum()->text(), std::to_string(share.highAmount));
        EXPECT_EQ(form->marketValueLabel()->text(), std::string(" ") + (c.marketID == 2 ? "22000" : "15000"));
        EXPECT_EQ(form->gdhCode().value_or("(unset)"), c.accountPair);
        EXPECT_EQ(form->gdhLabel()->text(), c.accountShown);

        // "全部", then "申购" and the confirmation.
        form->buyAllStock();
        EXPECT_EQ(form->num()->text(), std::to_string(share.highAmount));
        form->num()->setText(std::to_string(share.buyUnit * 2));
        form->IsDelist();
        harness.runUntilIdle();
        EXPECT_EQ(alertTitle(), "买入确定\n您确定要买入" + share.name + "？\n买入价格：" + SimTextSet::money(share.price) + " 元\n买入数量："
                + std::to_string(share.buyUnit * 2) + " 股\n");
        ASSERT_TRUE(harness.tapAlertButton("确定"));
        // The form empties as soon as the order is built.
        EXPECT_EQ(form->stockCode()->text(), "");
        settle();
        auto orders = requestsOf(900);
        ASSERT_EQ(orders.size(), 1u);
        EXPECT_EQ(orders[0].parameters.valueOr("tc_service"), "300");
        EXPECT_EQ(orders[0].parameters.valueOr("tc_isunicode"), "1");
        sent = takeRequests();
        ASSERT_EQ(sent.size(), 1u);
        // The prefix's fund id, then the chosen account's.
        const std::string order = normalSession + "&fundid=" + accounts().normalAccount + "&fundid=" + accounts().normalAccount + "&trdpwd=" + accounts().normalPassword
            + "&bsflag=B&price=" + SimTextSet::money(share.price) + "&qty=" + std::to_string(share.buyUnit * 2) + "&stkcode=" + c.code + "."
            + std::to_string(c.marketID) + "&" + c.accountPair;
        EXPECT_NE(sent[0].second.find(order + "&"), std::string::npos) << sent[0].second;
        auto book = sim().newShareDesk().subscriptions();
        ASSERT_FALSE(book.empty());
        EXPECT_EQ(alertTitle(), "委托已提交，合同号：" + book.back().contract);
        EXPECT_EQ(book.back().code, c.code);
        // The whole form resets with the order: the share's name leaves the title and its maximum goes,
        // so "全部" writes nothing of it into the next share's quantity.
        EXPECT_EQ(form->price()->text(), "");
        EXPECT_EQ(form->navigationItem().title(), "新股申购");
        EXPECT_EQ(form->maxNum()->text(), "0");
        form->buyAllStock();
        EXPECT_EQ(form->num()->text(), "0");
        dismissAlerts();
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(NewStockTradeFormTest, UnmatchedAccountIsRefusedUntilOneIsPicked)
{
    // A Shanghai share listed with code 1 against rows coded 2/3: no main account matches.
    keepShareholders(secondCodeSet());
    auto form = openForm();
    postShare(shareOfCode("783999"));
    takeRequests();
    const size_t before = sim().newShareDesk().subscriptions().size();
    EXPECT_FALSE(form->gdhCode());
    form->num()->setText("1000");
    form->IsDelist();
    harness.runUntilIdle();
    EXPECT_EQ(alertTitle(), KAVNewStockTradeController::kChooseAccount);
    dismissAlerts();
    settle();
    EXPECT_TRUE(takeRequests().empty());

    // The picker: the Shanghai A row.
    choose(*form->accountButton(), 1, 1, [&] { return form->tradeAccountPicker(); });
    EXPECT_EQ(form->gdhCode().value_or(""), "market=3&secuid=A123456789");
    EXPECT_EQ(form->gdhLabel()->text(), " 上海A股A123456789");
    form->IsDelist();
    harness.runUntilIdle();
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    auto sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].second.find("(null)"), std::string::npos);
    EXPECT_NE(sent[0].second.find("&stkcode=783999.2&market=3&secuid=A123456789"), std::string::npos) << sent[0].second;
    EXPECT_EQ(sim().newShareDesk().subscriptions().size(), before + 1);
}

TEST_F(NewStockTradeFormTest, ChecksComeInOrder)
{
    auto form = openForm();
    // Before any share: the price check comes first.
    form->IsDelist();
    harness.runUntilIdle();
    EXPECT_EQ(alertTitle(), KAVNewStockTradeController::kCheckPrice);
    dismissAlerts();

    postShare(shareOfCode("002999"));
    takeRequests();
    struct Case {
        const char* price;
        const char* code;
        const char* qty;
        const char* expected;
    };
    const Case cases[] = {
        { "8.", "002999", "500", KAVNewStockTradeController::kCheckPrice },
        { "", "002999", "500", KAVNewStockTradeController::kCheckPrice },
        { "8.88", "", "500", KAVNewStockTradeController::kChooseStock },
        { "8.88", "002999", "", KAVNewStockTradeController::kEnterQuantity },
        { "8.88", "002999", "0", KAVNewStockTradeController::kEnterQuantity },
        { "8.88", "002999", "00", "买入确定\n您确定要买入天禾股份？\n买入价格：8.88 元\n买入数量：00 股\n" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.price) + "|" + c.code + "|" + c.qty);
        form->price()->setText(c.price);
        form->stockCode()->setText(c.code);
        form->num()->setText(c.qty);
        form->IsDelist();
        harness.runUntilIdle();
        EXPECT_EQ(alertTitle(), c.expected);
        ASSERT_TRUE(harness.tapAlertButton("取消") || harness.tapAlertButton("确定"));
        harness.runUntilIdle();
    }
    settle();
    EXPECT_TRUE(takeRequests().empty());
}

TEST_F(NewStockTradeFormTest, QuantityKeyboardHasTheDoneKeyAndLifts)
{
    auto form = openForm();
    postShare(shareOfCode("002999"));
    const double restingY = form->view()->frame().origin.y;
    // The code and the price are not edited here.
    EXPECT_FALSE(harness.tap(*form->stockCode()) && form->stockCode()->isFirstResponder());
    ASSERT_TRUE(harness.tap(*form->num()));
    harness.wait(0.5);
    ASSERT_TRUE(form->keys() && form->keys()->doneKey());
    EXPECT_TRUE(form->keys()->doneKey()->isShown());
    EXPECT_EQ(form->view()->frame().origin.y, restingY - 80);
    // The quantity and both buttons stand between the navigation bar and the keyboard.
    auto onScreen = [](const UIView& view) { return view.convertRectToView(view.bounds(), nullptr); };
    auto& bar = stack()->navigationBar();
    const double barBottom = CGRectGetMaxY(bar.convertRectToView(bar.bounds(), nullptr));
    auto reset = harness.findButton("重置");
    auto subscribe = harness.findButton("申购");
    ASSERT_TRUE(reset && subscribe);
    for (const UIView* shown : { static_cast<const UIView*>(form->num().get()), static_cast<const UIView*>(reset.get()),
             static_cast<const UIView*>(subscribe.get()) }) {
        EXPECT_GE(onScreen(*shown).origin.y, barBottom);
        EXPECT_LE(CGRectGetMaxY(onScreen(*shown)), UIKeyboard::shared().frame().origin.y);
    }
    harness.screenshot("new-stock-form-typing-quantity");
    harness.typeText("500");
    ASSERT_TRUE(harness.tap(*form->keys()->doneKey()->button()));
    harness.wait(0.5);
    EXPECT_EQ(form->num()->text(), "500");
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
    EXPECT_FALSE(form->keys()->doneKey()->isShown());
    EXPECT_EQ(form->view()->frame().origin.y, restingY);
    EXPECT_EQ(form->contentView->contentInset().bottom, 0);
    // At rest the form scrolls far enough to show both buttons whole.
    form->contentView->setContentOffset(form->contentView->maximumContentOffset());
    EXPECT_LE(CGRectGetMaxY(onScreen(*subscribe)), UIScreen::mainScreen().bounds().size.height);
    EXPECT_LE(CGRectGetMaxY(onScreen(*reset)), UIScreen::mainScreen().bounds().size.height);
}

// However the quantity's pad goes (its 完成 key tapped once or twice, a tap on the form), the form comes back to where it stood before, round after round: at the top, or where the
// customer had scrolled it. Nothing is sent on the way.
TEST_F(NewStockTradeFormTest, FormComesBackToItsPlaceWhenThePadGoes)
{
    enum class Leave { DoneKey, DoneKeyTwice, TapOnForm };
    const std::pair<Leave, const char*> ways[] = { { Leave::DoneKey, "完成" }, { Leave::DoneKeyTwice, "完成 twice" }, { Leave::TapOnForm, "a tap on the form" } };
    auto onScreen = [](const UIView& view) { return view.convertRectToView(view.bounds(), nullptr); };
    for (auto [leave, name] : ways) {
        SCOPED_TRACE(name);
        auto form = openForm();
        postShare(shareOfCode("002999"));
        takeRequests();
        std::string typed;
        for (bool scrolledToEnd : { false, true }) {
            SCOPED_TRACE(scrolledToEnd ? "scrolled to its end" : "at its top");
            if (scrolledToEnd) {
                harness.dragBy(*form->contentView, 0, -300, false);
                ASSERT_TRUE(harness.runWithClockUntil([&] { return !harness.anyScrollViewMoving(); }));
                ASSERT_GT(form->contentView->contentOffset().y, 0);
            }
            const CGRect codePlace = onScreen(*form->stockCode());
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(round);
                ASSERT_TRUE(harness.tap(*form->num()));
                harness.wait(0.5);
                ASSERT_TRUE(form->keys()->doneKey()->isShown());
                harness.typeText("1000");
                typed += "1000";
                const CGPoint key = AppHarness::screenCentre(*form->keys()->doneKey()->button());
                switch (leave) {
                case Leave::DoneKey: harness.tapAt(key); break;
                case Leave::DoneKeyTwice:
                    harness.tapAt(key);
                    harness.tapAt(key);
                    break;
                case Leave::TapOnForm:
                    harness.tapAt(form->contentView->convertPointToView(CGPointMake(300, form->num()->frame().origin.y - 2), nullptr));
                    break;
                }
                harness.wait(0.5);
                EXPECT_FALSE(UIKeyboard::shared().isVisible());
                EXPECT_FALSE(form->keys()->doneKey()->isShown());
                EXPECT_EQ(form->num()->text(), typed);
                EXPECT_EQ(onScreen(*form->stockCode()), codePlace);
                EXPECT_EQ(form->contentView->contentInset().bottom, 0);
                EXPECT_FALSE(form->keys()->isLifted());
            }
        }
        if (leave == Leave::DoneKey)
            harness.screenshot("new-stock-form-after-pad");
        EXPECT_TRUE(takeRequests().empty());
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(NewStockTradeFormTest, QuoteErrorSetIsSilentOthersAreShown)
{
    auto form = openForm();
    // "全部" before any answer writes the maximum's zero.
    form->buyAllStock();
    EXPECT_EQ(form->num()->text(), "0");
    // A code that is no new share of the day: the simulator's quote error set, shown nowhere.
    SimNewShareDesk::NewShare unknown { "000001", "平安银行", "0", 10.0, 1000, 100, 100 };
    postShare(unknown);
    EXPECT_FALSE(harness.alertTexts());
    auto sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, 4);

    script(4, [] { return std::vector<RecordSetWriter> { SimReply::errorSet("证券代码不存在") }; });
    postShare(unknown);
    EXPECT_EQ(alertTitle(), "证券代码不存在");
}

TEST_F(NewStockTradeFormTest, ChooserListAndPendingStock)
{
    auto form = openForm();
    postShare(shareOfCode("002999"));
    takeRequests();
    // The search button: the form empties and the day's new shares open as a chooser.
    form->showSearchController(nullptr);
    settle();
    EXPECT_EQ(form->stockCode()->text(), "");
    auto list = std::dynamic_pointer_cast<KAVTradeQueryViewController>(stack()->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->navigationItem().title(), "当日新股");
    ASSERT_GE(list->tableView()->rows(), 2);
    harness.tap(*list->tableView()->showRow(1).title);
    settle();
    EXPECT_EQ(stack()->topViewController(), form);
    EXPECT_EQ(form->stockCode()->text(), "603999");
    EXPECT_EQ(form->marketID(), 2);

    // A stock waiting from the quote screens' buy button is taken when the form loads.
    auto app = AppDelegate::shared();
    app->currentTradeStock = std::make_shared<KAVStock>("002999", "天禾股份", 1, 0);
    app->tradeBuySellType = 0;
    takeRequests();
    auto second = openForm();
    EXPECT_FALSE(app->currentTradeStock);
    EXPECT_EQ(second->stockCode()->text(), "002999");
    EXPECT_EQ(second->marketID(), 1);
    auto sent = takeRequests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].first, 901);
}

TEST_F(NewStockTradeFormTest, MarketCodeTable)
{
    const std::pair<const char*, std::optional<int64_t>> cases[] = { { "0", 1 }, { "1", 2 }, { "2", 1 }, { "3", 2 }, { "4", std::nullopt }, { "", std::nullopt } };
    for (auto& [code, id] : cases)
        EXPECT_EQ(tradeQuoteMarketId(code), id) << code;
}

}
