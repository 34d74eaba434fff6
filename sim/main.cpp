// talvex-sim: the broker-server simulator as a program. "--port N" listens on 127.0.0.1:N; without it a
// free port is chosen. "--seed N" makes another market universe; "--frozen" keeps its prices still (one
// fixed moment, for tests and screenshots); "--state FILE" keeps the trade and credit books and the fund
// desk in that SQLite file across restarts (a file it cannot read is refused, never replaced). Prints the
// address, then serves until interrupted.
#include "sim/BrokerSimulator.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) { g_stop = 1; }

int usage()
{
    std::fprintf(stderr, "usage: talvex-sim [--port N] [--seed N] [--frozen] [--state FILE]\n");
    return 2;
}

}

int main(int argc, char** argv)
{
    int port = 0;
    uint64_t seed = SimMarketUniverse::kDefaultSeed;
    bool frozen = false;
    std::string statePath;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            char* end = nullptr;
            long value = std::strtol(argv[++i], &end, 10);
            if (!end || *end || value < 0 || value > 65535)
                return usage();
            port = int(value);
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            const char* text = argv[++i];
            char* end = nullptr;
            errno = 0;
            unsigned long long value = std::strtoull(text, &end, 10);
            if (!*text || *text == '-' || !end || *end || errno == ERANGE)
                return usage();
            seed = value;
        } else if (std::strcmp(argv[i], "--state") == 0 && i + 1 < argc) {
            statePath = argv[++i];
        } else if (std::strcmp(argv[i], "--frozen") == 0) {
            frozen = true;
        } else {
            return usage();
        }
    }

    BrokerSimulator simulator;
    simulator.market().reset(seed, frozen);
    if (!statePath.empty()) {
        if (auto refused = simulator.keepStateIn(statePath)) {
            std::fprintf(stderr, "talvex-sim: %s\n", refused->c_str());
            return 1;
        }
    }
    if (!simulator.privateKey())
        std::fprintf(stderr, "talvex-sim: the private key could not be read; session logins will fail\n");
    if (!simulator.start(port)) {
        std::fprintf(stderr, "talvex-sim: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("%s\n", simulator.address().c_str());
    std::fflush(stdout);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!g_stop)
        pause();
    simulator.stop();
    return 0;
}
