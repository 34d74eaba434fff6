/*
 * Fills the root view with a web view as the view loads, then sends it the stored address, so a
 * setMyURL after that loads nothing by itself.
 */
#include "trade/kit/RMQTContractDetailViewController.h"

#include "platform/net/NSURL.h"
#include "platform/ui/UIScreen.h"

void RMQTContractDetailViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    m_flagForTradeTimeOut = 1;
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    // Under the status bar (20) and the navigation bar (44), on the root view: the page scrolls itself.
    _m_webView = std::make_shared<UIWebView>(CGRectMake(0, 0, screen.width, screen.height - 20 - 44));
    _m_webView->setScalesPageToFit(true);
    view()->addSubview(_m_webView);
    loadContentWithURL(m_myURL);
}

// Needs the web view made in viewDidLoad. The escaped text is both checked and requested.
void RMQTContractDetailViewController::loadContentWithURL(const std::string& url)
{
    const std::string escaped = NSURL::stringByAddingPercentEscapes(url);
    if (!NSURL::isWebAddress(escaped))
        return;
    _m_webView->loadRequest(NSURLRequest::requestWithURL(escaped));
}
