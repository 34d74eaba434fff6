#pragma once
// How a URL reaches the application that registered its scheme, as the system would carry it: a running
// app listens on a local socket in its home folder (AppURLListener); when none listens, the app's program
// is started with "--open-url URL". On the socket each connection carries one line, the URL, and the app
// answers "ok" when it takes the URL or "dropped" when it does not.
#include <optional>
#include <string>
#include <vector>

class AppURLHandoff {
public:
    enum class Result { Delivered, Dropped, Launched, Failed };

    // The longest line a listener reads, newline included.
    static constexpr size_t kMaximumLineLength = 2048;
    // Seconds either side waits for the other before giving up on a connection.
    static constexpr double kConnectionTimeout = 2;

    // The socket of the application whose home folder is AppHome::root().
    static std::string socketPath();

    // The process of the app of this user listening on the socket; nullopt when none listens.
    static std::optional<int> runningAppProcess(const std::string& socket = socketPath());
    // Sends the URL to the app listening on the socket: its answer (true when it took the URL), or
    // nullopt when no app listens there. A URL that cannot be one line is not sent (false).
    static std::optional<bool> sendToRunningApp(const std::string& url, const std::string& socket = socketPath());
    // Starts the program with the arguments "--open-url" and the URL, directly (no shell) and in a session
    // of its own, so it outlives the caller; answers whether it started.
    static bool launchApplication(const std::string& program, const std::string& url);
    // The running app when one listens, else a new one started from the program.
    static Result handOff(const std::string& url, const std::string& program, const std::string& socket = socketPath());

    // Whether the process at the other end of a connected local socket runs as this user.
    static bool peerIsSameUser(int fd);

    // Makes the system's URL opener hand URLs of these schemes to the program's application.
    static void routeSchemes(const std::vector<std::string>& schemes, const std::string& program);
};
