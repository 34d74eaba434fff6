/*
 * Builds the pledge requests and holds the small conversions their screens share. A Request starts
 * with the session or a given start, collects pairs through add, and releases its text only if a
 * login existed at construction and no value was refused.
 */
#include "trade/Drossmere/PledgeConventions.h"

#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/KAVUIFactory.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "trade/kit/KAVRZRQConfirm.h"

#include <algorithm>

namespace Pledge {

std::string session() { return KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or(""); }

Request::Request(int sub)
{
    const std::string login = session();
    m_session = !login.empty();
    m_text = "tc_mfuncno=500&tc_sfuncno=" + std::to_string(sub) + "&" + login;
}

Request Request::withStart(std::string start)
{
    Request request;
    request.m_session = !session().empty();
    request.m_text = std::move(start);
    return request;
}

Request& Request::add(std::string_view key, std::string_view value)
{
    auto safe = requestParameterValue(value);
    if (!safe)
        m_refused = true;
    // A refused value is replaced by an empty one so that calls can go on being chained; the
    // refusal sticks, and text() reports it once per call.
    m_text += "&" + std::string(key) + "=" + safe.value_or("");
    return *this;
}

std::optional<std::string> Request::text() const
{
    if (!m_session)
        return std::nullopt;
    if (m_refused) {
        showAlertMessage(kIllegalParameterMessage, std::nullopt);
        return std::nullopt;
    }
    return m_text;
}

std::shared_ptr<KAVTCRS> answerSet(const Bytes& data) { return KAVRZRQConfirm::answerSet(data, std::string(kUndecodable)); }

std::string readBack(std::string_view shown)
{
    if (shown.empty())
        return {};
    // The first character, whole even when it is not a single byte.
    size_t length = 1;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. " 600000" loses one byte and gives
    // "600000"; a leading three-byte character is dropped whole.
    while (length < shown.size() && (static_cast<unsigned char>(shown[length]) & 0xC0) == 0x80)
        ++length;
    return std::string(shown.substr(length));
}

std::string entrustDate() { return NSDateFormatter("yyyyMMdd").stringFromDate(NSDate::date()); }

std::string productAddress() { return KAVUIFactory::GetCfgText("PledgeProductURL"); }

std::string rightsNotice() { return kRightsMessage + productAddress(); }

bool isDigits(std::string_view text)
{
    // Empty text passes too, so a caller needing a value must test for that itself.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}
