/*
 * Answers the service and branch functions from state kept in memory, which the constructor fills
 * with demo data. install ties each function number to a handler. The handlers that concern a
 * customer take the mutex, pass the session check in customerOf and work on the stored customer
 * through the pointer it returns. Getters and setters take the same mutex and exchange whole
 * copies, so tests can change the state between requests. Orders and address changes answer with a
 * result number and a message.
 */
#include "sim/SimServices.h"
#include "sim/RecordSetWriter.h"

#include "sim/BrokerSimulator.h"
#include "sim/SimTradeAccounts.h"

#include <algorithm>

namespace {


Value text(const std::string& s) { return Value(s); }

// The answer of a change: "result" first ("1" done, else the error number), then a message.
SimReply outcome(const std::string& result, const std::string& message)
{
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "result").addColumn(ColumnType::UnicodeText, "msg");
    set.addRecord({ text(result), text(message) });
    // Refusals use this reply too, with the status left at "0", so the result field is what
    // separates them from success.
    return SimReply({ set });
}

bool isDate(const std::string& s)
{
    // Only the form is checked. The fixed width of eight digits is what lets order compare two
    // dates as plain strings.
    return s.size() == 8 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isPhone(const std::string& s)
{
    return s.size() == 11 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

RecordSetWriter branchSet(const std::vector<SimBranch>& branches)
{
    // The columns are added even when there are no branches, so an empty answer keeps the same
    // shape.
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "id").addColumn(ColumnType::UnicodeText, "name").addColumn(ColumnType::UnicodeText, "tel").addColumn(ColumnType::UnicodeText, "address");
    for (auto& b : branches)
        set.addRecord({ text(b.id), text(b.name), text(b.phones), text(b.address) });
    return set;
}

} // namespace

// Only a reference to the accounts is kept, so they must outlive this object.
SimServices::SimServices(SimTradeAccounts& accounts) : m_accounts(accounts)
{
    SimServiceCustomer demo;
    demo.name = "张三";
    demo.level = "2";
    demo.phone = "13812345678";
    demo.email = "zhangsan@example.com";
    // The values follow the member order of SimService: name, id, fwqd, dzzt, note, fwmlname,
    // lever. All are strings, so reordering the members would shift the data without a compile
    // error.
    demo.services = {
        { "每日早间资讯", "1001", "8", "1", "开盘前发送当日要闻", "资讯", "1;2;3" },
        { "收盘点评", "1002", "8", "0", "收盘后发送市场点评", "资讯", "1;2;3" },
        { "周度策略报告", "1003", "2", "1", "每周一发送策略报告", "研究", "2;3" },
        { "行业深度研究", "1004", "12", "0", "行业研究报告合集", "研究", "3" },
        { "新股申购提醒", "1005", "8", "0", "新股申购日提醒", "提醒", "1;2;3" },
        { "月度账户对账单", "1006", "2", "0", "每月初发送对账单", "账户", "1;2;3" },
        { "专属投顾服务", "1007", "4", "0", "投资顾问一对一服务", "投顾", "" },
    };
    // The key is the customer id that customerOf looks up from "client_id".
    m_customers["880001"] = demo;
    m_description = { { "title", "content" },
        { { "服务定制说明",
            "本公司为客户提供短信及邮件资讯服务。短信服务发送至您登记的手机号码，邮件服务发送至您登记的邮箱地址。\n"
            "订制后服务有效期为一年，到期后可再次订制。部分服务仅向特定级别的客户开放，详情请咨询所在营业部。" } } };

    // These records are separate copies of those under the provinces below: branches 101 and 102
    // appear in both, and changing one list leaves the other as it was.
    m_ownBranches[kDemoMobile] = {
        { "0", "客户服务中心", "95500", "上海市浦东新区世纪大道100号" },
        { "101", "上海浦东南路证券营业部", "021--58881234、021-58885678、021-58880000", "上海市浦东新区浦东南路500号" },
        { "102", "上海徐家汇证券营业部", "021-64071234", "上海市徐汇区漕溪北路88号" },
    };
    // provinceList answers in this order, since nothing sorts the provinces later.
    m_provinces = {
        { "31", "华东", "上海", {
            { "101", "上海浦东南路证券营业部", "021--58881234、021-58885678、021-58880000", "上海市浦东新区浦东南路500号" },
            { "102", "上海徐家汇证券营业部", "021-64071234", "上海市徐汇区漕溪北路88号" },
            { "103", "上海南京西路证券营业部", "", "上海市静安区南京西路1266号恒隆广场办公楼一座二十八层" } } },
        { "32", "华东", "江苏", {
            { "201", "南京中山路证券营业部", "025--84561234、025-84565678", "南京市玄武区中山路18号" } } },
        { "11", "华北", "北京", {
            { "301", "北京金融街证券营业部", "010-66001234", "北京市西城区金融大街5号" } } },
        { "33", "华东", "浙江", {
            { "401", "杭州庆春路证券营业部", "0571-87001234", "杭州市上城区庆春路100号" } } },
        { "44", "华南", "广东", {
            { "501", "深圳福田证券营业部", "0755--83001234", "深圳市福田区深南大道6000号" } } },
    };
}

