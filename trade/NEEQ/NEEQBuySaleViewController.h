#pragma once
// The NEEQ order page (limit or fixed-price, buy or sell), four pages of the NEEQ pager. A typed or found
// stock is looked up (500/4 or 500/5: name, price, quantity available, trade market), then its five-level
// quote is asked (31000/4 on the quote market the trade market maps to) and shown in the sliding panel;
// the user steps price and quantity, confirms, and one 500/104 ("entrust_prop" d limit, b fixed price)
// goes out per confirmation. Main thread only.
#include "market/RMQTStockFinderViewControllerDelegate.h"
#include "trade/NEEQ/NEEQOrderForm.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class SlidingQuotePanel;
class UIColor;

class NEEQBuySaleViewController : public NEEQOrderForm, public RMQTStockFinderViewControllerDelegate {
public:
    enum : int64_t { kQuoteStep = 1, kOrderStep = 2 };
    static constexpr const char* kQuoteFields = "3|11|50|51|52|53|54|55|56|57|58|59|70|71|72|73|74|75|76|77|78|79";

    NEEQBuySaleViewController();
    ~NEEQBuySaleViewController() override;
    void init() { }

    // Drops what another page asked; the page itself sends nothing until a stock is named.
    void viewDidAppear(bool animated) override;
    std::optional<std::string> getPackages() override;
    void selectStock(const std::shared_ptr<KAVStock>& stock) override;
    void showSearchController(UIButton* sender);
    void showPartOrFullQuotations(UIButton* sender);
    void ResetInputValue() override;

    // A volume in shares as the panel shows it: whole hands of 100, seven digits and more in 万 hands.
    static std::string handsText(int64_t shares);

    int64_t m_marketID { 0 };
    const std::shared_ptr<UILabel>& nowPriceLabel() const { return m_nowPrice; }
    const std::shared_ptr<UILabel>& closeLabel() const { return m_zrspPrice; }
    SlidingQuotePanel& quotePanel() const { return *m_quotePanel; }
    bool isShowing5Quotations() const;
    const std::shared_ptr<UIButton>& quotationsButton() const { return m_quotationsButton; }

protected:
    CGRect formFrame(double width) const override;
    void buildOwnRows(double width) override;
    void lookupAnswer(KAVTCRS& set) override;
    int64_t orderStep() const override { return kOrderStep; }
    void otherAnswer(KAVTCRS& set) override;
    void pageMoved() override;

private:
    void fillQuote(KAVTCRS& set);

    std::shared_ptr<UILabel> m_nowPrice;
    std::shared_ptr<UILabel> m_zrspPrice;
    std::unique_ptr<SlidingQuotePanel> m_quotePanel;
    std::shared_ptr<UIButton> m_quotationsButton;
    std::shared_ptr<UITapGestureRecognizer> m_showQuotationsRecognizer;
};
