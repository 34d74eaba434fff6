/*
 * Drives the fast-withdrawal form as a chain in which each reply decides the next request. send()
 * stores the step in m_requestType, and buildRequestString, parsResponseWithData and
 * backContentViewControllerHandle branch on it, so the step has to be set before a request is
 * made. The contract, bank and account checks follow one another, and the submit button stays off
 * until an account reply brings a usable share. A withdrawal clears the amount and enters the
 * chain again at the account step. A failed contract or account check opens a box whose closing
 * hands control to the container screen, which is held only weakly.
 */
#include "trade/CashProduct/RMQTVBQFastFetchViewController.h"

#include "network/CashProductIdentity.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVParamter.h"
#include "network/KAVUIFactory.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/graphics/UIImage.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "trade/CashProduct/LCCPPageParts.h"
#include "trade/CashProduct/RMQTVBQContentViewController.h"
#include "trade/CashProduct/RMQTVBQFastFetchProtocolViewController.h"

namespace {

// Every value of a field, row by row, over the sets that are no error set.
std::vector<std::string> fastFetchValues(const std::vector<std::shared_ptr<RMQTTCRS>>& sets, const char* name)
{
    std::vector<std::string> values;
    for (auto& set : sets) {
        if (set->isError() || set->fieldsIndexWithName(name) < 0)
            continue;
        for (int64_t row = 0; row < set->rowsAffected(); ++row) {
            // The field getters read the row the set stands on, so the cursor has to move first.
            // Rows whose field is null add nothing, so a position in the result need not equal the
            // row number.
            set->moveToIndex(row);
            if (set->fieldValueWithName(name))
                values.push_back(set->toStringWithFieldName(name).value_or(""));
        }
    }
    return values;
}

// The last of them; none when no row carries the field.
std::optional<std::string> fastFetchLastValue(const std::vector<std::shared_ptr<RMQTTCRS>>& sets, const char* name)
{
    auto values = fastFetchValues(sets, name);
    if (values.empty())
        return std::nullopt;
    // A field that is present but empty comes back as an empty string, not as none; the contract
    // step depends on that difference.
    return values.back();
}

}

void RMQTVBQFastFetchViewController::viewDidLoad()
{
    // The flags are set before the base viewDidLoad so that they already hold when it runs. initUI
    // comes after it, since it uses the inherited contentView without a null check.
    encryptData = true;
    compressData = true;
    willRequestDidLoad = true;
    KAVViewControllers::viewDidLoad();
    initUI();
}

// MARK: Layout

