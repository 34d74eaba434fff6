#pragma once
// The social-sharing client stand-in: registration with the app id, URLs handed over by the app, and the
// web-page messages sent, recorded for tests. The app id comes from configuration. Main thread only.
#include "platform/foundation/Bytes.h"

#include <string>
#include <vector>

class SocialShareClient {
public:
    enum Scene { SceneSession = 0, SceneTimeline = 1 };

    struct WebPageMessage {
        std::string title;
        std::string description;
        Bytes thumbnail;  // encoded picture
        std::string webpageUrl;
        int scene { SceneSession };
    };

    static SocialShareClient& shared();
    static void resetForTesting();

    bool registerApp(const std::string& appId);
    // True when the URL belongs to the client (its scheme is the registered app id); recorded either way.
    bool handleOpenURL(const std::string& url);
    // False when the client was never registered.
    bool sendWebPage(const WebPageMessage& message);

    const std::string& appId() const { return m_appId; }
    const std::vector<std::string>& handledURLs() const { return m_handledURLs; }
    const std::vector<WebPageMessage>& sentMessages() const { return m_sent; }

private:
    std::string m_appId;
    std::vector<std::string> m_handledURLs;
    std::vector<WebPageMessage> m_sent;
};
