// talvex-sim: the broker-server simulator as a program. "--port N" listens on 127.0.0.1:N; without it a
// free port is chosen. "--seed N" makes another market universe; "--frozen" keeps its prices still (one
// fixed moment, for tests and screenshots); "--state FILE" keeps the books in that SQLite file across
// restarts (a file it cannot read is refused, never replaced). Prints the address, then serves until
// interrupted; "--help" says all this.
#include "platform/foundation/ProgramArguments.h"
#include "sim/BrokerSimulator.h"

#include <csignal>
#include <cstdio>
#include <cstdint>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) { g_stop = 1; }

const char* const kUsage = "usage: talvex-sim [--port N] [--seed N] [--frozen] [--state FILE] [--help]\n";

void help()
{
    std::fputs(kUsage, stdout);
    std::printf(R"(
The broker's servers on loopback for the talvex app: the application server it logs in to, asks for
quotes and trades with, and the content server of its adverts, fund documents and wealth mall, both
on one port of 127.0.0.1. Prints its address (127.0.0.1:PORT), then serves until interrupted.

Options:
  --port N        listen on port N (1 to 65535); without it a free port is chosen
  --seed N        make the market universe, its price paths and the new-share draws from seed N
                  (0 to 18446744073709551615, default %llu); the same seed always makes the same
  --frozen        hold the quotes still at one moment, 2016-06-15 10:45 in Beijing (for tests and
                  screenshots)
  --state FILE    keep the demo customer's books (cash, holdings, orders, transfers, new shares,
                  funds, the cash product) and the day its own messages are dated from in this
                  SQLite file across restarts; a file it cannot read is refused, never replaced;
                  without it the books live in memory
  --help          this text

The clock is the system clock read as Beijing time (UTC+8); start it under faketime for another
moment. A bad argument ends the start with exit status 2; a state file it cannot read, or a port it
cannot listen on, with 1. The demo customer's accounts and passwords: README.md, "The demo customer".
)",
        static_cast<unsigned long long>(SimMarketUniverse::kDefaultSeed));
}

}

int main(int argc, char** argv)
{
    int port = 0;
    uint64_t seed = SimMarketUniverse::kDefaultSeed;
    bool frozen = false;
    std::string statePath;
    ProgramArguments arguments(argc, argv);
    while (auto argument = arguments.next()) {
        if (arguments.isHelp()) {
            help();
            return 0;
        } else if (*argument == "--port") {
            // Port 0 would be the system's choice, which leaving the option out already asks for.
            if (auto value = arguments.number(1, 65535))
                port = int(*value);
        } else if (*argument == "--seed") {
            if (auto value = arguments.number(0, UINT64_MAX))
                seed = *value;
        } else if (*argument == "--state") {
            if (auto value = arguments.value("a file name"))
                statePath = *value;
        } else if (*argument == "--frozen") {
            frozen = arguments.takesNoValue();
        } else {
            arguments.refuseUnknown();
        }
    }
    if (arguments.refused())
        return arguments.exitRefused(kUsage);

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