void RMQTVBQFastFetchViewController::initUI()
{
    view()->setBackgroundColor(UIColor::whiteColor());
    contentView->setBackgroundColor(UIColor::whiteColor());
    if (backGroundView)
        backGroundView->setHidden(true);
    contentView->setScrollEnabled(true);
    contentView->setShowsVerticalScrollIndicator(false);
    contentView->setShowsHorizontalScrollIndicator(false);
    SetNavigationRightButtons(0);

    const double width = UIScreen::mainScreen().bounds().size.width;
    // The caption's measured width fixes both columns. With a width of 320 and w = 64, the
    // captions span 10 to 74 and the fields start at 82 and are 320 - 28 - 64 = 228 wide, ending
    // at 310, which leaves the same margin of 10 on the right.
    const double w = getFontSize("可用份额", getDefaultFont()).width;
    LCCPPageParts::label(*contentView, "可用份额", CGRectMake(10, 15, w, 38), getDefaultFont());
    m_enableSellTextField = createTextFieldWithFrame(CGRectMake(w + 18, 15, width - 28 - w, 38));
    m_enableSellTextField->setEnabled(false);
    LCCPPageParts::label(*contentView, "快取金额", CGRectMake(10, 61, w, 38), getDefaultFont());
    m_fetchAmountTextField = createTextFieldWithFrame(CGRectMake(w + 18, 61, width - 28 - w, 38));
    m_fetchAmountTextField->setDelegate(sharedAs<UITextFieldDelegate>());

    m_submitButton = UIButton::buttonWithType(UIButtonType::System);
    m_submitButton->setFrame(CGRectMake(10, 114, width - 20, 45));
    m_submitButton->setTitle("提交", UIControlStateNormal);
    m_submitButton->titleLabel()->setFont(getDefaultFont());
    m_submitButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_submitButton->setBackgroundImage(UIImage::imageNamed("button_grey"), UIControlStateNormal);
    m_submitButton->setBackgroundImage(UIImage::imageNamed("button_red_long_pressed"), UIControlStateHighlighted);
    // The target gets a weak reference and a plain this. A strong pointer here would let the
    // screen and its own button keep each other alive.
    m_submitButton->addTarget(UIControl::Action(weak_from_this(), [this](UIControl*) { pressSubmitButton(); }), UIControlEventTouchUpInside);
    m_submitButton->setEnabled(false);
    contentView->addSubview(m_submitButton);

    // Measured with the same font and the same width as the label below, so the height fits the
    // wrapped text; the label's line count of 0 means no limit on lines.
    const double noticeHeight = getFontSize(kNotice, getDefaultFont(), width - 20).height;
    m_hintLabel = std::make_shared<UILabel>(CGRectMake(10, 167, width - 20, noticeHeight));
    m_hintLabel->setTextColor(UIColor::grayColor());
    m_hintLabel->setBackgroundColor(UIColor::clearColor());
    m_hintLabel->setFont(getDefaultFont());
    m_hintLabel->setNumberOfLines(0);
    m_hintLabel->setText(kNotice);
    contentView->addSubview(m_hintLabel);
    // 167 is the label's top and 15 the margin under it. With a frame 400 high and a notice of
    // 250, 432 exceeds 400 and the content becomes 650 high; when everything fits, the content
    // size is left as it was.
    if (167 + noticeHeight + 15 > contentView->frame().size.height) {
        CGSize size = contentView->contentSize();
        size.height = contentView->frame().size.height + noticeHeight;
        contentView->setContentSize(size);
    }

    m_hideKeyboardTap = std::make_shared<UITapGestureRecognizer>(
        TargetAction<UIGestureRecognizer>(weak_from_this(), [this](UIGestureRecognizer* recognizer) { inputExit(recognizer); }));
    // Without this a recognized tap would cancel the touch for the views beneath it, and the
    // submit button could lose its press.
    m_hideKeyboardTap->setCancelsTouchesInView(false);
    m_hideKeyboardTap->setDelegate(sharedAs<UIGestureRecognizerDelegate>());
    contentView->addGestureRecognizer(m_hideKeyboardTap);
    m_requestType = kContract;
}

std::shared_ptr<UITextField> RMQTVBQFastFetchViewController::createTextFieldWithFrame(CGRect frame)
{
    auto field = LCCPPageParts::field(*contentView, frame);
    field->setKeyboardType(UIKeyboardType::NumberPad);
    return field;
}

void RMQTVBQFastFetchViewController::inputExit(UIGestureRecognizer*)
{
    // The field does not exist before initUI has run, hence the check. Return key, background tap,
    // submit and the failed-check box all hide the keyboard through here.
    if (m_fetchAmountTextField)
        m_fetchAmountTextField->resignFirstResponder();
}

bool RMQTVBQFastFetchViewController::textFieldShouldReturn(UITextField&)
{
    inputExit();
    return true;
}

// MARK: Requests

std::optional<std::string> RMQTVBQFastFetchViewController::buildRequestString()
{
    // Without a trade login nothing goes out.
    auto session = normalTradeSession();
    if (!session)
        return std::nullopt;
    const std::string code = CashProductIdentity::kFundCode;
    const std::string company = CashProductIdentity::kFundCompany;
    // Each text ends with the session. Returning none means there is no request for this step.
    switch (m_requestType) {
    case kContract: return "tc_mfuncno=500&tc_sfuncno=303&fund_code=" + code + "&" + *session;
    case kBank: return "tc_mfuncno=500&tc_sfuncno=603&" + *session;
    case kAccount: return "tc_mfuncno=500&tc_sfuncno=605&fund_company=" + company + "&fund_code=" + code + "&agree_type=m&" + *session;
    case kWithdraw: {
        // The typed amount may not change the request's structure.
        auto amount = requestParameterValue(m_fetchAmountTextField->text());
        if (!amount) {
            showAlertMessage(kIllegalParameterMessage, std::nullopt);
            return std::nullopt;
        }
        return "tc_mfuncno=500&tc_sfuncno=602&fund_company=" + company + "&fund_code=" + code + "&entrust_amount=" + *amount + "&" + *session;
    }
    default: return std::nullopt;
    }
}

void RMQTVBQFastFetchViewController::send(uint64_t step)
{
    // The step must change before makeRequest, because the request text is chosen from it and the
    // reply is later read by it.
    m_requestType = step;
    makeRequest();
}

