/*
 * Takes one screen through two kinds of request. The first list answer without an error is kept in
 * m_fundComponyRs, which then blocks further list requests and supplies the picker titles, the
 * shown name and the TA code. A confirmed sheet sets m_doTradeNow and arms m_openingLatch before
 * makeRequest, and buildRequestString spends the latch. A transport failure, a cancelled sheet or
 * a pick in slot 1 clears the flag again.
 */
#include "trade/Funds/KAVJJNewAccount.h"

#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextView.h"
#include "trade/kit/KAVRZRQAccounts.h"
#include "trade/kit/KAVRZRQForm.h"
#include "trade/kit/TradeFormParts.h"
#include "uikit/DisplayCell.h"

const char* const KAVJJNewAccount::kRiskNotice =
    "1、本开户系统仅适用于个人开放式基金账户开户。\n 2、Ostrel证券仅作为基金代理销售机构，对所代理基金的业绩不作任何保证和承诺。"
    "各类基金委托业务以注册登记机构确认结果为准，请于T+2日后（T日为委托日，以上均指交易日）查询确认结果。\n"
    "3、您已仔细阅读基金产品法律文件并确认接受其强制性法律效力。\n4、您了解自身风险承受能力并自愿承担投资风险。请投资与风险承受能力相匹配的产品。\n"
    "5、您自愿申请办理Ostrel证券代理的上述基金业务，并保证所提供的资料真实准确、完整有效。\n"
    " 6、您已阅读《网上交易风险提示》。请注意防范因信息安全、异常操作、系统故障等因素而产生的风险，并妥善保管自己账户密码、证书等身份数据。"
    "您可通过第三方核实我公司信息。\n7、您已阅读《基金投资者权益须知》，并完全了解和接受其内容。";

namespace {

constexpr const char* kCompanyCellIdentifier = "KAVJJNewAccountCell";

}

void KAVJJNewAccount::viewWillDidLoad()
{
    removeToolbarForContent();
    m_flagForTradeTimeOut = 1;
    willRequestDidLoad = false;
    encryptData = true;
    const double width = contentView->bounds().size.width;
    const double height = contentView->bounds().size.height;

    m_myTableView = KAVRZRQForm::addTable(*contentView, CGRectMake(0, 0, width, 60), sharedAs<UITableViewDelegate>(), sharedAs<UITableViewDataSource>());
    m_myTableView->setBounces(false);
    m_myTableView->setBackgroundColor(UIColor::clearColor());

    // The company field: a box with the pull-down arrow at its right and the chosen name; a tap anywhere on
    // the row opens the picker.
    TradeChooserBox box = makeTradeChooserBox(CGRectMake(0, 0, 180, 36), UIColor::blackColor(), UIFont::systemFontOfSize(16));
    m_companyBox = box.view;
    m_fundcompony = box.label;
    box.button->addTarget(this, &KAVJJNewAccount::companyTapped, UIControlEventTouchUpInside);

    if (m_flagForHoskarn)
        setTitle(kTitle);
    else
        createDropdownButtonOnTitle(kTitle);
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForTrade);

    const double screenWidth = UIScreen::mainScreen().bounds().size.width;
    // Margins of 20 at both sides and a gap of 10 make up the 50: on a screen 320 wide each button
    // is 135 wide, the left one ends at 155 and the right one starts at 165.
    const double buttonWidth = (screenWidth - 50) / 2;
    auto reset = makeTradeFormButton("重 置", CGRectMake(20, height - 54, buttonWidth, 45), false);
    reset->addTarget(this, &KAVJJNewAccount::resetTapped, UIControlEventTouchUpInside);
    contentView->addSubview(reset);
    auto confirm = makeTradeFormButton("确 定", CGRectMake(screenWidth - 20 - buttonWidth, height - 54, buttonWidth, 45), true);
    confirm->setBackgroundImage(UIImage::imageNamed("button_red_short"), UIControlStateNormal);
    confirm->addTarget(this, &KAVJJNewAccount::confirmTapped, UIControlEventTouchUpInside);
    contentView->addSubview(confirm);

    // Asked for only once the company box exists, because the answer ends in chooseRow, which
    // writes to m_fundcompony.
    makeRequest();

    // The notice only covers the finished form. The list is already requested by then, so closing
    // the notice has nothing to load.
    if (m_flagForHoskarn)
        buildRiskNotice();
}

