/*
 * Lays out one bill as a card and keeps the user's vote on it in memory. The constructor measures
 * the bill's name first, because the card's height and the place of the other two labels depend on
 * it. A tap leads to btnHide, whose buttons call back into voteType or cancel, and both end in
 * closePopUp. The vote number and the status label are separate state, so each path that changes
 * the vote sets both.
 */
#include "trade/StockTrade/RMQTVoteBillDetailViewCell.h"

#include "platform/graphics/TextLayout.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "uikit/CustomeAlertView.h"

#include <array>

namespace {

// The order is shared with the pop-up: the index is the button's tag less kFirstVoteButtonTag, and
// the index plus one is the stored vote. Reordering the texts alone would make the label disagree
// with getVoteType.
const std::array<const char*, 3> kVotes { "同意", "反对", "弃权" };

UIColor voteBlue() { return UIColor::rgb255(0, 160, 233); }

}

RMQTVoteBillDetailViewCell::RMQTVoteBillDetailViewCell(const ValueDictionary& bill, CGPoint position, double width)
    : UIView(CGRectZero)
{
    m_billcode = bill.get("vote_motion").toString();
    m_meetingSeq = bill.get("meeting_seq").toString();
    const std::string name = bill.get("vote_info").toString();
    // The measuring width is 10 less again inside getSringHeightAndWide. On a card 400 wide the
    // title label is 190 wide but its text is measured within 180, which leans towards too much
    // height rather than too little.
    double t = getSringHeightAndWide(name, width / 2 - 10).height;
    // A short name still needs room for the labels 40 high beside it. A name measuring 21 gives t
    // = 60 and a card of 70, while one measuring 100 keeps t = 100 and a card of 110. It also
    // keeps (t - 40) / 2 from going negative.
    if (t < 40)
        t = 60;
    setFrame(CGRectMake(position.x, position.y, width, t + 10));
    setBackgroundColor(UIColor::rgb255(230, 230, 230).colorWithAlphaComponent(0.3));
    layer().setCornerRadius(5);
    layer().setBorderWidth(0.5);
    layer().setBorderColor(UIColor::rgb255(223, 223, 223));

    // Centred against the title: with t = 60 the label starts at 15 and ends at 55 in a card of
    // 70, which leaves 15 above and below.
    auto number = std::make_shared<UILabel>(CGRectMake(10, (t - 40) / 2 + 5, width / 4, 40));
    number->setText(m_billcode);
    number->setTextAlignment(NSTextAlignmentCenter);
    number->setBackgroundColor(UIColor::clearColor());
    addSubview(number);
    auto title = std::make_shared<UILabel>(CGRectMake(width / 4 + 10, 5, width / 2 - 10, t));
    title->setText(name);
    title->setNumberOfLines(0);
    title->setLineBreakMode(NSLineBreakByCharWrapping);
    title->setBackgroundColor(UIColor::clearColor());
    addSubview(title);
    m_status = std::make_shared<UILabel>(CGRectMake(3 * width / 4 + 10, (t - 40) / 2 + 5, width / 4 - 15, 40));
    m_status->setTag(kStatusTag);
    m_status->setTextColor(UIColor::whiteColor());
    m_status->setTextAlignment(NSTextAlignmentCenter);
    addSubview(m_status);
    // Must come after m_status is made, since showStatus writes to that label without a null
    // check.
    resetVoteType("未表决");
}

// Cannot be part of the constructor: weak_from_this is empty until a shared pointer owns the card,
// and the tap's target is held through that weak pointer.
void RMQTVoteBillDetailViewCell::attachTap()
{
    auto tap = std::make_shared<UITapGestureRecognizer>(TargetAction<UIGestureRecognizer>(weak_from_this(), [this](UIGestureRecognizer*) { btnHide(); }));
    tap->setCancelsTouchesInView(false);
    addGestureRecognizer(tap);
}

