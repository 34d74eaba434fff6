// The one-tap new-share form over loopback HTTP: a six-digit code starts funds -> information -> quota,
// the fractions of a maximum that is no whole number of hundreds, the delisting notice paths, the buy and
// sell orders, the market-price order, the 完成 key with the lift, and the menu's refresh request.
#include "network/KAVCoder.h"
#include "platform/foundation/Base64.h"
#include "network/KAVMenu.h"
#include "network/KAVMessage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "shell/ShellScreens.h"
#include "sim/SimCreditBook.h"
#include "tests/trade/NewStockFixture.h"
#include "trade/StockTrade/RMQTNewStockTradeViewController.h"
#include "uikit/KAVKeyboardDoneKey.h"

namespace {

// Takes the one-tap form from a code to a sent order and checks every step by the requests the
// simulator logged. openOneTap pushes a buying (0) or selling (1) form, with a stock or empty, and
// typeCode sets off the requests a full code causes. IsDelist sends the delisting check (26) and
// leads to the confirmation, whose "确定" sends the order (403). takeRequests empties the shared
// log, so each test calls it just before the step it measures; otherwise earlier requests would be
// counted too.
class NewStockOneTapTest : public NewStockFixture {
protected:
    std::shared_ptr<RMQTNewStockTradeViewController> openOneTap(int64_t type, std::shared_ptr<KAVStock> stock = nullptr)
    {
        auto screen = std::make_shared<RMQTNewStockTradeViewController>();
        screen->initWithType(type);
        // The stock is handed over before the push, so the form already has it when it comes on
        // screen. Without one the form waits for a typed code.
        if (stock)
            screen->setViewMessage(KAVMessage::messageWithSender(nullptr, stock, 1));
        stack()->pushViewController(screen, false);
        settle();
        return screen;
    }
    void typeCode(RMQTNewStockTradeViewController& screen, const std::string& code)
    {
        type(*screen.stockCode(), code);
        settle();
    }
    std::vector<int> subs()
    {
        std::vector<int> result;
        for (auto& [sub, text] : takeRequests())
            result.push_back(sub);
        return result;
    }
};

TEST_F(NewStockOneTapTest, SixDigitCodeStartsTheChain)
{
    auto screen = openOneTap(0);
    // Drops whatever opening the form has sent, so the checks below see only what the typed code
    // causes.
    takeRequests();
    typeCode(*screen, "60399");
    EXPECT_TRUE(takeRequests().empty());
    type(*screen->stockCode(), "603999");
    settle();
    auto sent = takeRequests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].first, 2);
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with"; otherwise it gives npos.
    EXPECT_EQ(sent[0].second.rfind(normalSession + "&", 0), 0u) << sent[0].second;
    EXPECT_EQ(sent[1].first, 4);
    EXPECT_NE(sent[1].second.find("&stkcode=603999&"), std::string::npos) << sent[1].second;
    EXPECT_EQ(sent[2].first, 901);
    EXPECT_NE(sent[2].second.find(normalSession + "&entrust_prop=3&exchange_type=1&"), std::string::npos) << sent[2].second;
    EXPECT_EQ(screen->stockNameTextLabel()->text(), " 读者传媒");
    EXPECT_EQ(screen->price()->text(), "5.41");
    EXPECT_EQ(screen->maxNum()->text(), "22000");
    EXPECT_EQ(screen->marketValueLabel()->text(), " 22000");
    // The form numbers Shanghai 2, while the quota request above carries it as exchange_type=1.
    // Orders carry the form's own number, as the order test shows with exchange_type=2 for 783999.
    // Mixing the two would name the wrong market.
    EXPECT_EQ(screen->marketID(), 2);
    EXPECT_EQ(screen->gdhLabel()->text(), " 上海A股A123456789");
    EXPECT_FALSE(screen->canUsedValueLabel()->text().empty());
    // The form's labels begin with a space, so a label without any value would read " " and pass
    // the check for empty text.
    EXPECT_NE(screen->canUsedValueLabel()->text(), " ");
    harness.screenshot("new-stock-one-tap");
}

