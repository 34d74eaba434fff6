#include "tests/funds/FundMarketFixture.h"

#include "platform/graphics/NSAttributedString.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableViewCell.h"
#include "tests/support/PagedListFinger.h"
#include "trade/Funds/RMQTFoundSeachViewController.h"
#include "uikit/RMQTFingerboard.h"

#include <algorithm>

namespace {

class FundSearchTest : public FundMarketFixture {
protected:
    std::shared_ptr<RMQTFoundSeachViewController> openSearch(bool fromDetail = false)
    {
        auto search = std::make_shared<RMQTFoundSeachViewController>();
        search->setBFromFoundDetailController(fromDetail);
        return push(search);
    }
    void type(const std::string& text)
    {
        harness.typeText(text);
        settle();
    }
    // Answers 504/45 with `count` funds "9000nn" named "基金nn".
    void scriptResults(int count)
    {
        script(45, [count](const SimRequest&) {
            auto set = SimTextSet::setOf({ { "jc", "基金简称" }, { "code", "基金代码" } });
            for (int n = 0; n < count; ++n) {
                char code[16];
                std::snprintf(code, sizeof code, "9000%02d", n);
                set.addRecord(SimTextSet::cells({ "基金" + std::to_string(n), code }));
            }
            return std::vector<RecordSetWriter> { set };
        });
    }
    void pull(RMQTFoundSeachViewController& search, int position)
    {
        search.qxwRefreshTableDidTriggerRefresh(position);
        harness.wait(RMQTFoundSeachViewController::kPageDelay);
        settle();
    }
    // A page turned by a finger pulling the list past its end (`next`) or its top, the reply in.
    void turnPage(RMQTFoundSeachViewController& search, bool next)
    {
        pullPastEnd(harness, *search.myTableView(), next);
        ASSERT_TRUE(search.reloading());
        harness.wait(RMQTFoundSeachViewController::kPageDelay + 0.1);
        settle();
    }
    // The codes of the simulated funds that begin with the digits, in the universe's order.
    std::vector<std::string> fundCodesFrom(const std::string& digits)
    {
        std::vector<std::string> codes;
        auto& universe = sim().market().universe();
        for (size_t n : sim().fundInformation().funds())
            if (universe.instruments()[n].code.rfind(digits, 0) == 0)
                codes.push_back(universe.instruments()[n].code);
        return codes;
    }
    static std::vector<std::string> codesOf(const RMQTFoundSeachViewController& search)
    {
        std::vector<std::string> codes;
        for (auto& fund : search.results())
            codes.push_back(fund->code());
        return codes;
    }
    // Initials that start some simulated fund's name.
    std::string initialsOfAFund()
    {
        auto& universe = sim().market().universe();
        for (size_t n : sim().fundInformation().funds())
            if (universe.instruments()[n].pycode.size() >= 2)
                return universe.instruments()[n].pycode.substr(0, 2);
        return {};
    }
};

}

TEST_F(FundSearchTest, OneDigitWaitsTwoDigitsSearchCodesAndTheRedPartCoversTheTypedDigits)
{
    auto search = openSearch();
    EXPECT_EQ(search->title(), "基金查询");
    ASSERT_FALSE(AnalyticsClient::shared().events().empty());
    EXPECT_EQ(AnalyticsClient::shared().events().back().eventId, "StockSearch");
    EXPECT_EQ(AnalyticsClient::shared().events().back().label, "股票查询");
    ASSERT_TRUE(search->displayTextField()->isFirstResponder());

    type("1");
    EXPECT_TRUE(sent(504, 45).empty());
    type("6");
    ASSERT_EQ(sent(504, 45).size(), 1u);
    expectLast(504, 45, "tc_mfuncno=504&tc_sfuncno=45&itype=1&Content=16");
    ASSERT_FALSE(search->results().empty());
    for (auto& fund : search->results())
        EXPECT_EQ(fund->code().substr(0, 2), "16");

    auto cell = search->cellForRowAtIndexPath(*search->myTableView(), NSIndexPath::indexPathForRow(0, 0));
    auto text = cell->textLabel()->attributedText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), search->results()[0]->code() + "\t\t" + search->results()[0]->name());
    bool redPrefix = false;
    for (auto& run : text->runs())
        if (run.attributes.foregroundColor && *run.attributes.foregroundColor == UIColor::redColor())
            redPrefix = run.range == NSMakeRange(0, 2);
    EXPECT_TRUE(redPrefix);
}

