/*
 * Answers a client's first requests with record sets built afresh for each reply. Login turns the
 * wrapped key from the request into a session key, opens a session with it in the simulator and
 * returns that session beside the configurable notice and version texts. The alert request is
 * passed on to the simulator's market, while the menu and quote settings come from constant tables
 * and need neither the simulator nor a session key. Handlers read the public string members at
 * request time, so a changed setting shows in the next login reply.
 */
#include "sim/SimStartupConversation.h"
#include "sim/RecordSetWriter.h"

#include "sim/BrokerSimulator.h"
#include "sim/SimSessionKey.h"

namespace {


// One menu row. The tree is flat: `pid` holds the parent's `id`, or -1 at the top level, so 101
// with pid 1 hangs under entry 1. A new entry needs an unused id, since children find their parent
// by it.
struct MenuEntry {
    int id;
    int pid;
    const char* name;
    const char* link;
    const char* image;
    bool hidden;
};

// The first five top-level entries are the quote lists' blocks, in the order the client files them:
// global indexes, rankings, watch list, boards, Hong Kong. Children follow their parents.
const MenuEntry kMenu[] = {
    { 1, -1, "全球", "global", "hq_global", false },
    { 2, -1, "排行", "hqlist?tc_mfuncno=31000&tc_sfuncno=12", "hq_rank", false },
    { 3, -1, "自选", "zixuan?tc_mfuncno=31000&tc_sfuncno=4", "hq_zixuan", false },
    { 4, -1, "板块", "bklist?tc_mfuncno=501&tc_sfuncno=26", "hq_board", false },
    { 5, -1, "港股", "hklist?tc_mfuncno=31000&tc_sfuncno=12&market=3&class=108", "hq_hk", false },
    { 101, 1, "沪深指数", "zslist?tc_mfuncno=31000&tc_sfuncno=12&market=1|2&class=1", "", false },
    { 102, 1, "美洲股市", "globallist?tc_mfuncno=31000&tc_sfuncno=12&market=9&region=1", "", false },
    { 103, 1, "欧洲股市", "globallist?tc_mfuncno=31000&tc_sfuncno=12&market=9&region=2", "", false },
    { 104, 1, "澳洲股市", "globallist?tc_mfuncno=31000&tc_sfuncno=12&market=9&region=3", "", false },
    { 105, 1, "亚洲股市", "globallist?tc_mfuncno=31000&tc_sfuncno=12&market=9&region=4", "", false },
    { 106, 1, "非洲股市", "globallist?tc_mfuncno=31000&tc_sfuncno=12&market=9&region=5", "", false },
    { 201, 2, "涨幅榜", "hqlist?tc_mfuncno=31000&tc_sfuncno=12&type=21&direct=1", "", false },
    { 202, 2, "跌幅榜", "hqlist?tc_mfuncno=31000&tc_sfuncno=12&type=21&direct=0", "", false },
    { 203, 2, "成交额榜", "hqlist?tc_mfuncno=31000&tc_sfuncno=12&type=18&direct=1", "", false },
    { 204, 2, "换手率榜", "hqlist?tc_mfuncno=31000&tc_sfuncno=12&type=27&direct=1", "", true },
    { 401, 4, "行业板块", "bklist?tc_mfuncno=501&tc_sfuncno=26&type=1", "", false },
    { 402, 4, "概念板块", "bklist?tc_mfuncno=501&tc_sfuncno=26&type=2", "", false },
    { 403, 4, "地区板块", "bklist?tc_mfuncno=501&tc_sfuncno=26&type=3", "", false },
    { 6, -1, "分时走势", "fschart?tc_mfuncno=31000&tc_sfuncno=1", "hq_chart", false },
};

// Quote settings: "value^label" items joined by "#". The lists read market positions 0-2 and class
// positions 1, 2 and 8; the values are what the ranking function filters by.
const std::pair<const char*, const char*> kConf[] = {
    { "market", "1|2^沪深#1^深市#2^沪市#3^港股" },
    { "type", "1^指数#3^A股#4^B股#5^基金#6^债券#7^权证#9^中小板#10^三板#11^创业板" },
    // The indicators of the older K-line chart: "code^name", the volume pane without a code.
    { "tech", "^成交量#MACD^MACD指标#KDJ^KDJ指标#RSI^RSI指标#WR^WR指标#BOLL^BOLL指标" },
};

}

