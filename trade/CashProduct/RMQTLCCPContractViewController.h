#pragma once
// "电子合同": the customer's electronic contracts (500/303 with the menu item's link and the trade session,
// the credit one when the link ends "creditid=1"), of which it shows the cash product's row as title/value
// cells with "查阅电子合同" on the status cell (which opens the contract's documents in view mode), and
// tells its delegate whether that contract exists. When none exists it lays the signing page over
// itself, once per instance. Pushed as a screen it asks on every appearance while the electronic
// signature is present; the signing screens also keep one hidden, as a probe they send makeRequest.
// Main thread only.
#include "shell/KAVViewControllers.h"
#include "trade/kit/RMQTLCCPContractViewControllerDelegate.h"

#include <memory>
#include <string>
#include <vector>

class RMQTLCCPContractOrderViewController;
class RMQTLCCPContractlCell;
class RMQTTCRS;
class UIScrollView;

class RMQTLCCPContractViewController : public KAVViewControllers, public RMQTLCCPContractViewControllerServices {
public:
    static constexpr const char* kUndecodable = "数据解析错误!";
    static constexpr const char* kSignFirstTitle = "温馨提示";
    static constexpr const char* kSignFirst = "请先签署电子签名约定书！";
    static constexpr const char* kOpenContract = "查阅电子合同";
    static constexpr const char* kContractLink = "LCCPContract?tc_mfuncno=500&tc_sfuncno=303";
    static constexpr int kSignFirstAlertTag = 100;

    void setDelegate(std::weak_ptr<RMQTLCCPContractViewControllerDelegate> delegate) override { m_delegate = std::move(delegate); }

    void viewWillDidLoad() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    // Whether the list may ask: not without the electronic signature (then it says so).
    void decideStatus();
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override;
    // "查阅电子合同": the cash product's row in view mode.
    void gotoContractOrder(UIButton* = nullptr);

    // The value text a cell shows for a field title and the record's text.
    static std::string valueText(const std::string& title, const std::optional<std::string>& text);
    // The status text of a "status" value.
    static std::string statusText(const std::string& text);

    // State, for tests.
    const std::shared_ptr<RMQTTCRS>& tableData() const { return m_tableData; }
    int64_t index() const { return m_index; }
    int m_reportValue() const { return m_report; }
    bool bSigned() const { return m_bSigned; }
    bool bMakeRequest() const { return m_bMakeRequest; }
    int flagForDianzihetong() const { return m_flag_for_dianzihetong; }
    const std::shared_ptr<RMQTLCCPContractOrderViewController>& dzhtController() const { return m_dzhtController; }
    const std::shared_ptr<UIScrollView>& contentScrollView() const { return m_contentScrollView; }
    std::vector<std::shared_ptr<RMQTLCCPContractlCell>> cells() const;

private:
    void parseLink();
    void refreshContentView();
    // No contract yet: the signing page goes into this view and the delegate is told.
    void embedSigningPage();

    std::weak_ptr<RMQTLCCPContractViewControllerDelegate> m_delegate;
    std::shared_ptr<RMQTTCRS> m_tableData;
    std::shared_ptr<UIScrollView> m_contentScrollView;
    std::string m_strUnlist;
    std::string m_strPostionName;
    std::string m_strSignField;
    int64_t m_index { 0 };
    int m_report { 0 };
    bool m_bSigned { false };
    bool m_bMakeRequest { false };
    int m_flag_for_dianzihetong { 0 };
    std::shared_ptr<RMQTLCCPContractOrderViewController> m_dzhtController;
};