TEST_F(FundSearchTest, TheDigitBoardKeepsSixCharacters)
{
    auto search = openSearch();
    // Each digit replaces the search before it; the replaced ones may reach the server in any order, so the
    // seventh digit's search is read alone.
    type("160105");
    sim().clearRequests();
    type("1");
    EXPECT_EQ(search->displayTextField()->text(), "160105");
    ASSERT_EQ(sent(504, 45).size(), 1u);
    expectLast(504, 45, "tc_mfuncno=504&tc_sfuncno=45&itype=1&Content=160105");
    ASSERT_EQ(search->results().size(), 1u);
}

TEST_F(FundSearchTest, ClassificationOfTheSearchText)
{
    struct Case {
        std::string text;
        std::string request;
    } cases[] = {
        { "AB", "tc_mfuncno=504&tc_sfuncno=45&itype=0&Content=AB&offset=0&count=20" },
        { "AB12", "tc_mfuncno=504&tc_sfuncno=45&itype=0&Content=AB12&offset=0&count=20" },
        { "ABCDE", "tc_mfuncno=504&tc_sfuncno=45&itype=1&Content=ABCDE" },
        { "1", "tc_mfuncno=504&tc_sfuncno=45&itype=1&Content=1" },
        { "1234", "tc_mfuncno=504&tc_sfuncno=45&itype=1&Content=1234" },
        { "A&B", "tc_mfuncno=504&tc_sfuncno=45&itype=0&Content=AB&offset=0&count=20" },
    };
    for (auto& c : cases)
        EXPECT_EQ(RMQTFoundSeachViewController::searchRequest(c.text, 0), c.request) << c.text;
}

