/*
 * Collects a vote for each bill under the chosen code and sends them in one request. init has to
 * supply the bills and the code before the view loads, because loading filters the bills into
 * m_nowVoteArray and stacks one card for each. The cards hold the votes: the one-tap buttons write
 * to them, isAllVote checks them and creatProtocol reads them. The answer is sorted into accepted
 * and refused bills, and the refused ones are stacked again as new cards. m_isVote and the title
 * of the one-tap button change together.
 */
#include "trade/StockTrade/RMQTVoteViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVParamter.h"
#include "network/KAVScreenRegistry.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/StringUtilities.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "trade/StockTrade/RMQTVoteBillDetailViewCell.h"
#include "trade/kit/TradeFormParts.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kOneTap = "一键表决";
constexpr const char* kOneTapCancel = "一键取消";

}

void RMQTVoteViewController::init(std::vector<ValueDictionary> bills, std::string voteCode, std::string stockCode)
{
    m_voteInfoArray = std::move(bills);
    m_voteCode = std::move(voteCode);
    m_stockCode = std::move(stockCode);
}

void RMQTVoteViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    navigationItem().setTitle("投票表决");
    setNavigationRightButton();
    // Has to come before initUI, which builds the cards from the filtered list.
    screenEnableVoteBill();
    initUI();
}

void RMQTVoteViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    encryptData = true;
    compressData = true;
    m_isVote = false;
    if (auto first = button(kOneTapTag))
        first->setTitle(kOneTap, UIControlStateNormal);
}

void RMQTVoteViewController::setNavigationRightButton()
{
    m_queryButton = putVoteQueryButton(*this);
}

void RMQTVoteViewController::searchVote(UIButton*)
{
    openVoteQuery();
}

void RMQTVoteViewController::screenEnableVoteBill()
{
    m_nowVoteArray.clear();
    for (auto& bill : m_voteInfoArray) {
        if (bill.get("en_refcode").toString() == m_voteCode)
            m_nowVoteArray.push_back(bill);
    }
}

// MARK: Layout

void RMQTVoteViewController::initUI()
{
    const double w = UIScreen::mainScreen().bounds().size.width;
    const double H = view()->bounds().size.height;
    const char* const titles[] = { "议案序号", "议案名称", "状态" };
    // The three headings share the width: at 320 they cover 10 to 90, 90 to 240 and 250 to 320.
    const CGRect frames[] = { CGRectMake(10, 0, w / 4, 40), CGRectMake(w / 4 + 10, 0, w / 2 - 10, 40), CGRectMake(3 * w / 4 + 10, 0, w / 4 - 10, 40) };
    for (int i = 0; i < 3; ++i) {
        auto label = std::make_shared<UILabel>(frames[i]);
        label->setText(titles[i]);
        label->setTextAlignment(NSTextAlignmentCenter);
        contentView->addSubview(label);
    }
    auto rule = std::make_shared<UIView>(CGRectMake(0, 39, w, 0.5));
    rule->setBackgroundColor(UIColor::grayColor());
    contentView->addSubview(rule);

    m_scollView = std::make_shared<UIScrollView>(CGRectMake(0, 40, w, H - 140));
    m_scollView->setBounces(false);
    contentView->addSubview(m_scollView);
    createBillDetail();

    // The scroll view starts at 40 and is H - 140 high, so it ends at H - 100 and the buttons
    // begin 10 below it. With H = 600 it ends at 500 and the buttons sit at 510.
    const double y = (H - 140) + 50;
    auto make = [&](int tag, const char* title, const CGRect& frame, bool choice) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(frame);
        button->setTag(tag);
        button->setTitle(title, UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->setBackgroundImage(UIImage::imageNamed("button_red_short"), UIControlStateNormal);
        if (choice) {
            button->setBackgroundColor(UIColor::rgb255(0, 160, 233));
            button->layer().setCornerRadius(5);
            button->setHidden(true);
        }
        button->addTarget(this, &RMQTVoteViewController::btnAction, UIControlEventTouchUpInside);
        contentView->addSubview(button);
        m_buttons.push_back(button);
    };
    make(kOneTapTag, kOneTap, CGRectMake(10, y, w / 2 - 20, 40), false);
    make(kSubmitTag, "提交", CGRectMake(w / 2 + 10, y, w / 2 - 20, 40), false);
    const char* const choices[] = { "同意", "反对", "弃权" };
    // Tags 102 to 104 matter: btnAction derives the vote from them. At a width of 320 the buttons
    // start at 10, 120 and 230, each 80 wide, which leaves 10 free on the right.
    for (int i = 0; i < 3; ++i)
        make(102 + i, choices[i], CGRectMake(10 + i * (3 * w / 8 - 10), y, w / 4, 40), true);
    // stackCards has already called this through createBillDetail, but no button existed then, so
    // the state is applied again now.
    followCards();
}

