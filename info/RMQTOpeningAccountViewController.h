#pragma once
// The wealth-mall web page (理财商城), a top-level screen: loads the address given before its view is
// built, under a dimming overlay (tag 103) with a spinner that goes with the first finished or failed
// load; a failure only flashes "加载出错". Only http and https addresses are loaded. Main thread only.
#include "platform/ui/UIWebView.h"
#include "shell/KAVViewControllers.h"
#include "shell/ShellNeighbours.h"

#include <memory>
#include <string>

class UIActivityIndicatorView;

class RMQTOpeningAccountViewController : public KAVViewControllers, public RMQTOpeningAccountViewControllerServices,
                                         public UIWebViewDelegate {
public:
    static constexpr int kOverlayTag = 103;
    static constexpr const char* kPageName = "理财商城/自助开户";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void initUI();

    const std::string& m_wapUrl() const { return m_url; }
    void setM_wapUrl(const std::string& url) override { m_url = url; }

    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType navigationType) override;
    void webViewDidStartLoad(UIWebView& webView) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const NSError& error) override;

    const std::shared_ptr<UIWebView>& webView() const { return m_webView; }
    const std::shared_ptr<UIActivityIndicatorView>& m_activityIndicator() const { return m_indicator; }
    // The notice of the last failed load (already dismissed: it only flashes).
    const std::shared_ptr<UIAlertView>& failureNotice() const { return m_failureNotice; }

private:
    std::string m_url;
    std::shared_ptr<UIWebView> m_webView;
    std::shared_ptr<UIActivityIndicatorView> m_indicator;
    std::shared_ptr<UIAlertView> m_failureNotice;
};
