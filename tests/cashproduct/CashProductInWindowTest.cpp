// Not run with the suite: shows one of the cash product's or funds' screens that nothing in the app opens
// (TALVEX_WINDOW_SCREEN, the older menu by default) over the logged-in demo customer in a real window
// until the window is closed, so that it can be used as a person uses it:
//   DISPLAY=:1 TALVEX_WINDOW_SCREEN=RMQTLCCPGetViewController ./tests_cashproduct --gtest_also_run_disabled_tests --gtest_filter='*UseInAWindow'
#include "tests/cashproduct/CashProductFixture.h"

#include <cstdlib>

namespace {

class CashProductInWindowTest : public CashProductFixture { };

}

TEST_F(CashProductInWindowTest, DISABLED_UseInAWindow)
{
    const char* named = std::getenv("TALVEX_WINDOW_SCREEN");
    const std::string className = named ? named : "RMQTVBQViewController";
    const std::string account = accounts().normalAccount;
    product().setRegistrations(account, { { "970188", "98", "1", "1000.00", "20260105" }, { "970189", "98", "1", "200.00", "20260106" } });
    // The fast withdrawal finds its contract signed and asks for its own agreement first, unless
    // TALVEX_WINDOW_AGREED is set.
    product().signContract(account, "20260101");
    product().setFastAgreementSigned(account, std::getenv("TALVEX_WINDOW_AGREED") != nullptr);
    addOrder(CashProductIdentity::kFundCode, 100);
    addOrder("160105", 200);
    product().setReservations(account, { { "81", "20261201", "100.00", "20261230", "未处理" }, { "82", "20261202", "200.00", "20261230", "未处理" } });
    const char* link = className == "RMQTLCCPGetViewController" ? kFormLink
        : className == "RMQTLCCPSignatureViewController"        ? kSignatureLink
        : className == "RMQTLCCPtradequeryViewController"       ? kQueryLink
        : className == "RMQTLCCPGetCancelViewController"        ? "LCCPGetCancel?tc_mfuncno=500&tc_sfuncno=309&position=poststr"
        : className == "RMQTEtfTradeQueryController"            ? "etf_hbjjwt?tc_mfuncno=500&tc_sfuncno=203"
                                                                : nullptr;
    // The fast withdrawal reports to the container beneath it.
    if (className == "RMQTVBQFastFetchViewController")
        ASSERT_TRUE(openContainer(0));
    ASSERT_TRUE(open<KAVViewControllers>(className.c_str(), link, link ? "理财产品" : ""));
    if (!harness.showInWindow("talvex " + className))
        GTEST_SKIP() << "no display";
}
