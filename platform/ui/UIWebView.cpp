/*
 * Loads a page over HTTP or from a given HTML string, reduces it to plain text and puts that text
 * in one label inside a scroll view. Both kinds of load meet in begin, which asks the delegate,
 * stops the load before it and takes the current load number. Posted blocks and transfer callbacks
 * carry that number and a lifetime token, and do nothing once either is out of date. Success goes
 * through decodeBody and show, failure through showFailure; both leave the label to be measured in
 * the next layout pass.
 */
#include "platform/ui/UIWebView.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/net/HTTPRequest.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

namespace {

constexpr double kPageMargin = 8;

// Works byte by byte and keeps the length, so an offset found in the lowered copy is also right in
// the original. The unsigned char parameter matters, since tolower is undefined for negative
// values such as UTF-8 bytes held in a signed char.
std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

void appendUtf8(std::string& out, uint32_t code)
{
    // Zero, surrogates and values past the Unicode range become U+FFFD first, so the branches
    // below encode valid code points. For instance 0xA9 takes the two-byte branch and gives C2 A9.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// Decodes the character references of a run of text; one not understood stays as written.
std::string decodeEntities(std::string_view text)
{
    // The transparent comparator lets find take a string_view without building a string. Names
    // match case-sensitively, and nbsp maps to an ordinary space, so textOfHTML collapses it with
    // its neighbours.
    static const std::map<std::string, uint32_t, std::less<>> named = {
        { "amp", '&' }, { "lt", '<' }, { "gt", '>' }, { "quot", '"' }, { "apos", '\'' }, { "nbsp", ' ' },
        { "copy", 0xA9 }, { "reg", 0xAE }, { "yen", 0xA5 }, { "middot", 0xB7 }, { "hellip", 0x2026 },
        { "mdash", 0x2014 }, { "ndash", 0x2013 }, { "laquo", 0xAB }, { "raquo", 0xBB }, { "ldquo", 0x201C },
        { "rdquo", 0x201D }, { "lsquo", 0x2018 }, { "rsquo", 0x2019 }, { "times", 0xD7 }, { "divide", 0xF7 },
        { "deg", 0xB0 }, { "bull", 0x2022 }, { "emsp", 0x2003 }, { "ensp", 0x2002 },
    };
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        size_t end = text.find(';', i + 1);
        // A semicolon more than 12 characters on does not belong to this ampersand, which is then
        // plain text; names can thus have up to 11 characters.
        if (end == std::string_view::npos || end - i > 12) {
            out += text[i++];
            continue;
        }
        std::string_view name = text.substr(i + 1, end - i - 1);
        bool decoded = false;
        if (name.size() > 1 && name[0] == '#') {
            bool hex = name[1] == 'x' || name[1] == 'X';
            std::string_view digits = name.substr(hex ? 2 : 1);
            uint32_t code = 0;
            bool valid = !digits.empty();
            for (char c : digits) {
                int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                    : hex && std::isxdigit(static_cast<unsigned char>(c)) ? std::tolower(c) - 'a' + 10
                                                                            : -1;
                if (v < 0) {
                    valid = false;
                    break;
                }
                // The cap keeps a long digit run from wrapping around: the largest next step,
                // 0x110000 * 16 + 15, still fits in 32 bits. A capped value is out of range, so
                // appendUtf8 writes U+FFFD.
                code = std::min<uint32_t>(code * (hex ? 16 : 10) + v, 0x110000);
            }
            if (valid) {
                appendUtf8(out, code);
                decoded = true;
            }
        } else if (auto it = named.find(name); it != named.end()) {
            appendUtf8(out, it->second);
            decoded = true;
        }
        // On failure just the ampersand is copied and scanning resumes right behind it, so
        // "&&amp;" gives "&&". Decoded output is not scanned again: "&amp;lt;" gives "&lt;".
        if (decoded)
            i = end + 1;
        else
            out += text[i++];
    }
    return out;
}

// Expects a lower-case name, as textOfHTML passes it.
bool isBlockTag(const std::string& name)
{
    static const char* const blocks[] = { "p", "div", "br", "li", "tr", "h1", "h2", "h3", "h4", "h5", "h6", "table", "ul", "ol",
        "section", "article", "header", "footer", "hr", "dt", "dd", "blockquote", "pre", "form", "body", "html", "nav" };
    return std::any_of(std::begin(blocks), std::end(blocks), [&](const char* b) { return name == b; });
}

// The page's characters as UTF-8: the charset named in the reply or the page, else UTF-8.
std::string decodeBody(const Bytes& body, const std::string& contentType)
{
    std::string raw(body.begin(), body.end());
    std::string head = lower(contentType) + " " + lower(std::string_view(raw).substr(0, 1024));
    // The prefix covers gb2312, gbk and gb18030; GB18030 extends the other two, so one decoder
    // serves them. If the conversion yields nothing, the bytes are returned as they came.
    bool chinese = head.find("charset=gb") != std::string::npos || head.find("charset=\"gb") != std::string::npos;
    if (chinese) {
        if (auto text = gb18030ToUtf8(body))
            return *text;
    }
    return raw;
}

}

