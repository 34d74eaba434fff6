/*
 * Listens on a Unix socket and passes the URLs it accepts to the application on the main loop.
 * start claims the path and launches a thread running serve, which handles one connection at a
 * time through serveConnection; urlFromReceived and acceptedURL decide whether a line is taken.
 * stop wakes that thread through a pipe and joins it before closing the descriptors the thread
 * uses. The destructor calls stop, and a second start while listening does nothing.
 */
#include "platform/services/AppURLListener.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/UIApplication.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

void sendAll(int fd, const std::string& text)
{
    size_t sent = 0;
    while (sent < text.size()) {
        // Does not wait: a peer that is not reading loses its answer instead of holding up the
        // serving thread.
        ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n <= 0)
            return;
        sent += static_cast<size_t>(n);
    }
}

}

AppURLListener::AppURLListener(std::vector<std::string> schemes, std::string socketPath)
    : m_schemes(std::move(schemes))
    , m_socketPath(std::move(socketPath))
{
    // Own schemes go through the same function as incoming links, so acceptedURL can compare the
    // two directly.
    for (auto& scheme : m_schemes)
        scheme = URLOpener::schemeOf(scheme + ":");
}

AppURLListener::~AppURLListener() { stop(); }

bool AppURLListener::start()
{
    if (m_listening)
        return true;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (m_socketPath.size() >= sizeof address.sun_path) {
        std::fprintf(stderr, "talvex: the socket path %s is too long to listen on\n", m_socketPath.c_str());
        return false;
    }
    std::memcpy(address.sun_path, m_socketPath.data(), m_socketPath.size());

    // A socket left behind by an app that ended is taken over; a live one belongs to another running app,
    // and anything that is not a socket is not ours to remove.
    struct stat existing {};
    // lstat does not follow a symbolic link, so a link at the path counts as something in the way
    // even if it leads to a socket.
    if (::lstat(m_socketPath.c_str(), &existing) == 0) {
        if (!S_ISSOCK(existing.st_mode)) {
            std::fprintf(stderr, "talvex: %s is in the way of the app's socket\n", m_socketPath.c_str());
            return false;
        }
        int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A socket file outlives its process, so only a connection that succeeds shows a live app.
        bool live = probe >= 0 && ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (probe >= 0)
            ::close(probe);
        if (live) {
            std::fprintf(stderr, "talvex: another app already listens on %s\n", m_socketPath.c_str());
            return false;
        }
        ::unlink(m_socketPath.c_str());
    }

    m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return false;
    // Only the user may connect: the mode is set before the file exists and again once it does.
    ::fchmod(m_listenFd, S_IRUSR | S_IWUSR);
    bool bound = ::bind(m_listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    struct stat made {};
    // Remembered for stop, which must not remove a socket another app has since put there. It is
    // set before the later steps so that their failure cleans up the file too.
    if (bound && ::lstat(m_socketPath.c_str(), &made) == 0)
        m_socketInode = made.st_ino;
    // chmod comes before listen because connections are refused until listen is called. The
    // message is printed before stop, whose calls may change errno.
    if (!bound || ::chmod(m_socketPath.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(m_listenFd, 8) != 0
        || ::pipe2(m_wakeFds, O_CLOEXEC) != 0) {
        std::fprintf(stderr, "talvex: cannot listen on %s: %s\n", m_socketPath.c_str(), std::strerror(errno));
        stop();
        return false;
    }
    m_listening = true;
    m_thread = std::thread([this] { serve(); });
    return true;
}

void AppURLListener::stop()
{
    if (m_thread.joinable()) {
        // The byte is never read, so the pipe stays readable and ends both the poll in
        // serveConnection and the one in serve.
        char wake = 0;
        (void)!::write(m_wakeFds[1], &wake, 1);
        m_thread.join();
    }
    for (int* fd : { &m_listenFd, &m_wakeFds[0], &m_wakeFds[1] }) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    // Removes the socket only while it is still the one this listener made.
    struct stat current {};
    if (m_socketInode && ::lstat(m_socketPath.c_str(), &current) == 0 && current.st_ino == m_socketInode)
        ::unlink(m_socketPath.c_str());
    m_socketInode = 0;
    m_listening = false;
}

std::optional<std::string> AppURLListener::acceptedURL(const std::string& line) const
{
    // Read as unsigned char, bytes from 0x80 up stay out of the control range, so UTF-8 text
    // passes; a tab or carriage return is refused.
    for (unsigned char c : line) {
        if (c < 0x20 || c == 0x7f)
            return std::nullopt;
    }
    std::string scheme = URLOpener::schemeOf(line);
    for (auto& own : m_schemes) {
        if (!scheme.empty() && scheme == own)
            return line;
    }
    return std::nullopt;
}

void AppURLListener::serve()
{
    for (;;) {
        pollfd watched[2] = { { m_listenFd, POLLIN, 0 }, { m_wakeFds[0], POLLIN, 0 } };
        // No time limit: the thread sleeps until a connection or the wake byte arrives.
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Checked before accepting, so a waiting connection does not delay stop.
        if (watched[1].revents)
            return;
        int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        serveConnection(fd);
        ::close(fd);
    }
}

void AppURLListener::serveConnection(int fd)
{
    if (!AppURLHandoff::peerIsSameUser(fd))
        return;
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole line rather than each read, so a peer sending a byte at a time
    // cannot keep extending it.
    auto deadline = Clock::now() + std::chrono::duration<double>(AppURLHandoff::kConnectionTimeout);
    std::string received;
    char buffer[512];
    while (received.find('\n') == std::string::npos && received.size() < AppURLHandoff::kMaximumLineLength) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd watched[2] = { { fd, POLLIN, 0 }, { m_wakeFds[0], POLLIN, 0 } };
        if (::poll(watched, 2, static_cast<int>(left)) <= 0 || watched[1].revents)
            break;
        // Never more than the line may still hold, so nothing past the limit is read.
        size_t room = std::min(sizeof buffer, AppURLHandoff::kMaximumLineLength - received.size());
        // With 2000 bytes held, room is 48 rather than 512; a result of 0 means the peer closed
        // its side.
        ssize_t n = ::recv(fd, buffer, room, 0);
        if (n <= 0)
            break;
        received.append(buffer, static_cast<size_t>(n));
    }
    // Timeouts, closed connections and stop also lead here; without a newline there is no URL and
    // the answer is "dropped".
    auto url = urlFromReceived(received);
    if (!url) {
        sendAll(fd, "dropped\n");
        return;
    }
    // The task owns a copy of the URL, since this thread moves on. The "ok" below means queued for
    // the main loop, not yet handled.
    NSRunLoop::main().post([url = *url] { UIApplication::sharedApplication().deliverURL(url); });
    sendAll(fd, "ok\n");
}

std::optional<std::string> AppURLListener::urlFromReceived(std::string_view received) const
{
    size_t end = received.find('\n');
    // The newline may sit at index 2047 at most, making 2048 bytes with it. What follows the
    // newline is ignored.
    if (end == std::string_view::npos || end >= AppURLHandoff::kMaximumLineLength)
        return std::nullopt;
    return acceptedURL(std::string(received.substr(0, end)));
}
