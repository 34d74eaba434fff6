/*
 * Builds the query strings of the service functions, sets how a screen transmits them, turns
 * replies into records or failure texts, and supplies the table parts the screens share. Requests
 * are joined from prefix(), customer(), kFlag and service(), and each account, id, channel or
 * contact value passes through plainParameterValue before it is joined. The result is meant to go
 * through send, which sets the screen's transport flags. Nothing is cached here: the account is
 * read from the settings for each request.
 */
#include "info/ServiceRequests.h"

#include "network/KAVTCRS.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "shell/KAVViewControllers.h"

namespace ServiceRequests {

namespace {

constexpr const char* kFlag = "&KAv_fdesc=1";

std::string prefix(int function)
{
    return makeTradeRequestStringWithFunction(802, function, true);
}

// The trade account last used at the trade login.
std::string customer()
{
    // Without a stored account the parameter name is still sent.
    return "&khh=" + plainParameterValue(KAVUserDefoult::standerDefoult().getStringForKey("your trade account").value_or(""));
}

std::string service(const std::string& id, const std::string& channel)
{
    return "&id=" + plainParameterValue(id) + "&psqd=" + plainParameterValue(channel);
}

} // namespace

std::string list()
{
    // The customer stands before the flag here; the requests below that carry both have the flag
    // first.
    return prefix(17) + customer() + kFlag;
}

// Callers pass values that requestParameterValue accepted; what is left is dropped all the same.
std::string changeEmail(const std::string& address)
{
    return prefix(10) + kFlag + customer() + "&param=email:" + plainParameterValue(address);
}

std::string changeMobile(const std::string& number)
{
    return prefix(10) + kFlag + customer() + "&param=sj:" + plainParameterValue(number);
}

std::string unsubscribe(const std::string& id, const std::string& channel)
{
    return prefix(6) + kFlag + customer() + service(id, channel);
}

std::string subscribe(const std::string& id, const std::string& channel)
{
    NSDateFormatter formatter("yyyyMMdd");
    // One instant serves both dates, so midnight passing between the two formatting calls cannot
    // shift one against the other. kYear is a fixed 365 days, so a span that contains 29 February
    // ends one calendar day short of the same date next year.
    const NSDate now = NSDate::date();
    return prefix(5) + kFlag + customer() + service(id, channel) + "&isparam=" + "&pscs=" + "&psksrq=" + formatter.stringFromDate(now)
        + "&psjsrq=" + formatter.stringFromDate(now.dateByAddingTimeInterval(kYear));
}

// send recognises the notice by comparing with this exact text, so callers should pass the string
// unaltered.
std::string levelNotice()
{
    return "tc_mfuncno=802&tc_sfuncno=16";
}

// Sets both flags on every call, so nothing lingers from an earlier request. With no request,
// encryption is switched off and the empty optional is handed back.
std::optional<std::string> send(KAVViewControllers& screen, std::optional<std::string> request)
{
    // The trade session string travels only inside the envelope.
    screen.encryptData = request && *request != levelNotice();
    screen.compressData = false;
    return request;
}

// Compares whole entries, so level "1" does not match an entry "12". For "1;2" and level "2", the
// first entry spans 0 to 1 and fails; the next starts at 2, finds no further separator, ends at 3
// and matches.
bool qualifies(const std::string& lever, const std::string& customerLevel)
{
    // An empty list still holds one empty level.
    for (size_t start = 0; start <= lever.size();) {
        size_t end = lever.find(';', start);
        if (end == std::string::npos)
            end = lever.size();
        if (lever.compare(start, end - start, customerLevel) == 0)
            return true;
        // After the last entry this is one past the size and ends the loop.
        start = end + 1;
    }
    return false;
}

std::vector<ServiceRecord> services(KAVTCRS& set)
{
    // A field the set lacks becomes empty text, so the service is still listed.
    auto text = [&set](const char* name) { return set.toStringWithFieldName(name).value_or(""); };
    std::vector<ServiceRecord> found;
    // An empty set yields no records. The braces below fill ServiceRecord by position, so the
    // names must follow the order of its fields.
    for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext())
        found.push_back({ text("name"), text("id"), text("fwqd"), text("dzzt"), text("note"), text("fwmlname"), text("lever") });
    return found;
}

// Goes to the first record itself, so the caller need not position the set; a missing "result"
// counts as failure.
bool succeeded(KAVTCRS& set)
{
    set.fetchFirst();
    return set.toStringWithFieldName("result").value_or("") == "1";
}

// Reads by position, not by field name; without a value there the text ends after the colon.
std::string failureText(KAVTCRS& set)
{
    set.fetchFirst();
    return "操作失败，错误号：" + set.toStringAtIndex(0).value_or("");
}

std::shared_ptr<UITableView> addTable(UIView& contentView, std::weak_ptr<UITableViewDelegate> delegate,
    std::weak_ptr<UITableViewDataSource> dataSource)
{
    // Takes the bounds as they are at this moment, so changes to the content view's size belong
    // before the call.
    auto table = std::make_shared<UITableView>(contentView.bounds(), UITableViewStyle::Grouped);
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    table->setSeparatorInset(UIEdgeInsets {});
    table->setBackgroundColor(UIColor::clearColor());
    table->setBackgroundView(nullptr);
    table->setDelegate(std::move(delegate));
    table->setDataSource(std::move(dataSource));
    contentView.addSubview(table);
    return table;
}

std::shared_ptr<UIButton> fillServiceRow(UITableViewCell& cell, const ServiceRecord& service, double tableWidth,
    const char* openTitle, const char* subscribedTitle)
{
    const bool open = service.dzzt == "0";
    const UIColor colour = open ? UIColor::blackColor() : UIColor::rgb255(136, 163, 208);
    // In a 320-point table the name is 220 wide and ends at 230, leaving 90 points for the
    // 70-point button.
    auto name = std::make_shared<UILabel>(CGRectMake(10, 0, tableWidth - 100, 50));
    name->setText(service.name);
    name->setFont(UIFont::systemFontOfSize(20));
    name->setTextColor(colour);
    name->setBackgroundColor(UIColor::clearColor());
    cell.contentView()->addSubview(name);
    auto state = UIButton::buttonWithType(UIButtonType::Custom);
    // Only the size matters, as the cell positions its accessory view itself.
    state->setFrame(CGRectMake(0, 0, 70, 35));
    state->setBackgroundImage(UIImage::imageNamed("customBtnBg"), UIControlStateNormal);
    state->titleLabel()->setFont(UIFont::systemFontOfSize(20));
    state->setTitle(open ? openTitle : subscribedTitle, UIControlStateNormal);
    state->setTitleColor(colour, UIControlStateNormal);
    cell.setAccessoryView(state);
    return state;
}

void addRowSeparator(UITableViewCell& cell, double tableWidth)
{
    // 49.5 plus the height of 0.5 ends exactly at 50; another row height needs another y.
    auto line = std::make_shared<UIView>(CGRectMake(5, 49.5, tableWidth - 10, 0.5));
    line->setBackgroundColor(UIColor::rgb255(238, 238, 238));
    cell.contentView()->addSubview(line);
}

} // namespace ServiceRequests
