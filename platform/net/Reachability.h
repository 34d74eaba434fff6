#pragma once
// Stand-in for the system's network reachability: not reachable, Wi-Fi or cellular (Wi-Fi unless a
// test or the command-line switch "--network=none|wifi|cellular" says otherwise). The status may be
// set and read from any thread; observers hear changes on the main loop.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class Reachability {
public:
    enum NetworkStatus { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };
    using Observer = std::function<void(NetworkStatus)>;

    static Reachability& shared();
    // Back to Wi-Fi with no observers.
    static void resetForTesting();

    NetworkStatus currentReachabilityStatus() const { return m_status.load(); }
    bool isReachable() const { return currentReachabilityStatus() != NotReachable; }
    bool isReachableViaWiFi() const { return currentReachabilityStatus() == ReachableViaWiFi; }
    bool isReachableViaWWAN() const { return currentReachabilityStatus() == ReachableViaWWAN; }
    // Changes the status; observers hear it on the main loop when it differs from the previous one.
    void setStatus(NetworkStatus status);

    // Calls `observer` with each new status while `owner` exists (main thread).
    uint64_t addObserver(const std::weak_ptr<const void>& owner, Observer observer);
    void removeObserver(uint64_t id);

    // "none", "wifi" or "cellular" from an argument "--network=…"; nullopt for anything else.
    static std::optional<NetworkStatus> parseNetworkSwitch(std::string_view argument);
    // Applies the last "--network=…" argument; answers false (and changes nothing) when one is malformed.
    static bool applyCommandLine(int argc, const char* const argv[]);

private:
    Reachability() = default;
    void notify(NetworkStatus status);

    struct Entry {
        uint64_t id { 0 };
        std::weak_ptr<const void> owner;
        Observer observer;
    };
    std::atomic<NetworkStatus> m_status { ReachableViaWiFi };
    // Main-thread state.
    std::vector<std::shared_ptr<Entry>> m_observers;
    uint64_t m_nextId { 1 };
};
