#pragma once
// The process entry's guard: runs the application's body and answers its exit status. An exception that
// reaches it is logged with the call stack and the closing crash line and makes the status 1, so a crash
// never reads as success; an orderly return logs nothing.
#include <cstdio>
#include <functional>

int runProcessEntry(const std::function<int()>& body, std::FILE* log = stderr);
