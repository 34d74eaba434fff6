/*
 * The page on screen runs from indexStart up to, but not including, indexOfRecord; a step moves
 * indexStart, refills the grid and then derives indexOfRecord from m_shownRows.
 */
#include "market/RMQTBoardMoreViewController.h"

void RMQTBoardMoreViewController::setUpSortState()
{
    m_index = -1;
    m_bDes = true;
    indexStart = 0;
    indexOfRecord = 0;
    m_selectedSort = "16";
    m_sortType = m_selectedSort;
}

void RMQTBoardMoreViewController::endPageStep()
{
    indexOfRecord = indexStart + m_shownRows;
    upRefreshFinished();
}

void RMQTBoardMoreViewController::showEmptyMembers()
{
    showClearSuccessFor_exit_Save("没有数据");
}

void RMQTBoardMoreViewController::showPageFrom(int64_t start)
{
    indexStart = start;
    // Another page of the members shows from its first row.
    m_tableView->startNextLoadAtTop();
    fillGrid();
    indexOfRecord = indexStart + m_shownRows;
}

void RMQTBoardMoreViewController::downRefreshHQTableView()
{
    if (m_hqrs && indexOfRecord < m_hqrs->rowsAffected())
        showPageFrom(indexOfRecord);
    upRefreshFinished();
}

void RMQTBoardMoreViewController::upRefreshHQTableView()
{
    // With indexStart 20 and 15 rows shown, indexOfRecord is 35 and the page moves to 0; on a full
    // first page it is 20, so nothing moves.
    if (m_hqrs && indexOfRecord > kMemberPageRows)
        showPageFrom(std::max<int64_t>(indexStart - kMemberPageRows, 0));
    upRefreshFinished();
}
