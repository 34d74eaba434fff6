#pragma once
// The stock finder (股票查询): finds stocks by code or by the pinyin initials of the name (31000/10), 20 a
// page, turned with the pull-down and pull-up strips, typed on the stock-code keyboard only. What a chosen
// row does depends on who opened it: a delegate takes the stock (order screens); in price-alert mode it
// opens the alert editor in the finder's place; otherwise by `fromKLineController`: 0 a new stock detail,
// 1 the stock detail it was opened from switches or is replaced, 2 a new alert editor, 3 the alert editor
// below it takes the stock. In watch-list mode every row carries a check button that adds the stock to or
// removes it from the watch list and then uploads the default group (501/24). Main thread only.
//
// Use from another screen:
//     auto finder = RMQTStockFinderViewController::make();
//     finder->setTitle("股票查询");
//     finder->setDelegate(self);          // selectStock(stock) arrives; the delegate pops the finder
//     finder->setM_isHKTrade(true);       // optional: only Shanghai-Hong Kong connect stocks
//     pushControllerOnMainNavigation(finder);
#include "market/RMQTStockFinderViewControllerDelegate.h"
#include "network/KAVStock.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"
#include "shell/ShellNeighbours.h"
#include "uikit/KeyBoardDelegate.h"
#include "uikit/QXWRefreshStrips.h"
#include "uikit/QXWRefreshTableDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QXWRefreshTableFooterView;
class QXWRefreshTableHeaderView;
class RMQTFingerboard;
class UIButton;
class UIImageView;

