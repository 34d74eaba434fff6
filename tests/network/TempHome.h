#pragma once
// A fixture that gives each test its own empty TALVEX_HOME and fresh singletons of the request core.
#include "network/KAVParamter.h"
#include "network/KAVStock.h"
#include "network/KAVUserDefoult.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/ui/UIAlertView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

class TempHomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/talvex-network-XXXXXX";
        m_home = ::mkdtemp(pattern);
        ::setenv("TALVEX_HOME", m_home.c_str(), 1);
        resetSingletons();
        resetNotices();
    }
    void TearDown() override
    {
        resetSingletons();
        resetNotices();
        NSFileManager::defaultManager().removeItemAtPath(m_home);
        ::unsetenv("TALVEX_HOME");
    }
    // Forgets what a process keeps in memory, so the next use reads the files as a new process would.
    virtual void resetSingletons()
    {
        AppHome::resetForTesting();
        NSUserDefaults::resetForTesting();
        KAVParamter::resetForTesting();
        KAVStock::resetForTesting();
        KAVUserDefoult::resetForTesting();
    }
    // Closes the alerts a test left and lets the once-per-run notices be told again.
    static void resetNotices()
    {
        UIAlertView::resetForTesting();
        resetWriteFailureForTesting();
    }
    const std::string& home() const { return m_home; }

private:
    std::string m_home;
};
