/*
 * Checks URL parsing, the test for web addresses and percent escaping on fixed strings. The last
 * test ties them together: text with an http scheme must pass isWebAddress once escaped, and a
 * second escape must leave it unchanged.
 */
#include "platform/net/NSURL.h"

#include <gtest/gtest.h>

TEST(NSURLTest, AcceptsAbsoluteLinksAndReadsSchemeAndHost)
{
    auto url = NSURL::URLWithString("HTTPS://user@m.example.com:8443/path?a=1&b=%E4%B8%AD#top");
    ASSERT_TRUE(url);
    // The scheme comes back in lower case, and the host without the user before "@" or the port
    // after ":".
    EXPECT_EQ(url->scheme, "https");
    EXPECT_EQ(url->host, "m.example.com");
    auto mail = NSURL::URLWithString("mailto:someone@example.com");
    ASSERT_TRUE(mail);
    // A link without "//" still parses; its host is empty rather than the part after "@".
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

TEST(NSURLTest, PercentEscapingWritesWhatAURLMayNotHoldAsUTF8Bytes)
{
    struct Case {
        // A std::string and not a const char*, because one case holds a zero byte: its explicit
        // length of 3 keeps the "b" that a plain C string would lose.
        std::string text;
        std::string escaped;
    };
    const Case cases[] = {
        { "http://h/docs/产品 说明书.html", "http://h/docs/%E4%BA%A7%E5%93%81%20%E8%AF%B4%E6%98%8E%E4%B9%A6.html" },
        { "http://h/a?x=1&y=2#top", "http://h/a?x=1&y=2#top" },
        // Escapes already there stay; a lone "%" is escaped itself.
        { "http://h/a%20b", "http://h/a%20b" },
        { "http://h/100%", "http://h/100%25" },
        { "http://h/%zz", "http://h/%25zz" },
        { "http://h/\"<>\\^`{|}", "http://h/%22%3C%3E%5C%5E%60%7B%7C%7D" },
        { std::string("a\0b", 3), "a%00b" },
        { "", "" },
    };
    for (const auto& c : cases) {
        const std::string escaped = NSURL::stringByAddingPercentEscapes(c.text);
        EXPECT_EQ(escaped, c.escaped) << c.text;
        // What comes out reads as a URL, and escaping it again changes nothing.
        if (!c.text.empty() && NSURL::schemeOf(c.text) == "http")
            EXPECT_TRUE(NSURL::isWebAddress(escaped)) << escaped;
        // For example "100%" becomes "100%25"; the second pass sees "%25" as an escape already
        // there and does not turn it into "%2525".
        EXPECT_EQ(NSURL::stringByAddingPercentEscapes(escaped), escaped);
    }
}