TEST_F(NewStockOneTapTest, FractionsOfAMaximumThatIsNoWholeNumberOfHundreds)
{
    // With a maximum of 1050, tag 101 takes a quarter, 262.5, cut to 200, and tag 102 half, 525,
    // cut to 500. Tag 104 takes all: a buyer gets 1000, whole hundreds only, while a seller may
    // sell the odd 50 as well and gets 1050.
    struct Case {
        int tag;
        bool sell;
        const char* quantity;
    };
    const Case cases[] = {
        { 100, false, "0" }, { 101, false, "200" }, { 102, false, "500" }, { 103, false, "788" }, { 104, false, "1000" },
        { 104, true, "1050" }, { 101, true, "200" },
    };
    for (auto& c : cases)
        EXPECT_EQ(RMQTNewStockTradeViewController::fractionQuantity(c.tag, "1050", c.sell), c.quantity) << c.tag << c.sell;
    // A maximum of zero gives "0" and not an empty text.
    EXPECT_EQ(RMQTNewStockTradeViewController::fractionQuantity(104, "0", false), "0");

    // On the form: the server's maximum of 1050, the buttons and the 48-point "全部".
    script(4, [] {
        return std::vector<RecordSetWriter> { textSet({ { "stkcode", "证券代码" }, { "stkname", "证券名称" }, { "price", "最新价" }, { "num", "最大数量" },
                                                        { "market", "交易市场" } },
            { { "002999", "天禾股份", "21.35", "1050", "0" } }) };
    });
    for (int64_t side : { 0, 1 }) {
        SCOPED_TRACE(side);
        // A selling form asks sub-function 5 for its maximum where a buying one asks 4, so the
        // same answer is scripted there too, before the form opens.
        if (side == 1)
            script(5, [] {
                return std::vector<RecordSetWriter> { textSet({ { "stkcode", "证券代码" }, { "stkname", "证券名称" }, { "price", "最新价" },
                                                                { "num", "最大数量" }, { "market", "交易市场" } },
                    { { "002999", "天禾股份", "21.35", "1050", "0" } }) };
            });
        auto screen = openOneTap(side, std::make_shared<KAVStock>("002999", "天禾股份", 1, 0));
        ASSERT_EQ(screen->maxNum()->text(), "1050");
        // The form starts on the button with tag 100, which stands for a quantity of 0 in the
        // table above.
        EXPECT_EQ(screen->selectedFraction(), screen->fractionButton(100));
        EXPECT_TRUE(screen->fractionButton(103)->isHidden());
        ASSERT_TRUE(harness.tap(*screen->fractionButton(101)));
        EXPECT_EQ(screen->num()->text(), "200");
        ASSERT_TRUE(harness.tap(*screen->fractionButton(102)));
        EXPECT_EQ(screen->num()->text(), "500");
        ASSERT_TRUE(harness.tap(*screen->fractionButton(104)));
        // The side given to openOneTap reaches the fraction rule: the same button and maximum give
        // 1050 when selling and 1000 when buying.
        EXPECT_EQ(screen->num()->text(), side == 1 ? "1050" : "1000");
        EXPECT_EQ(screen->selectedFraction(), screen->fractionButton(104));
        EXPECT_FALSE(screen->fractionButton(101)->isSelected());
        screen->buyAllStock();
        // buyAllStock takes the maximum as it is, on the buying side too: 1050, not cut to 1000.
        EXPECT_EQ(screen->num()->text(), "1050");
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(NewStockOneTapTest, DelistNoticeAndBothOrderSides)
{
    // Only 783999 gets the risk text, so 002999 passes the check below without a notice.
    sim().creditBook().setDelistingRisk("783999", "该股票存在退市风险");
    auto screen = openOneTap(0, std::make_shared<KAVStock>("002999", "天禾股份", 1, 0));
    // An empty price is refused before anything is sent; "市价委托" passes.
    screen->price()->setText("");
    // Clears the requests of opening the form; the empty log further down then proves that the
    // refused price sent not even the check.
    takeRequests();
    screen->IsDelist();
    harness.runUntilIdle();
    EXPECT_EQ(alertTitle(), KAVNewStockTradeController::kCheckPrice);
    dismissAlerts();
    EXPECT_TRUE(takeRequests().empty());

    // No delisting flag: the check leads straight to the confirmation and the buy order.
    screen->price()->setText("21.35");
    screen->num()->setText("500");
    screen->IsDelist();
    settle();
    EXPECT_EQ(alertTitle(), "买入确定\n您确定要买入天禾股份？\n买入价格：21.35 元\n买入数量：500 股\n");
    auto check = takeRequests();
    // At this point only the check has gone out; the order must wait for "确定".
    ASSERT_EQ(check.size(), 1u);
    EXPECT_EQ(check[0].first, 26);
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    auto sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, 403);
    // exchange_type=1 is the market number the stock was opened with, and entrust_bs=B marks the
    // buying side.
    EXPECT_EQ(sent[0].second.rfind(normalSession + "&exchange_type=1&stock_code=002999&entrust_amount=500&entrust_price=21.35&entrust_bs=B&", 0), 0u)
        << sent[0].second;
    auto book = sim().newShareDesk().subscriptions();
    // back() on an empty vector is undefined, so the test has to stop here if nothing was booked.
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(book.back().code, "002999");
    // The number is read from the simulator's book, so the alert must show the contract the order
    // really got.
    EXPECT_EQ(alertTitle(), "委托已提交，合同号：" + book.back().contract);
    dismissAlerts();
    stack()->popViewControllerAnimated(false);
    settle();

    // A delisting share: "取消" ends the flow, "确定" reaches the confirmation 0.5 s later; sell side.
    auto seller = openOneTap(1, std::make_shared<KAVStock>("783999", "读者申购", 2, 0));
    // Both answers run on the same form. "取消" comes first, so the confirmation checked after the
    // loop can only come from "确定".
    for (const char* answer : { "取消", "确定" }) {
        SCOPED_TRACE(answer);
        seller->price()->setText(RMQTNewStockTradeViewController::kMarketPrice);
        seller->num()->setText("1000");
        seller->IsDelist();
        settle();
        auto texts = harness.alertTexts();
        ASSERT_TRUE(texts);
        EXPECT_EQ(texts->title, "提示信息");
        EXPECT_EQ(texts->message, "该股票存在退市风险");
        ASSERT_TRUE(harness.tapAlertButton(answer));
        // Long enough for the confirmation, which follows the closed notice after half a second.
        harness.wait(0.6);
    }
    EXPECT_EQ(alertTitle(), "卖出确定\n您确定要卖出读者申购？\n卖出价格：市价委托 元\n卖出数量：1000 股\n");
    ASSERT_TRUE(harness.tapAlertButton("取消"));
    harness.runUntilIdle();
    seller->price()->setText("5.41");
    // onCommandOK goes to the confirmation without the delisting notice, so the next "确定" already
    // sends the order.
    seller->onCommandOK();
    harness.runUntilIdle();
    // Whatever was sent up to the confirmation is dropped; the single request counted below is the
    // order itself.
    takeRequests();
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].second.rfind(normalSession + "&exchange_type=2&stock_code=783999&entrust_amount=1000&entrust_price=5.41&entrust_bs=S&", 0), 0u)
        << sent[0].second;
    // The order did travel, so this refusal comes after sending and not from a check in the form.
    EXPECT_EQ(alertTitle(), "可卖数量不足");
}

