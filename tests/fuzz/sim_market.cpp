// Feeds arbitrary parameter texts to the simulator's market functions: code lists, field lists, filters,
// paging, search patterns, board ids, watch lists and price-alert commands. Every answer must be a reply
// (rows or an error set) that the client's decoder reads back; nothing may trip a sanitizer.
#include "network/RMQTTCRS.h"
#include "sim/SimMarket.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SimMarket market;
    if (size == 0)
        return 0;
    SimRequest request;
    request.parameters = SimParameters::parse(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    request.receivedAt = 1767580200.0 + double(data[0]) * 997;
    SimReply reply;
    switch (data[0] % 9) {
    case 0: reply = market.quotes(request); break;
    case 1: reply = market.search(request); break;
    case 2: reply = market.ranking(request); break;
    case 3: reply = market.uploadWatchList(request); break;
    case 4: reply = market.downloadWatchList(request); break;
    case 5: reply = market.boardList(request); break;
    case 6: reply = market.boardMembers(request); break;
    case 7: reply = market.keepPriceAlert(request); break;
    default: reply = market.deletePriceAlert(request); break;
    }
    if (RMQTTCRS::buildMuTableRMQTTCRSWithData(reply.body()).empty())
        __builtin_trap();
    return 0;
}
