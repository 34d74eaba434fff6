#pragma once
// Points TALVEX_HOME at a fresh temporary folder for one test and removes it afterwards.
#include "platform/foundation/AppHome.h"
#include "platform/foundation/NSFileManager.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

class TempHome {
public:
    TempHome()
    {
        char pattern[] = "/tmp/talvex-home-XXXXXX";
        m_path = ::mkdtemp(pattern) ? pattern : "/tmp/talvex-home-fallback";
        ::setenv("TALVEX_HOME", m_path.c_str(), 1);
        AppHome::resetForTesting();
    }
    ~TempHome()
    {
        NSFileManager::defaultManager().removeItemAtPath(m_path);
        ::unsetenv("TALVEX_HOME");
        AppHome::resetForTesting();
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};