CGSize RMQTVoteBillDetailViewCell::getSringHeightAndWide(const std::string& text, double width)
{
    TextStyle style;
    style.font = UIFont::boldSystemFontOfSize(17);
    style.lineBreakMode = NSLineBreakByWordWrapping;
    return TextLayout::sizeOfText(text, CGSizeMake(width - 10, 1000), style);
}

void RMQTVoteBillDetailViewCell::btnHide()
{
    const double width = bounds().size.width - 60;
    auto panel = std::make_shared<UIView>(CGRectMake(0, 0, width, 200));
    panel->setBackgroundColor(UIColor::rgb255(25, 25, 25).colorWithAlphaComponent(0.9));
    const char* const titles[] = { "同 意", "反 对", "弃 权", "返 回" };
    // Each button takes a step of 50, with 40 for itself and a rule 45 below its top, so four of
    // them fill the panel's 200. The fourth gets no tag and no rule because it only cancels.
    for (int i = 0; i < 4; ++i) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(0, i * 50, width, 40));
        button->setTitle(titles[i], UIControlStateNormal);
        bool current = i < 3 && m_voteType == i + 1;
        button->setTitleColor(current ? voteBlue() : UIColor::whiteColor(), UIControlStateNormal);
        if (i < 3) {
            button->setTag(kFirstVoteButtonTag + i);
            button->addTarget(this, &RMQTVoteBillDetailViewCell::voteType, UIControlEventTouchUpInside);
        } else {
            button->addTarget(this, &RMQTVoteBillDetailViewCell::cancel, UIControlEventTouchUpInside);
        }
        panel->addSubview(button);
        if (i < 3) {
            auto rule = std::make_shared<UIView>(CGRectMake(0, i * 50 + 45, width, 0.5));
            rule->setBackgroundColor(UIColor::whiteColor());
            panel->addSubview(rule);
        }
    }
    // A pop-up still held from an earlier tap is dismissed before its pointer is replaced.
    closePopUp();
    m_showVoteView = std::make_shared<CustomeAlertView>();
    m_showVoteView->setDelegate(std::weak_ptr<CustomeAlertViewDelegate>(), std::nullopt, std::nullopt, std::nullopt, std::nullopt, 4);
    m_showVoteView->setMyContentView(panel);
    if (auto back = m_showVoteView->myViewBackImage())
        back->setHidden(true);
    m_showVoteView->resetMyViewAndmyContentViewFrame();
    // Its buttons call this cell: it goes with the cell's screen.
    m_showVoteView->setOpeningScreen(this);
    m_showVoteView->show();
}

void RMQTVoteBillDetailViewCell::voteType(UIButton* sender)
{
    if (!sender)
        return;
    // Tag 101 gives index 1, which shows "反对" and stores 2. Tags outside 100 to 102 are ignored,
    // which also keeps the index within kVotes.
    int index = sender->tag() - kFirstVoteButtonTag;
    if (index < 0 || index > 2)
        return;
    showStatus(kVotes[index], true);
    m_voteType = index + 1;
    closePopUp();
}

void RMQTVoteBillDetailViewCell::cancel(UIButton*)
{
    closePopUp();
}

void RMQTVoteBillDetailViewCell::closePopUp()
{
    // Moving the pointer out empties the member before dismiss runs, so a nested call to this
    // method finds nothing to close and returns.
    if (!m_showVoteView)
        return;
    // The pop-up's button that called us lives in it: let it go once the call has returned.
    auto box = std::move(m_showVoteView);
    box->dismiss();
}

void RMQTVoteBillDetailViewCell::resetVoteType(const std::string& text)
{
    if (text == "未表决") {
        m_voteType = 0;
        showStatus(text, false);
        return;
    }
    // Unrecognised text counts as an abstention but is still displayed as given, on the blue
    // ground of a cast vote.
    m_voteType = text == "同意" ? 1 : text == "反对" ? 2 : 3;
    showStatus(text, true);
}

// Changes only the label; the caller sets m_voteType.
void RMQTVoteBillDetailViewCell::showStatus(const std::string& text, bool voted)
{
    m_status->setText(text);
    m_status->setBackgroundColor(voted ? voteBlue() : UIColor::lightGrayColor());
}
