/*
 * Picks the first record set that has columns from a reply body and returns either that set or an
 * error text.
 */
#include "network/InfoReply.h"

#include "network/RMQTTCRS.h"

InfoReply InfoReply::read(const Bytes& body, bool preferErrInfo)
{
    InfoReply reply;
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(body);
    if (sets.empty()) {
        reply.error = kUndecodable;
        return reply;
    }
    std::shared_ptr<RMQTTCRS> first;
    for (auto& set : sets) {
        if (set->fieldCount() > 0) {
            first = set;
            break;
        }
    }
    if (!first) {
        reply.error = kNoRecordSet;
        return reply;
    }
    // The error check and the err_info lookup come after this move, and a good set is handed over
    // at this position.
    first->fetchFirst();
    if (first->isError()) {
        std::string text = preferErrInfo ? first->toStringWithFieldName("err_info").value_or("") : std::string();
        reply.error = text.empty() ? first->getError().value_or("") : text;
        return reply;
    }
    reply.set = std::move(first);
    return reply;
}
