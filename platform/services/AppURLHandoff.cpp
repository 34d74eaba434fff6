/*
 * Carries a URL to an app of the same user, over a Unix socket or as an argument of a new process.
 * handOff tries sendToRunningApp first and calls launchApplication only when no connection is
 * made; a refusal is final. routeSchemes registers handOff with the URL opener for each scheme.
 * Sending blocks the caller, with a time limit on each send and receive, while a launched process
 * is waited for on a detached thread.
 */
#include "platform/services/AppURLHandoff.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/PathUtilities.h"
#include "platform/services/URLOpener.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// A socket descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

void setTimeouts(int fd, double seconds)
{
    timeval limit {};
    limit.tv_sec = static_cast<time_t>(seconds);
    // The fraction goes into microseconds: 1.5 seconds gives 1 and 500000.
    limit.tv_usec = static_cast<suseconds_t>((seconds - static_cast<double>(limit.tv_sec)) * 1e6);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

}

bool AppURLHandoff::peerIsSameUser(int fd)
{
    ucred peer {};
    socklen_t length = sizeof peer;
    // The kernel supplies these credentials, not the peer; a failed query counts as another user.
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::geteuid();
}

std::string AppURLHandoff::socketPath() { return stringByAppendingPathComponent(AppHome::root(), "openurl.sock"); }

namespace {

// A socket connected to the app listening there; -1 when none listens.
int connectTo(const std::string& socket)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // A path too long for a socket address: no app can listen there.
    if (socket.size() >= sizeof address.sun_path)
        return -1;
    // The address was zeroed and the path is shorter than the field, so the copy stays
    // zero-terminated.
    std::memcpy(address.sun_path, socket.data(), socket.size());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

}

std::optional<int> AppURLHandoff::runningAppProcess(const std::string& socket)
{
    // Connecting is the probe: no line is sent, and the descriptor closes on return. On the
    // connecting side the credentials are those of the process that called listen, hence its pid.
    Descriptor fd(connectTo(socket));
    ucred peer {};
    socklen_t length = sizeof peer;
    if (fd.get() < 0 || ::getsockopt(fd.get(), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::geteuid())
        return std::nullopt;
    return static_cast<int>(peer.pid);
}

std::optional<bool> AppURLHandoff::sendToRunningApp(const std::string& url, const std::string& socket)
{
    // The newline counts towards the limit: 2047 characters plus one make 2048, so a URL of 2048
    // is refused. A line break inside would end the line early.
    if (url.empty() || url.size() >= kMaximumLineLength || url.find_first_of("\r\n") != std::string::npos)
        return false;
    Descriptor fd(connectTo(socket));
    if (fd.get() < 0)
        return std::nullopt;
    // A socket someone else made in our home folder is not our app.
    if (!peerIsSameUser(fd.get()))
        return false;
    setTimeouts(fd.get(), kConnectionTimeout);
    std::string line = url + "\n";
    size_t sent = 0;
    while (sent < line.size()) {
        // send may take only part of the line, so the loop goes on from there. MSG_NOSIGNAL turns
        // a closed peer into an error instead of a SIGPIPE, which by default ends the process.
        ssize_t n = ::send(fd.get(), line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    std::string answer;
    char c;
    // Stops at the newline, a closed connection, a timeout or 16 characters; anything but exactly
    // "ok" counts as not taken, silence included.
    while (answer.size() < 16 && ::recv(fd.get(), &c, 1, 0) == 1 && c != '\n')
        answer += c;
    return answer == "ok";
}

bool AppURLHandoff::launchApplication(const std::string& program, const std::string& url)
{
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0)
        return false;
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::string option = "--open-url";
    // argv wants writable strings, so the constants are copied; the copies must live until
    // posix_spawn returns.
    std::string programCopy = program;
    std::string urlCopy = url;
    char* argv[] = { programCopy.data(), option.data(), urlCopy.data(), nullptr };
    pid_t pid = 0;
    // posix_spawn returns the error number rather than setting errno, and takes the program as a
    // path without searching PATH.
    int error = posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        std::fprintf(stderr, "talvex: %s could not be started: %s\n", program.c_str(), std::strerror(error));
        return false;
    }
    // Collects the app's exit status whenever it ends, so it never lingers as a zombie.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

AppURLHandoff::Result AppURLHandoff::handOff(const std::string& url, const std::string& program, const std::string& socket)
{
    // Tests whether there is an answer, not what it is: false, from a refusal or a URL that cannot
    // be sent, must not start another app.
    if (auto answer = sendToRunningApp(url, socket))
        return *answer ? Result::Delivered : Result::Dropped;
    return launchApplication(program, url) ? Result::Launched : Result::Failed;
}

void AppURLHandoff::routeSchemes(const std::vector<std::string>& schemes, const std::string& program)
{
    for (auto& scheme : schemes) {
        // The program is captured by value because the handler outlives this call; the default
        // socket path is worked out anew for each URL.
        URLOpener::shared().registerScheme(scheme, [program](const std::string& url) {
            if (handOff(url, program) == Result::Dropped)
                std::fprintf(stderr, "talvex: the running app did not take %s\n", url.c_str());
        });
    }
}
