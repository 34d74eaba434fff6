#pragma once
// What every object that sends requests through KAVNetwork implements: the request text and its two
// flags, and the two answers (the decoded reply body, or a transfer failure). Every operation has a
// default; the base screen class supplies the usual ones. Main thread only.
#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

#include <optional>
#include <string>

// The trade server's answer to a trade request whose session it does not know.
inline constexpr const char* kTradeSessionInvalidMessage = "交易会话无效，请重新登录";

class KAVNetDispatcher {
public:
    virtual ~KAVNetDispatcher() = default;

    // YES: the parameters whose names do not begin with "tc_" travel encrypted.
    virtual bool isEncryData() { return false; }
    // YES: the request asks for a compressed reply.
    virtual bool isCompressData() { return false; }
    // The object starts its own request (normally by handing itself to KAVNetwork).
    virtual void makeRequest() { }
    // name=value pairs joined by "&"; nil or "" means nothing to send.
    virtual std::optional<std::string> buildRequestString() { return std::nullopt; }
    // The checked, decrypted and uncompressed reply body, with the value of the request's "index" parameter.
    virtual void parsResponseWithData(const Bytes& data, int status) { }
    // A failed transfer: the domain text is the message for the user.
    virtual void requestErrorWithError(const NSError& error) { }
    // A reply of the server came for the object's request; told just before parsResponseWithData.
    virtual void requestDidAnswer() { }
    // The trade server answered the object's trade request with the message that it knows the request's trade
    // session no more (it was restarted); `credit` tells whether the request carried the credit account's
    // session. Answers whether the object took care of it; otherwise the answer reaches parsResponseWithData.
    virtual bool tradeSessionDidEnd(const std::string& message, bool credit) { return false; }

    // Whether the object refreshes by timer.
    virtual bool autoRequest() { return false; }
    // YES: a failed request of this object is reported instead of retried.
    virtual bool noTryAgian() { return false; }
    // Clears the object's no-retry state after a failure was reported.
    virtual void resetTryAgian() { }
};
