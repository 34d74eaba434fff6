#pragma once
// One market page of the quote home: a grouped table whose first section is the row of three index tiles
// and whose further sections are the short rankings (rise, fall, turnover on 沪深, amplitude) with a
// collapsible header and a "更多" button that opens the full ranking. The quote home sends the requests
// and hands each reply (or its cached copy) to the page; the page reads the record sets, shows them, opens
// the stock detail on a tap and offers firm-press peeks. Main thread only.
#include "market/MarketLists.h"
#include "market/RMQTNewTableViewCell.h"
#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"
#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewControllerPreviewing.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RMQTMyRefreshControl;
class RMQTTCRS;
class UIButton;
class UIGestureRecognizer;
class UIViewController;

class RMQTHSView : public UIView, public UITableViewDataSource, public UITableViewDelegate, public UIViewControllerPreviewingDelegate {
public:
    static constexpr double kTileRowHeight = 80;
    static constexpr double kHeaderHeight = 35;

    // Flag 0 沪深, 1 沪港通 (no turnover list), 2 港股.
    static std::shared_ptr<RMQTHSView> initWithFrame(const CGRect& frame, int64_t flag);
    explicit RMQTHSView(const CGRect& frame, int64_t flag);
    void initUI();

    // Set by the quote home after creation.
    void setControllerTemp(std::weak_ptr<UIViewController> controller) { m_controllerTemp = std::move(controller); }
    void setM_bShowindex(bool show) { m_bShowindex = show; }
    bool m_bShowindexValue() const { return m_bShowindex; }
    void setM_iMarket(int64_t market) { m_iMarket = market; }
    int64_t m_iMarketValue() const { return m_iMarket; }
    void setDownMakeRequest(std::function<void()> block) { m_downMakeRequest = std::move(block); }

    // Order 0 reads an index reply into the tiles, order 1 a ranking reply into the lists.
    void ParsResponseWithData(const Bytes& data, int64_t order);
    // Kind 0 the tiles, 1-4 the rise, fall, turnover and amplitude lists; other kinds are ignored.
    void updateDataSource(ValueArray tiles);
    void updateDataSource(std::vector<NewHQRow> rows, int64_t kind);
    // "%.2f" for precision 2, "%.3f" otherwise.
    static std::string getFloatChangeStr(int64_t precision, double number);
    void newHQIBAction(const NewHQRow& row);
    void clickMoreButton(UIButton* button);
    void clickSectionHeader(UIGestureRecognizer* gesture);
    void downRefresh();

    // Table.
    int numberOfSectionsInTableView(UITableView& tableView) override;
    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView& tableView, int section) override;
    double heightForFooterInSection(UITableView& tableView, int section) override { return 0.5; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(UITableView&, const NSIndexPath&) override { return false; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // Peeks.
    std::shared_ptr<UIViewController> viewControllerForLocation(UIViewControllerPreviewing& context, CGPoint location) override;
    void commitViewController(UIViewControllerPreviewing& context, const std::shared_ptr<UIViewController>& screen) override;

    // State, for the page's tests.
    int64_t m_iFlag() const { return m_flag; }
    const std::vector<std::string>& m_arrayTitle() const { return m_titles; }
    const ValueArray& m_arrayIndex() const { return m_tiles; }
    // List 1-4: rise, fall, turnover, amplitude.
    const std::vector<NewHQRow>& list(int64_t kind) const { return m_lists[size_t(kind - 1)]; }
    bool isExpanded(int section) const { return m_bszSwitchSection[size_t(section)]; }
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<RMQTMyRefreshControl>& refreshControl() const { return m_downRefresh; }
    // The list a section shows (1-4); 0 for the tile section.
    int64_t listOfSection(int section) const;

private:
    // The ranking-row of the current record of a ranking set for list `kind`.
    NewHQRow rankingRow(const RMQTTCRS& set, int64_t kind) const;
    ValueDictionary indexTile(const RMQTTCRS& set) const;
    const NewHQRow* rowAt(const NSIndexPath& indexPath) const;
    void registerPreview(const std::shared_ptr<UIView>& cell);

    int64_t m_flag;
    std::shared_ptr<UITableView> m_tableView;
    std::vector<std::string> m_titles;
    std::vector<int64_t> m_arrayDataNum;
    std::array<bool, 5> m_bszSwitchSection { true, true, true, true, true };
    std::array<bool, 5> m_bszSwitchSectionLast { true, true, true, true, true };
    std::array<int64_t, 5> m_iszListNumber { 1, 0, 0, 0, 0 };
    std::shared_ptr<RMQTMyRefreshControl> m_downRefresh;
    std::shared_ptr<RMQTTCRS> m_tcrsStringData;
    int64_t m_index { -1 };
    bool m_bShowindex { false };
    int64_t m_iMarket { 0 };
    ValueArray m_tiles;
    std::array<std::vector<NewHQRow>, 4> m_lists;
    std::weak_ptr<UIViewController> m_controllerTemp;
    std::optional<NSIndexPath> m_indexPathTemp;
    std::function<void()> m_downMakeRequest;
    // Cells already registered as preview sources (a reused cell is registered once).
    PreviewSources m_previewSources;
};