// The handlers capture this, so the object must stay alive as long as the simulator may call them.
void SimServices::install(BrokerSimulator& simulator)
{
    simulator.addHandler(802, 17, [this](const SimRequest& r) { return list(r); });
    simulator.addHandler(802, 5, [this](const SimRequest& r) { return order(r, true); });
    simulator.addHandler(802, 6, [this](const SimRequest& r) { return order(r, false); });
    simulator.addHandler(802, 10, [this](const SimRequest& r) { return changeAddress(r); });
    // The notice is a constant, so this handler captures nothing and takes no lock.
    simulator.addHandler(802, 16, [](const SimRequest&) {
        RecordSetWriter set;
        set.addColumn(ColumnType::UnicodeText, "info");
        set.addRecord({ text(kLevelNotice) });
        return SimReply({ set });
    });
    simulator.addHandler(802, 15, [this](const SimRequest&) { return describe(); });
    simulator.addHandler(511, 1, [this](const SimRequest& r) { return ownBranches(r); });
    simulator.addHandler(504, 32, [this](const SimRequest&) { return provinceList(); });
    simulator.addHandler(504, 13, [this](const SimRequest& r) { return provinceBranches(r); });
}

SimServiceCustomer SimServices::customer(const std::string& customerId) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_customers.find(customerId);
    // An unknown id yields an empty customer without storing one; the map entry appears only once
    // customerOf or setCustomer runs for that id.
    return it == m_customers.end() ? SimServiceCustomer {} : it->second;
}

void SimServices::setCustomer(const std::string& customerId, SimServiceCustomer state)
{
    std::lock_guard lock(m_mutex);
    m_customers[customerId] = std::move(state);
}

void SimServices::refuseAddressChange(const std::string& kind, const std::string& errorNumber)
{
    std::lock_guard lock(m_mutex);
    // A refusal is kept per kind, not per customer, and changeAddress does not use it up: it
    // applies to every request of that kind until cleared.
    if (errorNumber.empty())
        m_refusals.erase(kind);
    else
        m_refusals[kind] = errorNumber;
}

void SimServices::setListSetCount(int count)
{
    std::lock_guard lock(m_mutex);
    // list builds three sets and cuts them to this count, so the clamp keeps it within them: 0
    // becomes 1 and 9 becomes 3.
    m_listSets = std::clamp(count, 1, 3);
}

void SimServices::setListErrorSet(int set, const std::string& message)
{
    // The index is stored as given; list skips any outside 0 to 2.
    std::lock_guard lock(m_mutex);
    if (message.empty())
        m_listErrors.erase(set);
    else
        m_listErrors[set] = message;
}

SimServiceDescription SimServices::description() const
{
    std::lock_guard lock(m_mutex);
    return m_description;
}

