/*
 * Walks the process's own descriptors as listed in /proc/self/fd and hands those that are
 * connected IPv4 sockets to a callback.
 */
#include "sim/SimSockets.h"

#include <arpa/inet.h>
#include <filesystem>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>

void forEachConnection(const std::function<bool(int fd, int localPort, int remotePort)>& action)
{
    // With an error code, a directory that cannot be opened yields no entries instead of throwing.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (...) {
            continue;
        }
        sockaddr_in local {}, peer {};
        socklen_t localLength = sizeof local, peerLength = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 || local.sin_family != AF_INET)
            continue;
        // A listening socket has no peer, so it is dropped here.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
            continue;
        if (action(fd, ntohs(local.sin_port), ntohs(peer.sin_port)))
            return;
    }
}
