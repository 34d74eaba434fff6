#pragma once
// The fund search (基金查询): funds by code or by the pinyin initials of the name on the information
// server (504/45), typed on the stock-code keyboard and searched while typing, 20 a page with the
// pull strips. A chosen fund opens its detail, or, when a detail opened the search, goes back to that
// detail, which then shows the fund. Main thread only.
#include "network/KAVStock.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"
#include "uikit/KeyBoardDelegate.h"
#include "uikit/QXWRefreshStrips.h"
#include "uikit/QXWRefreshTableDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class RMQTFingerboard;

class RMQTFoundSeachViewController : public KAVViewControllers, public KeyBoardDelegate, public QXWRefreshTableDelegate,
                                     public UITextFieldDelegate, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr int kPageSize = 20;
    static constexpr double kPageDelay = 2.0;

    ~RMQTFoundSeachViewController() override;

    bool bFromFoundDetailController() const { return m_fromDetail; }
    void setBFromFoundDetailController(bool on) { m_fromDetail = on; }

    void viewWillDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The keyboard's side.
    std::string getText() override;
    // In digit mode the field keeps at most the first 6 characters.
    void setText(const std::string& text) override;
    void clearInputContent() override;
    void KeyboardHidded() override;
    void returnFromKeyboard(UIView& keyboard) override;

    // Request and reply.
    // Pinyin search for 2 to 4 characters with an upper-case letter (paged), else a code search.
    static std::string searchRequest(const std::string& text, int64_t offset);
    void CheckText(const std::string& text);
    std::optional<std::string> buildRequestString() override { return _reqstr; }
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;
    void setResoult(std::vector<std::shared_ptr<KAVStock>> results);

    // Page turns.
    void qxwRefreshTableDidTriggerRefresh(int position) override { beginToReloadData(position); }
    bool qxwRefreshTableDataSourceIsLoading(UIView&) override { return _reloading; }
    std::optional<NSDate> qxwRefreshTableDataSourceLastUpdated(UIView&) override { return NSDate::date(); }
    void beginToReloadData(int position);
    void upRefreshTableView();
    void downRefreshTableView();
    void upRefreshFinished() { finishedLoadData(); }
    void downRefreshFinished();
    void finishedLoadData();
    void finishReloadingData();
    void createHeaderView();
    void setFooterView();
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;

    // Rows.
    int numberOfRowsInSection(UITableView& tableView, int section) override { return int(resoult.size()); }
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 50; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    bool textFieldShouldReturn(UITextField&) override { return true; }

    // State, for the screen's tests.
    const std::vector<std::shared_ptr<KAVStock>>& results() const { return resoult; }
    const std::string& searchKey() const { return m_searchKey; }
    int64_t offset() const { return m_offset; }
    int64_t pageNum() const { return m_pageNum; }
    bool reloading() const { return _reloading; }
    const std::shared_ptr<UITextField>& displayTextField() const { return m_field; }
    const std::shared_ptr<RMQTFingerboard>& fingerboard() const { return m_keyboard; }
    const std::shared_ptr<UITableView>& myTableView() const { return m_table; }
    const QXWRefreshStrips& strips() const { return m_strips; }

private:
    std::shared_ptr<RMQTFoundSeachViewController> self() { return sharedAs<RMQTFoundSeachViewController>(); }
    int getInputMode() const;
    // The strips leave their loading state.
    void endFailedStep();
    // A failed search or page step: the strips stop loading, the results and their page stay.
    void searchFailed();

    std::shared_ptr<UITextField> m_field;
    std::shared_ptr<RMQTFingerboard> m_keyboard;
    std::shared_ptr<UITableView> m_table;
    std::vector<std::shared_ptr<KAVStock>> resoult;
    std::string m_searchKey;
    std::string _reqstr;
    int64_t m_offset { 0 };
    int64_t m_pageNum { 0 };
    // The page the rows hold, which a failed turn leaves in place.
    int64_t m_shownPage { 0 };
    int64_t eRefreshDirect { -1 };
    // The page under way lies before the one shown (a pull down on page 0 loads page 0 again).
    bool m_pageTurnedBack { false };
    QXWRefreshStrips m_strips;
    bool _reloading { false };
    bool m_fromDetail { false };
};
