/*
 * Collects a shareholder vote and turns it into a request. The report action reaches IsVote, which
 * checks the inputs and asks for confirmation; reportRequest builds the request text from the same
 * fields. Editing moves the form up, and a tap or leaving the page moves it back. The account
 * comes from a picker fed by m_marketArray.
 */
#include "trade/HKTrade/HKTradeVoteViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "trade/HKTrade/HKPageQueryViewController.h"
#include "trade/kit/HKListConventions.h"
#include "trade/kit/TradeFormParts.h"

#include <algorithm>

// MARK: Set-up

void HKTradeVoteViewController::viewDidLoad()
{
    HKReportFormViewController::viewDidLoad();
    // The holder list comes first because initUI shows its front entry in the account chooser.
    initStockHolderData();
    initUI();
}

void HKTradeVoteViewController::initUI()
{
    const double H = UIScreen::mainScreen().bounds().size.height;
    double content = H - 104;
    // Both additions apply on the shortest screens: H 480 gives 376 + 90 + 35 = 501, H 568 gives
    // 464 + 35 = 499, and H 667 stays at 563. On a 480 screen the plain 376 would end above the
    // bottom buttons, which sit at 435.
    if (H < 500)
        content += 90;
    if (H < 600)
        content += 35;
    makeForm(content);

    makeRowLabel("股东代码", 8);
    makeRowLabel("股票代码", 51);
    makeRowLabel("股票名称", 97);
    makeRowLabel("公告编码", 143);
    makeRowLabel("议案编号", 189);
    makeRowLabel("赞成数量", 235);
    makeRowLabel("反对数量", 281);
    makeRowLabel("弃权数量", 327);

    auto account = makeChooser(8, m_marketArray.empty() ? std::string(kNoHolder) : m_marketArray.front());
    m_stockHolderLabel = account.label;
    m_accountButton = account.button;
    m_accountButton->addTarget(this, &HKTradeVoteViewController::showUserAccountList, UIControlEventTouchUpInside);

    makeCodeAndName();
    m_noticeLabel = makeBox(143, UIKeyboardType::Default);
    m_billLabel = makeBox(189, UIKeyboardType::Default);
    m_agreeLabel = makeBox(235, UIKeyboardType::NumberPad);
    m_opposeLabel = makeBox(281, UIKeyboardType::NumberPad);
    m_waiverLabel = makeBox(327, UIKeyboardType::NumberPad);

    makeQueryButton("查询投票", 381, 16)->addTarget(this, &HKTradeVoteViewController::queryVote, UIControlEventTouchUpInside);
    // Short screens use the fixed 435, below the query button at 381; taller ones put the buttons
    // 61 above the scroll view's bottom edge.
    makeBottomButtons(H < 600 ? 435 : m_rootScollView->frame().size.height - 61, "投票申报");

    m_hideKeyboard = std::make_shared<UITapGestureRecognizer>(
        TargetAction<UIGestureRecognizer>(this, &HKTradeVoteViewController::keyboardHide));
    // Lets taps through to the buttons and fields below, which would otherwise lose touches to
    // this recognizer.
    m_hideKeyboard->setCancelsTouchesInView(false);
    m_rootScollView->addGestureRecognizer(m_hideKeyboard);
}

// MARK: Leaving

void HKTradeVoteViewController::viewWillDisappear(bool animated)
{
    HKReportFormViewController::viewWillDisappear(animated);
    recoverScollViewRect();
}

// MARK: Request

std::optional<std::string> HKTradeVoteViewController::reportRequest()
{
    auto code = requestParameterValue(m_stockCode->text());
    auto notice = requestParameterValue(m_noticeLabel->text());
    auto bill = requestParameterValue(m_billLabel->text());
    auto agree = requestParameterValue(m_agreeLabel->text());
    auto oppose = requestParameterValue(m_opposeLabel->text());
    auto waive = requestParameterValue(m_waiverLabel->text());
    // One missing value drops the whole request, so the dereferences below are reached only with
    // all six present.
    if (!code || !notice || !bill || !agree || !oppose || !waive)
        return std::nullopt;
    std::string text = "tc_mfuncno=500&tc_sfuncno=234" + hkSessionTail();
    text += "&hkdc_business_type=H62";
    text += "&stock_account=" + shownSecuid();
    text += "&stock_code=" + *code;
    text += "&placard_id=" + *notice;
    text += "&motion_id=" + *bill;
    text += "&approve_amount=" + *agree;
    text += "&oppose_amount=" + *oppose;
    text += "&waive_amount=" + *waive;
    return text;
}

