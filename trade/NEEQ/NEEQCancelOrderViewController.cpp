/*
 * Gives the shared cancel list the order query page's request and column rules, so both pages ask
 * for and show the same orders, and adds the test for the rows that can be withdrawn.
 */
#include "trade/NEEQ/NEEQCancelOrderViewController.h"

#include "network/RMQTTCRS.h"
#include "trade/NEEQ/NEEQDealQueryViewController.h"
#include "trade/kit/QueryColumns.h"

// An answer that cannot be read ends the run; the list shows what stands.
NEEQCancelOrderViewController::NEEQCancelOrderViewController()
    : PagerCancelList(CancelRunner::Screen { .unreadable = kUndecodable, .listAfterUnreadable = true })
{
}

std::string NEEQCancelOrderViewController::listRequest() const { return NEEQDealQueryViewController::listRequest(); }

QueryColumnRules NEEQCancelOrderViewController::listRules() const { return NEEQDealQueryViewController::columnRules(); }

bool NEEQCancelOrderViewController::cancellableRow(RMQTTCRS& set) const
{
    // A row without this field reads as "", passes the three tests and counts as cancellable.
    const std::string status = set.toStringWithFieldName("entrust_status").value_or("");
    return status != "0" && status != "8" && status != "9";
}
