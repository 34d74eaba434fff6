/*
 * Shows one web page under a dimmed overlay with a spinner until loading ends. viewDidLoad builds
 * the web view and overlay, then starts the load or goes straight to the failure handler;
 * finishing and failing both stop the spinner and remove the overlay.
 */
#include "info/RMQTAdsWebViewController.h"

#include "network/SharedFunctions.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIScreen.h"

#include <algorithm>
#include <cctype>

bool RMQTAdsWebViewController::isWebLink(const std::string& url)
{
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return (lower.starts_with("http://") && url.size() > 7) || (lower.starts_with("https://") && url.size() > 8);
}

std::shared_ptr<UIView> RMQTAdsWebViewController::loadingOverlay(CGSize size, std::shared_ptr<UIActivityIndicatorView>& spinner)
{
    auto overlay = std::make_shared<UIView>(CGRectMake(0, 0, size.width, size.height));
    overlay->setBackgroundColor(UIColor::blackColor());
    overlay->setAlpha(0.3);
    spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::White);
    spinner->setFrame(CGRectMake(0, 0, 32, 32));
    spinner->setCenter(CGPointMake(size.width / 2, size.height / 2));
    overlay->addSubview(spinner);
    return overlay;
}

void RMQTAdsWebViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setTitle("详情");
    setNavigationBackButton();
    CGSize size = contentView->bounds().size;

    m_webView = std::make_shared<UIWebView>(CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, size.height));
    m_webView->setScalesPageToFit(true);
    m_webView->setDelegate(sharedAs<UIWebViewDelegate>());
    contentView->addSubview(m_webView);

    // Added after the web view so that it lies on top, and created before loading because the
    // failure path below uses the spinner at once.
    m_view = loadingOverlay(size, m_activityIndicator);
    contentView->addSubview(m_view);

    if (isWebLink(m_strWapURL))
        m_webView->loadRequest(NSURLRequest::requestWithURL(m_strWapURL));
    else
        didFailLoadWithError(*m_webView, NSError { "NSURLErrorDomain", -1002, "unsupported URL" });
}

bool RMQTAdsWebViewController::shouldStartLoadWithRequest(UIWebView&, const NSURLRequest& request, UIWebViewNavigationType)
{
    // Applies the same http/https test to requests the web view asks about, so other schemes are
    // refused.
    return isWebLink(request.URL);
}

void RMQTAdsWebViewController::webViewDidStartLoad(UIWebView&)
{
    m_activityIndicator->startAnimating();
}

void RMQTAdsWebViewController::webViewDidFinishLoad(UIWebView&)
{
    m_activityIndicator->stopAnimating();
    removeOverlay();
}

void RMQTAdsWebViewController::didFailLoadWithError(UIWebView&, const NSError&)
{
    showAlertMessage("错误提示", "加载出错");
    m_activityIndicator->stopAnimating();
    removeOverlay();
}

void RMQTAdsWebViewController::removeOverlay()
{
    // Clearing m_view makes a repeated call harmless when several loads finish or fail.
    if (m_view) {
        m_view->removeFromSuperview();
        m_view = nullptr;
    }
}