// 一键表决 and 提交 act on the cards: with none left there is nothing to vote on or submit.
void RMQTVoteViewController::followCards()
{
    for (int tag : { kOneTapTag, kSubmitTag }) {
        if (auto button = this->button(tag)) {
            button->setEnabled(!m_cards.empty());
            button->setAlpha(m_cards.empty() ? 0.4 : 1.0);
        }
    }
}

// Null when no button has the tag, as before initUI has run; callers test for it.
std::shared_ptr<UIButton> RMQTVoteViewController::button(int tag) const
{
    for (auto& button : m_buttons) {
        if (button->tag() == tag)
            return button;
    }
    return nullptr;
}

void RMQTVoteViewController::createBillDetail()
{
    stackCards(m_nowVoteArray);
}

void RMQTVoteViewController::stackCards(const std::vector<ValueDictionary>& bills)
{
    for (auto& card : m_cards)
        card->removeFromSuperview();
    m_cards.clear();
    const double w = m_scollView->bounds().size.width;
    double y = 10;
    for (auto& bill : bills) {
        auto card = std::make_shared<RMQTVoteBillDetailViewCell>(bill, CGPointMake(5, y), w - 10);
        card->attachTap();
        m_scollView->addSubview(card);
        m_cards.push_back(card);
        // Cards are 10 apart: a first card at 10 with height 100 puts the next at 120. After the
        // last card y includes the bottom gap, so it serves as the content height.
        y += card->frame().size.height + 10;
    }
    m_scollView->setContentSize(CGSizeMake(w, m_cards.empty() ? 20 : y));
    followCards();
}

// Rebuilds the cards from m_nowVoteArray, which itself is not shortened. An empty list leaves no
// cards, and followCards then disables one-tap and submit.
void RMQTVoteViewController::clearScollView(const std::vector<std::string>& bills)
{
    std::vector<ValueDictionary> kept;
    if (!bills.empty()) {
        for (auto& bill : m_nowVoteArray) {
            if (checkExist(bill, bills))
                kept.push_back(bill);
        }
    }
    stackCards(kept);
    m_isVote = false;
    if (auto first = button(kOneTapTag))
        first->setTitle(kOneTap, UIControlStateNormal);
}

bool RMQTVoteViewController::checkExist(const ValueDictionary& bill, const std::vector<std::string>& bills)
{
    return std::find(bills.begin(), bills.end(), bill.get("vote_motion").toString()) != bills.end();
}

// MARK: Buttons

void RMQTVoteViewController::btnAction(UIButton* sender)
{
    if (!sender)
        return;
    const int tag = sender->tag();
    if (tag == kOneTapTag) {
        // The first tap just shows the three choices; m_isVote is set when one of them is picked.
        // With a one-tap vote in force, the same button puts the cards back to not voted.
        if (!m_isVote) {
            setBtnHidden(true);
            return;
        }
        m_isVote = false;
        sender->setTitle(kOneTap, UIControlStateNormal);
        setBillStatus(0);
        return;
    }
    if (tag >= 102 && tag <= 104) {
        setBtnHidden(false);
        m_isVote = true;
        if (auto first = button(kOneTapTag))
            first->setTitle(kOneTapCancel, UIControlStateNormal);
        // Tag minus 100 is the status: 102 gives 2 (同意), 103 gives 3 (反对), 104 gives 4 (弃权).
        setBillStatus(tag - 100);
        return;
    }
    if (tag == kSubmitTag) {
        if (isAllVote())
            makeRequest();
        else
            showAlertMessage(kNotAllVoted, std::nullopt);
    }
}

// The choices occupy the same strip as one-tap and submit, so one group is hidden while the other
// shows.
void RMQTVoteViewController::setBtnHidden(bool choosing)
{
    for (auto& button : m_buttons) {
        bool choice = button->tag() >= 102;
        button->setHidden(choice ? !choosing : choosing);
    }
}