UIWebView::UIWebView()
    : UIWebView(CGRectMake(0, 0, 320, 480))
{
}

UIWebView::UIWebView(const CGRect& frame)
    : UIView(frame)
    , m_scroll(std::make_shared<UIScrollView>(CGRectMake(0, 0, frame.size.width, frame.size.height)))
    , m_label(std::make_shared<UILabel>())
{
    setBackgroundColor(UIColor::whiteColor());
    m_scroll->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_scroll->setAlwaysBounceVertical(true);
    m_label->setNumberOfLines(0);
    m_label->setFont(UIFont::systemFontOfSize(16));
    m_label->setLineBreakMode(NSLineBreakByWordWrapping);
    m_scroll->addSubview(m_label);
    addSubview(m_scroll);
}

UIWebView::~UIWebView()
{
    if (m_transfer)
        m_transfer->cancel();
}

void UIWebView::loadRequest(const NSURLRequest& request)
{
    begin(request, std::nullopt);
}

void UIWebView::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    begin(NSURLRequest::requestWithURL(baseURL.empty() ? "about:blank" : baseURL), html);
}

// Goes through begin again, so the delegate can refuse a reload too. A page given as a string is
// shown again from its kept source without a transfer; before any load this does nothing.
void UIWebView::reload()
{
    if (m_request)
        begin(*m_request, m_htmlSource);
}

void UIWebView::stopLoading()
{
    // The new number makes blocks already posted for the old load stale, even where there is no
    // transfer to cancel.
    ++m_load;
    m_loading = false;
    if (m_transfer) {
        // The member is emptied before cancel runs, and the handlers are removed first so that
        // cancelling is not reported as a failure.
        auto transfer = std::move(m_transfer);
        transfer->setCompletionBlock({});
        transfer->setFailedBlock({});
        transfer->cancel();
    }
}

