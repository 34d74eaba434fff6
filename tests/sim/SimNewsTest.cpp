// The simulator's news universe over loopback HTTP: the fixed columns first, pages of a category set that
// end where the articles do, articles about a stock list (each stock once), help texts by alias, and clear
// errors for an unknown column, alias or paging.
#include "network/KAVTCRS.h"
#include "tests/sim/SimTestSupport.h"

namespace {

class SimNewsTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        session = login();
        ASSERT_FALSE(session.empty());
    }

    std::shared_ptr<KAVTCRS> ask(const std::string& text)
    {
        auto body = unpack(post(plainBody(text, session)));
        if (!body)
            return nullptr;
        auto sets = KAVTCRS::buildMuTableTCRSWithData(*body);
        if (sets.empty())
            return nullptr;
        sets[0]->fetchFirst();
        return sets[0];
    }

    std::string session;
};

TEST_F(SimNewsTest, ColumnsCategoriesAndPages)
{
    auto columns = ask("tc_mfuncno=504&tc_sfuncno=76&constlevel=1&index=11");
    ASSERT_TRUE(columns);
    std::vector<std::string> titles;
    for (bool more = columns->fetchFirst(); more && !columns->isEOF(); more = columns->fetchNext())
        titles.push_back(columns->toStringWithFieldName("Constdesc").value_or(""));
    ASSERT_GE(titles.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 4), (std::vector<std::string> { "要闻", "自选股", "操盘必读", "行业研究" }));

    auto categories = ask("tc_mfuncno=504&tc_sfuncno=77&constcode=1001&index=200");
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->rowsAffected(), 2);

    struct Case {
        int page;
        int rows;
    } cases[] = { { 1, 20 }, { 2, 20 }, { 3, 5 }, { 4, 0 } };
    for (const auto& c : cases) {
        auto page = ask("tc_mfuncno=504&tc_sfuncno=78&NewsCategory=100101|100102|&curpage=" + std::to_string(c.page) + "&pagerows=20&index=200");
        ASSERT_TRUE(page);
        EXPECT_FALSE(page->isError());
        EXPECT_EQ(page->rowsAffected(), c.rows) << c.page;
    }
    // Newest first, and every article served can then be read by its id.
    auto page = ask("tc_mfuncno=504&tc_sfuncno=78&NewsCategory=100301|&curpage=1&pagerows=20&index=202");
    ASSERT_EQ(page->rowsAffected(), 12);
    std::string newer = page->toStringWithFieldName("PUBDATE").value_or("");
    page->fetchNext();
    EXPECT_GT(newer, page->toStringWithFieldName("PUBDATE").value_or(""));
    auto article = ask("tc_mfuncno=504&tc_sfuncno=80&newsid=" + page->toStringWithFieldName("ID").value_or("") + "&eventype=1003");
    ASSERT_TRUE(article);
    EXPECT_FALSE(article->isError());
}

TEST_F(SimNewsTest, StockNewsHelpTextsAndErrors)
{
    auto stocks = ask("tc_mfuncno=504&tc_sfuncno=79&NewsCategory=100201|&Stocklist=600000|600000|000002&curpage=1&pagerows=20&index=201");
    ASSERT_TRUE(stocks);
    EXPECT_EQ(stocks->rowsAffected(), 4);
    auto none = ask("tc_mfuncno=504&tc_sfuncno=79&NewsCategory=100201|&Stocklist=&curpage=1&pagerows=20&index=201");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->rowsAffected(), 0);

    auto help = ask("tc_mfuncno=504&tc_sfuncno=5&alias=help_wxtx");
    ASSERT_TRUE(help);
    EXPECT_NE(help->toStringWithFieldName("cm_scont_cont").value_or("").find("投资需谨慎"), std::string::npos);

    for (const char* text : { "tc_mfuncno=504&tc_sfuncno=5&alias=nothing", "tc_mfuncno=504&tc_sfuncno=77&constcode=9999&index=200",
             "tc_mfuncno=504&tc_sfuncno=78&NewsCategory=100101|&curpage=0&pagerows=20&index=200" }) {
        auto reply = ask(text);
        ASSERT_TRUE(reply) << text;
        EXPECT_TRUE(reply->isError()) << text;
    }
}

} // namespace
