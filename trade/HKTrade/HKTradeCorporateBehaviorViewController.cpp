/*
 * Builds the corporate-action form, checks its boxes and turns it into the report request. The
 * labels hold the choices: a chooser button's tag sets m_whichBtn, a delayed call opens that
 * picker, and the row taken is written to its label as text. The report button runs IsBehavior,
 * which either shows a refusal or asks for confirmation. reportRequest then reads the labels and
 * boxes afresh and maps the shown texts back to codes.
 */
#include "trade/HKTrade/HKTradeCorporateBehaviorViewController.h"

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
#include "trade/HKTrade/HKPageQueryViewController.h"
#include "trade/kit/HKListConventions.h"
#include "trade/kit/KAVRZRQAccounts.h"
#include "trade/kit/TradeFormParts.h"

#include <algorithm>

// Row order is picker order, and the first entry is the choice on a new or reset form. codeOf
// finds the code by its text, so two entries must not share a text.
const std::vector<std::pair<std::string, std::string>>& HKTradeCorporateBehaviorViewController::businessTypes()
{
    static const std::vector<std::pair<std::string, std::string>> list = { { "公司收购申报业务", "H63" }, { "公开招股申报业务", "H64" },
        { "供股行权申报业务", "H65" }, { "红利现金选择权申报业务", "H66" } };
    return list;
}

const std::vector<std::pair<std::string, std::string>>& HKTradeCorporateBehaviorViewController::reportTypes()
{
    static const std::vector<std::pair<std::string, std::string>> list = { { "申报", "HSB" }, { "查询", "HCX" }, { "撤销", "HCD" } };
    return list;
}

// MARK: Set-up

void HKTradeCorporateBehaviorViewController::viewDidLoad()
{
    HKReportFormViewController::viewDidLoad();
    // Has to come before initUI, which puts the first loaded account into the account label.
    initStockHolderData();
    initUI();
}

void HKTradeCorporateBehaviorViewController::initUI()
{
    const double H = UIScreen::mainScreen().bounds().size.height;
    // Screens under 500 points get 80 more of content height: 480 gives 480 - 104 + 80 = 456,
    // while 568 gives 464.
    makeForm(H - 104 + (H < 500 ? 80 : 0));

    makeRowLabel("股东代码", 8);
    makeRowLabel("股票代码", 51);
    makeRowLabel("股票名称", 97);
    makeRowLabel("业务类型", 143);
    makeRowLabel("申报类型", 189);
    makeRowLabel("行为代码", 235);
    makeRowLabel("申报数量", 281);

    // The three choosers share one action, so the tag is what tells showUserAccountList which
    // button was pressed.
    auto chooser = [this](int tag, double y, const std::string& text) {
        auto made = makeChooser(y, text);
        made.button->setTag(tag);
        made.button->addTarget(this, &HKTradeCorporateBehaviorViewController::showUserAccountList, UIControlEventTouchUpInside);
        return made;
    };
    auto account = chooser(kAccountTag, 8, m_marketArray.empty() ? std::string(kNoHolder) : m_marketArray.front());
    m_stockHolderLabel = account.label;
    m_accountButton = account.button;
    auto business = chooser(kBusinessTypeTag, 143, businessTypes().front().first);
    m_bTypeLabel = business.label;
    m_bTypeButton = business.button;
    auto reportType = chooser(kReportTypeTag, 189, reportTypes().front().first);
    m_reportTypeLabel = reportType.label;
    m_reportTypeButton = reportType.button;

    makeCodeAndName();
    m_behaviortextLabel = makeBox(235, UIKeyboardType::NumberPad);
    m_declaranttextLabel = makeBox(281, UIKeyboardType::NumberPad);

    makeQueryButton("公司行为委托查询", 335, 14)->addTarget(this, &HKTradeCorporateBehaviorViewController::queryEntrust, UIControlEventTouchUpInside);
    // On a short screen the bottom buttons take a fixed place below the query button at 335;
    // otherwise they stand 61 points above the form's lower edge.
    makeBottomButtons(H < 500 ? 389 : m_rootScollView->frame().size.height - 61, "申报");
}