void SimStartupConversation::install(BrokerSimulator& simulator)
{
    // The handlers keep `this` and a reference to the simulator, so both objects must stay alive
    // and in place for as long as requests can arrive.
    simulator.addHandler(100, 1, [this, &simulator](const SimRequest& r) { return sessionLogin(simulator, r); });
    simulator.addHandler(800, 1, [this, &simulator](const SimRequest& r) { return pushAccount(simulator, r); });
    simulator.addHandler(100, 2, [](const SimRequest&) { return SimReply({ menuSet(), confSet() }); });
}

SimReply SimStartupConversation::sessionLogin(BrokerSimulator& simulator, const SimRequest& request) const
{
    // A missing and an empty key get the same refusal, before any decryption is tried.
    auto wrapped = request.parameters.value("userKey");
    if (!wrapped || wrapped->empty())
        return SimReply::error("缺少会话密钥");
    // The simulator may have no private key. That case joins a failed unwrapping as nullopt, and
    // both end in the same invalid-key reply.
    const SimPrivateKey* privateKey = simulator.privateKey();
    auto key = privateKey ? unwrapSessionKey(*privateKey, *wrapped) : std::nullopt;
    if (!key)
        return SimReply::error("会话密钥无效");

    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "session")
        .addColumn(ColumnType::Int32, "isok")
        .addColumn(ColumnType::Text, "servurl")
        .addColumn(ColumnType::UnicodeText, "prd_updateinfo")
        .addColumn(ColumnType::Text, "prd_soft_versn")
        .addColumn(ColumnType::UnicodeText, "notice_content");
    // Values must follow the order of the columns above. The session is opened only here, once the
    // key has unwrapped, so a refused login leaves none behind. The 1 for "isok" is fixed, because
    // failures have already returned an error reply.
    set.addRecord({ Value(simulator.openSession(*key)), Value(int64_t(1)), Value(serverURL), Value(updateNotice),
        Value(newestVersion), Value(noticeContent) });
    return SimReply({ set });
}

// A request without "xgacc" is not refused here: the fallback of valueOr goes to the market as the
// account.
SimReply SimStartupConversation::pushAccount(BrokerSimulator& simulator, const SimRequest& request) const
{
    return SimReply({ simulator.market().priceAlertSet(request.parameters.valueOr("xgacc")) });
}

RecordSetWriter SimStartupConversation::menuSet()
{
    RecordSetWriter set("sys.menu");
    set.addColumn(ColumnType::Int32, "cm_menu_id")
        .addColumn(ColumnType::Int32, "cm_menu_pid")
        .addColumn(ColumnType::UnicodeText, "cm_menu_name")
        .addColumn(ColumnType::Text, "cm_menu_link")
        .addColumn(ColumnType::Text, "cm_menu_image")
        .addColumn(ColumnType::Int32, "cm_menu_ishide");
    for (const auto& e : kMenu) {
        // Hidden entries are sent too, flagged 1 in the last column: 204 goes out with 1, 203 with
        // 0.
        set.addRecord({ Value(int64_t(e.id)), Value(int64_t(e.pid)), Value(std::string(e.name)), Value(std::string(e.link)),
            Value(std::string(e.image)), Value(int64_t(e.hidden ? 1 : 0)) });
    }
    return set;
}

RecordSetWriter SimStartupConversation::confSet()
{
    RecordSetWriter set("sys.conf");
    set.addColumn(ColumnType::Text, "sys_conf_key").addColumn(ColumnType::UnicodeText, "sys_conf_value");
    // Each setting is one record whose item list travels unsplit. For "market", position 0 is
    // "1|2^沪深" and position 1 is "1^深市", so reordering the items changes what a position selects.
    for (const auto& [key, value] : kConf)
        set.addRecord({ Value(std::string(key)), Value(std::string(value)) });
    return set;
}
