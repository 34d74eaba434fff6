#pragma once
// A stand-in for the order pages that notes what the stock trade container tells them, for tests of the
// screens around the order page; registered over the real page for one test.
#include "network/KAVMenu.h"
#include "network/KAVScreenRegistry.h"
#include "network/KAVStock.h"
#include "shell/KAVPlaceholderViewController.h"
#include "trade/kit/StockTradeNeighbours.h"

#include <memory>
#include <string>

class TradeEntryRecorder : public KAVPlaceholderViewController, public KAVTradeControllerServices {
public:
    TradeEntryRecorder() : KAVPlaceholderViewController("KAVTradeController", "买卖", false) { }
    void initWithType(int64_t type) override { note("initWithType:" + std::to_string(type)); }
    void tradeMakeRequest() override { note("tradeMakeRequest"); }
    void stopTimer() override { note("stopTimer"); }
    void SelectedStockForFourButton(std::shared_ptr<KAVStock> stock) override
    {
        note("SelectedStockForFourButton:" + (stock ? stock->code() : std::string()));
    }

    // From now until the next launch the container's order pages are recorders.
    static void install()
    {
        KAVScreenRegistry::registerScreen("KAVTradeController", [](const std::shared_ptr<KAVMenu>& menu) -> std::shared_ptr<UIViewController> {
            auto screen = std::make_shared<TradeEntryRecorder>();
            screen->setViewMenu(menu);
            return screen;
        });
    }
};
