/*
 * Keeps the app's push calls in one process-wide record, where a later start or registration
 * overwrites the earlier one.
 */
#include "platform/services/PushClient.h"

#include "platform/foundation/Hex.h"

PushClient& PushClient::shared()
{
    static PushClient client;
    return client;
}

// Assigns over the single instance, so references from shared() stay valid.
void PushClient::resetForTesting() { shared() = PushClient(); }

void PushClient::startApp(int64_t accessId, const std::string& accessKey)
{
    m_started = true;
    m_accessId = accessId;
    m_accessKey = accessKey;
}

std::string PushClient::registerDevice(const Bytes& deviceToken, const std::string& channel)
{
    m_tokenText = hexEncode(deviceToken);
    m_channel = channel;
    return m_tokenText;
}