void SimServices::setDescription(SimServiceDescription description)
{
    std::lock_guard lock(m_mutex);
    m_description = std::move(description);
}

SimReply SimServices::describe() const
{
    std::lock_guard lock(m_mutex);
    RecordSetWriter set;
    // Fields are matched to columns by position alone, so each record needs its texts in column
    // order.
    for (auto& column : m_description.columns)
        set.addColumn(ColumnType::UnicodeText, column);
    for (auto& record : m_description.records) {
        ValueArray values;
        for (auto& field : record)
            values.push_back(text(field));
        set.addRecord(values);
    }
    return SimReply({ set });
}

void SimServices::setOwnBranches(const std::string& mobile, std::vector<SimBranch> branches)
{
    std::lock_guard lock(m_mutex);
    // Replaces the whole list for the number instead of adding to it.
    m_ownBranches[mobile] = std::move(branches);
}

std::vector<SimProvince> SimServices::provinces() const
{
    std::lock_guard lock(m_mutex);
    return m_provinces;
}

void SimServices::setProvinces(std::vector<SimProvince> provinces)
{
    std::lock_guard lock(m_mutex);
    m_provinces = std::move(provinces);
}

// The caller must already hold m_mutex and keep it while using the pointer, because the customer
// lives in the shared map. Locking again here would deadlock, as std::mutex is not recursive; for
// the same reason checkSession must not call back into this object. A null result means refusal
// has been filled in and should be returned.
SimServiceCustomer* SimServices::customerOf(const SimRequest& request, SimReply& refusal)
{
    if (auto refused = m_accounts.checkSession(request)) {
        refusal = *refused;
        return nullptr;
    }
    // operator[] adds an empty customer for an id not seen before, so list then answers blank
    // texts and order finds no service.
    return &m_customers[request.parameters.valueOr("client_id")];
}

SimReply SimServices::list(const SimRequest& request)
{
    std::lock_guard lock(m_mutex);
    SimReply refusal;
    auto* c = customerOf(request, refusal);
    if (!c)
        return refusal;
    RecordSetWriter person;
    person.addColumn(ColumnType::UnicodeText, "khcm").addColumn(ColumnType::Text, "khjb");
    person.addRecord({ text(c->name), text(c->level) });
    RecordSetWriter contacts;
    contacts.addColumn(ColumnType::Text, "sj").addColumn(ColumnType::Text, "email");
    contacts.addRecord({ text(c->phone), text(c->email) });
    RecordSetWriter services;
    services.addColumn(ColumnType::UnicodeText, "name")
        .addColumn(ColumnType::Text, "id")
        .addColumn(ColumnType::Text, "fwqd")
        .addColumn(ColumnType::Text, "dzzt")
        .addColumn(ColumnType::UnicodeText, "note")
        .addColumn(ColumnType::UnicodeText, "fwmlname")
        .addColumn(ColumnType::Text, "lever");
    for (auto& s : c->services)
        services.addRecord({ text(s.name), text(s.id), text(s.fwqd), text(s.dzzt), text(s.note), text(s.fwmlname), text(s.lever) });
    // The order matters: setListErrorSet names these sets by position, 0 person, 1 contacts, 2
    // services.
    std::vector<RecordSetWriter> sets { person, contacts, services };
    for (auto& [index, message] : m_listErrors)
        if (index >= 0 && index < 3)
            sets[static_cast<size_t>(index)] = SimReply::errorSet(message);
    // Cutting comes after the errors are put in, so an error for set 2 is not sent when the count
    // is 2.
    sets.resize(static_cast<size_t>(m_listSets));
    return SimReply(std::move(sets));
}