void KAVJJNewAccount::buildRiskNotice()
{
    setTitle(kRiskTitle);
    // Over the whole content area, below the navigation bar.
    const CGRect bounds = CGRectMake(0, 0, contentView->frame().size.width, contentView->frame().size.height);
    // The page is added to view(), so it takes the content view's frame with its origin, while its
    // own parts are placed from 0,0.
    _m_fundQueryView = std::make_shared<UIView>(contentView->frame());
    // The notice is white text: the page keeps the screen's dark backdrop behind it.
    _m_fundQueryView->setBackgroundColor(UIColor::rgb255(52, 56, 64));
    auto text = std::make_shared<UITextView>(CGRectMake(10, 0, bounds.size.width - 20, bounds.size.height - 60));
    text->setBackgroundColor(UIColor::clearColor());
    text->setTextColor(UIColor::whiteColor());
    text->setFont(UIFont::systemFontOfSize(12));
    // Read only, yet it scrolls: the user agrees to the whole notice.
    text->setEditable(false);
    text->setText(kRiskNotice);
    _m_fundQueryView->addSubview(text);
    // The text above stops where this bar begins: at a height of 500 the text takes 0 to 440 and
    // the bar 440 to 500.
    auto bar = std::make_shared<UIView>(CGRectMake(0, bounds.size.height - 60, bounds.size.width, 60));
    bar->setBackgroundColor(UIColor::whiteColor());
    auto ok = UIButton::buttonWithType(UIButtonType::Custom);
    ok->setFrame(CGRectMake(10, 8, bounds.size.width - 20, 44));
    ok->setTitle("确定", UIControlStateNormal);
    ok->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    ok->titleLabel()->setFont(UIFont::boldSystemFontOfSize(21));
    ok->setBackgroundImage(UIImage::imageNamed("button_red_long"), UIControlStateNormal);
    ok->setBackgroundImage(UIImage::imageNamed("button_red_long_pressed"), UIControlStateHighlighted);
    ok->addTarget(this, &KAVJJNewAccount::noticeTapped, UIControlEventTouchUpInside);
    bar->addSubview(ok);
    _m_fundQueryView->addSubview(bar);
    view()->addSubview(_m_fundQueryView);
}

// Hides the notice and gives back the form's title, which buildRiskNotice had replaced.
void KAVJJNewAccount::onCommandCloseNotice()
{
    if (_m_fundQueryView)
        _m_fundQueryView->setHidden(true);
    setTitle(kTitle);
}

std::optional<std::string> KAVJJNewAccount::buildRequestString()
{
    // When the request is built a second time for the same confirmation, the latch is already
    // spent. The opening then ends here: both flags are cleared and no request is returned.
    if (m_doTradeNow && !m_openingLatch.take(kUnconfirmed)) {
        m_doTradeNow = false;
        noTryRequest = false;
        return std::nullopt;
    }
    if (!m_doTradeNow && m_fundComponyRs)
        return std::nullopt;
    auto rows = storedAccountRows("tradeUserTCRS");
    // Both requests share this prefix and differ in the function, 44 for the opening and 48 for
    // the list. The fundid is that of the first stored account row and is empty when there is
    // none.
    const std::string prefix = std::string("tc_mfuncno=500&tc_sfuncno=") + (m_doTradeNow ? "44" : "48") + "&"
        + KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("") + "&fundid=" + (rows.empty() ? std::string() : rows.front().fundid);
    if (!m_doTradeNow)
        return prefix;
    // The code comes from the server's list; nothing in it may change the request's structure.
    return prefix + "&tacode=" + plainParameterValue(m_componyCode);
}

void KAVJJNewAccount::parsResponseWithData(const Bytes& data, int)
{
    noTryRequest = false;
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty())
        return;
    auto& set = sets.front();
    // An error in answer to the list leaves m_fundComponyRs null, so a later request can still ask
    // for the list.
    if (set->isError()) {
        tell(set->getError().value_or(""));
        return;
    }
    if (m_doTradeNow) {
        // The listener hears of the opening before the message is shown, because the message's
        // button pops this screen. It is held weakly, so one that is already gone is skipped. The
        // shown name must equal "深市TA" exactly.
        if (m_flagForHoskarn && m_fundcompony->text() == kShenzhenTA) {
            if (auto listener = m_delegate.lock())
                listener->openAccountSuccess();
        }
        m_doTradeNow = false;
        tell(kOpened, [this] { popSelf(); });
        return;
    }
    // A second list is dropped; otherwise the preselection below would overwrite a company the
    // user has picked.
    if (m_fundComponyRs)
        return;
    m_fundComponyRs = set;
    if (m_strJJName.empty()) {
        chooseRow(0);
        return;
    }
    // The first row whose name equals m_strJJName exactly is taken. Without a match nothing is
    // chosen, and m_componyCode stays empty until the user picks.
    for (int row = 0; row < set->rowsAffected(); ++row) {
        set->moveToIndex(row);
        if (set->toStringAtIndex(1).value_or("") == m_strJJName) {
            chooseRow(row);
            return;
        }
    }
}

