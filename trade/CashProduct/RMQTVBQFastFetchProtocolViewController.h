#pragma once
// "快取协议签署", the fast-withdrawal agreement: the page's address is the "Fenwode快取协议" item of the
// content server's list, fetched on the screen's own queue (5-second time-out) and loaded on the main
// thread; "同意" signs the agreement (500/604) and goes back to the form, "取消" goes back. Main thread
// only, but for the list's fetch.
#include "shell/KAVViewControllers.h"

#include <memory>
#include <optional>
#include <string>

class NSOperationQueue;
class UIButton;
class UIWebView;
class Value;

class RMQTVBQFastFetchProtocolViewController : public KAVViewControllers {
public:
    static constexpr const char* kTitle = "快取协议签署";
    static constexpr const char* kListPath = "GetData.ashx/GetAppData?pageindex=1&pagesize=100";
    static constexpr const char* kItemName = "Fenwode快取协议";
    static constexpr const char* kItemValue = "quickmoney";
    static constexpr double kListTimeout = 5;

    RMQTVBQFastFetchProtocolViewController();
    explicit RMQTVBQFastFetchProtocolViewController(std::string url);
    ~RMQTVBQFastFetchProtocolViewController() override;

    void viewDidLoad() override;
    bool isEncryData() override { return true; }
    bool isCompressData() override { return true; }
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void getJsonVBQFastFetchWebsite();
    // Loads a web address into the page; anything else is left unloaded.
    void loadContentWithURL(const std::string& address);
    void pressedCancelButton(UIButton* = nullptr);
    void pressedComfirmButton(UIButton* = nullptr);
    void popViewController();
    // The agreement's address in a list answer; none when the list is not a successful one or lacks it.
    static std::optional<std::string> agreementAddress(const Value& list);

    // Whether the list's fetch is still under way (its answer not yet handed to the main loop).
    bool isFetchingList() const;
    const std::string& htmlString() const { return m_htmlString; }
    const std::string& myURL() const { return m_myURL; }
    const std::shared_ptr<UIWebView>& webView() const { return m_webView; }
    const std::shared_ptr<UIButton>& confirmButton() const { return m_confirmButton; }
    const std::shared_ptr<UIButton>& cancelButton() const { return m_cancelButton; }

private:
    std::shared_ptr<UIButton> createButtonWithText(const std::string& text, const std::string& image, CGRect rect, void (RMQTVBQFastFetchProtocolViewController::*action)(UIButton*));

    std::string m_myURL;
    std::string m_htmlString;
    std::shared_ptr<UIWebView> m_webView;
    std::shared_ptr<UIButton> m_confirmButton;
    std::shared_ptr<UIButton> m_cancelButton;
    // The list's fetch runs here, apart from every other screen's work.
    std::unique_ptr<NSOperationQueue> m_queue;
};