void UIWebView::begin(const NSURLRequest& request, std::optional<std::string> html)
{
    // Holds a shared view alive while the delegate runs, since the delegate may drop the last
    // other reference to it.
    auto keep = weak_from_this().lock();
    if (auto d = delegate(); d && !d->shouldStartLoadWithRequest(*this, request, UIWebViewNavigationType::Other))
        return;
    // Comes after the delegate's answer, so a refused load leaves the current one running. It also
    // advances m_load: if that was 4, this load is 5 and news for 4 is dropped.
    stopLoading();
    m_request = request;
    m_htmlSource = html;
    m_loading = true;
    uint64_t load = m_load;
    std::weak_ptr<void> alive = lifetimeToken();
    // The delegate hears of the start after the call that began the load, as on the platform.
    NSRunLoop::main().post([this, alive, load] {
        // The token is tested first, because m_load may not be read once the view is gone.
        if (alive.expired() || load != m_load)
            return;
        if (auto d = delegate())
            d->webViewDidStartLoad(*this);
    });
    if (html) {
        // The block owns a copy of the text, as the parameter is gone by the time it runs. Until
        // then isLoading stays true, as it does for a transfer.
        NSRunLoop::main().post([this, alive, load, page = *html] {
            if (alive.expired() || load != m_load)
                return;
            m_loading = false;
            show(page);
            if (auto d = delegate())
                d->webViewDidFinishLoad(*this);
        });
        return;
    }
    auto transfer = HTTPRequest::requestWithURL(request.URL);
    transfer->setRequestMethod(request.HTTPMethod);
    for (auto& [name, value] : request.allHTTPHeaderFields)
        transfer->addRequestHeader(name, value);
    if (!request.HTTPBody.empty())
        transfer->setPostBody(request.HTTPBody);
    // Set again after the body, so the request's own method stands whatever setting a body does to
    // it.
    transfer->setRequestMethod(request.HTTPMethod);
    transfer->setTimeOutSeconds(request.timeoutInterval);
    // Captures a weak token and not a shared pointer, so a pending transfer does not keep the view
    // alive.
    transfer->setCompletionBlock([this, alive, load](const std::shared_ptr<HTTPRequest>& t) {
        if (!alive.expired())
            finished(t, load);
    });
    transfer->setFailedBlock([this, alive, load](const std::shared_ptr<HTTPRequest>& t) {
        if (!alive.expired())
            failed(t, load);
    });
    // Stored before the start, so a callback arriving during the start call finds the member set
    // and its reset is not undone afterwards.
    m_transfer = transfer;
    transfer->startAsynchronous();
}

void UIWebView::finished(const std::shared_ptr<HTTPRequest>& transfer, uint64_t load)
{
    if (load != m_load)
        return;
    auto keep = weak_from_this().lock();
    // The state is cleared before the delegate is told, so a new load begun from inside that call
    // keeps its own transfer and loading flag.
    m_transfer.reset();
    m_loading = false;
    show(decodeBody(transfer->responseData(), transfer->responseHeader("Content-Type").value_or("")));
    if (auto d = delegate())
        d->webViewDidFinishLoad(*this);
}

void UIWebView::failed(const std::shared_ptr<HTTPRequest>& transfer, uint64_t load)
{
    if (load != m_load)
        return;
    auto keep = weak_from_this().lock();
    m_transfer.reset();
    m_loading = false;
    NSError error = transfer->error().value_or(NSError { "网络连接失败", -1, transfer->url() });
    // As on the phone, a page that cannot be loaded shows the platform's failure text, never a blank page.
    showFailure(error);
    if (auto d = delegate())
        d->didFailLoadWithError(*this, error);
}

void UIWebView::show(const std::string& html)
{
    m_html = html;
    m_title = titleOfHTML(html);
    m_text = textOfHTML(html);
    m_label->setText(m_text);
    m_scroll->setContentOffset(m_scroll->minimumContentOffset());
    setNeedsLayout();
}

// The old page's HTML and title go, so the accessors do not report them beside the failure text,
// which is taken from the error's domain. The request is kept, so reload can try again.
void UIWebView::showFailure(const NSError& error)
{
    m_html.clear();
    m_title.clear();
    m_text = error.domain;
    m_label->setText(m_text);
    m_scroll->setContentOffset(m_scroll->minimumContentOffset());
    setNeedsLayout();
}

void UIWebView::layoutSubviews()
{
    // A 320-point view gives a label 304 wide; text 100 high then makes the content 116 high. The
    // clamp covers views narrower than both margins, and the huge height below leaves the text
    // free to grow.
    double width = std::max(0.0, bounds().size.width - 2 * kPageMargin);
    CGSize size = m_label->sizeThatFits(CGSizeMake(width, 1e7));
    m_label->setFrame(CGRectMake(kPageMargin, kPageMargin, width, size.height));
    m_scroll->setContentSize(CGSizeMake(bounds().size.width, size.height + 2 * kPageMargin));
}

