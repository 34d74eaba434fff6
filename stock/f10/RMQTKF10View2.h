#pragma once
// F10 page two of the stock detail screen: a three-tab bar ("简况", "研报", "诊断") over a paging area with
// the company profile, the research ratings with the newest reports, and the diagnosis with star scores,
// texts and best-performing stocks. It sends no requests: its owner hands it each reply in a fixed chain
// per tab, and each page builds itself reply by reply. Its height is the front page's height + 38.
// Main thread only.
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIView.h"
#include "stock/f10/F10Style.h"
#include "uikit/RMQTSubMenuView.h"

#include <memory>
#include <string>
#include <vector>

class RMQTCompIntroduceCell;
class RMQTDiagnoseViewCell;
class RMQTTCRS;
class UIButton;
class UIControl;
class UILabel;
class UITextView;

// The stock detail screen; every operation is sent only to a delegate that is set.
class RMQTKF10View2Delegate {
public:
    virtual ~RMQTKF10View2Delegate() = default;
    // Page i is in front: load its chain if it is not loaded yet.
    virtual void NewButtonClickResponse2(int64_t index) { }
    // Mirror tab i in the receiver's own copy of the tab bar.
    virtual void resetF10TabSelected2(int64_t index) { }
    // Remember index (tab + 4) as the F10 page in front.
    virtual void resetKlineIndex2(int64_t index) { }
    // The view's height changed.
    virtual void adjustF10View2Action() { }
    // A best-performing stock was tapped.
    virtual void jumpToKLineControllerWithStockCode(const std::string& code, const std::string& name, int64_t marketID) { }
};

class RMQTKF10View2 : public UIView, public SubMenuViewDelegate, public UITableViewDataSource, public UITableViewDelegate {
public:
    using Sets = std::vector<std::shared_ptr<RMQTTCRS>>;

    // initWithFrame:stockName:stockCode:
    RMQTKF10View2(const CGRect& frame, const std::string& stockName, const std::string& stockCode);
    // initWithFrame:
    explicit RMQTKF10View2(const CGRect& frame);

    void resetViewWithStockName(const std::string& name, const std::string& code);
    void setViewUserInterfaceEnable(bool enable);

    void ParseCompanyDetailData_JJ(const Sets& sets);
    void ParseCompanyDetailData_JJ2(const Sets& sets);
    void ParseCompanyDetailData_GG(const Sets& sets);
    void ParseStudyReportData_PJGJ(const Sets& sets);
    void ParseStudyReportData_BJDPJ(const Sets& sets);
    void ParseStudyReportData_SJDPJ(const Sets& sets);
    void ParseStudyReportData_LIST(const Sets& sets);
    void ParseDiagnoselData_Like(const Sets& sets);
    void ParseDiagnoselData_JBM(const Sets& sets);
    void ParseDiagnoselData_JSM(const Sets& sets);
    void ParseDiagnoselData_JGRT(const Sets& sets);

    void adjustViewByMenuIndex(int64_t index);
    void setClickAtIndex(int64_t index);
    void labelClicked(UIControl* sender);
    void showmoreNewsBtnAction(UIButton* sender);

    void selectedMenu(RMQTSubMenuView& bar, int index) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 60; }
    double heightForHeaderInSection(UITableView& tableView, int section) override { return 0; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    std::shared_ptr<RMQTKF10View2Delegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<RMQTKF10View2Delegate> delegate) { m_delegate = std::move(delegate); }
    const std::shared_ptr<RMQTTCRS>& m_studyReportData() const { return m_reports; }
    const std::string& m_stockCode() const { return m_code; }
    const std::string& m_stockName() const { return m_name; }

    // Height of page i (0 profile, 1 research, 2 diagnosis).
    double pageHeight(int64_t index) const;
    // The nineteen diagnosis items in page order.
    const std::vector<std::shared_ptr<UIView>>& diagnosisItems() const { return m_items; }
    // A best performer's parts: name, code and market id; nothing when the entry cannot be opened.
    struct Performer {
        std::string name;
        std::string code;
        int64_t market { 0 };
    };
    static std::optional<Performer> performer(const std::vector<std::string>& entry);

    static constexpr double kTabBarHeight = 38;
    static constexpr int kReportListTag = 101;

    int64_t submenuCount { 3 };
    std::shared_ptr<RMQTSubMenuView> m_subMenu;
    std::shared_ptr<UIScrollView> detailsScrollView;
    std::shared_ptr<UIView> studyReportView;
    std::shared_ptr<UIView> companyDetailView;
    std::shared_ptr<UIView> diagnoseView;
    std::shared_ptr<UITableView> m_tableViewStudyReport;
    double fStudyReportViewHeight { 0 };
    double fCompanyDetailViewHeight { 0 };
    double fDiagnoseViewHeight { 0 };
    std::vector<std::vector<std::string>> m_bxzjArray;
    bool m_flagBiaoJIForTab { false };
    // The rating cursor of the latest this-quarter reply.
    std::shared_ptr<UIView> ratingCursor;

private:
    void build();
    void addStudyReportView();
    void addCompanyDetailView();
    void addDiagnoseView();
    // The nineteen items from y0 down; the page's height follows.
    void layDiagnosisItems(double y0);
    void addStars(UIView& row, int64_t count);
    std::shared_ptr<UILabel> countLabel(double x, double y, double width, const std::string& text);
    // A quarter's row of agency counts under its title, and the line below it.
    void addCountsRow(double& h, const std::string& title, double titleWidth, const std::shared_ptr<RMQTTCRS>& set);
    // The last-quarter placeholder and the reports band, where still waiting, below h; the page ends there.
    void placeLastQuarterAndReports(double& h);
    template<typename T>
    std::shared_ptr<T> as() { return std::shared_ptr<T>(lifetimeToken().lock(), static_cast<T*>(this)); }

    std::weak_ptr<RMQTKF10View2Delegate> m_delegate;
    std::string m_code;
    std::string m_name;
    std::shared_ptr<RMQTTCRS> m_reports;

    // Research page placeholders.
    F10Style::LoadingOverlay m_studyOverlay;
    std::shared_ptr<UIView> m_LabelPingJiaGuJia;
    std::shared_ptr<UIView> m_spaceViewForStudyReport;
    std::vector<std::shared_ptr<UIView>> m_ratingTitles; // tags 1200-1204
    std::shared_ptr<UIView> m_stuDylabelBenJi;
    std::shared_ptr<UIView> m_studyLabelShangJI;
    std::shared_ptr<UIView> m_studyLine1;
    std::shared_ptr<UIView> m_studyLine2;
    std::shared_ptr<UIView> m_studyLine3;
    std::shared_ptr<UIView> m_studyYanJuReport;
    std::shared_ptr<UIView> m_moreReports;

    // Profile page placeholders.
    F10Style::LoadingOverlay m_profileOverlay;
    std::shared_ptr<UIView> m_LabelCompanyJianJie;
    std::shared_ptr<UIView> m_LabelComPanyGaoGuan;
    // The loading layout's "公司简介" row (tag 1106), which waits for the introduction.
    std::shared_ptr<UIView> m_introductionRow;

    F10Style::LoadingOverlay m_diagnoseOverlay;
    std::vector<std::shared_ptr<UIView>> m_items;
};