void RMQTVBQFastFetchViewController::infoBox(const std::string& message, const std::string& title, std::function<void()> onClose)
{
    customAlert(message, title, "确定", std::nullopt);
    setClickButtonCancel(std::move(onClose));
}

void RMQTVBQFastFetchViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    // One error set among good ones is enough to count as failed. Only the contract step tests
    // this flag; the later steps read their values past the error sets.
    bool failed = sets.empty();
    if (failed)
        infoBox(kUndecodable, "");
    for (auto& set : sets) {
        if (set->isError()) {
            infoBox(set->getError().value_or(""), "");
            failed = true;
        }
    }
    switch (m_requestType) {
    case kContract:
        // A reply that could not be read, or was refused, says nothing about the contract: the message is
        // all the user gets and the chain stops.
        if (failed)
            return;
        // Only the presence of a status counts, not its value: a single row with an empty status
        // still moves on to the bank check, while a readable reply without the field leads to the
        // contract box.
        if (fastFetchLastValue(sets, "status"))
            send(kBank);
        else
            backContentViewControllerHandle();
        break;
    case kBank: {
        // The flag is the last row's, but the names are collected from all rows for the notice. A
        // flag other than "1" or "0", or none at all, ends the chain at this step.
        const std::string flag = fastFetchLastValue(sets, "bank_flag").value_or("");
        const std::vector<std::string> banks = fastFetchValues(sets, "bank_name");
        if (flag == "1")
            send(kAccount);
        else if (flag == "0")
            infoBox(bankNotice(banks), "温馨提示!");
        break;
    }
    case kAccount: {
        // Every row is read; the last row's values win.
        std::string enableSell;
        std::string signStatus;
        std::string accountStatus;
        bool anyRow = false;
        for (auto& set : sets) {
            if (set->isError())
                continue;
            for (int64_t row = 0; row < set->rowsAffected(); ++row) {
                set->moveToIndex(row);
                anyRow = true;
                // A null share is written as "0", which isUsableShare refuses, so an earlier row's
                // share cannot survive it. The two status fields differ: a null there keeps the
                // value of an earlier row, so "0" followed by null stays "0".
                enableSell = set->fieldValueWithName("enable_sell") ? set->toStringWithFieldName("enable_sell").value_or("") : "0";
                if (set->fieldValueWithName("sign_status"))
                    signStatus = set->toStringWithFieldName("sign_status").value_or("");
                if (set->fieldValueWithName("ofcashacct_status"))
                    accountStatus = set->toStringWithFieldName("ofcashacct_status").value_or("");
            }
        }
        if (anyRow)
            m_enableSellTextField->setText(enableSell);
        // The order of the tests matters. Account status "4" leads to the registration box even
        // when the agreement is unsigned as well, and the share is looked at only when neither
        // status has stopped the chain.
        if (accountStatus == "4") {
            backContentViewControllerHandle();
        } else if (signStatus == "0") {
            customAlert(kAskAgreement, "签署协议", "确定", std::string("取消"));
            setClickButtonOK([] {
                if (auto stack = KAVMainNavigation::navigationController())
                    stack->pushViewController(std::make_shared<RMQTVBQFastFetchProtocolViewController>(), true);
            });
            // Cancelling has no action of its own. The handler is set explicitly because infoBox
            // uses the same one for its closing action.
            setClickButtonCancel({});
        } else if (anyRow && isUsableShare(enableSell)) {
            m_submitButton->setEnabled(true);
            m_submitButton->setBackgroundImage(UIImage::imageNamed("button_red_long"), UIControlStateNormal);
        }
        break;
    }
    case kWithdraw: {
        // A serial number is the sign of an accepted withdrawal, and its absence is treated as a
        // refusal. Either way the amount is emptied, so another press of the button is turned down
        // until a new amount is typed.
        auto serial = fastFetchLastValue(sets, "serial_no");
        if (serial)
            showSuccessToast("提交成功，流水号:" + *serial);
        else
            infoBox(fastFetchLastValue(sets, "ER_String").value_or(""), "提交失败");
        // The account query refreshes the available share after every withdrawal.
        m_fetchAmountTextField->setText("");
        send(kAccount);
        break;
    }
    default: break;
    }
}

