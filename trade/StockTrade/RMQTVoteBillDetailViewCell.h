#pragma once
// One bill of a shareholder meeting on the voting screen: its number, its name wrapped to any height and
// its vote status. A tap opens a pop-up to vote for, against or abstain. Main thread only.
#include "platform/foundation/Value.h"
#include "platform/ui/UIView.h"

#include <cstdint>
#include <memory>
#include <string>

class CustomeAlertView;
class UIButton;
class UILabel;

class RMQTVoteBillDetailViewCell : public UIView {
public:
    static constexpr int kStatusTag = 50;
    static constexpr int kFirstVoteButtonTag = 100;

    // initWithTitle:andPos:andWidth: — the bill dictionary ("vote_motion", "vote_info", "meeting_seq").
    RMQTVoteBillDetailViewCell(const ValueDictionary& bill, CGPoint position, double width);
    // Adds the tap that opens the pop-up; call once the card is held by a shared pointer.
    void attachTap();

    // Opens the vote pop-up.
    void btnHide();
    // A pop-up vote button: "同 意", "反 对" or "弃 权".
    void voteType(UIButton* sender);
    // "返 回".
    void cancel(UIButton* sender);
    // "未表决", "同意", "反对" or any other text (abstain).
    void resetVoteType(const std::string& text);
    // The text's size in the bold system font of 17, wrapped by words within (width - 10) x 1000.
    static CGSize getSringHeightAndWide(const std::string& text, double width);

    const std::string& billcode() const { return m_billcode; }
    const std::string& meeting_seq() const { return m_meetingSeq; }
    // 0 not voted, 1 for, 2 against, 3 abstain.
    int64_t getVoteType() const { return m_voteType; }
    const std::shared_ptr<UILabel>& statusLabel() const { return m_status; }
    const std::shared_ptr<CustomeAlertView>& showVoteView() const { return m_showVoteView; }

private:
    void showStatus(const std::string& text, bool voted);
    void closePopUp();

    std::string m_billcode;
    std::string m_meetingSeq;
    int64_t m_voteType { 0 };
    std::shared_ptr<UILabel> m_status;
    std::shared_ptr<CustomeAlertView> m_showVoteView;
};