class RMQTStockFinderViewController : public KAVViewControllers, public RMQTStockFinderViewControllerServices,
                                      public QXWRefreshTableDelegate, public KeyBoardDelegate, public UITextFieldDelegate,
                                      public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr int kPageSize = 20;
    static constexpr int kCheckButtonTagBase = 100;
    static constexpr double kPageDelay = 2.0;
    static constexpr const char* kCellIdentifier = "stockFinderCell";

    RMQTStockFinderViewController() = default;
    ~RMQTStockFinderViewController() override;
    static std::shared_ptr<RMQTStockFinderViewController> make() { return std::make_shared<RMQTStockFinderViewController>(); }
    // The finder the order forms open: titled "股票查询", telling the delegate, connect stocks only when
    // `hkTrade`, pushed on the main navigation stack.
    static void openForOrderForm(std::weak_ptr<RMQTStockFinderViewControllerDelegate> delegate, bool hkTrade);
    // Pops the finder when it is on top of the main navigation stack (a delegate's selectStock does).
    static void popFromMainNavigation();

    // Who opened it.
    std::shared_ptr<RMQTStockFinderViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<RMQTStockFinderViewControllerDelegate> delegate) { m_delegate = std::move(delegate); }
    int64_t fromKLineController() const { return m_fromKLineController; }
    void setFromKLineController(int64_t mode) override { m_fromKLineController = mode; }
    int64_t m_flagForYujingEdit() const { return m_yujingEdit; }
    void setM_flagForYujingEdit(int64_t flag) { m_yujingEdit = flag; }
    int64_t m_flag_for_Zixuan() const { return m_forZixuan; }
    void setM_flag_for_Zixuan(int64_t flag) override { m_forZixuan = flag; }
    bool m_isHKTrade() const { return m_hkTrade; }
    void setM_isHKTrade(bool on) { m_hkTrade = on; }

    // View life cycle.
    void viewWillDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The keyboard's side (the field holds the text).
    std::string getText() override;
    // In digit mode the field keeps at most the first 6 characters.
    void setText(const std::string& text) override;
    void returnFromKeyboard(UIView& keyboard) override;
    void clearInputContent() override;
    void KeyboardHidded() override;
    int getInputMode() const;
    // Text that reached the field past the screen's keyboard (desktop keys, the clear button) searches as
    // a key of the keyboard does.
    void fieldTextChanged();

    // Search request and reply.
    // Type 2 for 2 to 4 characters with an upper-case letter, else type 1; sent at the current offset.
    void CheckText(const std::string& text);
    static std::string searchRequest(const std::string& pattern, int64_t offset);
    // 2 to 4 characters with an upper-case letter: typed pinyin initials (the fund search reads them so too).
    static bool isInitialsPattern(const std::string& pattern);
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    // Page turns.
    void qxwRefreshTableDidTriggerRefresh(int position) override;
    bool qxwRefreshTableDataSourceIsLoading(UIView& strip) override { return _reloading; }
    std::optional<NSDate> qxwRefreshTableDataSourceLastUpdated(UIView& strip) override;
    void beginToReloadData(int position);
    void upRefreshTableView();
    void downRefreshTableView();
    void createHeaderView();
    void setFooterView();
    void removeHeaderAndFooterView();
    void removeFooterView();
    void finishReloadingData();
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
    void requestErrorWithError(const NSError& error) override;

    // Rows.
    int numberOfRowsInSection(UITableView& tableView, int section) override { return int(resoult.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 44; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void AddToUserSelectedStock(UIButton* button);

    // The text field answers yes to everything.
    bool textFieldShouldReturn(UITextField& textField) override { return true; }

    // State, for the screen's tests.
    const std::vector<std::shared_ptr<KAVStock>>& results() const { return resoult; }
    const std::string& searchKey() const { return m_searchKey; }
    int64_t offset() const { return m_offset; }
    int64_t pageNum() const { return m_pageNum; }
    int64_t refreshDirect() const { return eRefreshDirect; }
    bool uploadPending() const { return m_flagForZiXuan == 1; }
    const std::shared_ptr<UITextField>& displayTextField() const { return m_field; }
    const std::shared_ptr<RMQTFingerboard>& m_keyboard() const { return m_board; }
    const std::shared_ptr<UITableView>& myTableView() const { return m_table; }
    const std::shared_ptr<QXWRefreshTableHeaderView>& headerView() const { return m_strips.header(); }
    const std::shared_ptr<QXWRefreshTableFooterView>& footerView() const { return m_strips.footer(); }
    const QXWRefreshStrips& strips() const { return m_strips; }

private:
    std::shared_ptr<RMQTStockFinderViewController> self() { return sharedAs<RMQTStockFinderViewController>(); }
    std::weak_ptr<const void> owner() { return std::weak_ptr<const void>(weak_from_this().lock()); }
    void chooseStock(const std::shared_ptr<KAVStock>& stock);
    // The field no longer holds a text to search: the rows and any search still on its way are dropped.
    void clearResults();
    // A new search or a cleared field: a page turn still waiting is dropped and the strips stop loading.
    void stopPageTurn();
    // A search or page that did not come: the strips stop loading and the page is again the one shown.
    void searchFailed();

    std::shared_ptr<RMQTFingerboard> m_board;
    std::shared_ptr<UITextField> m_field;
    std::shared_ptr<UIImageView> inputcodeBG;
    std::shared_ptr<UITableView> m_table;
    std::string m_searchKey;
    std::string _reqstr;
    std::vector<std::shared_ptr<KAVStock>> resoult;
    int64_t m_offset { 0 };
    int64_t m_pageNum { 0 };
    // The page the rows hold, which a failed turn leaves in place.
    int64_t m_shownPage { 0 };
    int64_t eRefreshDirect { -1 };
    // The page under way lies before the one shown (a pull down on page 0 loads page 0 again).
    bool m_pageTurnedBack { false };
    QXWRefreshStrips m_strips;
    bool _reloading { false };
    std::weak_ptr<RMQTStockFinderViewControllerDelegate> m_delegate;
    int64_t m_fromKLineController { 0 };
    int64_t m_yujingEdit { 0 };
    int64_t m_forZixuan { 0 };
    int64_t m_flagForZiXuan { 0 };
    bool m_hkTrade { false };
};
