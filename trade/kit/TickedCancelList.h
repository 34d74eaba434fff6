#pragma once
// A query-table list of orders that are ticked and cancelled together (the new-share, pledge financing,
// fund and credit cancel lists): the answer's described fields in the report grid with a tick box per row
// and "全选" in the corner, a red "撤单", and the cancel runner sending one cancel per ticked order, each
// after the previous answer, then the list again. A list names its cancel request for the order on the
// list's current record and, where it differs, its list request, list reading and layout. Main thread only.
#include "trade/kit/CancelRunner.h"
#include "trade/kit/KAVTradeQueryViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIFont;

class TickedCancelList : public KAVTradeQueryViewController {
public:
    static constexpr const char* kNothingChosen = CancelRunner::kNothingTicked;
    static constexpr const char* kNoRecord = CancelRunner::kNoRecord;
    static constexpr const char* kNoChosenRecord = CancelRunner::kNoChosenRecord;
    static constexpr const char* kSubmitted = CancelRunner::kSubmitted;
    static constexpr const char* kUnreadableLast = CancelRunner::kUnreadableLast;
    static constexpr const char* kSelectAll = CancelRunner::kSelectAll;

    // The runner's texts and sheet style; its hooks are this list's.
    explicit TickedCancelList(CancelRunner::Screen texts = {});

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;
    // The list asks again after a new login; a cancel the session lost is not sent unasked.
    bool asksAgainAfterLogin() const override { return !isReadyToCancel(); }

    // The "撤单" button: the ticked rows go to the cancel runner, which asks for confirmation.
    void Confirm();
    void onCommandOK() override { Confirm(); }
    // The order of list record `row` with its cancel request. Nothing for a row the list does not have:
    // no list, an empty list ("没有任何记录!"), a tick the grid kept from an earlier list. An order the
    // list cannot cancel (see `cancelsByStockCode`) or whose number would change the request is named
    // without a request.
    std::optional<CancelRunner::Order> getOrderNum(int row);

    void clickAtIndex(RMQTTableView& tableView, int index) override;
    void doubleClickAtIndex(RMQTTableView& tableView, int index) override;
    // Only the corner does something: it ticks every row. The list is never sorted.
    void SortByTitle(int tag, bool des) override;
    void resetSlidePoint();

    bool isReadyToCancel() const { return m_cancelRun->isReadyToCancel(); }
    const std::vector<std::string>& numarray() const { return m_cancelRun->numbers(); }
    const std::vector<std::string>& packer() const { return m_cancelRun->requests(); }
    int64_t cancelnum() const { return m_cancelRun->answers(); }
    const std::shared_ptr<CancelRunner>& cancelRun() const { return m_cancelRun; }
    const std::shared_ptr<UIButton>& cancelButton() const { return m_cancelButton; }
    const std::shared_ptr<UIActionSheet>& confirmationSheet() const { return m_cancelRun->sheet(); }
    // The cell texts of the rows shown, one vector per row.
    const std::vector<std::vector<std::string>>& gridRows() const { return m_gridRows; }

    using HiddenField = std::function<bool(const std::string& name, const std::string& title)>;
    // A cell's colour other than dark grey, for the field (by index) of the set's current record.
    using FieldColour = std::function<std::optional<UIColor>(int64_t field)>;
    // A cell's colour other than dark grey, by record and field index.
    using CellColour = std::function<std::optional<UIColor>(size_t record, size_t field)>;
    // Fills `grid` with the set's records for ticking (corner "全选", a tick box per row, dark grey cells
    // unless `colour` names another): the fields with a description that `hidden` does not refuse. Answers
    // the cell texts per row; the set is left on its first record.
    template <typename Set> static std::vector<std::vector<std::string>> fillTickableGrid(RMQTTableView& grid, Set& set,
        const HiddenField& hidden, bool arrows, const FieldColour& colour = {})
    {
        std::vector<std::vector<std::string>> records;
        std::vector<std::vector<std::optional<UIColor>>> colours;
        for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
            std::vector<std::string> cells;
            std::vector<std::optional<UIColor>> cellColours;
            for (int64_t i = 0; i < set.fieldCount(); ++i) {
                cells.push_back(set.toStringAtIndex(i).value_or(""));
                if (colour)
                    cellColours.push_back(colour(i));
            }
            records.push_back(std::move(cells));
            colours.push_back(std::move(cellColours));
        }
        set.fetchFirst();
        CellColour cellColour;
        if (colour) {
            cellColour = [&colours](size_t record, size_t field) {
                return record < colours.size() && field < colours[record].size() ? colours[record][field] : std::nullopt;
            };
        }
        return fillTickableRows(grid, queryFieldsOf(set), records, hidden, arrows, cellColour);
    }
    // The rule of the lists' links: a field without a description, the link's position field, or one its
    // unlist names is hidden.
    static HiddenField linkHiddenField(std::string positionName, std::string unlist);
    // The same from the fields (name, description) and every record's cell texts.
    static std::vector<std::vector<std::string>> fillTickableRows(RMQTTableView& grid,
        const std::vector<std::pair<std::string, std::string>>& fields, const std::vector<std::vector<std::string>>& records,
        const HiddenField& hidden, bool arrows, const CellColour& colour = {});

protected:
    // The list's request; nothing sends nothing. The menu link's by default.
    virtual std::optional<std::string> listRequest() { return KAVTradeQueryViewController::buildRequestString(); }
    // Reads the list's answer; by default the first set, every described field but the link's position
    // and unlisted ones in the grid.
    virtual void listAnswer(const Bytes& data);
    // The cancel of the order on the list's current record (its number is safe in a request); nothing
    // when it cannot be built.
    virtual std::optional<std::string> cancelRequest(const std::string& number) = 0;
    // Whether only an order with a six-character stock code can be cancelled ("没有选中任何记录!" for others).
    virtual bool cancelsByStockCode() const { return true; }
    // The fields of the list's records that hold the order's number and its stock code.
    virtual const char* orderNumberField() const { return "ordersno"; }
    virtual const char* stockCodeField() const { return "stkcode"; }
    // The title of the order's own sheet when the runner asks order by order (the list's current record).
    virtual std::string orderConfirmation() { return {}; }
    // Lays the grid and "撤单" once the view is loaded: by default the grid `gridHeight()` high with the
    // button under it, and a tick in the first column leaves the row's colour alone.
    virtual void layCancelList();
    // The grid's height above "撤单" in the default layout.
    virtual double gridHeight() const { return 0; }
    // Whether the titles keep their sort arrows.
    virtual bool titleArrows() const { return false; }

    // Shows tableData in the grid for ticking: its fields with a description that `hidden` does not refuse,
    // each cell in dark grey unless `colour` names another for the field (by index) of the current record.
    void showTickableRows(const HiddenField& hidden, const FieldColour& colour = {});
    // The red "撤单" on the root view, once.
    void addCancelButton(const CGRect& frame, const UIFont& font);

private:
    std::shared_ptr<CancelRunner> m_cancelRun;
    std::shared_ptr<UIButton> m_cancelButton;
    std::vector<std::vector<std::string>> m_gridRows;
};
