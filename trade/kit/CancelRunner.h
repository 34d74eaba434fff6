#pragma once
// One cancel run over the ticked rows of an order list: each ticked row gives its order number and, when it
// can be cancelled, its cancel request; an action sheet asks for confirmation naming the orders it will cancel; then the
// cancels go one after another, each only after the previous answer, stopping at the first refusal. The
// list screen owns the runner (shared, as it is the sheet's delegate), sends whatever request it names and
// hands it the answers. A list may instead ask for each order on its own sheet: each sheet stands for its
// own order's cancel, the next sheet shows once the previous cancel is answered (or declined). Main thread only.
#include "platform/foundation/Bytes.h"
#include "platform/ui/UIActionSheet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIView;

class CancelRunner : public UIActionSheetDelegate, public std::enable_shared_from_this<CancelRunner> {
public:
    static constexpr const char* kNothingTicked = "请选择需要撤销的委托单";
    static constexpr const char* kSubmitted = "撤单已提交，请进入当日委托查询";
    static constexpr const char* kUnreadableLast = "返回结果异常，请进入当日委托查询";
    static constexpr const char* kNoRecord = "没有任何记录!";
    static constexpr const char* kNoChosenRecord = "没有选中任何记录!";
    static constexpr const char* kSelectAll = "全选";

    // A ticked row: its number is named in the confirmation; without a request it is not sent.
    struct Order {
        std::string number;
        std::optional<std::string> request;
        // The title of this order's own sheet (lists that ask order by order).
        std::string confirmation {};
    };
    // What differs from list to list. Every member has a default, so that a list names only what differs
    // (a designated initialiser leaves no member without one).
    struct Screen {
        // The ticked row's order, or nothing to skip the row (no list, or an index past the rows read).
        std::function<std::optional<Order>(int row)> orderAt {};
        // Sends the screen's request: `cancelRequest()` while `isReadyToCancel()`, otherwise the list.
        std::function<void()> makeRequest {};
        // Where the confirmation shows.
        std::function<UIView*()> sheetView {};
        // The confirmation's title is this text, the numbers separated by "," and `sheetTitleEnd`.
        std::string sheetTitle { "您是要撤销单号为：" };
        std::string sheetTitleEnd { "的委托单吗？" };
        // The alert after the last cancel went through.
        std::string submitted { kSubmitted };
        UIActionSheetStyle sheetStyle { UIActionSheetStyle::Automatic };
        // One sheet per order, titled with its confirmation, in place of one for all.
        bool sheetPerOrder { false };
        // After the run the list is asked for again; off, it waits for the next visit.
        bool reloadAfterRun { true };
        // The alert for a cancel answer that cannot be read, and whether the list is asked again after it
        // (the run ends there either way).
        std::string unreadable { kUnreadableLast };
        bool listAfterUnreadable { false };
        // Whether the list is asked again after a refused cancel ended the run.
        bool listAfterRefusal { true };
        // A ticked row that gives no order stops the whole action (nothing is confirmed or sent); off,
        // the row is only passed over.
        bool stopAtSkippedRow { false };
    };

    explicit CancelRunner(Screen screen) : m_screen(std::move(screen)) { }

    // The "撤单" button with the grid's ticked rows, in the grid's order. Ignored while a run is on.
    void confirm(const std::vector<int>& tickedRows);
    // An answer to `cancelRequest()`; the screen hands over every answer that comes while `isReadyToCancel()`.
    void cancelAnswer(const Bytes& data);
    // A transport failure ends the run where it is; the screen shows the error.
    void requestFailed() { m_isReadyToCancel = false; }
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;

    // The next request is a cancel, not the list.
    bool isReadyToCancel() const { return m_isReadyToCancel; }
    const bool& readyToCancelFlag() const { return m_isReadyToCancel; }
    const std::string& cancelRequest() const { return m_requestSt; }
    const std::vector<std::string>& numbers() const { return m_numarray; }
    const std::vector<std::string>& requests() const { return m_packer; }
    int64_t answers() const { return m_cancelnum; }
    const std::shared_ptr<UIActionSheet>& sheet() const { return m_sheet; }

private:
    void send(size_t index);
    // Sheet-per-order runs: the sheet of the order at `index`, or the run's end when there is none.
    void askFor(size_t index);
    void finish(bool submitted);

    Screen m_screen;
    bool m_isReadyToCancel { false };
    std::string m_requestSt;
    // The numbers of this run's ticked rows, and the requests of those that can be cancelled.
    std::vector<std::string> m_numarray;
    std::vector<std::string> m_packer;
    int64_t m_cancelnum { 0 };
    // Sheet-per-order runs: the sheets' titles beside the requests, the order asked about now, and how many went through.
    std::vector<std::string> m_confirmations;
    size_t m_asking { 0 };
    int64_t m_taken { 0 };
    std::shared_ptr<UIActionSheet> m_sheet;
};
