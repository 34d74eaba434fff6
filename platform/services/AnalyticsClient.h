#pragma once
// The usage-analytics client stand-in: records the start, page views and events the app logs, so tests can
// read them back. Its key comes from the app's configuration. Main thread only.
#include <string>
#include <vector>

class AnalyticsClient {
public:
    // Posted on the default notification center after updateOnlineConfig(), with the (empty) configuration.
    static constexpr const char* kOnlineConfigDidFinishNotification = "AnalyticsOnlineConfigDidFinishNotification";

    struct PageView {
        std::string name;
        bool begin { true };
    };
    struct Event {
        std::string eventId;
        std::string label;
    };

    static AnalyticsClient& shared();
    static void resetForTesting();

    void setAppVersion(const std::string& version) { m_appVersion = version; }
    void startWithAppkey(const std::string& appKey, int reportPolicy, const std::string& channelId = {});
    void updateOnlineConfig();
    void beginLogPageView(const std::string& page) { m_pageViews.push_back({ page, true }); }
    void endLogPageView(const std::string& page) { m_pageViews.push_back({ page, false }); }
    void event(const std::string& eventId, const std::string& label = {}) { m_events.push_back({ eventId, label }); }

    bool started() const { return m_started; }
    const std::string& appKey() const { return m_appKey; }
    int reportPolicy() const { return m_reportPolicy; }
    const std::string& channelId() const { return m_channelId; }
    const std::string& appVersion() const { return m_appVersion; }
    int onlineConfigRequests() const { return m_onlineConfigRequests; }
    const std::vector<PageView>& pageViews() const { return m_pageViews; }
    const std::vector<Event>& events() const { return m_events; }

private:
    bool m_started { false };
    std::string m_appKey;
    int m_reportPolicy { 0 };
    std::string m_channelId;
    std::string m_appVersion;
    int m_onlineConfigRequests { 0 };
    std::vector<PageView> m_pageViews;
    std::vector<Event> m_events;
};
