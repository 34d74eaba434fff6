/*
 * Fills in what the ticked cancel list leaves to its page: list request 408, cancel request 413
 * carrying one order's number, and a grid height of the application frame less 144.
 */
#include "trade/Drossmere/RMQTFinanceCancelViewController.h"

#include "platform/ui/UIScreen.h"
#include "trade/Drossmere/PledgeConventions.h"

std::optional<std::string> RMQTFinanceCancelViewController::listRequest()
{
    return Pledge::Request(408).add("query_mode", "1").add("srp_kind", "1").add("request_num", "50").text();
}

std::optional<std::string> RMQTFinanceCancelViewController::cancelRequest(const std::string& number)
{
    return Pledge::Request(413).add("srp_kind", "1").add("entrust_no", number).text();
}

double RMQTFinanceCancelViewController::gridHeight() const { return UIScreen::mainScreen().applicationFrame().size.height - 144; }