TEST_F(FundSearchTest, LettersSearchInitialsUpperCased)
{
    const std::string initials = initialsOfAFund();
    ASSERT_EQ(initials.size(), 2u);
    auto search = openSearch();
    type(initials);
    expectLast(504, 45, "tc_mfuncno=504&tc_sfuncno=45&itype=0&Content=" + initials + "&offset=0&count=20");
    ASSERT_FALSE(search->results().empty());
    EXPECT_EQ(search->searchKey(), initials);

    // Letters that reached the field in lower case search upper-cased.
    std::string lower = initials;
    for (auto& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    search->displayTextField()->setText(lower);
    search->returnFromKeyboard(*search->fingerboard());
    settle();
    EXPECT_EQ(sent(504, 45).size(), 2u);
    expectLast(504, 45, "tc_mfuncno=504&tc_sfuncno=45&itype=0&Content=" + initials + "&offset=0&count=20");
}

TEST_F(FundSearchTest, AFullPageShowsThePullStripsAndPagingAsksAgain)
{
    scriptResults(20);
    auto search = openSearch();
    type("90");
    ASSERT_EQ(search->results().size(), 20u);
    EXPECT_TRUE(search->strips().headerShown());
    EXPECT_TRUE(search->strips().footerShown());
    // A code search carries no paging: the next page asks the same again.
    pull(*search, 1);
    auto texts = sent(504, 45);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(holds(texts[1], "tc_mfuncno=504&tc_sfuncno=45&itype=1&Content=90"));
    EXPECT_EQ(search->pageNum(), 1);

    // Fewer than 20 on the next page: it is the last, so neither strip offers another page.
    scriptResults(5);
    pull(*search, 1);
    EXPECT_EQ(search->results().size(), 5u);
    EXPECT_EQ(search->pageNum(), 2);
    EXPECT_FALSE(search->strips().headerShown());
    EXPECT_FALSE(search->strips().footerShown());
    EXPECT_FALSE(search->reloading());
    EXPECT_EQ(search->myTableView()->contentInset(), UIEdgeInsetsZero);
}

// A next page that comes back empty: the 20 rows stay where the finger pulled them, with their page number,
// and the strip below goes; pulled past the end twice more, the list asks nothing and keeps its rows.
TEST_F(FundSearchTest, ANextPageThatComesBackEmptyKeepsTheRowsShownAndTheirPage)
{
    scriptResults(20);
    auto search = openSearch();
    auto& table = *search->myTableView();
    type("AB");
    turnPage(*search, true);
    ASSERT_EQ(search->pageNum(), 1);
    const auto rows = codesOf(*search);
    ASSERT_EQ(rows.size(), 20u);

    scriptResults(0);
    sim().clearRequests();
    turnPage(*search, true);
    expectLast(504, 45, "tc_mfuncno=504&tc_sfuncno=45&itype=0&Content=AB&offset=40&count=20");
    EXPECT_EQ(codesOf(*search), rows);
    EXPECT_EQ(table.numberOfRowsInSection(0), 20);
    EXPECT_EQ(search->pageNum(), 1);
    EXPECT_FALSE(search->reloading());
    EXPECT_TRUE(search->strips().headerShown());
    EXPECT_FALSE(search->strips().footerShown());
    EXPECT_EQ(table.contentInset(), UIEdgeInsetsZero);
    EXPECT_EQ(table.contentOffset().y, table.maximumContentOffset().y);
    EXPECT_TRUE(rowWhollyShown(table, 19, search->strips()));

    sim().clearRequests();
    for (int round = 0; round < 2; ++round) {
        pullPastEnd(harness, table);
        EXPECT_FALSE(search->reloading());
        harness.wait(RMQTFoundSeachViewController::kPageDelay + 0.1);
        settle();
        EXPECT_TRUE(sent(504, 45).empty());
        EXPECT_EQ(codesOf(*search), rows);
        EXPECT_EQ(search->pageNum(), 1);
        EXPECT_TRUE(rowWhollyShown(table, 19, search->strips()));
    }
    // The strip above still turns back to the page before.
    scriptResults(20);
    turnPage(*search, false);
    expectLast(504, 45, "tc_mfuncno=504&tc_sfuncno=45&itype=0&Content=AB&offset=0&count=20");
    EXPECT_EQ(search->pageNum(), 0);
    EXPECT_TRUE(search->strips().footerShown());
}

// A code search carries no paging, so its answer holds every fund found: "16" lists them all, more than
// a page, with no strip, and a finger reaches each row down to the last, which opens its fund.
TEST_F(FundSearchTest, ACodeSearchListsEveryFundFoundAndEachRowCanBeReached)
{
    const auto funds = fundCodesFrom("16");
    ASSERT_GT(funds.size(), 20u);
    auto search = openSearch();
    auto& table = *search->myTableView();
    type("16");
    ASSERT_EQ(sent(504, 45).size(), 1u);
    EXPECT_EQ(codesOf(*search), funds);
    EXPECT_EQ(table.numberOfRowsInSection(0), int(funds.size()));
    EXPECT_FALSE(search->strips().headerShown());
    EXPECT_FALSE(search->strips().footerShown());

    std::vector<bool> seen(funds.size());
    for (int drag = 0; drag < 30; ++drag) {
        for (size_t row = 0; row < funds.size(); ++row)
            if (rowWhollyShown(table, int(row), search->strips()))
                seen[row] = true;
        if (table.contentOffset().y == table.maximumContentOffset().y)
            break;
        harness.dragBy(table, 0, -100, false);
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), int(funds.size()));
    const int last = int(funds.size()) - 1;
    auto cell = table.cellForRowAtIndexPath(NSIndexPath { 0, last });
    ASSERT_TRUE(cell);
    ASSERT_TRUE(harness.tap(*cell));
    settle();
    auto detail = std::dynamic_pointer_cast<RMQTFoundDetailViewController>(stack()->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->m_strFoundCode(), funds.back());
}