TEST_F(NewStockOneTapTest, MarketPriceOrderReachesTheServerIntact)
{
    auto screen = openOneTap(0, std::make_shared<KAVStock>("002999", "天禾股份", 1, 0));
    screen->price()->setText(RMQTNewStockTradeViewController::kMarketPrice);
    screen->num()->setText("500");
    takeRequests();
    screen->IsDelist();
    settle();
    EXPECT_EQ(alertTitle(), "买入确定\n您确定要买入天禾股份？\n买入价格：市价委托 元\n买入数量：500 股\n");
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    auto sent = takeRequests();
    // The log is not taken between the two steps here, so it holds both: the check first, then the
    // order.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].first, 26);
    EXPECT_EQ(sent[1].first, 403);
    // The request carries ASCII only: the Chinese price goes as Base64 of its GB 18030 bytes, "|" for "+".
    const std::string encoded = requestTextGBK("市价委托");
    // The expected value is plain Base64 without the change of "+" to "|", so this comparison
    // works only because this text's encoding has no plus sign.
    EXPECT_EQ(encoded, base64Encode(Bytes { 0xCA, 0xD0, 0xBC, 0xDB, 0xCE, 0xAF, 0xCD, 0xD0 }));
    EXPECT_NE(sent[1].second.find("&entrust_amount=500&entrust_price=" + encoded + "&entrust_bs=B&"), std::string::npos) << sent[1].second;
    auto book = sim().newShareDesk().subscriptions();
    // Kept to show at the end that the refused order adds nothing to the book.
    const size_t taken = book.size();
    ASSERT_FALSE(book.empty());
    // The book holds the Chinese text again, so encoding by the form and decoding by the simulator
    // fit together.
    EXPECT_EQ(book.back().priceText, "市价委托");
    EXPECT_EQ(book.back().qty, 500);
    EXPECT_EQ(alertTitle(), "委托已提交，合同号：" + book.back().contract);
    dismissAlerts();

    // A price the server cannot read is refused and the refusal shown.
    screen->price()->setText("21.35");
    screen->num()->setText("500");
    screen->stockCode()->setText("002999");
    screen->IsDelist();
    settle();
    // Set after the check has been answered, with the confirmation already open. The form sends a
    // good price; the handler copies the parameters in their order, replaces only entrust_price
    // and passes the request on to the normal desk, so the refusal is the desk's own.
    sim().setHandler(500, 403, [this](const SimRequest& request) {
        SimRequest changed = request;
        SimParameters parameters;
        for (auto& [name, value] : request.parameters.pairs())
            parameters.append(name, name == "entrust_price" ? "5|" : value);
        changed.parameters = parameters;
        return sim().newShareDesk().answer(changed, 403);
    });
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    EXPECT_EQ(alertTitle(), "委托价格不正确");
    EXPECT_EQ(sim().newShareDesk().subscriptions().size(), taken);
    // Puts the normal answers back in place of the handler, which captured this test object.
    sim().restoreStandardHandlers();
}

