/*
 * Runs the document list of the electronic contract: which row opens which address, which boxes
 * may be ticked and when signing is possible. Taps come in through buttonTapped and boxTapped,
 * which turn the control into a row number for openDocument and tickDocument. Read and ticked
 * flags are kept by screen row, while titles and addresses are kept in the order they arrive, and
 * a row's index joins the two. A successful opening sets the read flag, that flag permits the
 * tick, and the four ticks together enable the sign button.
 */
#include "trade/CashProduct/LCCPContractDocuments.h"

#include "network/CashProductIdentity.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/graphics/UIImage.h"
#include "platform/net/NSURL.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIScreen.h"
#include "trade/CashProduct/LCCPPageParts.h"
#include "trade/kit/RMQTContractDetailViewController.h"

#include <algorithm>

namespace {

constexpr const char* kReadFirstNotice = "请先阅读相关条款";

}

std::array<LCCPContractDocuments::Row, 4> LCCPContractDocuments::rows(int contractBoxTag)
{
    // The last number is the place in the title and address lists, and it does not follow the
    // screen order. The second row, for example, opens entry 3, and the fourth row opens entry 2.
    return { {
        { 50, "风险揭示书", 202, 203, 1 },
        { 95, "产品说明书", 206, 207, 3 },
        { 140, "资产管理合同", 208, contractBoxTag, 4 },
        { 185, "交易申请表", 204, 205, 2 },
    } };
}

void LCCPContractDocuments::build(UIView& parent, double buttonWidth, bool withBoxes, int contractBoxTag)
{
    m_rows = rows(contractBoxTag);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        auto button = LCCPPageParts::button(parent, row.title, CGRectMake(10, row.y, buttonWidth, 40), row.buttonTag, "button_red_long");
        // shared_from_this needs the object to be held by a shared_ptr already, so build cannot be
        // called from a constructor or on an object on the stack.
        button->addTarget(shared_from_this(), &LCCPContractDocuments::buttonTapped, UIControlEventTouchUpInside);
        m_buttons[i] = button;
        // Without boxes the slots in m_boxes stay null, which showTick allows for.
        if (!withBoxes)
            continue;
        auto box = UIButton::buttonWithType(UIButtonType::Custom);
        box->setFrame(CGRectMake(195, row.y + 10, 20, 20));
        box->setTag(row.boxTag);
        box->setImage(UIImage::imageNamed("checkbox.png"), UIControlStateNormal);
        box->addTarget(shared_from_this(), &LCCPContractDocuments::boxTapped, UIControlEventTouchUpInside);
        parent.addSubview(box);
        m_boxes[i] = box;
        // Narrow screens: the line keeps to what is left right of the box.
        LCCPPageParts::label(parent, "已阅读并同意", CGRectMake(220, row.y, std::min(130.0, parent.bounds().size.width - 222), 40),
            UIFont::systemFontOfSize(14));
    }
}

std::string LCCPContractDocuments::loadRequest(const std::string& link)
{
    std::string text = linkParameterText(link) + "&" + normalTradeSession().value_or("");
    text = replaceParameterValue(text, "501", "tc_mfuncno");
    return replaceParameterValue(text, "30", "tc_sfuncno");
}

std::string LCCPContractDocuments::signRequest(const std::string& link)
{
    std::string text = linkParameterText(link) + "&" + normalTradeSession().value_or("");
    text = replaceParameterValue(text, "500", "tc_mfuncno");
    text = replaceParameterValue(text, "302", "tc_sfuncno");
    return text + "&fund_company=" + CashProductIdentity::kFundCompany + "&fund_code=" + CashProductIdentity::kFundCode + "&sign_risk_notice=1";
}

void LCCPContractDocuments::takeDocuments(KAVTCRS& answer)
{
    // Records are appended behind what the lists already hold, without clearing them. The row
    // indexes 1 to 4 therefore depend on what was appended before.
    for (answer.fetchFirst(); !answer.isEOF(); answer.fetchNext())
        appendDocument(answer.toStringAtIndex(3).value_or(""), answer.toStringAtIndex(4).value_or(""));
}

bool LCCPContractDocuments::signAccepted(KAVTCRS& answer)
{
    answer.fetchFirst();
    // A missing serial number and an empty one both count as not accepted.
    return !answer.toStringWithFieldName("serial_no").value_or("").empty();
}

