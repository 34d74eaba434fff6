#pragma once
// A loopback TCP server that misbehaves on purpose, for tests of what a client does with a server that is
// not what it expects: it never answers (the handshake completes, nothing follows), answers every request
// with an empty 404 after a delay, closes each connection unanswered once the request is in, answers bytes
// that are not HTTP, or refuses connections at once. It keeps the requests it read, for the test to see
// what reached it.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
public:
    enum class Kind { Silent, Responder, Closing, Garbage, Refusing };

    explicit LoopbackServer(Kind kind = Kind::Silent, std::chrono::milliseconds delay = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string address() const { return "127.0.0.1:" + std::to_string(m_port); }
    // Each request read so far (head and body, as received), in arrival order.
    std::vector<std::string> requests() const;

private:
    void serve(Kind kind, std::chrono::milliseconds delay);
    // The request on the connection: the head, and as much body as it announces.
    static std::string readRequest(int client);

    int m_socket { -1 };
    uint16_t m_port { 0 };
    mutable std::mutex m_mutex;
    // Under the mutex.
    bool m_stop { false };
    int m_client { -1 };
    std::vector<std::string> m_requests;
    std::thread m_thread;
};
