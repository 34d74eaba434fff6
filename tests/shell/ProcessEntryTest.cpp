// The process entry: a crash is logged with its stack and ends with a failing status; an orderly quit is quiet.
#include "shell/ProcessEntry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// Runs a body through the process entry with a temporary file as its log and reads the file back,
// so each test can compare both status and text.
std::string run(const std::function<int()>& body, int& status)
{
    std::FILE* log = std::tmpfile();
    status = runProcessEntry(body, log);
    std::rewind(log);
    std::string text;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, log))
        text.append(buffer, n);
    std::fclose(log);
    return text;
}

TEST(ProcessEntry, ExceptionIsLoggedAndEndsWithAFailingStatus)
{
    int status = 0;
    std::string log = run([]() -> int { throw std::runtime_error("坏的回复"); }, status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(log.find("堆栈信息：Exception=坏的回复\nnStack Trace:"), std::string::npos);
    EXPECT_NE(log.find("崩溃了！！！"), std::string::npos);

    // An int is no std::exception and carries no message, so only the crash line is expected.
    log = run([]() -> int { throw 42; }, status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(log.find("崩溃了！！！"), std::string::npos);
}

TEST(ProcessEntry, AnOrderlyQuitLogsNothingAndKeepsItsStatus)
{
    for (int expected : {0, 2}) {
        // Starts at a value neither case expects, so a status never assigned would fail.
        int status = -1;
        EXPECT_EQ(run([expected] { return expected; }, status), "");
        EXPECT_EQ(status, expected);
    }
}

}
