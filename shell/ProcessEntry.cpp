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
    // On the phone the main loop never returns, so the closing line only ever marks an abnormal way out:
    // an orderly quit here (the window closed, a signal, a headless run done) logs nothing of the kind.
    const char* what = nullptr;
    try {
        return body();
    } catch (const std::exception& exception) {
        what = exception.what();
        std::fprintf(log, "堆栈信息：Exception=%s\nnStack Trace:%s\n", what, callStack().c_str());
    } catch (...) {
        std::fprintf(log, "堆栈信息：Exception=%s\nnStack Trace:%s\n", "unknown exception", callStack().c_str());
    }
    std::fprintf(log, "崩溃了！！！\n");
    std::fflush(log);
    return 1;
}
