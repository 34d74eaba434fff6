#pragma once
// What the request channel needs of the application around it: the in-window waiting spinners, the
// status-bar network activity indicator, the alert with one "确定" button, and the trade-login facts with
// the trade time-out. The application delegate implements it and hands it to KAVNetwork::setHost; every
// operation has a do-nothing default. Main thread only.
#include <optional>
#include <string>

class KAVNetworkHost {
public:
    virtual ~KAVNetworkHost() = default;

    virtual void showNetActivityIndicatorView() { }
    // The spinner for the rotated full-screen chart.
    virtual void showNetActivityIndicatorViewdoRato() { }
    virtual void hideNetActivityIndicatorView() { }
    // The status bar's network activity indicator.
    virtual void setNetworkActivityIndicatorVisible(bool visible) { }
    // A system alert with this title and message (either may be absent) and the single button "确定".
    virtual void showAlertMessage(const std::optional<std::string>& title, const std::optional<std::string>& message) { }

    virtual bool hasLoginStockTrade() { return false; }
    virtual bool hasLoginRZRQTrade() { return false; }
    // Asks the top screen to show the trade time-out.
    virtual void StartShowTradeTimeOut() { }
};
