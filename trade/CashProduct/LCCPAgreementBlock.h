#pragma once
// The block of controls in which the electronic-signature agreement is read, accepted and signed, as
// the agreement page and the cash product's sign-up both lay it out: the grey title label (tag 201), the
// red button that opens the agreement (tag 202), the acceptance box (tag 203) with its line, "同意签署"
// (tag 204, disabled) and "不同意". The owner wires the buttons. It also holds what both pages do with
// the agreement: the signature's request and answer, opening the agreement's text and the box's rule.
// Main thread only.
#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>
#include <string>

class KAVTCRS;
class KAVViewControllers;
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
    // The box tapped: ticked only once the agreement was read, else the page says "请先阅读相关条款".
    void tickAfterReading(bool read, KAVViewControllers& page) const;

    static constexpr const char* kSigned = "已成功提交到柜台！";
    static constexpr const char* kReadFirst = "请先阅读相关条款";
    // The signature: the link's pairs and the normal trade session, with tc_mfuncno 500, tc_sfuncno 301
    // and client_rights "e".
    static std::string signRequest(const std::string& linkParameters);
    // The signature's answer: only an "error_no" set confirms it; then `confirmed` runs, the user is told
    // "已成功提交到柜台！" and the app marks the signature. Answers whether it confirmed.
    static bool takeSignAnswer(KAVTCRS& answer, const std::function<void()>& confirmed);
    // Opens the agreement's text ("htmllink", titled "htmltext") once its answer has arrived and the
    // address is a web address; answers whether it opened.
    static bool openAgreement(const std::shared_ptr<KAVTCRS>& agreement);
};
