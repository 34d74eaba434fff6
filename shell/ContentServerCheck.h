#pragma once
// Whether an address serves the advert/content side the app reads beside the broker server: the advert
// list, the fund documents' addresses and the wealth mall. The app asks once at start, beside the start,
// so that a start against the wrong address says so in one line; the screens that need the content show
// their own failure when it does not come. The check blocks its thread for at most the time-out.
#include <optional>
#include <string>

class ContentServerCheck {
public:
    static constexpr double kTimeoutSeconds = 5;

    struct Problem {
        // No HTTP answer at all (refused, closed unanswered, not HTTP, time-out), as opposed to a wrong one.
        bool unanswered { false };
        // What the base did, to follow its name ("cannot be reached (...)", "answers no advert list").
        std::string reason;

        bool operator==(const Problem&) const = default;
    };

    // The content base for a broker server given as host:port: the simulator plays both on one port.
    static std::string baseForServer(const std::string& server);
    // Nothing when the base answers the advert list as a content server does; else why not.
    static std::optional<Problem> problemWith(const std::string& base);
    // The start's line on standard error for the problem. `server` is the broker server when the content
    // is read from it: a server that does not answer at all is named as such, since its broker functions
    // do not answer either.
    static std::string warning(const std::string& base, const Problem& problem, const std::optional<std::string>& server);
};
