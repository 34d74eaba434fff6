#pragma once
// F10 page one of the stock detail screen: a four-tab bar ("新闻", "公告", "财务", "主营") over a paging area
// of four pages. It sends no requests: its owner hands it each reply, and the page builds itself reply by
// reply (finance and main business in a fixed chain of four). Its height is the front page's height + 38,
// set by adjustViewByMenuIndex; tab changes and height changes go to the delegate. Main thread only.
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIView.h"
#include "stock/f10/F10Style.h"
#include "uikit/RMQTSubMenuView.h"

#include <memory>
#include <string>
#include <vector>

class RMQTFinanceDetailCell;
class RMQTMainBusinessTitleCell;
class RMQTTCRS;
class UIButton;
class UILabel;

// The stock detail screen; all four are sent only to a delegate that is set.
class RMQTKF10ViewDelegate {
public:
    virtual ~RMQTKF10ViewDelegate() = default;
    // Page i was brought to the front by the user: load it if it is not loaded yet.
    virtual void NewButtonClickResponse(int64_t index) { }
    // Mirror tab i in the receiver's own copy of the tab bar.
    virtual void resetF10TabSelected(int64_t index) { }
    // Remember i as the F10 page in front.
    virtual void resetKlineIndex(int64_t index) { }
    // The view's height changed.
    virtual void adjustF10ViewAction() { }
};

class RMQTKF10View : public UIView, public SubMenuViewDelegate, public UITableViewDataSource, public UITableViewDelegate {
public:
    using Sets = std::vector<std::shared_ptr<RMQTTCRS>>;

    // initWithFrame:stockName:stockCode:
    RMQTKF10View(const CGRect& frame, const std::string& stockName, const std::string& stockCode);
    // initWithFrame:
    explicit RMQTKF10View(const CGRect& frame);

    void resetViewWithStockName(const std::string& name, const std::string& code);
    void setViewUserInterfaceEnable(bool enable);

    void ParseCompanyNewsData(const Sets& sets);
    void ParseAnnouncementData(const Sets& sets);
    void ParseFinancesData_ZB(const Sets& sets);
    void ParseFinancesData_FZB(const Sets& sets);
    void ParseFinancesData_LRB(const Sets& sets);
    void ParseFinancesData_XJLB(const Sets& sets);
    void ParseMainBusinessData_HYFB(const Sets& sets);
    void ParseMainBusinessData_CPFB(const Sets& sets);
    void ParseMainBusinessData_DQFB(const Sets& sets);
    void ParseMainBusinessData_YWJS(const Sets& sets);

    void adjustViewByMenuIndex(int64_t index);
    void setClickAtIndex(int64_t index);
    void Newsreload();

    // SubMenuViewDelegate: a tab tapped.
    void selectedMenu(RMQTSubMenuView& bar, int index) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 60; }
    double heightForHeaderInSection(UITableView& tableView, int section) override { return 0; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // Main-business figures: one decimal stays one, two or more are rounded to two; the text is rounded
    // as written, so no figure loses a digit.
    static std::string dealDecimalPointData(const std::string& text);

    std::shared_ptr<RMQTKF10ViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<RMQTKF10ViewDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::shared_ptr<RMQTTCRS>& m_newsData() const { return m_news; }
    const std::shared_ptr<RMQTTCRS>& m_announcementsData() const { return m_announcements; }
    const std::string& m_stockCode() const { return m_code; }
    const std::string& m_stockName() const { return m_name; }

    // Height of page i (0 news, 1 announcements, 2 finance, 3 main business).
    double pageHeight(int64_t index) const;

    static constexpr double kTabBarHeight = 38;

    int64_t submenuCount { 4 };
    std::shared_ptr<RMQTSubMenuView> m_subMenu;
    std::shared_ptr<UIScrollView> detailsScrollView;
    std::shared_ptr<UIView> companyNewsView;
    std::shared_ptr<UITableView> m_tableViewNews;
    std::shared_ptr<UIButton> showmoreNewsBtn;
    std::shared_ptr<UIView> announcementView;
    std::shared_ptr<UITableView> m_tableViewAnnouncement;
    std::shared_ptr<UIButton> showmoreAnnouncementBtn;
    std::shared_ptr<UIView> financeView;
    std::shared_ptr<UIView> mainBusinessView;
    double fFinanceViewHeight { 0 };
    double fMainBusinessViewHeight { 0 };
    int64_t lastIndex { 0 };
    bool m_flagBiaoJIForTab { false };

private:
    // One news-like page: list, its button, its empty label and loading overlay.
    struct ListPage {
        std::shared_ptr<UIView>* page;
        std::shared_ptr<UITableView>* table;
        std::shared_ptr<UIButton>* button;
        std::shared_ptr<UILabel> emptyLabel;
        F10Style::LoadingOverlay overlay;
    };
    struct Placeholder {
        std::shared_ptr<UIView> view;
        std::shared_ptr<UIView> gap;
    };

    void build();
    void addCompanyNewsView();
    void addAnnouncementView();
    void addListPage(ListPage& page, double x, void (RMQTKF10View::*action)(UIButton*));
    void addFinanceView();
    void addMainBusinessView();
    void fillListPage(ListPage& page, std::shared_ptr<RMQTTCRS>& kept, const Sets& sets);
    void showmoreNewsBtnAction(UIButton* sender);
    void showmoreAnnouncementBtnAction(UIButton* sender);
    void resetLastIndex(int64_t index);
    void buildFinanceStatement(int statement, const Sets& sets);
    void buildMainBusinessBlock(int block, const Sets& sets);
    // This view as the delegate of its parts, for as long as it lives.
    template<typename T>
    std::shared_ptr<T> as() { return std::shared_ptr<T>(lifetimeToken().lock(), static_cast<T*>(this)); }

    std::weak_ptr<RMQTKF10ViewDelegate> m_delegate;
    std::string m_code;
    std::string m_name;
    std::shared_ptr<RMQTTCRS> m_news;
    std::shared_ptr<RMQTTCRS> m_announcements;
    ListPage m_newsPage { &companyNewsView, &m_tableViewNews, &showmoreNewsBtn, nullptr, {} };
    ListPage m_announcementPage { &announcementView, &m_tableViewAnnouncement, &showmoreAnnouncementBtn, nullptr, {} };
    F10Style::LoadingOverlay m_financeOverlay;
    F10Style::LoadingOverlay m_mainOverlay;
    // The four statements' placeholder headers and gaps (per share, balance sheet, income, cash flow).
    Placeholder m_financePlaceholders[4];
    // The three category titles and gaps, then the introduction band and its two captions.
    Placeholder m_mainPlaceholders[3];
    std::shared_ptr<UIView> m_MainYeWu;
    std::shared_ptr<UIView> m_lblTitlejinyin;
    std::shared_ptr<UIView> m_lblTitleProduceName;
};