// MARK: Actions

void HKTradeVoteViewController::IsVote()
{
    const std::vector<std::pair<const UITextField*, const char*>> required = { { m_stockCode.get(), "请输入股票代码!" },
        { m_noticeLabel.get(), "请输入公告编号!" }, { m_billLabel.get(), "请输入议案编号!" }, { m_agreeLabel.get(), "赞成数量不能为空!" },
        { m_opposeLabel.get(), "反对数量不能为空!" }, { m_waiverLabel.get(), "弃权数量不能为空!" } };
    // The checks run in steps and the first refusal wins: the required fields with their own
    // messages, then the account, then the six fields again through firstRefusal's second list.
    // Two calls are needed to keep the account check between them.
    auto refusal = firstRefusal(required, {});
    if (!refusal)
        refusal = accountRefusal();
    if (!refusal)
        refusal = firstRefusal({}, { m_stockCode.get(), m_noticeLabel.get(), m_billLabel.get(), m_agreeLabel.get(), m_opposeLabel.get(), m_waiverLabel.get() });
    if (refusal) {
        showAlertMessage(*refusal, std::nullopt);
        return;
    }
    // These texts are for display; reportRequest reads the fields itself when it builds the
    // request.
    confirm({ { "公告编码:", m_noticeLabel->text() }, { "议案编号:", m_billLabel->text() }, { "赞成数量:", m_agreeLabel->text() },
                { "反对数量:", m_opposeLabel->text() }, { "弃权数量:", m_waiverLabel->text() } },
        "是否确认投票？");
}

void HKTradeVoteViewController::ResetInputValue()
{
    HKReportFormViewController::ResetInputValue();
    for (auto* box : { m_noticeLabel.get(), m_billLabel.get(), m_agreeLabel.get(), m_opposeLabel.get(), m_waiverLabel.get() })
        box->setText("");
}

void HKTradeVoteViewController::queryVote()
{
    auto pager = std::make_shared<HKPageQueryViewController>();
    pager->init(6);
    pushControllerOnMainNavigation(pager);
}

void HKTradeVoteViewController::keyboardHide(UIGestureRecognizer*)
{
    endFormEditing();
    recoverScollViewRect();
}

// MARK: Keyboard moves

bool HKTradeVoteViewController::textFieldShouldBeginEditing(UITextField& textField)
{
    // The stock code sits in the second row, at 51, and is edited without moving the form; the
    // other fields shift it by 90.
    if (&textField != m_stockCode.get())
        moveFormUp(kKeyboardMove);
    return true;
}

void HKTradeVoteViewController::recoverScollViewRect()
{
    moveFormBack(kKeyboardMove);
}

// MARK: Account list

void HKTradeVoteViewController::showUserAccountList(UIButton*)
{
    if (m_marketArray.empty())
        return;
    endFormEditing();
    // Opens the list 0.4 seconds after editing ends. Passing a weak pointer means the pending call
    // does not itself keep the page alive.
    PerformRequest::performAfterDelay(weak_from_this(), 0.4, [this] { delayUserAccountList(); });
}

void HKTradeVoteViewController::delayUserAccountList()
{
    openListPullDown(*this, m_tradeAccountPicker, kAccountSlot);
    auto shown = std::find(m_marketArray.begin(), m_marketArray.end(), m_stockHolderLabel->text());
    // Opens the picker on the account now shown: the second in the list gives row 1. A text not in
    // the list, such as kNoHolder, leaves the picker's own selection.
    if (shown != m_marketArray.end())
        m_tradeAccountPicker->selectRow(static_cast<int>(shown - m_marketArray.begin()), 0, false);
}

int HKTradeVoteViewController::numberOfRowsInComponent(UIPickerView&, int)
{
    return static_cast<int>(m_marketArray.size());
}

std::string HKTradeVoteViewController::titleForRow(UIPickerView&, int row, int)
{
    return row >= 0 && static_cast<size_t>(row) < m_marketArray.size() ? m_marketArray[static_cast<size_t>(row)] : std::string();
}

void HKTradeVoteViewController::choicePickViewContent(int)
{
    if (!m_tradeAccountPicker || m_tradeAccountPicker->numberOfRowsInComponent(0) == 0)
        return;
    // A picker with nothing selected reports -1, which max turns into row 0; the size test below
    // then guards against a row beyond the list.
    const int row = std::max(0, m_tradeAccountPicker->selectedRowInComponent(0));
    m_stockHolderLabel->setText(static_cast<size_t>(row) < m_marketArray.size() ? m_marketArray[static_cast<size_t>(row)] : "");
}