SimReply SimServices::order(const SimRequest& request, bool subscribe)
{
    std::lock_guard lock(m_mutex);
    SimReply refusal;
    auto* c = customerOf(request, refusal);
    if (!c)
        return refusal;
    const auto& p = request.parameters;
    // Id and channel must both match, so one service id can be listed once per channel, each entry
    // with its own state.
    auto it = std::find_if(c->services.begin(), c->services.end(),
        [&](const SimService& s) { return s.id == p.valueOr("id") && s.fwqd == p.valueOr("psqd"); });
    if (it == c->services.end())
        return outcome(kUnknownService, "服务不存在");
    if (subscribe) {
        // The form checks run first, so the string comparison only sees eight-digit texts, where
        // it follows the calendar. An end equal to the start is refused.
        if (!isDate(p.valueOr("psksrq")) || !isDate(p.valueOr("psjsrq")) || p.valueOr("psjsrq") <= p.valueOr("psksrq"))
            return outcome(kBadDates, "服务期限错误");
        // The added ";" closes the last piece; without it the loop would end before comparing that
        // level. "1;2;3" becomes "1;2;3;" and is split into 1, 2 and 3. Whole pieces are compared,
        // so level "1" does not match "12", and empty pieces are skipped so that a customer
        // without a level matches none.
        auto levels = it->lever + ";";
        bool allowed = false;
        for (size_t start = 0, end; (end = levels.find(';', start)) != std::string::npos; start = end + 1)
            allowed = allowed || (end > start && levels.substr(start, end - start) == c->level);
        if (!allowed)
            return outcome(kLevelRefused, kLevelNotice);
    }
    // The iterator points into the stored customer, so the change lasts. Unsubscribing arrives
    // here without date or level checks, and repeating an order succeeds again.
    it->dzzt = subscribe ? "1" : "0";
    return outcome("1", subscribe ? "定制成功" : "退订成功");
}

SimReply SimServices::changeAddress(const SimRequest& request)
{
    std::lock_guard lock(m_mutex);
    SimReply refusal;
    auto* c = customerOf(request, refusal);
    if (!c)
        return refusal;
    const std::string param = request.parameters.valueOr("param");
    // Only the first colon splits, so the value may contain more. "sj:123" gives kind "sj" and
    // value "123", which isPhone then turns down. Without a colon the value is empty.
    auto colon = param.find(':');
    const std::string kind = colon == std::string::npos ? param : param.substr(0, colon);
    const std::string value = colon == std::string::npos ? std::string() : param.substr(colon + 1);
    // A configured refusal is tested before the format, so even a malformed value gets its error
    // number.
    if (auto refused = m_refusals.find(kind); refused != m_refusals.end())
        return outcome(refused->second, "修改被拒绝");
    // An unknown kind ends in the same refusal as a malformed value, and the stored contact data
    // stays unchanged.
    if (kind == "sj" && isPhone(value))
        c->phone = value;
    else if (kind == "email" && value.find('@') != std::string::npos)
        c->email = value;
    else
        return outcome(kBadAddress, "地址格式错误");
    return outcome("1", "修改成功");
}

SimReply SimServices::ownBranches(const SimRequest& request) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_ownBranches.find(request.parameters.valueOr("mobile"));
    // An unknown number is not an error: the answer is a branch set without records.
    return SimReply({ branchSet(it == m_ownBranches.end() ? std::vector<SimBranch> {} : it->second) });
}

SimReply SimServices::provinceList() const
{
    std::lock_guard lock(m_mutex);
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "provinceid").addColumn(ColumnType::UnicodeText, "area").addColumn(ColumnType::UnicodeText, "province");
    for (auto& p : m_provinces)
        set.addRecord({ text(p.id), text(p.area), text(p.name) });
    return SimReply({ set });
}

SimReply SimServices::provinceBranches(const SimRequest& request) const
{
    std::lock_guard lock(m_mutex);
    const std::string id = request.parameters.valueOr("provinceid");
    // A known province without branches answers an empty set; only an id that matches none reaches
    // the error reply.
    for (auto& p : m_provinces) {
        if (p.id == id)
            return SimReply({ branchSet(p.branches) });
    }
    return SimReply::error(kUnknownProvince);
}
