/*
 * Gates sharing on a stored app id: registerApp sets it, and URL matching and sending both answer
 * false while it is empty.
 */
#include "platform/services/SocialShareClient.h"

SocialShareClient& SocialShareClient::shared()
{
    static SocialShareClient client;
    return client;
}

void SocialShareClient::resetForTesting() { shared() = SocialShareClient(); }

bool SocialShareClient::registerApp(const std::string& appId)
{
    m_appId = appId;
    return !appId.empty();
}

bool SocialShareClient::handleOpenURL(const std::string& url)
{
    m_handledURLs.push_back(url);
    return !m_appId.empty() && url.rfind(m_appId + "://", 0) == 0;
}

bool SocialShareClient::sendWebPage(const WebPageMessage& message)
{
    if (m_appId.empty())
        return false;
    m_sent.push_back(message);
    return true;
}
