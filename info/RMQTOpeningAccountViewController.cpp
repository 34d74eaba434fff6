/*
 * Shows one web address under a loading overlay and keeps the page to web links. initUI() reads
 * m_url once, so the address has to be set before the view loads. The web view reports back
 * through the delegate methods: the spinner turns when a load starts, and the end of a load, good
 * or bad, stops it and takes the overlay away.
 */
#include "info/RMQTOpeningAccountViewController.h"

#include "info/RMQTAdsWebViewController.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIScreen.h"

void RMQTOpeningAccountViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    initUI();
}

void RMQTOpeningAccountViewController::initUI()
{
    CGSize screen = UIScreen::mainScreen().bounds().size;
    m_webView = std::make_shared<UIWebView>(CGRectMake(0, 0, screen.width, screen.height - 20 - 44));
    m_webView->setDelegate(sharedAs<UIWebViewDelegate>());
    m_webView->setScalesPageToFit(true);
    bool loadable = RMQTAdsWebViewController::isWebLink(m_url);
    if (loadable)
        m_webView->loadRequest(NSURLRequest::requestWithURL(m_url));
    view()->addSubview(m_webView);

    auto overlay = RMQTAdsWebViewController::loadingOverlay(view()->bounds().size, m_indicator);
    overlay->setTag(kOverlayTag);
    view()->addSubview(overlay);

    // Reported only now because the handler needs m_indicator and looks the overlay up by its tag;
    // called earlier, it would leave the overlay on screen.
    if (!loadable)
        didFailLoadWithError(*m_webView, NSError { "NSURLErrorDomain", -1002, "unsupported URL" });
}

void RMQTOpeningAccountViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    setDrawerGesturesEnabled(true);
    AnalyticsClient::shared().beginLogPageView(kPageName);
    setNavigationLeftButton2();
}

void RMQTOpeningAccountViewController::viewWillDisappear(bool animated)
{
    setDrawerGesturesEnabled(false);
    AnalyticsClient::shared().endLogPageView(kPageName);
    KAVViewControllers::viewWillDisappear(animated);
}

bool RMQTOpeningAccountViewController::shouldStartLoadWithRequest(UIWebView&, const NSURLRequest& request, UIWebViewNavigationType)
{
    // The same test as in initUI(), so links followed inside the page are held to it as well.
    return RMQTAdsWebViewController::isWebLink(request.URL);
}

void RMQTOpeningAccountViewController::webViewDidStartLoad(UIWebView&)
{
    m_indicator->startAnimating();
}

void RMQTOpeningAccountViewController::webViewDidFinishLoad(UIWebView&)
{
    m_indicator->stopAnimating();
    // Absent once a first load has ended, so later loads pass over this.
    if (auto overlay = view()->viewWithTag(kOverlayTag))
        overlay->removeFromSuperview();
}

void RMQTOpeningAccountViewController::didFailLoadWithError(UIWebView&, const NSError&)
{
    m_failureNotice = std::make_shared<UIAlertView>("", "加载出错", std::weak_ptr<UIAlertViewDelegate>(), "");
    m_failureNotice->show();
    m_indicator->stopAnimating();
    if (auto overlay = view()->viewWithTag(kOverlayTag))
        overlay->removeFromSuperview();
    m_failureNotice->dismissWithClickedButtonIndex(0, true);
}
