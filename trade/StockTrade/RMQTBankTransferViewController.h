#pragma once
// The normal account's money-transfer screen "银证转账": ten pages on the shared paged hub — bank to
// securities, securities to bank, bank balance, fund accounts, transfer between fund accounts, the sweep,
// and the journals and histories. It creates all pages when its view loads and keeps them while it lives;
// choosing a page by tab or swipe tells that page to load. Main thread only.
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVPagedHub.h"

#include <memory>
#include <string>
#include <vector>

class RMQTBankTransferViewController : public KAVViewControllers {
public:
    static constexpr int kPageCount = 10;

    void viewDidLoad() override;
    void setNavigationRightExitButton() override;

    // The tab titles, in page order.
    static const std::vector<std::string>& tabMenuTitles();
    const std::shared_ptr<KAVPagedHub>& hub() const { return m_hub; }
    std::shared_ptr<UIViewController> page(int index) const { return m_hub ? m_hub->page(index) : nullptr; }

private:
    std::vector<KAVPagedHub::Page> makePages();

    std::shared_ptr<KAVPagedHub> m_hub;
};
