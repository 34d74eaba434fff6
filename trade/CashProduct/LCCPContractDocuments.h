#pragma once
// The four documents of the cash product's electronic contract as the signing pages show them: a red
// button per document that opens it, and (in signing mode) a tick box "已阅读并同意" per document that
// can be ticked only after its document was opened, plus the sign button (tag 210) that is enabled
// exactly while all four are ticked. The documents' titles and addresses arrive later (501/30, by index
// 1 to 4); a document whose address has not arrived, or is not a web address, opens nothing. The owner
// builds it into a view, gives the documents and says what opening needs (its gate); it owns this
// object (shared: the buttons target it) for as long as the view shows. It also holds what both
// signing pages ask and read of the contract: the documents' and the signature's requests, the answers,
// the product's name and code lines and the two sign buttons. Main thread only.
#include "platform/graphics/Geometry.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class KAVTCRS;
class UIButton;
class UIView;

class LCCPContractDocuments : public std::enable_shared_from_this<LCCPContractDocuments> {
public:
    static constexpr int kSignButtonTag = 210;
    static constexpr int kRefuseButtonTag = 211;
    // One document row: the button's place and tags, the box's tag, the document's index in the lists.
    struct Row {
        double y;
        const char* title;
        int buttonTag;
        int boxTag;
        size_t index;
    };
    // Rows in screen order; `contractBoxTag` is the box tag of "资产管理合同" (pages differ in it).
    static std::array<Row, 4> rows(int contractBoxTag);

    // Lays the rows into `parent`: buttons `buttonWidth` wide; with `withBoxes` the tick boxes and their
    // labels too.
    void build(UIView& parent, double buttonWidth, bool withBoxes, int contractBoxTag);

    // The documents' request (tc_mfuncno 501, tc_sfuncno 30) and the signature (500/302 with the
    // product's company and code and sign_risk_notice=1), on the link's pairs and the normal trade session.
    static std::string loadRequest(const std::string& link);
    static std::string signRequest(const std::string& link);
    // Every record of the documents' answer: the title at 3, the address at 4.
    void takeDocuments(KAVTCRS& answer);
    // Whether the signature's answer carries a serial number.
    static bool signAccepted(KAVTCRS& answer);
    // The product's "名称：" line at `nameFrame` and its "基金代码：" line under it, into `parent`.
    static void addProductLines(UIView& parent, CGRect nameFrame);
    // "我同意签署" (disabled; it then follows the ticks) and "我不同意签署" (on the picture `refuseImage`)
    // side by side at y 260 across `width`, into `parent`; answered in that order for the owner to wire.
    std::pair<std::shared_ptr<UIButton>, std::shared_ptr<UIButton>> addSignButtons(UIView& parent, double width,
        const std::string& refuseImage);

    // The documents' titles and addresses, index 0 unused.
    void appendDocument(std::string title, std::string address);
    const std::vector<std::string>& titles() const { return m_titles; }
    const std::vector<std::string>& addresses() const { return m_addresses; }

    // Asked before a document opens or a box changes: false stops it (the owner has told the user why).
    void setGate(std::function<bool()> gate) { m_gate = std::move(gate); }
    // The short notice shown when a box is tapped before its document was opened.
    void setNotice(std::function<void(const std::string&)> notice) { m_notice = std::move(notice); }
    // The sign button whose enabling follows the ticks.
    void setSignButton(std::shared_ptr<UIButton> button) { m_signButton = std::move(button); }

    // What a tap does, by the document's row (0-3 in screen order).
    void openDocument(size_t row);
    void tickDocument(size_t row);
    // Every box unticked and the sign button disabled; what was read stays read.
    void untickAll();

    bool isRead(size_t row) const { return m_read.at(row); }
    bool isTicked(size_t row) const { return m_ticked.at(row); }
    bool allTicked() const;
    std::shared_ptr<UIButton> box(size_t row) const { return m_boxes.at(row); }
    std::shared_ptr<UIButton> documentButton(size_t row) const { return m_buttons.at(row); }

    // Pushes a web document on the main navigation stack when the address is a web address; answers
    // whether it did.
    static bool openWebDocument(const std::string& address, const std::string& title);

private:
    void buttonTapped(UIButton* button);
    void boxTapped(UIButton* box);
    void showTick(size_t row);
    void updateSignButton();

    std::array<Row, 4> m_rows { rows(212) };
    std::vector<std::string> m_titles;
    std::vector<std::string> m_addresses;
    std::array<bool, 4> m_read {};
    std::array<bool, 4> m_ticked {};
    std::array<std::shared_ptr<UIButton>, 4> m_buttons;
    std::array<std::shared_ptr<UIButton>, 4> m_boxes;
    std::shared_ptr<UIButton> m_signButton;
    std::function<bool()> m_gate;
    std::function<void(const std::string&)> m_notice;
};
