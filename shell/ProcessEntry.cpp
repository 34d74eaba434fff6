#include "shell/ProcessEntry.h"

#include <cstdlib>
#include <exception>
#include <execinfo.h>
#include <string>

namespace {

std::string callStack()
{
    void* frames[64];
    int count = backtrace(frames, 64);
    std::string stack;
    if (char** symbols = backtrace_symbols(frames, count)) {
        for (int i = 0; i < count; ++i)
            stack += std::string(symbols[i]) + "\n";
        std::free(symbols);
    }
    return stack;
}

}

int runProcessEntry(const std::function<int()>& body, std::FILE* log)
{
    int status = 0;
    try {
        status = body();
    } catch (const std::exception& exception) {
        std::fprintf(log, "堆栈信息：Exception=%s\nnStack Trace:%s\n", exception.what(), callStack().c_str());
        status = 1;
    } catch (...) {
        std::fprintf(log, "堆栈信息：Exception=%s\nnStack Trace:%s\n", "unknown exception", callStack().c_str());
        status = 1;
    }
    std::fprintf(log, "崩溃了！！！\n");
    std::fflush(log);
    return status;
}