// A list dragged to its end (the drag takes the keyboard away), the field tapped and the text changed: the
// new rows show from the first (for "17" none: the list shrinks under the finger's place), the keyboard
// stays up, and the next key press goes to the field rather than to the row under the key.
TEST_F(FundSearchTest, ANewSearchOverADraggedListKeepsTheKeyboardForTheNextKey)
{
    auto search = openSearch();
    auto& table = *search->myTableView();
    auto& field = *search->displayTextField();
    struct Round {
        std::string typed;
        std::string typedAfterDelete;
        std::string searched;
    };
    for (const Round& round : { Round { "16", "7", "17" }, Round { "519", "", "51" } }) {
        SCOPED_TRACE(round.typed);
        ASSERT_TRUE(harness.tap(field));
        auto clearKey = search->fingerboard()->viewWithTag(202);
        ASSERT_TRUE(clearKey);
        ASSERT_TRUE(harness.tap(*clearKey));
        type(round.typed);
        scrollListToEnd(harness, table);
        ASSERT_GT(table.contentOffset().y, 0);
        EXPECT_FALSE(field.isFirstResponder()) << "the customer's drag takes the keyboard away";

        ASSERT_TRUE(harness.tap(field));
        ASSERT_TRUE(field.isFirstResponder());
        auto key = harness.findButton("0");
        ASSERT_TRUE(key);
        const CGPoint keyPoint = AppHarness::screenCentre(*key);
        ASSERT_TRUE(harness.tapKey(UIKeyboardDeleteKeyLabel));
        type(round.typedAfterDelete);
        EXPECT_EQ(search->searchKey(), round.searched);
        EXPECT_EQ(codesOf(*search), fundCodesFrom(round.searched));
        EXPECT_EQ(table.contentOffset().y, 0);
        EXPECT_TRUE(field.isFirstResponder()) << "the list's own return to its first row is no drag";

        if (table.contentSize().height >= table.bounds().size.height)
            ASSERT_TRUE(CGRectContainsPoint(AppHarness::shownPart(table, table.bounds()), keyPoint)) << "a row lies under the key";
        ASSERT_TRUE(harness.tapAt(keyPoint));
        settle();
        EXPECT_EQ(field.text(), round.searched + "0");
        EXPECT_EQ(stack()->topViewController(), search) << "no fund detail opened";
        EXPECT_TRUE(field.isFirstResponder());
    }
}

// A page of 20 funds typed for on the search's keys: dragged up, the 20th row shows whole above the strip;
// a page turned by the strip shows from its first row, turned back from its last; a search typed from the
// scrolled list, or while a page turn waits, shows its rows from the top and the strips stop loading.
TEST_F(FundSearchTest, EveryRowOfAFullPageCanBeScrolledToAndEveryPageShowsFromItsFirstRow)
{
    auto search = openSearch();
    auto& table = *search->myTableView();
    auto shown = [&](int row) { return rowWhollyShown(table, row, search->strips()); };
    type("9");
    for (int count : { 0, 1 }) {
        scriptResults(count);
        type(count ? "1" : "0");
        EXPECT_EQ(table.numberOfRowsInSection(0), count);
        EXPECT_FALSE(search->strips().footerShown());
        if (count)
            EXPECT_TRUE(shown(0));
        ASSERT_TRUE(harness.tapKey(UIKeyboardDeleteKeyLabel));
    }

    scriptResults(20);
    type("0");
    ASSERT_EQ(search->results().size(), 20u);
    scrollListToEnd(harness, table);
    EXPECT_FALSE(search->displayTextField()->isFirstResponder()) << "a drag of the list takes the keyboard away";
    EXPECT_TRUE(shown(19));
    ASSERT_TRUE(search->strips().footerShown());
    EXPECT_EQ(search->strips().footer()->frame().origin.y, 20 * 50);
    turnPage(*search, true);
    EXPECT_EQ(search->pageNum(), 1);
    EXPECT_EQ(table.contentOffset().y, 0);
    EXPECT_TRUE(shown(0));
    turnPage(*search, false);
    EXPECT_EQ(search->pageNum(), 0);
    EXPECT_EQ(table.contentOffset().y, table.maximumContentOffset().y);
    EXPECT_TRUE(shown(19));

    // A key typed from the 20th row: the new rows from the top, the keyboard still up.
    ASSERT_TRUE(harness.tap(*search->displayTextField()));
    type("1");
    EXPECT_EQ(search->searchKey(), "901");
    EXPECT_EQ(table.contentOffset().y, 0);
    EXPECT_TRUE(shown(0));
    EXPECT_TRUE(search->displayTextField()->isFirstResponder());

    // The field tapped while a page loads: the page shows from its first row and the keyboard stays.
    pullPastEnd(harness, table);
    ASSERT_TRUE(search->reloading());
    EXPECT_FALSE(search->displayTextField()->isFirstResponder());
    ASSERT_TRUE(harness.tap(*search->displayTextField()));
    harness.wait(RMQTFoundSeachViewController::kPageDelay + 0.1);
    settle();
    EXPECT_EQ(search->pageNum(), 1);
    EXPECT_EQ(table.contentOffset().y, 0);
    EXPECT_EQ(table.contentInset(), UIEdgeInsetsZero);
    EXPECT_TRUE(search->displayTextField()->isFirstResponder());

    // A key typed while a page turn waits: the turn is dropped, the strips leave their loading state.
    pullPastEnd(harness, table);
    ASSERT_TRUE(search->reloading());
    sim().clearRequests();
    ASSERT_TRUE(harness.tap(*search->displayTextField()));
    type("2");
    harness.wait(RMQTFoundSeachViewController::kPageDelay + 0.1);
    settle();
    ASSERT_EQ(sent(504, 45).size(), 1u);
    expectLast(504, 45, "tc_mfuncno=504&tc_sfuncno=45&itype=1&Content=9012");
    EXPECT_EQ(search->pageNum(), 0);
    EXPECT_FALSE(search->reloading());
    EXPECT_EQ(table.contentInset(), UIEdgeInsetsZero);
    EXPECT_EQ(table.contentOffset().y, 0);
    EXPECT_TRUE(search->displayTextField()->isFirstResponder());
}

