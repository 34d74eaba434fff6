#include "platform/host/UIDemo.h"
#include "platform/host/WindowHost.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    // Until the application shell exists, a plain start shows the UI demo.
    if (argc < 2 || std::string(argv[1]) == "--demo-ui") {
        // With a display and no folder given, the demo runs in a window; otherwise it writes screenshots.
        if (argc < 3 && WindowHost::displayAvailable())
            return UIDemo::runInWindow();
        std::string folder = argc >= 3 ? std::string(argv[2]) : (std::filesystem::temp_directory_path() / "talvex-demo-ui").string();
        if (!UIDemo::writeScreenshots(folder)) {
            std::fprintf(stderr, "talvex: the UI demo failed\n");
            return 1;
        }
        std::printf("talvex: no window; screenshots of the UI demo are in %s/\n", folder.c_str());
        return 0;
    }
    std::fprintf(stderr, "talvex: unknown option %s (try --demo-ui [folder])\n", argv[1]);
    return 2;
}
