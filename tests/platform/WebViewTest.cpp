// Web views load pages over HTTP from a loopback server (or from an HTML text), tell their delegate in
// order, keep the page and show its readable text.
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/HTTPError.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWebView.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

class PageServer {
public:
    PageServer()
    {
        m_server.Get("/agreement", [](const httplib::Request&, httplib::Response& res) {
            // Each part of this page tests one rule of the text extraction: an entity in the
            // title, a tag inside a script string, a comment, a run of non-breaking spaces, table
            // cells, decimal and hexadecimal references, and an entity with no meaning.
            res.set_content("<html><head><title>现金宝协议 &amp; 说明</title><style>p{color:red}</style>"
                            "<script>var a = '<p>not shown</p>';</script></head>"
                            "<body><h1>服务协议</h1><!-- a note --><p>第一条&nbsp;&nbsp;甲方&lt;乙方&gt;</p>"
                            "<table><tr><td>年化</td><td>3.5&#37;</td></tr></table><p>&#x4E59;方&copy;&unknown;</p></body></html>",
                "text/html; charset=utf-8");
        });
        m_server.Get("/gbk", [](const httplib::Request&, httplib::Response& res) {
            // The response header names no charset, so the meta tag is the only hint for decoding
            // these bytes.
            auto body = utf8ToGb18030("<html><head><meta charset=\"gb2312\"></head><body>开户须知</body></html>");
            res.set_content(std::string(body->begin(), body->end()), "text/html");
        });
        // One request per connection: no worker stays waiting on an idle connection when the
        // server is stopped.
        m_server.set_keep_alive_max_count(1);
        // The port is bound before the thread starts, so url() is valid as soon as the constructor
        // returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~PageServer()
    {
        // stop() makes listen_after_bind() return; joining first would wait forever, and
        // destroying a thread that was not joined ends the process.
        m_server.stop();
        m_thread.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    httplib::Server m_server;
    int m_port { 0 };
    std::thread m_thread;
};

// Records the callbacks as text in the order they come; the suffix " loading" notes that
// isLoading() was still true inside the callback.
class WebLog : public UIWebViewDelegate {
public:
    bool shouldStartLoadWithRequest(UIWebView&, const NSURLRequest& request, UIWebViewNavigationType) override
    {
        events.push_back("shouldStart " + request.URL);
        return request.URL.find("refused") == std::string::npos;
    }
    void webViewDidStartLoad(UIWebView& web) override { events.push_back(web.isLoading() ? "didStart loading" : "didStart"); }
    void webViewDidFinishLoad(UIWebView& web) override { events.push_back(web.isLoading() ? "didFinish loading" : "didFinish"); }
    void didFailLoadWithError(UIWebView&, const NSError&) override { events.push_back("didFail"); }
    // Looks at the last event only. A refused load ends with "shouldStart", so it never counts as
    // settled.
    bool settled() const { return !events.empty() && (events.back().rfind("didFinish", 0) == 0 || events.back() == "didFail"); }
    std::vector<std::string> events;
};

struct WebViewTest : ::testing::Test {
    WebViewTest()
    {
        NSRunLoop::resetForTesting();
        HTTPClient::resetForTesting();
        web->setDelegate(log);
    }
    // The body runs before the members are destroyed, so the client is reset while the page server
    // is still up.
    ~WebViewTest() override { HTTPClient::resetForTesting(); }
    bool load(const std::string& url)
    {
        // The final event of an earlier load would make settled() true at once, so the log is
        // emptied first.
        log->events.clear();
        web->loadRequest(NSURLRequest::requestWithURL(url));
        return NSRunLoop::main().runUntil([this] { return log->settled(); }, 10);
    }

    PageServer server;
    std::shared_ptr<WebLog> log { std::make_shared<WebLog>() };
    std::shared_ptr<UIWebView> web { std::make_shared<UIWebView>(CGRectMake(0, 64, 320, 504)) };
};

TEST_F(WebViewTest, LoadsAPageAndShowsItsReadableText)
{
    web->setScalesPageToFit(true);
    ASSERT_TRUE(load(server.url("/agreement")));
    // "didFinish" without the suffix shows that the view has already left the loading state when
    // it tells its delegate.
    EXPECT_EQ(log->events, (std::vector<std::string> { "shouldStart " + server.url("/agreement"), "didStart loading", "didFinish" }));
    EXPECT_EQ(web->pageTitle(), "现金宝协议 & 说明");
    // The title, style, script and comment are gone, both cells share a line, two non-breaking
    // spaces become one space, &#x4E59; gives 乙, and the unknown entity stays as written.
    EXPECT_EQ(web->pageText(), "服务协议\n第一条 甲方<乙方>\n年化 3.5%\n乙方©&unknown;");
    EXPECT_NE(web->pageHTML().find("<h1>服务协议</h1>"), std::string::npos);
    EXPECT_EQ(web->request()->URL, server.url("/agreement"));
    web->layoutIfNeeded();
    // The text has four lines, so the content must be taller than 64, which is 16 for each line.
    EXPECT_GT(web->scrollView()->contentSize().height, 4 * 16);

    ASSERT_TRUE(load(server.url("/gbk")));
    EXPECT_EQ(web->pageText(), "开户须知") << "decoded from the charset the page names";
}

TEST_F(WebViewTest, RefusedStoppedAndFailedLoads)
{
    ASSERT_TRUE(load(server.url("/gbk")));
    // Sent without load(), which would wait out its limit because a refused request never settles.
    web->loadRequest(NSURLRequest::requestWithURL(server.url("/refused")));
    NSRunLoop::main().runUntilIdle();
    EXPECT_EQ(web->request()->URL, server.url("/gbk")) << "a refused load leaves the page as it was";
    EXPECT_EQ(web->pageText(), "开户须知");

    // A stopped load tells nothing more; a load from a port nobody listens on fails.
    log->events.clear();
    web->loadRequest(NSURLRequest::requestWithURL(server.url("/agreement")));
    web->stopLoading();
    NSRunLoop::main().runUntilIdle();
    EXPECT_FALSE(web->isLoading());
    // load() empties the log on entry, so a callback of the stopped load that came late would show
    // up as an extra event below.
    ASSERT_TRUE(load("http://127.0.0.1:1/nothing"));
    EXPECT_EQ(log->events, (std::vector<std::string> { "shouldStart http://127.0.0.1:1/nothing", "didStart loading", "didFail" }));
    // The failed page is not left blank: it shows the platform's failure text, not the page before it.
    EXPECT_EQ(web->pageText(), makeHTTPError(ConnectionFailureErrorType).domain);
    EXPECT_EQ(web->pageHTML(), "");
    web->layoutIfNeeded();
    // The scroll view may hold other kinds of view, hence the cast; the height check needs the
    // layout pass above and proves that the label takes up room.
    auto shown = std::find_if(web->scrollView()->subviews().begin(), web->scrollView()->subviews().end(), [](auto& view) {
        auto label = std::dynamic_pointer_cast<UILabel>(view);
        return label && label->text() == "网络故障,请刷新!" && label->frame().size.height > 0;
    });
    EXPECT_NE(shown, web->scrollView()->subviews().end());

    log->events.clear();
    // An HTML text goes through the same delegate calls as a request, with the base URL as its
    // address, and it finishes only once the run loop turns.
    web->loadHTMLString("<p>暂无数据</p>", "http://broker.example/");
    EXPECT_TRUE(web->isLoading());
    NSRunLoop::main().runUntilIdle();
    EXPECT_EQ(log->events, (std::vector<std::string> { "shouldStart http://broker.example/", "didStart loading", "didFinish" }));
    EXPECT_EQ(web->pageText(), "暂无数据");
}

TEST(WebViewText, TagsStrippedEntitiesDecoded)
{
    // References to zero, to a surrogate or past U+10FFFF become U+FFFD, the bytes EF BF BD.
    // Entities are decoded once, so "&amp;lt;" ends as "&lt;" and not "<", and one without its
    // semicolon stays as it is. An unclosed tag, script or comment swallows the rest of the text.
    const std::vector<std::pair<std::string, std::string>> cases = {
        { "", "" },
        { "纯文本", "纯文本" },
        { "a<br>b<br/>c", "a\nb\nc" },
        { "  多个   空格\n\t换行  ", "多个 空格 换行" },
        { "<ul><li>一</li><li>二</li></ul>", "一\n二" },
        { "&#20013;&#x56FD; &#0; &#xD800; &#99999999;", "中国 \xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD" },
        { "&amp;lt; &lt &", "&lt; &lt &" },
        { "<b>粗</b><i>斜</i>", "粗斜" },
        { "<p>未闭合的<a href=", "未闭合的" },
        { "<script>alert(1)", "" },
        { "x<!-- 注释", "x" },
        // A title is the page's name, never a line of it, wherever it stands.
        { "<html><title>esign.html</title><body><p>第一条</p></body></html>", "第一条" },
        { "<TITLE>说明</TITLE>正文", "正文" },
    };
    for (auto& [html, text] : cases)
        EXPECT_EQ(UIWebView::textOfHTML(html), text) << html;
}

}