// MARK: Request

std::string HKTradeCorporateBehaviorViewController::codeOf(const std::vector<std::pair<std::string, std::string>>& list, const std::string& shown)
{
    // The match is on the whole text: "查询" gives "HCX". A text outside the list gives an empty
    // code, so a label must hold a text from the list it is looked up in.
    for (auto& [text, code] : list) {
        if (text == shown)
            return code;
    }
    return {};
}

std::optional<std::string> HKTradeCorporateBehaviorViewController::reportRequest()
{
    auto code = requestParameterValue(m_stockCode->text());
    auto behavior = requestParameterValue(m_behaviortextLabel->text());
    auto amount = requestParameterValue(m_declaranttextLabel->text());
    // The values are dereferenced below, so one refused text has to end the build here.
    if (!code || !behavior || !amount)
        return std::nullopt;
    // For example, "供股行权申报业务" with "撤销" sends H65 as the business type and HCD as the report type.
    std::string text = "tc_mfuncno=500&tc_sfuncno=232" + hkSessionTail();
    text += "&hkdc_business_type=" + codeOf(businessTypes(), m_bTypeLabel->text());
    text += "&stock_account=" + shownSecuid();
    text += "&stock_code=" + *code;
    text += "&hkdc_corpbehavior_code=" + *behavior;
    text += "&hkdc_report_type=" + codeOf(reportTypes(), m_reportTypeLabel->text());
    text += "&report_amount=" + *amount;
    return text;
}

// MARK: Actions

void HKTradeCorporateBehaviorViewController::IsBehavior()
{
    // Refusals come in a fixed order: an empty box first, then the account, then a text that
    // cannot be sent. The first call passes no boxes to the text check and the last passes no
    // required ones, so each does one half of firstRefusal's work. A later check runs if the
    // earlier ones found nothing.
    auto refusal = firstRefusal({ { m_stockCode.get(), "请输入股票代码!" }, { m_behaviortextLabel.get(), "请输入公司行为代码!" },
                                    { m_declaranttextLabel.get(), "申报数量不能为空!" } },
        {});
    if (!refusal)
        refusal = accountRefusal();
    if (!refusal)
        refusal = firstRefusal({}, { m_stockCode.get(), m_behaviortextLabel.get(), m_declaranttextLabel.get() });
    if (refusal) {
        showAlertMessage(*refusal, std::nullopt);
        return;
    }
    // These strings are for the alert. The request is built from the labels and boxes themselves,
    // so a new field needs both a line here and a parameter in reportRequest.
    confirm({ { "业务类型:", m_bTypeLabel->text() }, { "申报类型:", m_reportTypeLabel->text() }, { "公司行为代码:", m_behaviortextLabel->text() },
                { "申报数量:", m_declaranttextLabel->text() } },
        "是否确认申报？");
}

void HKTradeCorporateBehaviorViewController::ResetInputValue()
{
    // The base clears the shared part; the lines after it empty this page's two boxes and put both
    // choices back to their first entries, H63 and HSB.
    HKReportFormViewController::ResetInputValue();
    m_behaviortextLabel->setText("");
    m_declaranttextLabel->setText("");
    m_bTypeLabel->setText(businessTypes().front().first);
    m_reportTypeLabel->setText(reportTypes().front().first);
}

void HKTradeCorporateBehaviorViewController::queryEntrust()
{
    auto pager = std::make_shared<HKPageQueryViewController>();
    pager->init(7);
    pushControllerOnMainNavigation(pager);
}

void HKTradeCorporateBehaviorViewController::changeTradeAccountType(int64_t index)
{
    auto rows = storedAccountRows("tradeUserTCRS");
    if (index < 0 || static_cast<size_t>(index) >= rows.size())
        return;
    m_accountType = index;
    m_accountPart = rows[static_cast<size_t>(index)].requestPart();
}

// MARK: Keyboard moves

