#pragma once
// A page from the web (or an HTML text), loaded through the HTTP client and shown as its readable
// text: tags stripped, scripts, styles and the title dropped, entities decoded, blocks on lines of their
// own, in a scrolling view; a load that fails shows the failure's text instead. The delegate may refuse a
// load and hears it start, finish or fail, always on the main loop after the call that began it. Main
// thread only.
#include "platform/foundation/NSError.h"
#include "platform/net/NSURLRequest.h"
#include "platform/ui/UIView.h"

#include <memory>
#include <optional>
#include <string>

class HTTPRequest;
class UILabel;
class UIScrollView;
class UIWebView;

enum class UIWebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

class UIWebViewDelegate {
public:
    virtual ~UIWebViewDelegate() = default;
    virtual bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType navigationType) { return true; }
    virtual void webViewDidStartLoad(UIWebView& webView) { }
    virtual void webViewDidFinishLoad(UIWebView& webView) { }
    virtual void didFailLoadWithError(UIWebView& webView, const NSError& error) { }
};

class UIWebView : public UIView {
public:
    UIWebView();
    explicit UIWebView(const CGRect& frame);
    ~UIWebView() override;

    std::shared_ptr<UIWebViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<UIWebViewDelegate> delegate) { m_delegate = std::move(delegate); }

    // Stops what is loading and loads the request (unless the delegate refuses it).
    void loadRequest(const NSURLRequest& request);
    // Shows the HTML text as a page whose address is the base URL.
    void loadHTMLString(const std::string& html, const std::string& baseURL = {});
    void reload();
    // Stops the transfer; the delegate hears nothing more of it.
    void stopLoading();
    bool isLoading() const { return m_loading; }

    // The request of the page shown or loading.
    const std::optional<NSURLRequest>& request() const { return m_request; }
    // The page kept: its HTML text (UTF-8), its title and the text shown (after a failed load: no page,
    // the failure's text).
    const std::string& pageHTML() const { return m_html; }
    const std::string& pageTitle() const { return m_title; }
    const std::string& pageText() const { return m_text; }

    bool scalesPageToFit() const { return m_scalesPageToFit; }
    void setScalesPageToFit(bool on) { m_scalesPageToFit = on; }
    const std::shared_ptr<UIScrollView>& scrollView() const { return m_scroll; }

    // The readable text of an HTML page, and its title.
    static std::string textOfHTML(const std::string& html);
    static std::string titleOfHTML(const std::string& html);

    void layoutSubviews() override;

private:
    void begin(const NSURLRequest& request, std::optional<std::string> html);
    void show(const std::string& html);
    void showFailure(const NSError& error);
    void finished(const std::shared_ptr<HTTPRequest>& transfer, uint64_t load);
    void failed(const std::shared_ptr<HTTPRequest>& transfer, uint64_t load);

    std::weak_ptr<UIWebViewDelegate> m_delegate;
    std::optional<NSURLRequest> m_request;
    std::optional<std::string> m_htmlSource;
    std::shared_ptr<HTTPRequest> m_transfer;
    // Counts loads, so news of one that was stopped or replaced is dropped.
    uint64_t m_load { 0 };
    bool m_loading { false };
    bool m_scalesPageToFit { false };
    std::string m_html;
    std::string m_title;
    std::string m_text;
    std::shared_ptr<UIScrollView> m_scroll;
    std::shared_ptr<UILabel> m_label;
};
