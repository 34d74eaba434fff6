#pragma once
// The cash product's screens against the simulator: the logged-in demo customer of the fund signing
// tests, the container opened as its openers open it, the requests read back whole (the function pairs
// travel in the clear, the rest encrypted), and the product's documents and contract state in the
// simulator.
#include "network/CashProductIdentity.h"
#include "network/KAVMessage.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIToastView.h"
#include "shell/AppDelegate.h"
#include "sim/SimCashProduct.h"
#include "tests/funds/FundFixture.h"
#include "trade/CashProduct/RMQTLCCPContractOrderViewController.h"
#include "trade/CashProduct/RMQTLCCPContractSignViewController.h"
#include "trade/CashProduct/RMQTLCCPContractViewController.h"
#include "trade/CashProduct/RMQTLCCPContractlCell.h"
#include "trade/CashProduct/RMQTLCCPSignatureAndContractViewController.h"
#include "trade/CashProduct/RMQTVBQContentViewController.h"
#include "trade/kit/RMQTContractDetailViewController.h"

#include <string>
#include <vector>

class CashProductFixture : public FundFixture {
protected:
    // Links of our choosing for the older screens (nothing in the app opens them).
    static constexpr const char* kFormLink = "LCCPGet?tc_mfuncno=500&tc_sfuncno=304&request_num=50";
    static constexpr const char* kSignatureLink = "LCCPSignature?tc_mfuncno=501&tc_sfuncno=30";
    static constexpr const char* kQueryLink = "LCCPQuery?tc_mfuncno=500&tc_sfuncno=47&ofund_type=";

    // A screen made by its registered name, given its link (when any) and title, pushed.
    template <typename Screen>
    std::shared_ptr<Screen> open(const char* className, const char* link, const std::string& title = {},
        std::shared_ptr<KAVMessage> message = nullptr)
    {
        auto screen = std::dynamic_pointer_cast<Screen>(ShellScreens::make(className));
        EXPECT_TRUE(screen) << className;
        if (!screen)
            return nullptr;
        if (link)
            screen->setViewMenu(KAVMenu::withLink(link));
        if (message)
            screen->setViewMessage(message);
        screen->setTitle(title);
        stack()->pushViewController(screen, false);
        settleChain();
        return screen;
    }
    void addOrder(const std::string& code, double amount)
    {
        SimFundDesk::Order order;
        order.function = 35;
        order.code = code;
        order.name = code == CashProductIdentity::kFundCode ? "Fenwood现金管理" : "澄岚积极配置";
        order.amount = amount;
        order.date = SimTradeBook::today();
        order.time = "093000";
        desk().addOrder(order);
    }
    SimCashProduct& product() { return desk().cashProduct(); }

    // Every answer in, also those of the requests the answers lead to (the sign-up's chain has four).
    void settleChain()
    {
        for (int round = 0; round < 4; ++round)
            settle();
    }

    // The container as the trade menus open it: made by name, told its type, pushed.
    std::shared_ptr<RMQTVBQContentViewController> openContainer(int64_t type = 0)
    {
        auto screen = std::dynamic_pointer_cast<RMQTVBQContentViewController>(ShellScreens::make("RMQTVBQContentViewController"));
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        screen->initWithType(type);
        stack()->pushViewController(screen, false);
        settleChain();
        return screen;
    }

    // The requests of a function received since the log was last cleared, oldest first.
    std::vector<SimRequest> requestsOf(int main, int sub) { return sim().requestsOf(SimFunction(main, sub)); }
    // The functions received since the log was last cleared, as "main/sub", oldest first (then forgotten).
    std::vector<std::string> functions()
    {
        std::vector<std::string> found;
        for (auto& request : sim().requests()) {
            if (request.function.mainFunction == 500 || request.function.mainFunction == 501)
                found.push_back(std::to_string(request.function.mainFunction) + "/" + std::to_string(request.function.subFunction));
        }
        sim().clearRequests();
        return found;
    }

    // The request is exactly `whole` as the screen built it: its function pairs, then the rest (which
    // travels encrypted when the request is), before what the request core appends.
    static void expectWhole(const SimRequest& request, const std::string& whole)
    {
        const size_t second = whole.find('&', whole.find('&') + 1);
        const std::string pairs = whole.substr(0, second);
        std::string main = pairs.substr(pairs.find('=') + 1, pairs.find('&') - pairs.find('=') - 1);
        std::string sub = pairs.substr(pairs.rfind('=') + 1);
        EXPECT_EQ(request.function, SimFunction(std::stoi(main), std::stoi(sub))) << whole;
        const std::string rest = second == std::string::npos ? std::string() : whole.substr(second + 1);
        const std::string sent = request.encrypted ? request.decryptedData.value_or("") : request.clearPart.substr(request.clearPart.find(pairs) + pairs.size() + 1);
        if (rest.empty())
            return;
        EXPECT_EQ(sent.substr(0, rest.size() + 1), rest + "&") << "\nwhole: " << sent;
    }

    std::string session() const { return normalSession; }
    std::string documentAddress(size_t row) { return "http://" + sim().address() + "/" + product().documents.at(row).page; }

    // The front system alert's title and message, or empty.
    std::vector<std::string> alert() const
    {
        auto texts = harness.alertTexts();
        if (!texts)
            return {};
        return { texts->title, texts->message };
    }

    static std::string statusOf(RMQTLCCPSignatureAndContractViewController& screen, int tag) { return screen.statusText(tag); }
    bool signedFlag() const { return app->m_Signed; }

    // A document page opened on top is checked by its title and address, then left.
    void expectDocumentPageAndLeave(const std::string& title, const std::string& address)
    {
        auto* page = dynamic_cast<RMQTContractDetailViewController*>(harness.topScreen());
        ASSERT_TRUE(page) << title;
        EXPECT_EQ(page->title(), title);
        EXPECT_EQ(page->myURL(), address);
        goBack();
    }
};