void RMQTVoteViewController::setBillStatus(int status)
{
    const char* text = nullptr;
    switch (status) {
    case 0: text = "未表决"; break;
    case 2: text = "同意"; break;
    case 3: text = "反对"; break;
    case 4: text = "弃权"; break;
    // Any other status, 1 included, leaves the cards untouched.
    default: return;
    }
    for (auto& card : m_cards)
        card->resetVoteType(text);
}

// A card with vote type 0 has no vote yet. With no cards the result is true; followCards keeps the
// submit button disabled in that case.
bool RMQTVoteViewController::isAllVote() const
{
    return std::all_of(m_cards.begin(), m_cards.end(), [](const auto& card) { return card->getVoteType() != 0; });
}

// MARK: Request

std::string RMQTVoteViewController::creatProtocol() const
{
    const int64_t market = std::atoll(m_exchangeType.c_str());
    // atoll turns an empty text into 0, so without the empty() test an exchange type that was
    // never set would pass as market 0.
    const bool shenzhen = !m_exchangeType.empty() && (market == 0 || market == 2);
    const bool shanghai = market == 1 || market == 3;
    if (!shenzhen && !shanghai)
        return {};
    // The three lists run in parallel: position n in each belongs to the same card. Bills 1 and 2
    // voted 同意 and 反对 give "1|2" and "2|3", so a card must add to all three or to none.
    std::vector<std::string> codes, types, seqs;
    for (auto& card : m_cards) {
        // The values come from replies: they must not add pairs to the request.
        codes.push_back(plainParameterValue(card->billcode()));
        types.push_back(std::to_string(card->getVoteType()));
        seqs.push_back(plainParameterValue(card->meeting_seq()));
    }
    std::string text = shanghai ? "tc_mfuncno=500&tc_sfuncno=270" : "tc_mfuncno=500&tc_sfuncno=278";
    text += "&" + KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("");
    text += shanghai ? "&entrust_prop=VTE&entrust_bs=B" : "&entrust_prop=H&entrust_bs=1";
    text += "&exchange_type=" + plainParameterValue(m_exchangeType);
    text += "&stock_account=";
    text += "&stock_code=" + plainParameterValue(m_voteCode);
    // Both functions carry the same three lists under different names; for 278 the bill codes
    // travel as entrust_price and the votes as entrust_amount.
    text += (shanghai ? "&noteids=" : "&entrust_price=") + componentsJoinedByString(codes, "|");
    text += (shanghai ? "&types=" : "&entrust_amount=") + componentsJoinedByString(types, "|");
    text += (shanghai ? "&seqs=" : "&meeting_seq=") + componentsJoinedByString(seqs, "|");
    return text;
}

std::optional<std::string> RMQTVoteViewController::buildRequestString()
{
    std::string text = creatProtocol();
    // creatProtocol returns an empty text for an exchange type outside 0 to 3; it is passed on as
    // no request.
    if (text.empty())
        return std::nullopt;
    return text;
}

void RMQTVoteViewController::parsResponseWithData(const Bytes& data, int)
{
    // If no set can be read, the cards and their votes stay in place.
    m_tableData = firstAnswerSet(data, kUndecodable);
    if (!m_tableData)
        return;
    std::string voted;
    std::string failedText;
    std::vector<std::string> failed;
    auto& set = *m_tableData;
    for (bool more = set.fetchFirst(); more; more = set.fetchNext()) {
        std::string bill = set.toStringWithFieldName("noteid").value_or("");
        // A row counts as accepted when it has an entrust_no; a missing or empty one counts as
        // refused.
        if (!set.toStringWithFieldName("entrust_no").value_or("").empty()) {
            voted += bill + " ";
        } else {
            failedText += bill + " ";
            failed.push_back(bill);
        }
    }
    set.fetchFirst();
    setBillStatus(0);
    // With bill 1 accepted and bill 2 refused the text reads "议案编号1 投票成功", then "2 投票失败" on the
    // next line.
    std::string title = "议案编号";
    if (!voted.empty())
        title += voted + "投票成功\n";
    if (!failedText.empty())
        title += failedText + "投票失败";
    showAlertMessage(title, std::nullopt);
    // The refused noteid values are compared with the bills' vote_motion in checkExist, so both
    // have to be written identically for a card to stay.
    clearScollView(failed);
}
