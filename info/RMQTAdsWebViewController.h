#pragma once
// The web page (详情) for a link: adverts, the report grid's and watch-list's stock advert, and a message's
// full article. Loads its link once, when its view is built, under a dimming overlay with a spinner that
// goes with the first finished or failed load. Only http and https links are loaded; any other fails like
// a page that does not load. Main thread only.
#include "platform/ui/UIWebView.h"
#include "shell/KAVViewControllers.h"
#include "shell/ShellNeighbours.h"

#include <memory>
#include <string>

class UIActivityIndicatorView;

class RMQTAdsWebViewController : public KAVViewControllers, public RMQTAdsWebViewControllerServices, public UIWebViewDelegate {
public:
    void viewDidLoad() override;

    const std::string& strWapURL() const { return m_strWapURL; }
    void setStrWapURL(const std::string& url) override { m_strWapURL = url; }

    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType navigationType) override;
    void webViewDidStartLoad(UIWebView& webView) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const NSError& error) override;

    // Whether the page loads the link: an http or https address.
    static bool isWebLink(const std::string& url);
    // The dimming view shown while a page loads (black at alpha 0.3, of the size given) with a white
    // 32 x 32 spinner, not yet turning, in its centre.
    static std::shared_ptr<UIView> loadingOverlay(CGSize size, std::shared_ptr<UIActivityIndicatorView>& spinner);

    const std::shared_ptr<UIWebView>& webView() const { return m_webView; }
    // The dimming overlay; null once removed.
    const std::shared_ptr<UIView>& overlay() const { return m_view; }
    const std::shared_ptr<UIActivityIndicatorView>& activityIndicator() const { return m_activityIndicator; }

private:
    void removeOverlay();

    std::string m_strWapURL;
    std::shared_ptr<UIWebView> m_webView;
    std::shared_ptr<UIView> m_view;
    std::shared_ptr<UIActivityIndicatorView> m_activityIndicator;
};
