#pragma once
// Reading the first record set of an information reply, with the three failures the information
// screens tell apart: a body that does not decode ("数据解析错误"), a body with no record set
// ("数据返回为空": sets without columns carry nothing and do not count) and an error set. Trade screens
// read their replies with it too, so it lives in the request core.
#include "platform/foundation/Bytes.h"

#include <memory>
#include <optional>
#include <string>

class RMQTTCRS;

struct InfoReply {
    static constexpr const char* kUndecodable = "数据解析错误";
    static constexpr const char* kNoRecordSet = "数据返回为空";

    // The first set, at its first record; null on a failure.
    std::shared_ptr<RMQTTCRS> set;
    // What the user is told on a failure.
    std::optional<std::string> error;

    // `preferErrInfo`: an error set's message is its "err_info" field, or its error text when that is empty.
    static InfoReply read(const Bytes& body, bool preferErrInfo);
};
