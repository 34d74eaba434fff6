/*
 * Listens on a loopback port and serves one connection at a time on its own thread: accept, read
 * one request, record it, answer as the kind says, close. The mutex guards what that thread shares
 * with its owner: the recorded requests, the stop flag and the current client. Destruction sets
 * the flag, shuts the sockets down to wake blocked calls, and joins the thread before closing the
 * listening socket.
 */
#include "tests/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

LoopbackServer::LoopbackServer(Kind kind, std::chrono::milliseconds delay)
{
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // The port was left at 0, so the system picked a free one; it is read back here.
    socklen_t length = sizeof address;
    ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // Bound and not listening: the port stays ours and every connection is refused.
    if (kind == Kind::Refusing)
        return;
    ::listen(m_socket, 8);
    // A silent server needs no thread: the kernel completes handshakes from the listen queue
    // without an accept.
    if (kind != Kind::Silent)
        m_thread = std::thread([this, kind, delay] { serve(kind, delay); });
}

LoopbackServer::~LoopbackServer()
{
    {
        // The connection being served ends too, so that a client that sends nothing holds nothing up.
        std::lock_guard lock(m_mutex);
        // Flag and client change under one lock, so serve either sees the stop or has its client
        // shut down here. The lock is released before the join, as serve needs it to finish.
        m_stop = true;
        if (m_client >= 0)
            ::shutdown(m_client, SHUT_RDWR);
    }
    ::shutdown(m_socket, SHUT_RDWR);
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_socket);
}

std::vector<std::string> LoopbackServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::string LoopbackServer::readRequest(int client)
{
    std::string request;
    char buffer[4096];
    size_t headEnd = std::string::npos;
    size_t wanted = 0;
    while (headEnd == std::string::npos || request.size() < wanted) {
        auto got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        request.append(buffer, size_t(got));
        if (headEnd == std::string::npos && (headEnd = request.find("\r\n\r\n")) != std::string::npos) {
            size_t body = 0;
            if (auto at = request.find("Content-Length:"); at != std::string::npos && at < headEnd)
                body = std::strtoul(request.c_str() + at + 15, nullptr, 10);
            // With the blank line found at 80 and a Content-Length of 5, reading goes on to 80 + 4
            // + 5 = 89 bytes; without that header it ends at the blank line.
            wanted = headEnd + 4 + body;
        }
    }
    return request;
}

void LoopbackServer::serve(Kind kind, std::chrono::milliseconds delay)
{
    while (!m_stop) {
        int client = ::accept(m_socket, nullptr, nullptr);
        if (client < 0)
            return;
        {
            std::lock_guard lock(m_mutex);
            if (m_stop) {
                ::close(client);
                return;
            }
            m_client = client;
        }
        std::string request = readRequest(client);
        {
            // Recorded before the reply, so a client that has its answer finds its request in the
            // list.
            std::lock_guard lock(m_mutex);
            m_requests.push_back(std::move(request));
        }
        if (kind == Kind::Responder) {
            std::this_thread::sleep_for(delay);
            // Any answer counts, whatever its status.
            const char reply[] = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            // The size less one leaves out the terminating null, and MSG_NOSIGNAL keeps a client
            // that has gone from raising SIGPIPE in the test.
            [[maybe_unused]] auto sent = ::send(client, reply, sizeof reply - 1, MSG_NOSIGNAL);
        } else if (kind == Kind::Garbage) {
            const char reply[] = "\x16\x03\x01 garbage, no status line\r\n\r\n";
            [[maybe_unused]] auto sent = ::send(client, reply, sizeof reply - 1, MSG_NOSIGNAL);
        }
        std::lock_guard lock(m_mutex);
        // Forgotten before the close and under the lock, so the destructor cannot shut down a
        // reused descriptor.
        m_client = -1;
        ::close(client);
    }
}
