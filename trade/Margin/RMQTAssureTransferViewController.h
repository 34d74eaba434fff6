#pragma once
// "担保品划转": the collateral transfer hub, two pages on the shared paged hub: "担保品划转" (the transfer
// list with its login) and "担保品划转撤单" (today's transfers to cancel). Choosing or swiping to a page
// asks that page alone for its list, and so does coming back to the hub (from the transfer entry, whose
// order moved the figures the page shows); the hub sends nothing of its own. Main thread only.
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVPagedHub.h"

#include <memory>
#include <string>
#include <vector>

class KAVRZRQDBPHZSelectViewController;
class KAVRZRQDPPCDQureryViewController;

class RMQTAssureTransferViewController : public KAVViewControllers {
public:
    static constexpr const char* kTransferLink = "rzrq_dbphz?tc_mfuncno=500&tc_sfuncno=3&sign=income&position=poststr&creditid=1";
    static constexpr const char* kWithdrawLink = "rzrq_dbpcd?tc_mfuncno=500&tc_sfuncno=134&unlist=|market|batch_no|gh_type|entrust_status|&creditid=1";

    // The page shown first: 0 the transfer list, 1 the cancel list.
    explicit RMQTAssureTransferViewController(int type = 0) : m_index(type) { }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    static const std::vector<std::string>& tabMenuTitles();

    const std::shared_ptr<KAVPagedHub>& hub() const { return m_hub; }
    const std::shared_ptr<KAVRZRQDBPHZSelectViewController>& transferViewController() const { return m_transfer; }
    const std::shared_ptr<KAVRZRQDPPCDQureryViewController>& withdrawViewController() const { return m_withdraw; }

private:
    int m_index { 0 };
    std::shared_ptr<KAVPagedHub> m_hub;
    std::shared_ptr<KAVRZRQDBPHZSelectViewController> m_transfer;
    std::shared_ptr<KAVRZRQDPPCDQureryViewController> m_withdraw;
};
