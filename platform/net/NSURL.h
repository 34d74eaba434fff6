#pragma once
// A link text read as an absolute URL: nothing unless the text is made only of the characters a URL may
// hold (percent escapes complete) and starts with a scheme; the host is what follows "//" up to the path,
// without user and port.
#include <optional>
#include <string>
#include <string_view>

struct NSURL {
    std::string absoluteString;
    std::string scheme; // lower case
    std::string host;

    static std::optional<NSURL> URLWithString(std::string_view text);
    // An absolute http or https address with a host.
    static bool isWebAddress(std::string_view text);
    // The text with every byte a URL may not hold written as "%XX" of its UTF-8 (spaces, Chinese, quotes);
    // the URL's own punctuation and complete escapes stay, so an escaped address escapes to itself.
    static std::string stringByAddingPercentEscapes(std::string_view text);
    // The scheme of a link ("scheme:...") in lower case, whatever follows it; empty when it has none.
    static std::string schemeOf(std::string_view text);
};
