#pragma once
// The block of controls in which the electronic-signature agreement is read, accepted and signed, as
// the agreement page and the cash product's sign-up both lay it out: the grey title label (tag 201), the
// red button that opens the agreement (tag 202), the acceptance box (tag 203) with its line, "同意签署"
// (tag 204, disabled) and "不同意". The owner wires the buttons. Main thread only.
#include "platform/graphics/Geometry.h"

#include <memory>

class UIButton;
class UILabel;
class UIView;

struct LCCPAgreementBlock {
    std::shared_ptr<UILabel> title;
    std::shared_ptr<UIButton> agreement;
    std::shared_ptr<UIButton> box;
    std::shared_ptr<UIButton> sign;
    std::shared_ptr<UIButton> refuse;

    // Lays the block into `parent`, `width` wide.
    static LCCPAgreementBlock build(UIView& parent, double width);
    // The box ticked (after the agreement was opened) or not; "同意签署" follows it.
    void showAccepted(bool accepted) const;
};
