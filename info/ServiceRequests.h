#pragma once
// The requests and replies of the customer's SMS and e-mail services (function family 802), laid out once
// for every screen that subscribes, unsubscribes or changes the delivery contacts: the account prefix,
// then the customer ("&khh=") and the description flag in each function's own order. A service may be
// acted on only by the customer levels its "lever" names. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KAVTCRS;
class KAVViewControllers;
class UIButton;
class UITableView;
class UITableViewCell;
class UITableViewDataSource;
class UITableViewDelegate;
class UIView;
struct CGRect;

// One service of the list reply (its third record set).
struct ServiceRecord {
    std::string name;
    std::string id;
    std::string fwqd;     // the channel: "2" e-mail, "8" SMS
    std::string dzzt;     // "0" not subscribed
    std::string note;
    std::string fwmlname; // the category
    std::string lever;    // the customer levels that may act on it, separated by ";"
};

namespace ServiceRequests {

// A subscription runs 365 days of 86,400 seconds from the day it is made.
inline constexpr double kYear = 31536000;

// 802/17: the customer, the stored contacts and the services.
std::string list();
// 802/10: the delivery e-mail address or mobile number ("param=email:..." or "param=sj:...").
std::string changeEmail(const std::string& address);
std::string changeMobile(const std::string& number);
// 802/6 and 802/5 for the service's "id" and channel ("fwqd"); a subscription starts today (the clock's
// day) and ends a year later.
std::string unsubscribe(const std::string& id, const std::string& channel);
std::string subscribe(const std::string& id, const std::string& channel);
// 802/16: the server's notice to a customer whose level may not use a service; it carries no account.
std::string levelNotice();

// The request as the screen sends it: only the level notice goes without the session's envelope.
std::optional<std::string> send(KAVViewControllers& screen, std::optional<std::string> request);

// Whether the customer level is one of the service's levels (separated by ";").
bool qualifies(const std::string& lever, const std::string& customerLevel);

// The services of a set, in reply order.
std::vector<ServiceRecord> services(KAVTCRS& set);

// A change, subscription or unsubscription went through: the first record's "result" is "1".
bool succeeded(KAVTCRS& set);
// "操作失败，错误号：" followed by the first field of the first record.
std::string failureText(KAVTCRS& set);

// The grouped table these screens fill their content view with: no separators, no inset, clear, no
// background view.
std::shared_ptr<UITableView> addTable(UIView& contentView, std::weak_ptr<UITableViewDelegate> delegate,
    std::weak_ptr<UITableViewDataSource> dataSource);

// A service row's name and, as the cell's accessory, its state button titled by the state ("0" or any
// other); the caller gives the button its tag and action.
std::shared_ptr<UIButton> fillServiceRow(UITableViewCell& cell, const ServiceRecord& service, double tableWidth,
    const char* openTitle, const char* subscribedTitle);

// The grey line under a 50-point row of these screens.
void addRowSeparator(UITableViewCell& cell, double tableWidth);

} // namespace ServiceRequests
