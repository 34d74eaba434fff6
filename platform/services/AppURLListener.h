#pragma once
// The running application's end of the URL hand-off (AppURLHandoff): listens on the socket in the home
// folder, which only the user can reach, and hears only the user's own processes. Each connection carries
// one line of at most AppURLHandoff::kMaximumLineLength bytes; a URL of one of the app's own schemes is
// delivered through UIApplication::deliverURL on the main loop and answered "ok"; anything else (another
// scheme, control characters, an over-long or unfinished line) is dropped. Connections are served one at a
// time on a thread of the listener's own, each for at most AppURLHandoff::kConnectionTimeout seconds.
#include "platform/services/AppURLHandoff.h"

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class AppURLListener {
public:
    explicit AppURLListener(std::vector<std::string> schemes, std::string socketPath = AppURLHandoff::socketPath());
    ~AppURLListener();
    AppURLListener(const AppURLListener&) = delete;
    AppURLListener& operator=(const AppURLListener&) = delete;

    // False when the socket cannot be made, or another app already listens on it.
    bool start();
    // Stops listening and removes the socket.
    void stop();
    bool isListening() const { return m_listening.load(); }
    const std::string& socketPath() const { return m_socketPath; }

    // The URL a received line stands for, when it is one of the app's schemes and holds nothing unsafe.
    std::optional<std::string> acceptedURL(const std::string& line) const;
    // The URL that bytes received on a connection carry: their first line, when it ends within the limit.
    std::optional<std::string> urlFromReceived(std::string_view received) const;

private:
    void serve();
    void serveConnection(int fd);

    std::vector<std::string> m_schemes;
    std::string m_socketPath;
    int m_listenFd { -1 };
    // The socket file this listener made (0: none), so stopping never removes another app's.
    unsigned long m_socketInode { 0 };
    // Written to wake the thread when stopping.
    int m_wakeFds[2] { -1, -1 };
    std::atomic<bool> m_listening { false };
    std::thread m_thread;
};
