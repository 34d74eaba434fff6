// The menu-driven news list (its request from the link, entries, height, read marks, deeper levels and the
// article page it feeds) and the disclaimer page (its text, and errors ignored without a word).
#include "info/RMQTContentViewController.h"
#include "info/RMQTNewsListViewController.h"
#include "info/RMQTStatementViewController.h"
#include "network/KAVMenu.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextView.h"
#include "tests/info/InfoScreenFixture.h"

namespace {

// Pushes a news list or the statement page onto the app, lets the simulator answer, and compares
// the requests it recorded with what the screen then holds. A menu entry's link carries the
// function numbers and parameters, so a test picks the behaviour through the link it passes to
// openList. The list turns the reply into new menu entries with links of their own, and choosing
// one can lead to an article or a further list. Requests pile up in the simulator, so a test that
// counts those of a later step clears the earlier ones first.
class NewsListTest : public InfoScreenFixture {
protected:
    // The menu is handed over before the push, because the list takes its request from the menu's
    // link. The id comes back as the parent id of the loaded entries.
    std::shared_ptr<RMQTNewsListViewController> openList(const std::string& link, int64_t id = 7)
    {
        auto menu = std::make_shared<KAVMenu>();
        menu->setM_id(id);
        menu->setTitle("宏观要闻");
        menu->setLink(link);
        auto list = std::make_shared<RMQTNewsListViewController>();
        list->setTitle(menu->title());
        list->setViewMenu(menu);
        push(list);
        return list;
    }

    void afterPush()
    {
        // Gives the chosen screen time to come in before topScreen() is read.
        harness.wait(0.6);
        settle();
    }
};

TEST_F(NewsListTest, ListLinkSendsItsParametersAndShowsTheTitles)
{
    auto list = openList("newslist?tc_mfuncno=504&tc_sfuncno=81&cont_sfunc=80&NewsCategory=100501|&constcode=1005");
    auto sent = requestsOf(504, 81);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sends(sent[0], "tc_mfuncno=504&tc_sfuncno=81&cont_sfunc=80&NewsCategory=100501|&constcode=1005"));
    ASSERT_EQ(list->menus.size(), 12u);
    const KAVMenu& first = *list->menus[0];
    EXPECT_EQ(first.m_pid(), 7);
    // The entry's link is derived from the list's: tc_mfuncno stays 504, cont_sfunc=80 becomes the
    // new tc_sfuncno, and newsid is the entry's own id.
    EXPECT_EQ(first.link(), "newscontent?tc_mfuncno=504&tc_sfuncno=80&newsid=" + std::to_string(first.m_id()));
    EXPECT_NE(first.title().find("宏观经济"), std::string::npos);
    // Twelve rows would overflow the screen: the table stops at its bottom.
    EXPECT_EQ(list->tableView()->frame().size.height, UIScreen::mainScreen().bounds().size.height - 64);
    // Three entries give a height of 180, so a row takes 60 and the table grows with its rows
    // until it meets the limit above.
    list->menus.resize(3);
    list->tableView()->reloadData();
    harness.runUntilIdle();
    EXPECT_EQ(list->tableView()->frame().size.height, 180);
    EXPECT_FALSE(harness.screenshot("news-list").empty());
}

TEST_F(NewsListTest, ListLinkWithoutFunctionSendsNothing)
{
    // cont_sfunc alone is not enough: without tc_mfuncno and tc_sfuncno there is no function to
    // ask for, so the table stays without rows or height.
    auto list = openList("newslist?cont_sfunc=80");
    EXPECT_TRUE(sim().requests().empty());
    EXPECT_TRUE(list->menus.empty());
    EXPECT_EQ(list->tableView()->frame().size.height, 0);
}

TEST_F(NewsListTest, ChoosingAnEntryMarksItReadAndOpensTheArticle)
{
    auto list = openList("newslist?tc_mfuncno=504&tc_sfuncno=81&cont_sfunc=80&NewsCategory=100501|&constcode=1005");
    ASSERT_FALSE(list->menus.empty());
    std::string id = std::to_string(list->menus[1]->m_id());
    // Checked beforehand, so that the mark found later can only come from the selection.
    EXPECT_FALSE(isNewsRead(id));
    sim().clearRequests();
    list->didSelectRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(1, 0));
    afterPush();
    EXPECT_TRUE(isNewsRead(id));
    // The cells are asked for anew, since the colour depends on the read mark: row 1 has turned
    // grey while its untouched neighbour, row 2, keeps the normal colour.
    auto row = list->cellForRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(1, 0));
    EXPECT_EQ(row->textLabel()->textColor(), UIColor::rgb255(172, 169, 174));
    row = list->cellForRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(2, 0));
    EXPECT_EQ(row->textLabel()->textColor(), UIColor::rgb255(81, 83, 81));
    auto article = dynamic_cast<RMQTContentViewController*>(harness.topScreen());
    ASSERT_TRUE(article);
    auto sent = requestsOf(504, 80);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sends(sent[0], "newsid=" + id));
    // The category matches the list link's NewsCategory=100501| without its closing bar; the
    // entry's own link does not hold it.
    EXPECT_TRUE(sends(sent[0], "eventchdtype=100501"));
    EXPECT_TRUE(harness.findLabel("上海证券报") || harness.findLabel("证券时报"));
}

