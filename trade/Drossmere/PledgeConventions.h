#pragma once
// What every stock-pledge screen shares: the request text (500/n, the normal trade session, then the
// screen's own pairs), the reading of a reply (its first record set, or an alert), the one-blank echo of
// looked-up values and its read-back, the entrust date, the product's web address and the agreement
// notice. Main thread only.
#include "platform/foundation/Bytes.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class KAVTCRS;

namespace Pledge {

inline constexpr const char* kUndecodable = "数据解析错误";
// The agreement notice, shown while the account lacks the pledge rights; the product's address follows.
inline constexpr const char* kRightsMessage = "您好，您还未签署相关业务协议，请点击确定完成协议签署后在进行交易。";
inline constexpr const char* kRightsTitle = "提示信息";
inline constexpr int kRightsAlertTag = 2000;
// A pledge order sent once may stand although its answer never came.
inline constexpr const char* kUnconfirmed = "网络异常，委托结果未知，请进入当日委托进行查询";

// A request of the pledge screens. Nothing goes out without a trade login ("tradeUserInfo"), or when a
// value would change the request's structure (the user is told).
class Request {
public:
    // "tc_mfuncno=500&tc_sfuncno=<sub>&<session>".
    explicit Request(int sub);
    // A start built elsewhere (the stock lookup's, which carries the fund id).
    static Request withStart(std::string start);
    // Appends "&key=value".
    Request& add(std::string_view key, std::string_view value);
    // The text, or nothing (after telling the user when a value was refused).
    std::optional<std::string> text() const;

private:
    Request() = default;
    std::string m_text;
    bool m_session { false };
    bool m_refused { false };
};

// The normal trade session text; empty without a trade login.
std::string session();
// The first record set of a reply, at its first record; null after the alert "数据解析错误" (nothing
// decoded) or the error set's own message.
std::shared_ptr<KAVTCRS> answerSet(const Bytes& data);

// A looked-up value as a read-only field shows it: after one blank.
inline std::string echo(std::string_view value) { return " " + std::string(value); }
// The value of such a field: its text without the first character.
std::string readBack(std::string_view shown);

// Today as eight digits, year, month and day, from the app's clock.
std::string entrustDate();
// The web site of the pledge product (configuration "PledgeProductURL").
std::string productAddress();
// The agreement notice's message: the request to sign, then the address.
std::string rightsNotice();
// Digits only: what a code or quantity field takes.
bool isDigits(std::string_view text);

}
