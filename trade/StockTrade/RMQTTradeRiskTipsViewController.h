#pragma once
// The trading risk notice (风险提示) with 拒绝 and 接受. Trading opens only once it has been accepted:
// acceptance sets "hide_risk_tips" for good. As the trade tab's root (tab mode) acceptance tells the
// delegate (the drawer's main menu); pushed on the way to a trade login (trade mode) it gives way to the
// login. Main thread only.
#include "shell/KAVViewControllers.h"
#include "shell/ShellNeighbours.h"

#include <memory>

class UITextView;

class RMQTTradeRiskTipsViewController : public KAVViewControllers, public RMQTTradeRiskTipsViewControllerServices {
public:
    // The notice's text; paragraphs are separated by a blank line.
    static const std::string& noticeText();

    // 0 normal trading, any other value margin trading.
    void initWithTargetControllerType(int64_t type) override { loginType = type; }
    void setDelegate(std::weak_ptr<RMQTTradeRiskTipsViewControllerDelegate> delegate) override { m_delegate = std::move(delegate); }
    std::shared_ptr<RMQTTradeRiskTipsViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setM_flagFortrade(int64_t flag) override { m_flagFortrade = flag; }
    int64_t m_flagFortradeValue() const { return m_flagFortrade; }
    void setM_flagForsettingAndDingzhi(int64_t flag) override { m_flagForsettingAndDingzhi = flag; }
    int64_t m_flagForsettingAndDingzhiValue() const { return m_flagForsettingAndDingzhi; }
    int64_t targetControllerType() const { return loginType; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void acceptProtocol(UIButton* sender);
    void rejectProtocol(UIButton* sender);

    const std::shared_ptr<UITextView>& textView() const { return m_textView; }

private:
    void initializeUI();

    int64_t loginType { 0 };
    int64_t m_flagFortrade { 0 };
    int64_t m_flagForsettingAndDingzhi { 0 };
    std::weak_ptr<RMQTTradeRiskTipsViewControllerDelegate> m_delegate;
    std::shared_ptr<UITextView> m_textView;
};