TEST_F(NewsListTest, DeeperLevelsAndOtherLinks)
{
    // A link of another kind loads nothing, which leaves an empty list that the cases below fill
    // by hand.
    auto list = openList("collist?x=1");
    EXPECT_TRUE(sim().requests().empty());
    struct Case {
        int64_t id;
        const char* link;
        bool opensList;
    } cases[] = {
        { 31, "newslist?tc_mfuncno=504&tc_sfuncno=81&cont_sfunc=80&NewsCategory=100601|", true },
        { 32, "weblink?x=1", false },
    };
    for (const auto& c : cases) {
        auto entry = std::make_shared<KAVMenu>();
        entry->setM_id(c.id);
        entry->setTitle("公司新闻");
        entry->setLink(c.link);
        list->setMenus({ entry });
        list->tableView()->reloadData();
        // Nothing is popped between the cases, so in the second one the top screen is still the
        // list opened by the first. Comparing with this pointer keeps that list from being taken
        // for a new one.
        auto* before = harness.topScreen();
        list->didSelectRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(0, 0));
        afterPush();
        // Every chosen entry is read, whatever it leads to.
        EXPECT_TRUE(isNewsRead(std::to_string(c.id)));
        auto deeper = dynamic_cast<RMQTNewsListViewController*>(harness.topScreen());
        EXPECT_EQ(deeper != nullptr && deeper != before, c.opensList) << c.link;
        if (c.opensList) {
            EXPECT_EQ(deeper->title(), "公司新闻");
            EXPECT_EQ(deeper->menus.size(), 12u);
        }
    }
}

TEST_F(NewsListTest, ErrorReplyTellsTheUser)
{
    // The fault has to be in place before the list is opened, because the push already sends the
    // request.
    sim().addFault(SimFault::errorSet("栏目不存在", 1, SimFunction { 504, 81 }));
    auto list = openList("newslist?tc_mfuncno=504&tc_sfuncno=81&cont_sfunc=80&NewsCategory=1|");
    ASSERT_TRUE(harness.alertTexts());
    EXPECT_EQ(harness.alertTexts()->title, "栏目不存在");
    EXPECT_TRUE(list->menus.empty());
}

class StatementTest : public InfoScreenFixture { };

TEST_F(StatementTest, ShowsTheHelpTextOverTheFooter)
{
    auto page = std::make_shared<RMQTStatementViewController>();
    push(page);
    auto sent = requestsOf(504, 5);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sends(sent[0], "tc_mfuncno=504&tc_sfuncno=5&alias=help_wxtx"));
    EXPECT_NE(page->textView()->text().find("市场有风险，投资需谨慎。"), std::string::npos);
    // The operator as the other screens name it.
    ASSERT_TRUE(harness.findLabel("本页内容由Ostrel证券提供，仅供参考"));
    EXPECT_FALSE(harness.screenshot("news-statement").empty());
}

TEST_F(StatementTest, ErrorsAndEmptyRepliesAreIgnoredSilently)
{
    // One fault answers with an error message, the other with nothing at all; both must leave the
    // text empty and raise no alert.
    for (auto fault : { SimFault::errorSet("帮助信息不存在", 1, SimFunction { 504, 5 }), SimFault(SimFault::Kind::EmptyReply, 1, SimFunction { 504, 5 }) }) {
        sim().addFault(fault);
        auto page = std::make_shared<RMQTStatementViewController>();
        push(page);
        EXPECT_EQ(requestsOf(504, 5).size(), 1u);
        EXPECT_FALSE(harness.alertTexts());
        EXPECT_EQ(page->textView()->text(), "");
        // Takes the page away and forgets its request. Otherwise the second pass would count two
        // requests instead of one.
        app->navigationController()->popViewControllerAnimated(false);
        harness.runUntilIdle();
        sim().clearRequests();
    }
}

} // namespace