TEST_F(NewStockOneTapTest, DoneKeyAndLiftWhileTyping)
{
    auto screen = openOneTap(0);
    // Measured before any keyboard shows; every later position is compared with it.
    const double restingY = screen->view()->frame().origin.y;
    // The code's number pad gets the key 0.2 s after the keyboard shows; the view stays.
    ASSERT_TRUE(harness.tap(*screen->stockCode()));
    harness.wait(0.1);
    // The key exists 0.1 s after the tap but is not shown yet. The next wait brings the total to
    // 0.3 s, past the delay of 0.2 s.
    ASSERT_TRUE(screen->keys() && screen->keys()->doneKey());
    EXPECT_FALSE(screen->keys()->doneKey()->isShown());
    harness.wait(0.2);
    EXPECT_TRUE(UIKeyboard::shared().isVisible());
    EXPECT_TRUE(screen->keys()->doneKey()->isShown());
    // Gives a lift time to happen, so the unchanged position shows that the code field causes
    // none.
    harness.wait(0.4);
    EXPECT_EQ(screen->view()->frame().origin.y, restingY);
    ASSERT_TRUE(harness.tap(*screen->keys()->doneKey()->button()));
    harness.wait(0.5);
    EXPECT_FALSE(screen->stockCode()->isFirstResponder());
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
    EXPECT_FALSE(screen->keys()->doneKey()->isShown());

    // The quantity: the key and an 80-point lift, once, however often the keyboard shows; the price's
    // keyboard has no key but keeps the lift; the keyboard going puts the view back.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(harness.tap(*screen->num()));
        harness.wait(0.5);
        EXPECT_TRUE(screen->keys()->doneKey()->isShown());
        EXPECT_TRUE(screen->keys()->isLifted());
        // A lift added to an earlier one would give restingY - 160 here.
        EXPECT_EQ(screen->view()->frame().origin.y, restingY - 80);
        harness.screenshot("new-stock-one-tap-done-key");
        ASSERT_TRUE(harness.tap(*screen->price()));
        harness.wait(0.5);
        EXPECT_TRUE(screen->price()->isFirstResponder());
        EXPECT_FALSE(screen->keys()->doneKey()->isShown());
        EXPECT_EQ(screen->view()->frame().origin.y, restingY - 80);
        ASSERT_TRUE(harness.tap(*screen->num()));
        harness.wait(0.5);
        ASSERT_TRUE(screen->keys()->doneKey()->isShown());
        harness.typeText("300");
        ASSERT_TRUE(harness.tap(*screen->keys()->doneKey()->button()));
        harness.wait(0.5);
        // The keys add to what the field holds: the first round leaves "300", so the second makes
        // it "300300".
        EXPECT_EQ(screen->num()->text(), round == 0 ? "300" : "300300");
        EXPECT_FALSE(UIKeyboard::shared().isVisible());
        EXPECT_FALSE(screen->keys()->doneKey()->isShown());
        EXPECT_EQ(screen->view()->frame().origin.y, restingY);
    }

    // From the code straight to the quantity (the same keys): the key comes back and the form lifts.
    ASSERT_TRUE(harness.tap(*screen->stockCode()));
    harness.wait(0.5);
    ASSERT_TRUE(harness.tap(*screen->num()));
    harness.wait(0.5);
    EXPECT_TRUE(screen->keys()->doneKey()->isShown());
    EXPECT_EQ(screen->view()->frame().origin.y, restingY - 80);

    // A tap on the form's background ends the editing too; a tap into a field does not.
    EXPECT_TRUE(screen->num()->isFirstResponder());
    // The point is given in the content view's coordinates and converted to the window's, because
    // the form is lifted by 80 points at this moment and a fixed window point would land elsewhere
    // on it.
    ASSERT_TRUE(harness.tapAt(screen->contentView->convertPointToView(CGPointMake(160, 316), nullptr)));
    harness.wait(0.5);
    EXPECT_FALSE(screen->num()->isFirstResponder());
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
    EXPECT_EQ(screen->view()->frame().origin.y, restingY);
}