TEST_F(FundSearchTest, PullDownOnTheFirstPageAsksOffsetZeroAndAFailedPageEndsLoading)
{
    scriptResults(20);
    auto search = openSearch();
    type("AB");
    pull(*search, 0);
    expectLast(504, 45, "tc_mfuncno=504&tc_sfuncno=45&itype=0&Content=AB&offset=0&count=20");
    pull(*search, 1);
    expectLast(504, 45, "tc_mfuncno=504&tc_sfuncno=45&itype=0&Content=AB&offset=20&count=20");

    scriptRaw(45, Bytes { 1, 2, 3 });
    pull(*search, 1);
    EXPECT_EQ(alertMessage(), "数据解析错误");
    harness.dismissAlerts();
    EXPECT_FALSE(search->reloading());
    EXPECT_EQ(search->results().size(), 20u);
    // The rows are still those of the page shown, which a later turn starts from.
    EXPECT_EQ(search->pageNum(), 1);

    scriptResults(20);
    sim().addFault(SimFault::errorSet("查询失败", 1, SimFunction(504, 45)));
    pull(*search, 0);
    EXPECT_EQ(alertMessage(), "查询失败");
    harness.dismissAlerts();
    EXPECT_FALSE(search->reloading());
    EXPECT_EQ(search->results().size(), 20u);
    EXPECT_EQ(search->pageNum(), 1);
    pull(*search, 1);
    expectLast(504, 45, "tc_mfuncno=504&tc_sfuncno=45&itype=0&Content=AB&offset=40&count=20");
}

TEST_F(FundSearchTest, EmptyTextAsksForACode)
{
    auto search = openSearch();
    search->returnFromKeyboard(*search->fingerboard());
    harness.runUntilIdle();
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "温馨提示");
    EXPECT_EQ(alert->message, "请输入代码");
    EXPECT_TRUE(sent(504, 45).empty());
}

TEST_F(FundSearchTest, AChoiceOpensADetailFromTheListAndReturnsToTheOpeningDetail)
{
    auto search = openSearch();
    type("160105");
    ASSERT_EQ(search->results().size(), 1u);
    search->didSelectRowAtIndexPath(*search->myTableView(), NSIndexPath::indexPathForRow(0, 0));
    settle();
    auto opened = std::dynamic_pointer_cast<RMQTFoundDetailViewController>(stack()->topViewController());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->m_strFoundCode(), "160105");

    // From the detail's own search button the choice goes back to that detail.
    opened->showTheJJFinder(nullptr);
    settle();
    auto second = std::dynamic_pointer_cast<RMQTFoundSeachViewController>(stack()->topViewController());
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->bFromFoundDetailController());
    type("519066");
    ASSERT_EQ(second->results().size(), 1u);
    const std::string name = second->results()[0]->name();
    sim().clearRequests();
    second->didSelectRowAtIndexPath(*second->myTableView(), NSIndexPath::indexPathForRow(0, 0));
    settle();
    EXPECT_EQ(stack()->topViewController(), opened);
    EXPECT_EQ(opened->title(), name);
    EXPECT_EQ(opened->m_strFoundCode(), "519066");
    expectLast(504, 47, "tc_mfuncno=504&tc_sfuncno=47&Fundcode=519066");
    EXPECT_EQ(sent(504, 48).size(), 1u);
}
