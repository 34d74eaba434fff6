/*
 * Lists the values of an account-opening form for checking and sends them to the server when the
 * user agrees. The view is built first, with fixed captions in a scroll view and two buttons at
 * the foot; SetInfo then stores the values and lays them beside the captions. The stored values,
 * not the labels, are what appointmentText later joins into the request. The reply comes back to
 * parsResponseWithData, which shows the server's words in an alert and leaves the page open.
 */
#include "info/RMQTConfirmNewAccountViewController.h"

#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"

namespace {

// The order matches the first seven entries of the info list: caption i stands at i * 50, where
// SetInfo puts entry i.
constexpr const char* kConfirmCaptions[] = { "姓名：", "营销人员编号：", "身份证号：", "手机号码：", "联系地址：", "存管银行：", "拟开营业部：" };

std::shared_ptr<UIButton> confirmPageButton(CGRect frame, const std::string& title)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundImage(UIImage::imageNamed("quoteTopButton"), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed("quoteTopButtonSelected"), UIControlStateHighlighted);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateHighlighted);
    return button;
}

} // namespace

void RMQTConfirmNewAccountViewController::viewWillDidLoad()
{
    // The toolbar stays hidden; the content view already fills the room under the navigation bar.
    setNavigationBackButton();
    // The scroll view is added before the buttons, so they are drawn over its lower end.
    m_scrollView = std::make_shared<UIScrollView>(contentView->frame());
    m_scrollView->setScrollEnabled(true);
    m_scrollView->setBackgroundColor(UIColor::colorWithWhite(227.0 / 255, 1));
    contentView->addSubview(m_scrollView);
    for (size_t i = 0; i < std::size(kConfirmCaptions); ++i)
        m_scrollView->addSubview(columnLabel(0, double(i) * kRowHeight, 120, kConfirmCaptions[i], NSTextAlignmentRight));

    // Two equal buttons with 5 points at the sides and 10 between them: on a screen 320 wide each
    // is 150, the first from 5 to 155 and the second from 165 to 315.
    const double width = (UIScreen::mainScreen().bounds().size.width - 20) / 2;
    const double y = contentView->frame().size.height - 35;
    auto cancel = confirmPageButton(CGRectMake(5, y, width, 30), "取消");
    cancel->addTarget(this, &RMQTConfirmNewAccountViewController::Cancel, UIControlEventTouchUpInside);
    contentView->addSubview(cancel);
    auto confirm = confirmPageButton(CGRectMake(width + 15, y, width, 30), "确定");
    confirm->addTarget(this, &RMQTConfirmNewAccountViewController::Confirm, UIControlEventTouchUpInside);
    contentView->addSubview(confirm);
}

std::shared_ptr<UILabel> RMQTConfirmNewAccountViewController::columnLabel(double x, double y, double width,
    const std::string& text, NSTextAlignment alignment)
{
    auto label = std::make_shared<UILabel>(CGRectMake(x, y, width, kRowHeight));
    label->setText(text);
    label->setTextAlignment(alignment);
    label->setTextColor(UIColor::blackColor());
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

// Keeps the values for the request, then draws them. Labels are added and earlier ones are not
// taken away, so call it once for a page, after the view has loaded.
void RMQTConfirmNewAccountViewController::SetInfo(const std::vector<std::string>& info, const std::string& accountType,
    const std::string& bankCode, const std::string& yybCode)
{
    m_infoArray = info;
    m_accountType = accountType;
    m_bankCode = bankCode;
    m_yybCode = yybCode;
    // Without a view the values are still stored, and appointmentText can use them, but nothing is
    // drawn.
    if (!m_scrollView)
        return;
    const double width = contentView->frame().size.width;
    int row = 0;
    // Draws the line at the lower edge of the current row, y = 50 for row 0. It reads row by
    // reference, so it must be called before row is raised.
    auto separator = [&](double height) {
        auto line = std::make_shared<UIImageView>(CGRectMake(0, (row + 1) * kRowHeight, width, height));
        line->setImage(UIImage::imageNamed("seperateline"));
        m_scrollView->addSubview(line);
    };
    for (size_t i = 0; i < m_infoArray.size(); ++i) {
        // The first seven entries are values whose captions viewWillDidLoad has already drawn, so
        // each takes a row of its own.
        if (i < 7) {
            m_scrollView->addSubview(columnLabel(130, row * kRowHeight, 240, m_infoArray[i], NSTextAlignmentLeft));
            separator(2);
            ++row;
        } else if (i % 2 == 1) {
            // From entry 7 on, odd entries are captions and even ones their values. The row is not
            // raised here, so entries 7 and 8 share the row at y = 350.
            m_scrollView->addSubview(columnLabel(0, row * kRowHeight, 120, m_infoArray[i], NSTextAlignmentRight));
        } else {
            m_scrollView->addSubview(columnLabel(130, row * kRowHeight, 240, m_infoArray[i], NSTextAlignmentLeft));
            separator(1);
            ++row;
        }
    }
    // Counts one row more than was completed: seven entries give 400 points, nine give 450. The
    // spare room keeps the last row from ending under the buttons, and covers a final caption that
    // has no value.
    m_scrollView->setContentSize(CGSizeMake(width, (row + 1) * kRowHeight));
}

void RMQTConfirmNewAccountViewController::Cancel(UIButton*)
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void RMQTConfirmNewAccountViewController::Confirm(UIButton*)
{
    makeRequest();
}

// Builds the inner parameter list from what SetInfo stored. Entries 5 and 6, the bank and branch
// as shown to the user, are not sent; their codes go instead. An entry missing from a short list
// becomes an empty value.
std::string RMQTConfirmNewAccountViewController::appointmentText() const
{
    auto at = [this](size_t i) { return i < m_infoArray.size() ? m_infoArray[i] : std::string(); };
    // The form has refused "&" and "=" in what the user typed; codes come from the server and lose them here.
    std::string text = "fun=801.2&client_name=" + at(0) + "&id_no=" + at(2) + "&mobile_tel=" + at(3) + "&address=" + at(4)
        + "&developer=" + at(1) + "&branch_no=" + plainParameterValue(m_yybCode) + "&en_bank_no=" + plainParameterValue(m_bankCode);
    // Drops the last character, whatever it is, so a list such as "1,2," goes out as "1,2". The
    // test for empty keeps size() - 1 from wrapping round.
    if (!m_accountType.empty())
        text += "&en_stock_account=" + m_accountType.substr(0, m_accountType.size() - 1);
    return text;
}

// Two bytes per UTF-16 unit become four hexadecimal digits, so "f" is sent as "6600". The "&" and
// "=" of the inner text turn into digits too and cannot split the outer parameters.
std::optional<std::string> RMQTConfirmNewAccountViewController::buildRequestString()
{
    const Bytes bytes = makeUTF16LEData(appointmentText());
    return "tc_mfuncno=801&tc_sfuncno=2&url=" + makeHexString(bytes.data(), bytes.size(), false);
}

void RMQTConfirmNewAccountViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty())
        return;
    // Moves to the first row before anything is read; the success text below is column 0 of that
    // row.
    sets[0]->fetchFirst();
    if (sets[0]->isError()) {
        showAlertMessage(sets[0]->getError().value_or(""), std::nullopt);
        return;
    }
    // The alert has no delegate, so closing it calls nothing here and the user leaves the page by
    // hand.
    auto alert = std::make_shared<UIAlertView>("温馨提示", sets[0]->toStringAtIndex(0).value_or(""),
        std::weak_ptr<UIAlertViewDelegate>(), "确定");
    alert->show();
}