void HKTradeCorporateBehaviorViewController::textFieldDidBeginEditing(UITextField& textField)
{
    // Once the box left has ended its edit (and moved the form back), so going from box to box to the
    // quantity still lifts it above the keyboard.
    if (&textField == m_declaranttextLabel.get())
        moveFormUp(kKeyboardMove);
}

void HKTradeCorporateBehaviorViewController::textFieldDidEndEditing(UITextField&)
{
    // Runs for whichever box ends its edit, though the quantity box alone lifts the form. The
    // distance must be the one moveFormUp was given.
    moveFormBack(kKeyboardMove);
}

void HKTradeCorporateBehaviorViewController::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    HKReportFormViewController::touchesBegan(touches, event);
    endFormEditing();
}

// MARK: Drop-downs

void HKTradeCorporateBehaviorViewController::showUserAccountList(UIButton* sender)
{
    if (!sender)
        return;
    // Tags 100, 101 and 102 become 0, 1 and 2: account, business type and report type.
    m_whichBtn = sender->tag() - kAccountTag;
    endFormEditing();
    // Editing is ended first and the picker follows 0.4 seconds later. m_whichBtn is read when the
    // delay is over, not captured, so the latest press decides. The weak pointer keeps the wait
    // from owning the page.
    PerformRequest::performAfterDelay(weak_from_this(), 0.4, [this] { delayUserAccountList(); });
}

void HKTradeCorporateBehaviorViewController::delayUserAccountList()
{
    // The account list can be empty, in which case no picker opens; the other two lists are fixed
    // and always have rows.
    if (m_whichBtn == 0) {
        if (!m_marketArray.empty())
            openListPullDown(*this, m_tradeAccountPicker, kAccountSlot);
    } else if (m_whichBtn == 1) {
        openListPullDown(*this, m_bTypePicker, kBusinessTypeSlot);
    } else if (m_whichBtn == 2) {
        openListPullDown(*this, m_reportPicker, kReportTypeSlot);
    }
}

int HKTradeCorporateBehaviorViewController::numberOfRowsInComponent(UIPickerView& pickerView, int)
{
    // Pickers are told apart by address. A picker that is neither of these two is taken for the
    // account picker, so a further drop-down needs its own test here and in titleForRow.
    if (&pickerView == m_bTypePicker.get())
        return static_cast<int>(businessTypes().size());
    if (&pickerView == m_reportPicker.get())
        return static_cast<int>(reportTypes().size());
    return static_cast<int>(m_marketArray.size());
}

std::string HKTradeCorporateBehaviorViewController::titleForRow(UIPickerView& pickerView, int row, int)
{
    if (row < 0)
        return {};
    const auto index = static_cast<size_t>(row);
    if (&pickerView == m_bTypePicker.get())
        return index < businessTypes().size() ? businessTypes()[index].first : std::string();
    if (&pickerView == m_reportPicker.get())
        return index < reportTypes().size() ? reportTypes()[index].first : std::string();
    return index < m_marketArray.size() ? m_marketArray[index] : std::string();
}

void HKTradeCorporateBehaviorViewController::choicePickViewContent(int slot)
{
    // A negative row, meaning no selection, counts as row 0.
    auto selected = [](const std::shared_ptr<UIPickerView>& picker) { return static_cast<size_t>(std::max(0, picker->selectedRowInComponent(0))); };
    // Without account rows the label keeps kNoHolder instead of being blanked.
    if (slot == kAccountSlot && m_tradeAccountPicker && m_tradeAccountPicker->numberOfRowsInComponent(0) > 0) {
        const size_t row = selected(m_tradeAccountPicker);
        m_stockHolderLabel->setText(row < m_marketArray.size() ? m_marketArray[row] : "");
    } else if (slot == kBusinessTypeSlot && m_bTypePicker) {
        const size_t row = selected(m_bTypePicker);
        if (row < businessTypes().size())
            m_bTypeLabel->setText(businessTypes()[row].first);
    } else if (slot == kReportTypeSlot && m_reportPicker) {
        const size_t row = selected(m_reportPicker);
        if (row < reportTypes().size())
            m_reportTypeLabel->setText(reportTypes()[row].first);
    }
}