void LCCPContractDocuments::addProductLines(UIView& parent, CGRect nameFrame)
{
    const double screenWidth = UIScreen::mainScreen().bounds().size.width;
    LCCPPageParts::label(parent, std::string("名称：") + CashProductIdentity::kProductName, nameFrame, UIFont::systemFontOfSize(15))->setTag(201);
    LCCPPageParts::label(parent, std::string("基金代码：") + CashProductIdentity::kFundCode, CGRectMake(10, 26, screenWidth - 20, 24),
        UIFont::systemFontOfSize(15))->setTag(201);
}

std::pair<std::shared_ptr<UIButton>, std::shared_ptr<UIButton>> LCCPContractDocuments::addSignButtons(UIView& parent, double width,
    const std::string& refuseImage)
{
    // Leaves 10 at both edges and between the buttons: for a width of 320 each is 145 wide, at x
    // 10 and x 165.
    const double half = (width - 30) / 2;
    auto sign = LCCPPageParts::button(parent, "我同意签署", CGRectMake(10, 260, half, 40), kSignButtonTag, "button_red_short");
    sign->setEnabled(false);
    auto refuse = LCCPPageParts::button(parent, "我不同意签署", CGRectMake(20 + half, 260, half, 40), kRefuseButtonTag, refuseImage);
    setSignButton(sign);
    return { sign, refuse };
}

void LCCPContractDocuments::appendDocument(std::string title, std::string address)
{
    m_titles.push_back(std::move(title));
    m_addresses.push_back(std::move(address));
}

bool LCCPContractDocuments::openWebDocument(const std::string& address, const std::string& title)
{
    // A page that would load nothing is not opened at all.
    if (!NSURL::isWebAddress(NSURL::stringByAddingPercentEscapes(address)))
        return false;
    // The escaped form serves only the test above; the page receives the address as it came.
    auto page = RMQTContractDetailViewController::initWithURL(address);
    page->setTitle(title);
    pushControllerOnMainNavigation(page);
    return true;
}

void LCCPContractDocuments::openDocument(size_t row)
{
    // An unset gate lets everything through.
    if (row >= m_rows.size() || (m_gate && !m_gate()))
        return;
    const size_t index = m_rows[row].index;
    // Before the answer has arrived the lists are too short, and the tap does nothing. Entry 4
    // needs at least five entries in both lists.
    if (index >= m_addresses.size() || index >= m_titles.size())
        return;
    if (!openWebDocument(m_addresses[index], m_titles[index]))
        return;
    // Set only after the page was really pushed, so a document that could not be opened does not
    // unlock its box.
    m_read[row] = true;
}

void LCCPContractDocuments::tickDocument(size_t row)
{
    if (row >= m_rows.size() || (m_gate && !m_gate()))
        return;
    // The read flag is tested after the gate, so a tap the gate stops brings no reading notice as
    // well.
    if (!m_read[row]) {
        if (m_notice)
            m_notice(kReadFirstNotice);
        return;
    }
    m_ticked[row] = !m_ticked[row];
    showTick(row);
    updateSignButton();
}

void LCCPContractDocuments::untickAll()
{
    m_ticked.fill(false);
    for (size_t row = 0; row < m_rows.size(); ++row)
        showTick(row);
    updateSignButton();
}

bool LCCPContractDocuments::allTicked() const
{
    for (bool ticked : m_ticked) {
        if (!ticked)
            return false;
    }
    return true;
}

void LCCPContractDocuments::buttonTapped(UIButton* button)
{
    // The null test matters because slots are null before build, and a null button would match
    // them.
    for (size_t row = 0; button && row < m_buttons.size(); ++row) {
        if (m_buttons[row].get() == button)
            openDocument(row);
    }
}

void LCCPContractDocuments::boxTapped(UIButton* box)
{
    for (size_t row = 0; box && row < m_boxes.size(); ++row) {
        if (m_boxes[row].get() == box)
            tickDocument(row);
    }
}

void LCCPContractDocuments::showTick(size_t row)
{
    if (auto& box = m_boxes[row])
        box->setImage(UIImage::imageNamed(m_ticked[row] ? "checkedbox.png" : "checkbox.png"), UIControlStateNormal);
}

void LCCPContractDocuments::updateSignButton()
{
    // There is no sign button until setSignButton was called, and a page that only shows the
    // documents may never set one.
    if (m_signButton)
        m_signButton->setEnabled(allTicked());
}
