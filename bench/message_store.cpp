// The message centre's store: one system-message reply of 100 records decoded, stored (one transaction
// on the store's kept connection, as the centre does) and the list of the 100 newest read
// back, against the 16.7 ms frame budget in the same run ("of_budget" is the share of one frame).
#include "bench/FrameBudget.h"
#include "info/XiaoXiMessageStore.h"
#include "network/KAVUserDefoult.h"
#include "network/RMQTTCRS.h"
#include "platform/foundation/AppHome.h"
#include "sim/RecordSetWriter.h"

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>

namespace {

Bytes replyOf100Messages()
{
    RecordSetWriter set;
    set.addColumn(5, "id");
    for (const char* name : { "msgid", "msgtype", "msgtime", "msgtitle", "contenttype", "msgcontent" })
        set.addColumn(101, name);
    for (int64_t id = 1; id <= 100; ++id)
        set.addRecord({ Value(id), Value("S" + std::to_string(id)), Value("1"), Value("2016-06-01 09:00:00"),
            Value("系统消息第" + std::to_string(id) + "条：交易系统升级公告"), Value("1"),
            Value("为提升服务质量，本公司将于本周六凌晨进行系统升级，届时交易系统暂停服务，敬请谅解。") });
    return RecordSetWriter::body({ set });
}

// A home folder of its own, so the benchmark never touches the user's store.
void useScratchHome()
{
    static const std::string home = [] {
        auto folder = std::filesystem::temp_directory_path() / ("talvex-bench-store-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        static std::filesystem::path made = folder;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        setenv("TALVEX_HOME", folder.c_str(), 1);
        AppHome::resetForTesting();
        KAVUserDefoult::resetForTesting();
        return folder.string();
    }();
    (void)home;
}

void storeReply(const Bytes& body)
{
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(body);
    auto& set = *sets.at(0);
    std::vector<XiaoXiMessageStore::Message> messages;
    for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
        ValueDictionary record;
        for (const char* name : { "msgid", "msgtype", "msgtime", "msgtitle", "contenttype", "msgcontent" })
            record.set(name, Value(set.toStringWithFieldName(name).value_or("")));
        messages.emplace_back(set.toIntWithFieldName("id"), std::move(record));
    }
    XiaoXiMessageStore::insertMessages(XiaoXiMessageStore::Table::System, messages);
}

void BM_StoreReplyOf100AndReadTheList(benchmark::State& state)
{
    useScratchHome();
    XiaoXiMessageStore::checkDB();
    const Bytes body = replyOf100Messages();
    for (auto _ : state) {
        state.PauseTiming();
        KAVUserDefoult::deleteSQLLite();
        state.ResumeTiming();
        storeReply(body);
        auto list = XiaoXiMessageStore::queryTable(XiaoXiMessageStore::Table::System);
        if (list.size() != 100)
            state.SkipWithError("the list does not hold the 100 messages");
        benchmark::DoNotOptimize(list);
    }
    addBudgetCounter(state);
}
// Wall time: the main thread waits for the disk as well.
BENCHMARK(BM_StoreReplyOf100AndReadTheList)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_ReadTheListOf100(benchmark::State& state)
{
    useScratchHome();
    XiaoXiMessageStore::checkDB();
    KAVUserDefoult::deleteSQLLite();
    storeReply(replyOf100Messages());
    for (auto _ : state) {
        auto list = XiaoXiMessageStore::queryTable(XiaoXiMessageStore::Table::System);
        benchmark::DoNotOptimize(list);
    }
    addBudgetCounter(state);
}
BENCHMARK(BM_ReadTheListOf100)->Unit(benchmark::kMillisecond)->UseRealTime();

}
