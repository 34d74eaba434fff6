#pragma once
// The NEEQ deal confirmation page, four pages of the NEEQ pager: view type 0 confirms a fixed-price deal
// ("entrust_prop" c), view type 1 a mutually reported one (e, with the counterparty's shareholder
// account). Besides the order form's rows it takes the counterparty's seat and the agreement number (at
// most 8 characters in view type 0, 6 in view type 1). Its magnifier switches the pager to the report
// list, whose chosen row comes back through `setTextValue`. Leaving the page empties it. Main thread only.
#include "platform/foundation/Value.h"
#include "trade/NEEQ/NEEQOrderForm.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class NEEQDealEntrustViewController : public NEEQOrderForm {
public:
    enum : int64_t { kOrderStep = 1 };

    void init() { }
    void setGoToReportView(std::function<void()> block) { goToReportView = std::move(block); }
    // A report row handed over by the pager ("stkcode", in view type 0 also "seat_no" and "confer_no"):
    // the fields filled and the stock looked up.
    void setTextValue(const ValueDictionary& values);

    void viewDidDisappear(bool animated) override;
    std::optional<std::string> getPackages() override;
    bool shouldChangeCharactersInRange(UITextField& textField, NSRange range, const std::string& replacement) override;
    void ResetInputValue() override;
    void showReportView(UIButton* sender);

    // The agreement number's limit in characters.
    size_t conferNoLimit() const { return m_ViewType == 1 ? 6 : 8; }
    const std::shared_ptr<UITextField>& seatField() const { return m_otherSeatText; }
    const std::shared_ptr<UITextField>& holderField() const { return m_otherHolderText; }
    const std::shared_ptr<UITextField>& conferField() const { return m_dealConferNo; }

protected:
    CGRect formFrame(double width) const override;
    void buildOwnRows(double width) override;
    void lookupAnswer(KAVTCRS& set) override;
    int64_t orderStep() const override { return kOrderStep; }
    std::optional<std::string> ownGap() const override;
    std::vector<const UITextField*> ownOrderFields() const override;
    std::string confirmationTail() const override;
    bool doneKeyFor(const UITextField& field) const override;
    double keyboardLift() const override { return 100; }

private:
    std::function<void()> goToReportView;
    std::shared_ptr<UITextField> m_otherSeatText;
    std::shared_ptr<UITextField> m_otherHolderText;
    std::shared_ptr<UITextField> m_dealConferNo;
};
