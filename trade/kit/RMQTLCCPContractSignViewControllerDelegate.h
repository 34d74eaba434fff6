#pragma once
// What the cash product's agreement-signing page tells its opener: the agreement has loaded, and the
// server confirmed the signature. Both operations are optional. Main thread only.

class RMQTLCCPContractSignViewControllerDelegate {
public:
    virtual ~RMQTLCCPContractSignViewControllerDelegate() = default;
    virtual void resetStatus() { }
    virtual void loadTheAgreementViewComplate() { }
};
