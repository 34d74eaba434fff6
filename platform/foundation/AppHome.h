#pragma once
// The app's sandbox: $TALVEX_HOME (default ~/.local/share/talvex) with Documents/, Library/Caches/,
// Library/Preferences/ and tmp/. Folders are created when first asked for. The root is read once and kept;
// tests that point TALVEX_HOME elsewhere call resetForTesting().
#include <string>

class AppHome {
public:
    static std::string root();
    static std::string documents();
    static std::string library();
    static std::string caches();
    static std::string preferences();
    static std::string temporary();
    static void resetForTesting();
};
