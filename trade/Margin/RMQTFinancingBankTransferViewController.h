#pragma once
// "银证转账" of the credit account: four pages on the shared paged hub — bank to securities, securities to
// bank, bank balance and the transfer list — the transfer, balance and query screens set for the credit
// account. The balance page asks with the credit account only when the opener's account marker is set.
// Choosing a page asks it again; the balance page then starts over from its bank list, and after a swipe
// it also forgets the typed password and the picked bank. The hub sends nothing of its own. Main thread only.
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVPagedHub.h"

#include <memory>
#include <string>
#include <vector>

class KAVBankInquiryController;
class KAVTradeQueryViewController;
class KAVTransferController;

class RMQTFinancingBankTransferViewController : public KAVViewControllers {
public:
    static constexpr int kPageCount = 4;
    static constexpr const char* kTransferLink = "banktransfer";
    static constexpr const char* kBalanceLink = "bankbalance?tc_mfuncno=500&tc_sfuncno=67";
    static constexpr const char* kListLink = "tradequery?tc_mfuncno=500&tc_sfuncno=22&creditid=1";

    // The page shown first (0-3); the account marker starts at 0.
    void initWithType(int64_t type)
    {
        m_currentTradeType = 0;
        m_indexOfSubmenu = type;
    }
    // Non-zero: the balance page asks with the credit account. Set before the view loads.
    void setM_currentTradeType(int64_t type) { m_currentTradeType = type; }
    int64_t currentTradeType() const { return m_currentTradeType; }
    int64_t indexOfSubmenu() const { return m_indexOfSubmenu; }

    void viewDidLoad() override;
    void setNavigationRightExitButton() override;

    static const std::vector<std::string>& tabMenuTitles();
    const std::shared_ptr<KAVPagedHub>& hub() const { return m_hub; }
    const std::shared_ptr<KAVTransferController>& bankToStockViewController() const { return m_bankToStock; }
    const std::shared_ptr<KAVTransferController>& stockToBankViewController() const { return m_stockToBank; }
    const std::shared_ptr<KAVBankInquiryController>& bankBalaceViewController() const { return m_bankBalance; }
    const std::shared_ptr<KAVTradeQueryViewController>& accountBalanceViewController() const { return m_transferList; }

private:
    std::vector<KAVPagedHub::Page> makePages();

    int64_t m_indexOfSubmenu { 0 };
    int64_t m_currentTradeType { 0 };
    std::shared_ptr<KAVPagedHub> m_hub;
    std::shared_ptr<KAVTransferController> m_bankToStock;
    std::shared_ptr<KAVTransferController> m_stockToBank;
    std::shared_ptr<KAVBankInquiryController> m_bankBalance;
    std::shared_ptr<KAVTradeQueryViewController> m_transferList;
};
