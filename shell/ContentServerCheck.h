#pragma once
// Whether an address serves the advert/content side the app reads beside the broker server: the advert
// list, the fund documents' addresses and the wealth mall. The app asks once at start, before any screen
// depends on it. Blocks the calling thread for at most the time-out.
#include <optional>
#include <string>

class ContentServerCheck {
public:
    static constexpr double kTimeoutSeconds = 5;

    // The content base for a broker server given as host:port: the simulator plays both on one port.
    static std::string baseForServer(const std::string& server);
    // Nothing when the base answers the advert list as a content server does; else why not, in a sentence.
    static std::optional<std::string> problemWith(const std::string& base);
};
