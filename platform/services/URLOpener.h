#pragma once
// Opening URLs: every URL the app (or the widget) opens is recorded. A URL whose scheme an app registered
// is handed to that app's handler on the main loop's next turn, as the system would launch it; other
// URLs ("tel:", "http:") count as opened by the system: its handler (the window host's banner) hears the
// address, and without one it is logged. Schemes compare without regard to case. Main thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

class URLOpener {
public:
    using Handler = std::function<void(const std::string& url)>;

    static URLOpener& shared();
    static void resetForTesting();

    // False for text without a scheme ("scheme:...").
    bool openURL(const std::string& url);
    bool canOpenURL(const std::string& url) const;
    void registerScheme(const std::string& scheme, Handler handler);
    void unregisterScheme(const std::string& scheme);
    // Who shows what the system opens; an empty handler logs the address instead.
    void setSystemHandler(Handler handler) { m_systemHandler = std::move(handler); }

    const std::vector<std::string>& openedURLs() const { return m_opened; }

    // The scheme of a URL in lower case; empty when it has none.
    static std::string schemeOf(const std::string& url);

private:
    std::map<std::string, Handler> m_handlers;
    std::vector<std::string> m_opened;
    Handler m_systemHandler;
};