void KAVJJNewAccount::requestErrorWithError(const NSError& error)
{
    // Cleared before the base class handles the error, so that a request following from it is not
    // built as an opening.
    m_doTradeNow = false;
    noTryRequest = false;
    KAVViewControllers::requestErrorWithError(error);
}

void KAVJJNewAccount::chooseRow(int row)
{
    // An empty list or a row out of range leaves the field and the code as they were. Otherwise
    // both are set from the same row, so the name shown belongs to the code sent.
    if (!m_fundComponyRs || row < 0 || row >= m_fundComponyRs->rowsAffected())
        return;
    m_fundComponyRs->moveToIndex(row);
    m_fundcompony->setText(m_fundComponyRs->toStringAtIndex(1).value_or(""));
    m_componyCode = m_fundComponyRs->toStringAtIndex(0).value_or("");
}

void KAVJJNewAccount::onCommandConfirm()
{
    // A tap during a running opening opens no second sheet, whose confirmation would arm the latch
    // again.
    if (m_doTradeNow && UIApplication::sharedApplication().isNetworkActivityIndicatorVisible())
        return;
    m_sheet = std::make_shared<UIActionSheet>(kSheetTitle, sharedAs<UIActionSheetDelegate>(), "取消", "", std::vector<std::string> { "确定" });
    m_sheet->showInView(contentView.get());
}

void KAVJJNewAccount::actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex)
{
    m_sheet = nullptr;
    // A missing sheet counts as a cancel, so nothing goes out without a confirmed button.
    if (!actionSheet || buttonIndex == actionSheet->cancelButtonIndex()) {
        m_doTradeNow = false;
        return;
    }
    // The flag and the latch must be set before makeRequest: buildRequestString picks the opening
    // by the flag and refuses it if the latch is not armed.
    m_doTradeNow = true;
    m_openingLatch.arm();
    // A failed transfer ends the opening with a message; it is never sent again unasked.
    noTryRequest = true;
    makeRequest();
}

void KAVJJNewAccount::onCommandReset()
{
    // Resetting leaves the screen; the chosen company is not cleared in place.
    popSelf();
}

void KAVJJNewAccount::didSelectRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    openListPullDown(*this, m_myPickerView, 1);
}

int KAVJJNewAccount::numberOfRowsInComponent(UIPickerView& pickerView, int)
{
    // Until the list has arrived the picker has 0 rows, as does a picker that is not this screen's
    // own.
    return &pickerView == m_myPickerView.get() && m_fundComponyRs ? m_fundComponyRs->rowsAffected() : 0;
}

std::string KAVJJNewAccount::titleForRow(UIPickerView& pickerView, int row, int)
{
    if (&pickerView != m_myPickerView.get() || !m_fundComponyRs || row < 0 || row >= m_fundComponyRs->rowsAffected())
        return {};
    // Reading a title moves the set's only cursor, so the chosen row cannot be read from it later.
    // That is why chooseRow copies the name and the code out.
    m_fundComponyRs->moveToIndex(row);
    return m_fundComponyRs->toStringAtIndex(1).value_or("");
}

void KAVJJNewAccount::choicePickViewContent(int slot)
{
    if (slot != 1)
        return;
    // With an empty list the selection means no company, so the field keeps its text.
    if (m_fundComponyRs && m_myPickerView && m_fundComponyRs->rowsAffected() > 0)
        chooseRow(m_myPickerView->selectedRowInComponent(0));
    m_doTradeNow = false;
}

std::shared_ptr<UITableViewCell> KAVJJNewAccount::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath&)
{
    auto cell = std::make_shared<DisplayCell>(CGRectMake(0, 0, tableView.bounds().size.width, 50), kCompanyCellIdentifier);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->setBackgroundColor(UIColor::clearColor());
    cell->nameLabel()->setText("基金公司");
    cell->nameLabel()->setFont(getDefaultFont());
    // The same box goes into each new cell, so the chosen name survives a reload of the table.
    cell->setView(m_companyBox);
    return cell;
}

void KAVJJNewAccount::tell(const std::string& text, std::function<void()> then)
{
    // Set for each message, also when it is empty, so that the pop belonging to a success does not
    // stay behind for a later message.
    setClickButtonCancel(std::move(then));
    customAlert(text, "提示", "确定", std::nullopt);
}

void KAVJJNewAccount::popSelf()
{
    if (auto* stack = navigationController())
        stack->popViewControllerAnimated(true);
}
