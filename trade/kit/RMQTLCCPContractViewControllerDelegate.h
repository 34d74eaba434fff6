#pragma once
// What the cash product's electronic-contract list tells the screen that embeds or opens it: a
// confirmation, and whether the cash-management product's contract is signed (its row listed) or not.
// Every operation is optional. Main thread only.
#include "trade/kit/RMQTLCCPContractSignViewControllerDelegate.h"

#include <memory>

class RMQTLCCPContractViewControllerDelegate {
public:
    virtual ~RMQTLCCPContractViewControllerDelegate() = default;
    virtual void clickConfirm() { }
    virtual void adjustForThrDelegateNotSign() { }
    virtual void adjustForTheDelegateSign() { }
};

// What a screen that embeds the contract list may set on it (the list's own screen offers it).
class RMQTLCCPContractViewControllerServices {
public:
    virtual ~RMQTLCCPContractViewControllerServices() = default;
    virtual void setDelegate(std::weak_ptr<RMQTLCCPContractViewControllerDelegate> delegate) = 0;
};
