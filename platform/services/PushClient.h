#pragma once
// The push-notification client stand-in: records what the app tells the push service (start, device
// token registration, launches and notification taps) so tests can read it back. Its id and key come from
// the app's configuration. Main thread only.
#include "platform/foundation/Value.h"

#include <string>
#include <vector>

class PushClient {
public:
    static PushClient& shared();
    static void resetForTesting();

    void startApp(int64_t accessId, const std::string& accessKey);
    // Registers the device token under a channel ("appstore"); answers the token text: its bytes as
    // lower-case hex, as the service shows it.
    std::string registerDevice(const Bytes& deviceToken, const std::string& channel);
    // The re-registration check: false once the user unregistered (setUnregistered), else true.
    bool isRegistered() const { return !m_unregistered; }
    void setUnregistered(bool unregistered) { m_unregistered = unregistered; }
    void handleLaunching(const Value& launchOptions) { m_launches.push_back(launchOptions); }
    void handleReceiveNotification(const Value& userInfo) { m_notifications.push_back(userInfo); }

    bool started() const { return m_started; }
    int64_t accessId() const { return m_accessId; }
    const std::string& accessKey() const { return m_accessKey; }
    const std::string& tokenText() const { return m_tokenText; }
    const std::string& channel() const { return m_channel; }
    const std::vector<Value>& launches() const { return m_launches; }
    const std::vector<Value>& notifications() const { return m_notifications; }

private:
    bool m_started { false };
    int64_t m_accessId { 0 };
    std::string m_accessKey;
    std::string m_tokenText;
    std::string m_channel;
    bool m_unregistered { false };
    std::vector<Value> m_launches;
    std::vector<Value> m_notifications;
};
