#include "platform/services/AnalyticsClient.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSRunLoop.h"

AnalyticsClient& AnalyticsClient::shared()
{
    static AnalyticsClient client;
    return client;
}

void AnalyticsClient::resetForTesting() { shared() = AnalyticsClient(); }

void AnalyticsClient::startWithAppkey(const std::string& appKey, int reportPolicy, const std::string& channelId)
{
    m_started = true;
    m_appKey = appKey;
    m_reportPolicy = reportPolicy;
    m_channelId = channelId;
}

void AnalyticsClient::updateOnlineConfig()
{
    ++m_onlineConfigRequests;
    // The service answers later; here the answer is an empty configuration on the next turn of the loop.
    NSRunLoop::main().post([] {
        NSNotificationCenter::defaultCenter().postNotificationName(kOnlineConfigDidFinishNotification);
    });
}
