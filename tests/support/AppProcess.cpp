/*
 * Spawns a program with its output streams sent to files and an environment rebuilt for a run
 * without a display, then polls for its end. The constructor keeps the child's pid, or -1 when the
 * spawn fails, and waitForExit and the destructor go by it. Once waitForExit has reaped the child,
 * the stored status keeps the destructor from killing a pid the system may have reused.
 */
#include "tests/support/AppProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

AppProcess::AppProcess(const std::string& program, const std::vector<std::string>& arguments, const std::string& errorFile,
    const std::string& outputFile)
{
    std::vector<std::string> argv { program };
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    // Pointers are taken only once argv is complete, since a later insertion could move the
    // strings they point into.
    for (auto& argument : argv)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    // The parent's display and SDL variables are filtered out below, so these values stand alone;
    // TALVEX_HOME is dropped with nothing in its place.
    std::vector<std::string> environment { "DISPLAY=:talvex-test", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy" };
    for (char** variable = environ; *variable; ++variable) {
        std::string text = *variable;
        if (text.rfind("DISPLAY=", 0) != 0 && text.rfind("WAYLAND_DISPLAY=", 0) != 0 && text.rfind("SDL_", 0) != 0
            && text.rfind("TALVEX_HOME=", 0) != 0)
            environment.push_back(text);
    }
    std::vector<char*> environmentPointers;
    for (auto& variable : environment)
        environmentPointers.push_back(variable.data());
    environmentPointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (posix_spawn(&m_pid, argv[0].c_str(), &actions, nullptr, pointers.data(), environmentPointers.data()) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

AppProcess::~AppProcess()
{
    if (m_pid > 0 && !m_status) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

std::optional<int> AppProcess::waitForExit(double bound)
{
    if (m_pid <= 0)
        return std::nullopt;
    // The bound only ends a broken run.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(bound);
    while (!m_status) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // A signal's number is added to 128, as shells do: a child ended by SIGKILL (9)
            // answers 137.
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        // Past the bound the status stays empty and the child runs on, so a later call can wait
        // again.
        if (std::chrono::steady_clock::now() > end)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return m_status;
}

std::string AppProcess::textOf(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
