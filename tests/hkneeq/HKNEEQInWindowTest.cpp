// Not run with the suite: shows the share-transfer hub or the Hong Kong holdings page (nothing in the app
// opens them; TALVEX_WINDOW_SCREEN, the hub by default) over the logged-in demo customer in a real window
// until the window is closed, so that it can be used as a person uses it:
//   DISPLAY=:1 TALVEX_WINDOW_SCREEN=HKTradeHoldViewController ./tests_hkneeq --gtest_also_run_disabled_tests --gtest_filter='*UseInAWindow'
#include "tests/hkneeq/ShareTransferFixture.h"

#include <cstdlib>

namespace {

class HKNEEQInWindowTest : public ShareTransferFixture { };

}

TEST_F(HKNEEQInWindowTest, DISABLED_UseInAWindow)
{
    const char* named = std::getenv("TALVEX_WINDOW_SCREEN");
    auto screen = ShellScreens::make(named ? named : "RMQTStockTransferViewController");
    ASSERT_TRUE(screen);
    stack()->pushViewController(screen, false);
    settle();
    if (!harness.showInWindow("talvex"))
        GTEST_SKIP() << "no display";
}