TEST_F(NewStockOneTapTest, MenuLinkRefreshRequest)
{
    // Without a menu nothing is sent.
    auto plain = openOneTap(0, std::make_shared<KAVStock>("002999", "天禾股份", 1, 0));
    takeRequests();
    plain->onCommandRefresh();
    settle();
    EXPECT_TRUE(takeRequests().empty());
    stack()->popViewControllerAnimated(false);
    settle();

    // Made by name with a menu, as a caller opens it: the link's pairs, the session and the market.
    auto menu = std::make_shared<KAVMenu>();
    menu->setLink("tradequery?tc_mfuncno=500&tc_sfuncno=901&sign=~bsflag");
    auto screen = std::dynamic_pointer_cast<RMQTNewStockTradeViewController>(ShellScreens::make("RMQTNewStockTradeViewController", menu));
    ASSERT_TRUE(screen);
    // No initWithType is called on this path, so a form made by name is a buying form by default.
    EXPECT_EQ(screen->orderType(), 0);
    stack()->pushViewController(screen, false);
    settle();
    struct Case {
        const char* code;
        const char* exchange;
    };
    // The quota request numbers the markets 0 for Shenzhen and 1 for Shanghai, not 1 and 2 as the
    // form does.
    for (const Case& c : { Case { "002999", "0" }, Case { "603999", "1" } }) {
        SCOPED_TRACE(c.code);
        type(*screen->stockCode(), c.code);
        settle();
        // Typing the code has already sent its own requests, a 901 among them; they are dropped so
        // that only the refresh is counted.
        takeRequests();
        const std::string quota = screen->marketValueLabel()->text();
        screen->onCommandRefresh();
        settle();
        auto sent = takeRequests();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].first, 901);
        // The link's tc_mfuncno and tc_sfuncno choose the function and are not part of the text,
        // which therefore starts with the link's next pair, sign.
        EXPECT_EQ(sent[0].second.rfind("sign=~bsflag&" + normalSession + "&entrust_prop=3&exchange_type=" + c.exchange + "&", 0), 0u) << sent[0].second;
        // A refresh that succeeds leaves the shown quota as it was and raises no alert.
        EXPECT_EQ(screen->marketValueLabel()->text(), quota);
        EXPECT_FALSE(harness.alertTexts());
    }
    // An error set is shown.
    sim().addFault(SimFault::errorSet("额度查询失败", 1, SimFunction(500, 901)));
    screen->onCommandRefresh();
    settle();
    EXPECT_EQ(alertTitle(), "额度查询失败");
    dismissAlerts();
    takeRequests();

    // A credit link takes the credit session instead, without the market.
    menu->setLink("tradequery?tc_mfuncno=500&tc_sfuncno=901&creditid=1");
    // The link is changed on the menu the open form already has, and the credit session is stored
    // only now; the next refresh uses both, so neither is fixed when the form opens.
    KAVParamter::shareParamter().setString("credit_code=C1&credit_session=S1", "tradeRZRQUserInfo");
    screen->onCommandRefresh();
    settle();
    auto sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    // softName follows the credit session directly, so neither entrust_prop nor exchange_type
    // stands between them.
    EXPECT_EQ(sent[0].second.rfind("creditid=1&credit_code=C1&credit_session=S1&softName=", 0), 0u) << sent[0].second;
    dismissAlerts();
}

}
