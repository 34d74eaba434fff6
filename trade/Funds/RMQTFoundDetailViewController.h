#pragma once
// The fund detail: one open-end fund's latest net value and its change against the previous one, its
// returns over three periods, a one-year net-value chart and ten facts, from the information server
// (504/47, then 504/48 for the year up to now). The trade button hands the fund to trading, as a
// subscription in its subscription period and as a purchase while it is open; other states cut the
// button off. Hears the exit notice after a trade log-out. Main thread only.
#include "shell/KAVViewControllers.h"
#include "shell/ShellNeighbours.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CustomeAlertView;
class RMQTTCRS;
class UIButton;
class UILabel;
class UIScrollView;

class RMQTFoundDetailViewController : public KAVViewControllers, public RMQTFoundDetailViewControllerServices {
public:
    static constexpr int kTradeButtonTag = 110;
    static constexpr double kTopHeight = 130;
    static constexpr double kButtonTop = 83;

    RMQTFoundDetailViewController() = default;
    // initWithFoundName:foundCode:.
    RMQTFoundDetailViewController(std::string name, std::string code) : m_foundName(std::move(name)), m_foundCode(std::move(code)) { }

    const std::string& m_strFoundName() const { return m_foundName; }
    const std::string& m_strFoundCode() const { return m_foundCode; }
    void initWithFoundName(const std::string& name, const std::string& code) override;
    // Shows another fund: the chain of both requests runs again; the title is the caller's.
    void resetInitWithFoundName(const std::string& name, const std::string& code);

    void viewWillDidLoad() override;
    void viewDidLoad() override;

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void updateFundData(const std::vector<std::shared_ptr<RMQTTCRS>>& sets);
    void updateTreadData(const std::vector<std::shared_ptr<RMQTTCRS>>& sets);
    void resetContentViewSize();

    // Actions.
    void doShengou(UIButton* sender);
    void showTheJJFinder(UIButton* sender);
    void showExitInfo() override;

    // The names of the fund's type and status codes.
    static std::string typeName(const std::string& code);
    static std::string statusName(const std::string& code);
    // "yyyy-MM-dd HH:mm:ss" with the year one smaller when it is above 0.
    static std::string yearBefore(const std::string& end);

    // State, for the screen's tests.
    int64_t fundStatus() const { return m_fundStatus; }
    int64_t step() const { return frameStatus; }
    double fContentViewHeight() const { return m_contentHeight; }
    const std::shared_ptr<UIScrollView>& contentScrollView() const { return m_contentScrollView; }
    const std::shared_ptr<UIView>& topView() const { return m_topView; }
    const std::shared_ptr<UIView>& fundTreadView() const { return m_fundtreadView; }
    const std::shared_ptr<UIView>& historyView() const { return m_historyZDFView; }
    const std::shared_ptr<UIView>& lastInfoView() const { return m_lastInfoView; }
    std::shared_ptr<UILabel> labelWithTag(int tag) const;
    std::shared_ptr<UIButton> tradeButton() const;
    // The value label of fact row 0-9.
    std::shared_ptr<UILabel> factValue(int row) const;
    const std::shared_ptr<CustomeAlertView>& exitNotice() const { return m_showTradeLogin; }

private:
    void addTopView();
    void addFundTreadView();
    void addHistoryZDFView();
    void addLastInfoView();
    void setNavigationRight2Btns();

    std::string m_foundName;
    std::string m_foundCode;
    int64_t m_fundStatus { 0 };
    std::shared_ptr<UIScrollView> m_contentScrollView;
    std::shared_ptr<UIView> m_topView;
    std::shared_ptr<UIView> m_historyZDFView;
    std::shared_ptr<UIView> m_lastInfoView;
    // A KAVFundTreadView of the stock detail.
    std::shared_ptr<UIView> m_fundtreadView;
    double m_contentHeight { 0 };
};
