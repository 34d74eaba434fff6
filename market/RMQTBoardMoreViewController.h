#pragma once
// The stocks of one board: first the board's members, then their quotes, shown 20 rows a page and paged
// on the device with the pull strips (no request for a page). Grid filling, taps, firm presses and the
// strips are those of the market ranking; titles have no sort arrows and a title tap changes nothing.
// Main thread only.
#include "market/RMQTBKHQViewController.h"

class RMQTBoardMoreViewController : public RMQTBKHQViewController {
public:
    static constexpr int64_t kMemberPageRows = 20;

    RMQTBoardMoreViewController() { frameStatus = 1; }

    void upRefreshHQTableView() override;
    void downRefreshHQTableView() override;

    int64_t indexStartValue() const { return indexStart; }
    int64_t indexOfRecordValue() const { return indexOfRecord; }

protected:
    void setUpSortState() override;
    int64_t firstShownRecord() const override { return indexStart; }
    int64_t shownRowLimit() const override { return kMemberPageRows; }
    void endPageStep() override;
    void showEmptyMembers() override;

private:
    // Refills the grid from `indexStart`.
    void showPageFrom(int64_t start);

    int64_t indexStart { 0 };
    int64_t indexOfRecord { 0 };
};
