#pragma once
// A start of a program of this build (the app, the simulator) as its own process, for tests of what the
// program does as a whole: its standard error kept in a file, its standard output in another or
// dropped, no display but SDL's display-less driver (a window start runs until told to quit), and the
// home folder only where the arguments name one. The process is killed when the object goes.
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class AppProcess {
public:
    AppProcess(const std::string& program, const std::vector<std::string>& arguments, const std::string& errorFile,
        const std::string& outputFile = "/dev/null");
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    int pid() const { return m_pid; }
    // The exit status once the process ended within the bound (seconds of real time).
    std::optional<int> waitForExit(double bound);
    // What a file holds, as the output and error files of a process are read; empty when there is none.
    static std::string textOf(const std::string& path);

private:
    pid_t m_pid { -1 };
    std::optional<int> m_status;
};
