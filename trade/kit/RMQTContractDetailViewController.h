#pragma once
// One web document shown full-screen (an agreement, a risk disclosure, a product description, a
// contract): the caller gives the address and the title, then pushes the screen. The address is loaded
// once, percent-escaped as UTF-8, when the view loads; one that is not an http or https address after
// escaping leaves the page empty. It is a trade screen (the trade time-out shows over it). Sends nothing to
// the broker's server. Main thread only.
#include "platform/ui/UIWebView.h"
#include "shell/KAVViewControllers.h"

#include <memory>
#include <string>

class RMQTContractDetailViewController : public KAVViewControllers {
public:
    RMQTContractDetailViewController() = default;
    explicit RMQTContractDetailViewController(std::string url) : m_myURL(std::move(url)) { }
    static std::shared_ptr<RMQTContractDetailViewController> initWithURL(const std::string& url)
    {
        return std::make_shared<RMQTContractDetailViewController>(url);
    }

    void viewDidLoad() override;
    void loadContentWithURL(const std::string& url);

    const std::string& myURL() const { return m_myURL; }
    void setMyURL(std::string url) { m_myURL = std::move(url); }
    const std::shared_ptr<UIWebView>& m_webView() const { return _m_webView; }
    void setM_webView(std::shared_ptr<UIWebView> webView) { _m_webView = std::move(webView); }

private:
    std::string m_myURL;
    std::shared_ptr<UIWebView> _m_webView;
};
