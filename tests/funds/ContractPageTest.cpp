// The contract web page: the address escaped as UTF-8 and loaded once into a web view on the root view,
// every served document beginning with its text, an address that is no web address left unloaded, and the
// trade time-out shown over it.
#include "platform/ui/UIWebView.h"
#include "sim/SimContentServer.h"
#include "tests/funds/FundFixture.h"
#include "trade/kit/RMQTContractDetailViewController.h"

namespace {

// Drives the contract page through real pushes on the navigation stack and reads back what its web
// view requested and displays. openPage is the way in for each test: it builds the page from an
// address, pushes it and returns after waiting for loading to end, so the checks that follow can
// read the view directly. Tests that open several pages in a loop pop each one before the next.
class ContractPageTest : public FundFixture {
protected:
    // The wait needs the web view to exist and not be loading, so it also ends for an address that
    // starts no load.
    std::shared_ptr<RMQTContractDetailViewController> openPage(const std::string& url, const std::string& title = "产品说明书")
    {
        auto page = RMQTContractDetailViewController::initWithURL(url);
        page->setTitle(title);
        stack()->pushViewController(page, false);
        harness.runUntil([&] { return page->m_webView() && !page->m_webView()->isLoading(); });
        harness.runUntilIdle();
        return page;
    }
};

}

TEST_F(ContractPageTest, AnAddressWithChineseAndSpacesLoadsEscaped)
{
    const std::string address = contentBase() + "/" + SimContentServer::kProductPage;
    auto page = openPage(address);
    auto web = page->m_webView();
    ASSERT_TRUE(web);
    ASSERT_TRUE(web->request());
    // Each UTF-8 byte outside ASCII becomes its own %XX: 产 is E4 BA A7, hence %E4%BA%A7, and the
    // space is %20, while the slashes stay.
    EXPECT_EQ(web->request()->URL, contentBase() + "/docs/%E4%BA%A7%E5%93%81%20%E8%AF%B4%E6%98%8E%E4%B9%A6.html");
    EXPECT_EQ(page->myURL(), address);
    EXPECT_EQ(web->pageText(), UIWebView::textOfHTML(SimContentServer::documentPage("产品 说明书.html")));
    // Full width under the bars, on the root view, scaled to fit.
    EXPECT_EQ(web->superview(), page->view().get());
    EXPECT_EQ(web->frame(), CGRectMake(0, 0, 320, 568 - 64));
    EXPECT_TRUE(web->scalesPageToFit());
    EXPECT_EQ(page->m_flagForTradeTimeOut, 1);
    harness.screenshot("fund-contract-page");
}

TEST_F(ContractPageTest, EveryServedDocumentBeginsWithItsTextNotItsFileName)
{
    std::vector<std::string> pages { SimContentServer::kSignatureAgreementPage, SimContentServer::kRiskPage, SimContentServer::kProductPage,
        SimContentServer::kContractPage, SimContentServer::kFastAgreementPage };
    for (const auto& document : desk().cashProduct().documents)
        pages.push_back(document.page);
    for (const std::string& path : pages) {
        SCOPED_TRACE(path);
        // The document's name is what follows the last slash, docs/a.html giving a.html; with no
        // slash npos + 1 wraps to 0 and the whole path is kept.
        const std::string name = path.substr(path.rfind('/') + 1);
        auto page = openPage(contentBase() + "/" + path, SimContentServer::document(name).title);
        const std::string shown = page->m_webView()->pageText();
        EXPECT_EQ(shown.substr(0, shown.find('\n')), SimContentServer::document(name).paragraphs.front());
        EXPECT_EQ(shown.find(name), std::string::npos);
        EXPECT_EQ(page->m_webView()->pageTitle(), SimContentServer::document(name).title);
        if (path == SimContentServer::kRiskPage)
            harness.screenshot("fund-contract-page-risk");
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(ContractPageTest, AnAddressThatIsNoWebAddressLeavesThePageEmpty)
{
    // Empty, a script scheme, and a relative path with no scheme or host.
    for (const std::string& address : { std::string(), std::string("javascript:alert(1)"), std::string("docs/esign.html") }) {
        SCOPED_TRACE(address);
        auto page = openPage(address);
        EXPECT_FALSE(page->m_webView()->request());
        EXPECT_TRUE(page->m_webView()->pageText().empty());
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(ContractPageTest, TheTradeTimeOutShowsTheReLoginBoxOverThePageAtOnce)
{
    app->setHasLoginStockTrade(true);
    auto page = openPage(contentBase() + "/" + SimContentServer::kRiskPage);
    // Started afresh here, so the time spent opening the page does not count towards the time-out.
    KAVNetwork::shareNetwork().startFreshTimer();
    // One second past thirty minutes, 30 * 60 + 1.
    harness.wait(1801);
    EXPECT_TRUE(harness.findLabel("您已经30分钟未操作，请重新登录!"));
    // The box lies over the page without becoming the top screen itself.
    EXPECT_EQ(harness.topScreen(), page.get());
    harness.screenshot("fund-contract-page-timeout");
}