// Searches the lowered copy but cuts from the original, so the title keeps its case. Running it
// through textOfHTML decodes and trims it: "<TITLE>A &amp; B</TITLE>" gives "A & B". Without a
// complete opening tag and a closing one the result is empty.
std::string UIWebView::titleOfHTML(const std::string& html)
{
    std::string low = lower(html);
    size_t open = low.find("<title");
    if (open == std::string::npos)
        return {};
    size_t start = low.find('>', open);
    size_t end = start == std::string::npos ? std::string::npos : low.find("</title", start);
    if (end == std::string::npos)
        return {};
    std::string title = textOfHTML(html.substr(start + 1, end - start - 1));
    return title;
}

// One pass over the tags builds the text and a second trims it. "<p>Hi <b>there</b></p><p>Bye"
// becomes "Hi there", a break, then "Bye": inline tags vanish, and the closing and opening p share
// one break.
std::string UIWebView::textOfHTML(const std::string& html)
{
    std::string low = lower(html);
    // Text with breaks marked by '\n'; runs of white space become one space.
    std::string out;
    auto addText = [&out](std::string_view text) {
        // Decoding comes before collapsing, so a space written as a reference merges too. Tags are
        // already split off here, so a decoded "<" stays text. The last character of out is the
        // state, which collapses runs across tags as well.
        std::string decoded = decodeEntities(text);
        for (char c : decoded) {
            bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
            if (space) {
                if (!out.empty() && out.back() != ' ' && out.back() != '\n')
                    out += ' ';
            } else {
                out += c;
            }
        }
    };
    auto addBreak = [&out] {
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        if (!out.empty() && out.back() != '\n')
            out += '\n';
    };
    size_t i = 0;
    while (i < html.size()) {
        size_t lt = html.find('<', i);
        if (lt == std::string::npos) {
            addText(std::string_view(html).substr(i));
            break;
        }
        addText(std::string_view(html).substr(i, lt - i));
        // Handled before the general tag search, because a ">" inside a comment must not end it.
        // An unclosed comment swallows the rest of the page.
        if (low.compare(lt, 4, "<!--") == 0) {
            size_t end = low.find("-->", lt + 4);
            i = end == std::string::npos ? html.size() : end + 3;
            continue;
        }
        size_t gt = html.find('>', lt);
        if (gt == std::string::npos) {
            // A tag never closed: the rest is not text.
            break;
        }
        // Steps over the slash of a closing tag; the name then ends at the first character that is
        // not a letter or digit. "<br/>" gives "br", and a doctype gives an empty name that
        // matches nothing.
        size_t nameStart = lt + 1 + (lt + 1 < html.size() && html[lt + 1] == '/' ? 1 : 0);
        size_t nameEnd = nameStart;
        while (nameEnd < gt && std::isalnum(static_cast<unsigned char>(html[nameEnd])))
            ++nameEnd;
        std::string name = low.substr(nameStart, nameEnd - nameStart);
        i = gt + 1;
        bool closing = html[lt + 1] == '/';
        if (!closing && (name == "script" || name == "style" || name == "head" || name == "title")) {
            // Their content is not shown, a title outside the head neither; the title is read separately.
            size_t end = low.find("</" + name, i);
            // Jumping past the closing tag keeps any "<" in a script from being read as markup. If
            // that tag or its ">" is absent, the scan ends here.
            i = end == std::string::npos ? html.size() : low.find('>', end) == std::string::npos ? html.size() : low.find('>', end) + 1;
            continue;
        }
        // Blocks break the line at their opening and closing tags alike, while a cell adds one
        // space before itself, so "<td>A</td><td>B</td>" reads "A B".
        if (isBlockTag(name))
            addBreak();
        else if ((name == "td" || name == "th") && !closing && !out.empty() && out.back() != '\n' && out.back() != ' ')
            out += ' ';
    }
    // Trim around the breaks and at both ends.
    std::string result;
    for (char c : out) {
        if (c == ' ' && (result.empty() || result.back() == '\n'))
            continue;
        if (c == '\n') {
            while (!result.empty() && result.back() == ' ')
                result.pop_back();
            if (result.empty() || result.back() == '\n')
                continue;
        }
        result += c;
    }
    while (!result.empty() && (result.back() == ' ' || result.back() == '\n'))
        result.pop_back();
    return result;
}
