#include "platform/net/NSURL.h"

#include <gtest/gtest.h>

TEST(NSURLTest, AcceptsAbsoluteLinksAndReadsSchemeAndHost)
{
    auto url = NSURL::URLWithString("HTTPS://user@m.example.com:8443/path?a=1&b=%E4%B8%AD#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, "https");
    EXPECT_EQ(url->host, "m.example.com");
    auto mail = NSURL::URLWithString("mailto:someone@example.com");
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->host, "");
}

TEST(NSURLTest, WebAddressesAreHttpOrHttpsWithHost)
{
    struct Case {
        const char* text;
        bool web;
    } cases[] = {
        { "http://127.0.0.1:8080/ads/news.html", true },
        { "https://m.example.com", true },
        { "", false },
        { "www.example.com/page", false },          // no scheme
        { "/ads/news.html", false },                // relative
        { "javascript:alert(1)", false },            // not a web scheme
        { "file:///etc/passwd", false },
        { "http:///path", false },                   // no host
        { "http://exa mple.com", false },           // a space
        { "http://example.com/%zz", false },         // broken escape
        { "http://example.com/\xe4\xb8\xad", false }, // raw non-ASCII
        { "1http://example.com", false },            // scheme must start with a letter
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSURL::isWebAddress(c.text), c.web) << c.text;
}
