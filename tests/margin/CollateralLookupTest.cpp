// The collateral securities lookup over loopback HTTP: the code length rule before anything is sent, the
// request on the credit session, the one-row rule, the market's name, and the messages; the list variant's
// paged request for the code it was given.
#include "tests/margin/MarginFixture.h"
#include "trade/Margin/KAVDBPTransferCodeViewController.h"
#include "trade/Margin/KAVRZRQDBPZQSelectViewController.h"
#include "uikit/RMQTCustomLabel.h"

namespace {

// The single lookup and the list variant are both opened with this link, so its 500/131 and
// creditid=1 reappear in the requests the tests expect.
constexpr const char* kLookupLink = "rzrq_dbpzq?tc_mfuncno=500&tc_sfuncno=131&creditid=1";

class CollateralLookupTest : public MarginFixture {
protected:
    // Made, set up, titled and pushed as the margin home's query menu does.
    std::shared_ptr<KAVDBPTransferCodeViewController> openLookup()
    {
        auto screen = std::make_shared<KAVDBPTransferCodeViewController>();
        screen->setViewMenu(KAVMenu::withLink(kLookupLink));
        screen->viewWillDidLoad();
        screen->navigationItem().setTitle("担保品证券查询");
        stack()->pushViewController(screen, true);
        settle();
        return screen;
    }
    // Goes through the text field and the button rather than calling the request directly, so the
    // length rule runs too. It settles before returning, so callers can check alerts, requests and
    // labels at once.
    void lookUp(KAVDBPTransferCodeViewController& screen, const std::string& code)
    {
        screen.stkcodeText()->setText(code);
        harness.tap(*screen.okButton());
        settle();
    }
    // The order is name, market, rate; the expected lists in the tests rely on it.
    std::vector<std::string> shown(KAVDBPTransferCodeViewController& screen)
    {
        return { screen.stockNameLabel()->text(), screen.stockMarketLabel()->text(), screen.stockRateLabel()->text() };
    }
};

}

TEST_F(CollateralLookupTest, LooksUpASixCharacterCodeOnTheCreditSession)
{
    auto screen = openLookup();
    EXPECT_TRUE(subFunctions().empty());
    EXPECT_EQ(screen->stkcodeText()->getPlaceHolder(), "请输入股票代码");
    EXPECT_EQ(screen->myTableView()->numberOfRowsInSection(0), 4);

    // Anything but six characters (after the outer spaces) is refused before anything is sent.
    for (const char* code : { "", "60000", "6000001", "  6000 " }) {
        // The last code is seven characters as typed but four once trimmed, so it fails on either
        // count.
        lookUp(*screen, code);
        EXPECT_EQ(alerts(), std::vector<std::string> { KAVDBPTransferCodeViewController::kBadCode }) << code;
        // Each pass expects exactly one alert, so the last one must be gone before the next code
        // is tried.
        dismissAlerts();
        EXPECT_TRUE(subFunctions().empty()) << code;
    }

    auto holding = creditHolding(0);
    auto stock = *sim().tradeBook().stockOfCode(holding.code);
    // Eight characters as typed, six once trimmed: the code is accepted, and the request below
    // must carry it without the spaces.
    lookUp(*screen, " " + holding.code + " ");
    EXPECT_TRUE(alerts().empty());
    expectLastRequest(131, "tc_mfuncno=500&tc_sfuncno=131&creditid=1&" + creditSession + "&stkcode=" + holding.code);
    // The market is shown by its name, not its code.
    EXPECT_EQ(shown(*screen), (std::vector<std::string> { stock.name, SimTradeBook::marketNameOf(stock.market), "0.70" }));
    harness.screenshot("credit-collateral-lookup");
}

TEST_F(CollateralLookupTest, AnswersOtherThanOneRowAndFailuresLeaveTheLabels)
{
    auto screen = openLookup();
    auto holding = creditHolding(0);
    lookUp(*screen, holding.code);
    // The labels must hold a real answer first; with blank ones, the comparisons below could not
    // tell kept labels from ones never filled.
    const auto before = shown(*screen);
    ASSERT_FALSE(before[0].empty());

    // Neither no row nor two rows counts as an answer: the request goes out, but no alert appears
    // and the labels keep the earlier stock.
    for (int rows : { 0, 2 }) {
        credit().collateralLookupRows = rows;
        lookUp(*screen, holding.code);
        EXPECT_EQ(subFunctions().back(), 131);
        EXPECT_TRUE(alerts().empty()) << rows;
        EXPECT_EQ(shown(*screen), before) << rows;
    }
    // Back to one row, so the failures below come from the code and the damaged body, not from the
    // row count.
    credit().collateralLookupRows = 1;

    // Six characters, so it passes the length rule and the refusal shown is the simulator's own
    // text.
    lookUp(*screen, "999999");
    EXPECT_EQ(alerts(), std::vector<std::string> { SimCreditBook::kUnknownStock });
    dismissAlerts();
    EXPECT_EQ(shown(*screen), before);

    scriptRaw(131, Bytes { 0x01, 0x02, 0x03 });
    lookUp(*screen, holding.code);
    EXPECT_EQ(alerts(), std::vector<std::string> { "数据解析错误!" });
    dismissAlerts();
    EXPECT_EQ(shown(*screen), before);
}

TEST_F(CollateralLookupTest, TheListAsksAPageForItsCode)
{
    auto holding = creditHolding(0);
    auto list = open<KAVRZRQDBPZQSelectViewController>(kLookupLink,
        [&](KAVRZRQDBPZQSelectViewController& screen) { screen.initWithStockCode(holding.code); });
    auto requests = tradeRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().function, SimFunction(500, 131));
    // Only the start of the request is compared; the closing "&" makes sure the code ends there.
    const std::string text = "creditid=1&count=100&" + creditSession + "&stkcode=" + holding.code + "&";
    EXPECT_EQ(lastTradeData().substr(0, text.size()), text) << lastTradeData();
    EXPECT_EQ(size_t(list->tableView()->rows()), 1u);
    // Unlike the lookup screen, the list shows both rows. The new count takes effect with the next
    // answer, hence the second request.
    credit().collateralLookupRows = 2;
    list->makeRequest();
    settle();
    EXPECT_EQ(size_t(list->tableView()->rows()), 2u);
    harness.screenshot("credit-collateral-list");
}