std::string RMQTVBQFastFetchViewController::bankNotice(const std::vector<std::string>& banks)
{
    // The separator goes in only once some text has been joined, so none leads the list. The names
    // keep the order of the reply, and repeated ones are not merged.
    std::string joined;
    for (auto& bank : banks)
        joined += (joined.empty() ? "" : "、") + bank;
    return "快速取款业务暂只支持" + joined + "，其它银行暂不支持；其他银行客户如需办理详询" + KAVUIFactory::GetCfgText("ServiceHotline") + "或各营业部。";
}

bool RMQTVBQFastFetchViewController::isUsableShare(const std::optional<std::string>& enableSell)
{
    // This compares text, not numbers: none, empty and these three spellings of zero are refused.
    // "0.00" leaves the button as it is, "100.00" enables it.
    return enableSell && !enableSell->empty() && *enableSell != "0" && *enableSell != "0.0" && *enableSell != "0.00";
}

// MARK: Submit

void RMQTVBQFastFetchViewController::pressSubmitButton(UIButton*)
{
    inputExit();
    const std::string amount = m_fetchAmountTextField->text();
    // The integer value of the text as typed: digits up to the first other character.
    long long whole = 0;
    try {
        // The number serves only for the zero test; the request carries the text as typed. "12.5"
        // gives 12 and passes, "0.5" gives 0 and is refused. Text that does not start with a
        // number, or one too large for long long, throws and also ends up as 0.
        whole = amount.empty() ? 0 : std::stoll(amount);
    } catch (...) {
        whole = 0;
    }
    if (amount.empty() || whole == 0) {
        infoBox(kNoAmount, "提交失败");
        return;
    }
    send(kWithdraw);
}

// MARK: Failed checks

void RMQTVBQFastFetchViewController::backContentViewControllerHandle()
{
    std::shared_ptr<RMQTVBQContentViewController> container;
    if (auto stack = KAVMainNavigation::navigationController()) {
        for (auto& screen : stack->viewControllers()) {
            // The search does not stop at a match, so the container nearest the top of the stack
            // wins. Without one the pointer stays null and the box is still shown, but closing it
            // does nothing further.
            if (auto found = std::dynamic_pointer_cast<RMQTVBQContentViewController>(screen))
                container = found;
        }
    }
    // This relies on m_requestType still naming the step whose reply failed, so it must be called
    // before another send().
    if (m_requestType == kContract)
        signedContractStatusHandle(container);
    else
        registerVBQHandle(container);
}

void RMQTVBQFastFetchViewController::signedContractStatusHandle(const std::shared_ptr<RMQTVBQContentViewController>& container)
{
    failedCheckBox(container, kNoContract, &RMQTVBQContentViewController::signedContractStatusHandle);
}

void RMQTVBQFastFetchViewController::registerVBQHandle(const std::shared_ptr<RMQTVBQContentViewController>& container)
{
    failedCheckBox(container, kNotRegistered, &RMQTVBQContentViewController::registeVBQStatusHandle);
}

void RMQTVBQFastFetchViewController::failedCheckBox(const std::shared_ptr<RMQTVBQContentViewController>& container, const std::string& message,
    void (RMQTVBQContentViewController::*handle)())
{
    inputExit();
    // The box may outlive the container, so its closing action holds a weak pointer and looks
    // again when it runs. A strong one would keep a popped screen alive until the box is closed.
    std::weak_ptr<RMQTVBQContentViewController> below = container;
    infoBox(message, "温馨提示!", [below, handle] {
        if (auto screen = below.lock())
            (screen.get()->*handle)();
    });
}

// MARK: Toast

void RMQTVBQFastFetchViewController::showSuccessToast(const std::string& text)
{
    // m_toast holds a single box, so an earlier one is closed before its pointer is replaced.
    clearSuccessToast();
    m_toast = makeNoteBox(2333, text, 19);
    m_toast->myBackgroundView()->setBackgroundColor(UIColor::clearColor());
    // A long serial number would run past the panel: the text shrinks to fit instead.
    for (auto& view : m_toast->myContentView()->subviews()) {
        if (auto label = std::dynamic_pointer_cast<UILabel>(view)) {
            // The text may shrink to half its font size at the least; subviews that are not labels
            // are left alone.
            label->setAdjustsFontSizeToFitWidth(true);
            label->setMinimumScaleFactor(0.5);
        }
    }
    m_toast->show();
    PerformRequest::performAfterDelay(owner(), kToastSeconds, [this] { clearSuccessToast(); }, "clearSuccessToast");
}

void RMQTVBQFastFetchViewController::clearSuccessToast()
{
    closeBox(m_toast);
}
