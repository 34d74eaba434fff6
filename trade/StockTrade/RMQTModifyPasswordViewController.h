#pragma once
// The normal account's password change "密码修改": two form pages, "交易密码" and "资金密码", on the
// shared paged hub in its boxed look. Choosing a tab only shows its page; a swipe also puts the keyboard
// away. Main thread only.
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVPagedHub.h"

#include <memory>
#include <string>
#include <vector>

class KAVResignPasswordController;

class RMQTModifyPasswordViewController : public KAVViewControllers {
public:
    static constexpr int kFirstPageTag = 10000;

    void viewDidLoad() override;
    void setNavigationRightExitButton() override;
    // Opens a new trade login; nothing calls it.
    void exitTradeLogin(UIButton* sender);

    static const std::vector<std::string>& tabMenuTitles();
    const std::shared_ptr<KAVPagedHub>& hub() const { return m_hub; }
    std::shared_ptr<KAVResignPasswordController> page(int index) const;

private:
    std::shared_ptr<KAVPagedHub> m_hub;
};
