#pragma once
// The news centre (资讯): a tab strip over four fixed news columns side by side and, for "更多+", an
// overlay with the further columns. It runs every request of the fixed columns (column list 504/76,
// categories 504/77, pages 504/78, or 504/79 with the watch-list's stocks); the lists only show and report
// pulls. The column list and the first page of each fixed column are kept in the configuration between
// runs. Replies of a column's loading carry the column in their status and reach only that column.
// Main thread only.
#include "platform/foundation/Value.h"
#include "shell/KAVViewControllers.h"
#include "platform/ui/UIScrollView.h"
#include "shell/ShellNeighbours.h"

#include <array>
#include <memory>

class RMQTNewTitleMenuView;
class RMQTNewsCellView;
class RMQTNewsMoreView;
class RMQTTCRS;
class UIScrollView;

class RMQTNewsViewController : public KAVViewControllers, public RMQTNewsViewControllerServices, public UIScrollViewDelegate {
public:
    static constexpr const char* kPageName = "资讯";
    static constexpr int kColumnListIndex = 11;
    static constexpr int kMoreTab = 4;
    static constexpr int kMoreStep = 101;
    static constexpr double kStripHeight = 40;

    // The watch-list's stocks as the watch-list column asks for them: "code|code…", indexes and group
    // names left out, groups marked "NONE" skipped.
    static std::string stockList();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void showExitInfo() override;

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void updateNewsViewData(const Bytes& data);

    void swtichTitleView(int64_t tab);
    void swtichTitleLastView(int64_t tab);
    void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint* targetContentOffset) override;
    void saveCacheNews();
    void getCacheNews();

    std::shared_ptr<RMQTTCRS> m_tcrsNewsTitles;
    std::shared_ptr<RMQTTCRS> m_tcrsSubNews;
    int64_t m_iPageIndex { 0 };
    int64_t m_iLastPageIndex { 0 };
    int64_t m_iCurrPage { 1 };
    int64_t m_iIndex { 200 };
    std::string m_strConstCode;
    bool m_bSelectedMore { false };
    bool m_bScrollView { true };
    std::optional<Bytes> dataNewsTitles;
    std::array<Bytes, 4> arrayCacheData;

    const std::shared_ptr<RMQTNewTitleMenuView>& titleMenuView() const { return m_titleMuneView; }
    const std::shared_ptr<UIScrollView>& pagingView() const { return m_scrollView; }
    const std::shared_ptr<RMQTNewsMoreView>& moreView() const { return m_newsCellMore; }
    std::shared_ptr<RMQTNewsCellView> newsCell(int64_t column) const;

private:
    void buildPage();
    void loadColumn(int64_t tab);
    // Pull-down (page 1) or pull-up (the next page) of a column's list.
    void pull(int64_t column, bool nextPage);

    std::array<std::shared_ptr<RMQTNewsCellView>, 4> m_newsCells;
    std::shared_ptr<RMQTNewsMoreView> m_newsCellMore;
    std::shared_ptr<RMQTNewTitleMenuView> m_titleMuneView;
    std::shared_ptr<UIScrollView> m_scrollView;
};
