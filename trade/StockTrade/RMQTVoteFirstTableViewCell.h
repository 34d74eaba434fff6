#pragma once
// A shareholder-meeting card of the meetings list (and of the votes-cast list): the company, a "进入投票"
// badge, the meeting name wrapped to any height, and two lines under it. Filling it answers the card's
// height, measured from the designed positions so that a reused cell measures as a fresh one. Main thread only.
#include "platform/foundation/Value.h"
#include "platform/ui/UITableViewCell.h"

#include <memory>
#include <string>

class RMQTVoteFirstTableViewCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "VoteFirstCell";
    static constexpr int kBadgeTag = 100;
    static constexpr double m_Height = 210;

    RMQTVoteFirstTableViewCell(UITableViewCellStyle style, const std::string& reuseIdentifier);

    // A meeting row (keyed by the reply's descriptions): answers the card's height.
    double assignmentLabel(const ValueDictionary& row);
    // A cast vote ("公司名称", "股东大会名称", "投票议案", "议案名称"): answers the card's height.
    double voteInfo(const ValueDictionary& row);
    // Hides the "进入投票" badge.
    void setLabelHide();
    // The text's size in the bold system font of 17, wrapped by words within (width - 10) x 1000.
    static CGSize getSringHeightAndWide(const std::string& text, double width);

    const std::shared_ptr<UIView>& rootView() const { return m_rootView; }
    const std::shared_ptr<UILabel>& companyName() const { return m_companyName; }
    const std::shared_ptr<UILabel>& meetName() const { return m_meetName; }
    const std::shared_ptr<UILabel>& beginData() const { return m_beginData; }
    const std::shared_ptr<UILabel>& endDate() const { return m_endDate; }
    const std::shared_ptr<UILabel>& badge() const { return m_badge; }

private:
    // Puts the meeting name and the two lines below it; answers the name's height.
    double placeMeetingName(const std::string& name);

    std::shared_ptr<UIView> m_rootView;
    std::shared_ptr<UILabel> m_companyName;
    std::shared_ptr<UILabel> m_meetName;
    std::shared_ptr<UILabel> m_beginData;
    std::shared_ptr<UILabel> m_endDate;
    std::shared_ptr<UILabel> m_badge;
    double m_captionWidth { 0 };
};
