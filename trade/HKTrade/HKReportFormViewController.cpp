/*
 * Holds the common parts of a stock report form: its rows and buttons, the stock look-up, the
 * checks on input and the confirmed sending of a report. m_RTSOrder says whether a request is a
 * look-up or a report, and both buildRequestString and parsResponseWithData branch on it, so it is
 * set just before each makeRequest. A report goes from confirm through the dialog's answer, which
 * arms m_reportLatch, to buildRequestString, which takes it. makeForm must run before the row
 * builders, as they add to its scroll view.
 */
#include "trade/HKTrade/HKReportFormViewController.h"

#include "market/RMQTStockFinderViewController.h"
#include "network/KAVNetwork.h"
#include "network/KAVStock.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "trade/kit/HKFormParts.h"
#include "trade/kit/HKListConventions.h"
#include "trade/kit/KAVRZRQAccounts.h"
#include "trade/kit/TradeFormParts.h"

// MARK: Set-up

void HKReportFormViewController::initStockHolderData()
{
    // Cleared first, so that a repeated call rebuilds the accounts instead of adding them twice.
    m_marketArray.clear();
    m_secuidDic.clear();
    // A single account row is read like several: only a complete connect row gives an entry.
    for (auto& row : storedAccountRows("tradeUserTCRS")) {
        if (row.market != "G" || !row.complete)
            continue;
        m_marketArray.push_back(row.label());
        // The label shown on the form is also the key by which shownSecuid finds the account, so
        // list and map must use the same text.
        m_secuidDic[row.label()] = row.secuid;
    }
}

double HKReportFormViewController::pageWidth() { return view()->bounds().size.width; }

void HKReportFormViewController::makeForm(double contentHeight)
{
    const CGRect screen = UIScreen::mainScreen().bounds();
    setEdgesForExtendedLayout(UIRectEdgeNone);
    // The top of 40 is also the resting position that moveFormUp and moveFormBack test for; a
    // change here must be made there too.
    m_rootScollView = std::make_shared<UIScrollView>(CGRectMake(0, 40, screen.size.width, screen.size.height - 104));
    m_rootScollView->setContentSize(CGSizeMake(screen.size.width, contentHeight));
    m_rootScollView->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(m_rootScollView);
}

void HKReportFormViewController::makeRowLabel(const std::string& text, double y)
{
    makeHKRowLabel(*m_rootScollView, text, y);
}

HKReportFormViewController::Chooser HKReportFormViewController::makeChooser(double y, const std::string& text)
{
    // The box starts at 85 and ends 10 short of the right edge: on a page 375 wide it is 280 wide
    // and ends at 365.
    auto box = makeTradeChooserBox(CGRectMake(85, y, pageWidth() - 95, 38), UIColor::blackColor(), UIFont::systemFontOfSize(16));
    box.label->setText(text);
    m_rootScollView->addSubview(box.view);
    return { box.label, box.button };
}

std::shared_ptr<UITextField> HKReportFormViewController::makeBox(double y, UIKeyboardType keyboard)
{
    auto field = makeHKInputBox(*m_rootScollView, CGRectMake(85, y, pageWidth() - 95, 38), "", keyboard, sharedAs<UITextFieldDelegate>());
    field->setTextColor(UIColor::blackColor());
    // Plain pointers, used by endFormEditing to close the keyboard: a box must live as long as the
    // page does.
    m_boxes.push_back(field.get());
    return field;
}

void HKReportFormViewController::makeCodeAndName()
{
    m_stockCode = makeBox(51, UIKeyboardType::NumberPad);
    m_stockCode->setPlaceholder("请输入股票代码");
    m_stockCode->addTarget(this, &HKReportFormViewController::stockCodeFieldChange, UIControlEventEditingChanged);
    m_searchButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_searchButton->setFrame(CGRectMake(0, 0, 26, 26));
    m_searchButton->setImage(UIImage::imageNamed("search_edittext_left_icon.png"), UIControlStateNormal);
    m_searchButton->addTarget(this, &HKReportFormViewController::showSearchController, UIControlEventTouchUpInside);
    m_stockCode->setRightView(m_searchButton);
    m_stockCode->setRightViewMode(UITextFieldViewMode::Always);

    m_stockNameTextLabel = makeHKNameLabel(*m_rootScollView, CGRectMake(85, 97, pageWidth() - 95, 38));
}

std::shared_ptr<UIButton> HKReportFormViewController::makeQueryButton(const std::string& title, double y, double fontSize)
{
    const double v = pageWidth();
    m_queryButton = UIButton::buttonWithType(UIButtonType::Custom);
    // Fills the right half: on a page 375 wide it runs from 197.5 to 355, leaving 20 at the edge.
    m_queryButton->setFrame(CGRectMake(v / 2 + 10, y, v / 2 - 30, 38));
    m_queryButton->setTitle(title, UIControlStateNormal);
    m_queryButton->titleLabel()->setFont(UIFont::boldSystemFontOfSize(fontSize));
    m_queryButton->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    hkBorder(*m_queryButton, UIColor::lightGrayColor());
    m_rootScollView->addSubview(m_queryButton);
    return m_queryButton;
}

void HKReportFormViewController::makeBottomButtons(double y, const std::string& reportTitle)
{
    const double v = pageWidth();
    // Both buttons share one width, so at 375 the left one spans 20 to 177.5 and the right one
    // 197.5 to 355, with 20 between them.
    auto bottom = [&](const std::string& title, double x, const char* picture) {
        return makeHKBottomButton(*m_rootScollView, title, CGRectMake(x, y, v / 2 - 30, 45), picture);
    };
    m_resetButton = bottom("重置", 20, "button_grey");
    m_resetButton->addTarget(this, &HKReportFormViewController::ResetInputValue, UIControlEventTouchUpInside);
    m_reportButton = bottom(reportTitle, v / 2 + 10, "button_red_short");
    m_reportButton->addTarget(this, &HKReportFormViewController::report, UIControlEventTouchUpInside);
}

// MARK: Appearing and leaving

void HKReportFormViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    // Nothing is requested on appearing, unlike the list pages; requests start from a typed or
    // picked code or a confirmed report, and the two flags below are set ahead of them.
    KAVNetwork::shareNetwork().cancel();
    encryptData = true;
    compressData = true;
}

void HKReportFormViewController::viewDidDisappear(bool animated)
{
    KAVViewControllers::viewDidDisappear(animated);
    // Runs on every disappearance, also when another page merely covers this one, so the code and
    // name are gone on return unless selectStock fills them.
    ResetInputValue();
}

// MARK: Requests

std::optional<std::string> HKReportFormViewController::buildRequestString()
{
    if (m_RTSOrder == kReportStep) {
        // A report is built only if the latch grants it, which takes a confirmation in
        // alertViewClickedButtonAtIndex first; a refusal means no request.
        if (!m_reportLatch.take(kUnconfirmed))
            return std::nullopt;
        return reportRequest();
    }
    // A code that cannot be used as a request parameter stops the look-up here.
    auto code = requestParameterValue(m_stockCode->text());
    if (!code)
        return std::nullopt;
    return std::string(kLookUpRequest) + "&code=" + *code;
}

void HKReportFormViewController::parsResponseWithData(const Bytes& data, int)
{
    auto set = firstAnswerSet(data, kUndecodable);
    // Without a usable answer the form is left untouched, so the user's input is still there for
    // another try.
    if (!set)
        return;
    // Moves to the first record, from which the name is read below.
    set->fetchFirst();
    // The answer is read according to the step held at this moment; nothing in the data itself
    // tells a report from a look-up.
    if (m_RTSOrder == kReportStep) {
        showAlertMessage(successMessage(), std::nullopt);
        ResetInputValue();
        return;
    }
    m_stockNameTextLabel->setText(" " + set->toStringWithFieldName("name").value_or(""));
}

// MARK: Stock

void HKReportFormViewController::stockCodeFieldChange(UITextField* field)
{
    // The look-up waits for a fifth character: "0070" does nothing, "00700" sends the query and
    // closes the keyboard.
    if (!field || utf16Length(field->text()) <= 4)
        return;
    // After a report the step still says report, so it has to be set back or the look-up would go
    // into the report branch.
    m_RTSOrder = kLookUpStep;
    makeRequest();
    field->endEditing(true);
}

void HKReportFormViewController::showSearchController(UIButton*)
{
    endFormEditing();
    RMQTStockFinderViewController::openForOrderForm(sharedAs<RMQTStockFinderViewControllerDelegate>(), true);
}

void HKReportFormViewController::selectStock(const std::shared_ptr<KAVStock>& stock)
{
    // The finder is closed even when no stock was picked; the form then keeps its contents.
    RMQTStockFinderViewController::popFromMainNavigation();
    if (!stock)
        return;
    m_stockCode->setText(stock->code());
    m_stockNameTextLabel->setText(stock->name());
    // Where lookUpAfterPick says no, the name given by the finder stands and no request is sent.
    if (!lookUpAfterPick())
        return;
    m_RTSOrder = kLookUpStep;
    makeRequest();
}

bool HKReportFormViewController::textFieldShouldReturn(UITextField& textField)
{
    textField.endEditing(true);
    return true;
}

// MARK: Report

std::optional<std::string> HKReportFormViewController::firstRefusal(const std::vector<std::pair<const UITextField*, const char*>>& required,
    const std::vector<const UITextField*>& sent)
{
    // Empty required boxes are reported first, in the order given and each with its own message.
    // Only then are the boxes to be sent checked for text unfit for a request. The first failure
    // ends the check, and nullopt means that none was found.
    for (auto& [box, message] : required) {
        if (box->text().empty())
            return std::string(message);
    }
    for (auto* box : sent) {
        if (!requestParameterValue(box->text()))
            return std::string(kIllegalParameterMessage);
    }
    return std::nullopt;
}

std::optional<std::string> HKReportFormViewController::accountRefusal() const
{
    // A shown account is not enough: the stored accounts must have given at least one entry as
    // well.
    if (m_stockHolderLabel->text().empty() || m_marketArray.empty())
        return std::string("股东代码不能为空!");
    return std::nullopt;
}

std::string HKReportFormViewController::shownSecuid() const
{
    auto found = m_secuidDic.find(m_stockHolderLabel->text());
    // Gives an empty string when the label matches no stored account.
    return found == m_secuidDic.end() ? std::string() : plainParameterValue(found->second);
}

void HKReportFormViewController::confirm(const std::vector<std::pair<const char*, std::string>>& lines, const char* question)
{
    std::string message = stringWithFormat("股东账号:%@\n", m_stockHolderLabel->text());
    message += stringWithFormat("证卷代码:%@\n", m_stockCode->text());
    message += stringWithFormat("证卷名称:%@\n", m_stockNameTextLabel->text());
    for (auto& [caption, text] : lines)
        message += caption + text + "\n";
    // Nothing is sent here; the user's choice comes back through alertViewClickedButtonAtIndex.
    dialogOKCancelActionWithTitle("委托确认", message + question);
}

void HKReportFormViewController::alertViewClickedButtonAtIndex(UIAlertView*, int buttonIndex)
{
    // Button 0 is the confirming one; with any other the step and the latch stay as they were.
    if (buttonIndex != 0)
        return;
    m_RTSOrder = kReportStep;
    // Armed before makeRequest, since building the request takes the latch.
    m_reportLatch.arm();
    makeRequest();
}

void HKReportFormViewController::ResetInputValue()
{
    // Only the code and the name are cleared here; the chosen account and the step remain.
    m_stockCode->setText("");
    m_stockNameTextLabel->setText("");
}

// MARK: Pickers and keyboard

void HKReportFormViewController::openPicker(std::shared_ptr<UIPickerView>& picker, int slot)
{
    endFormEditing();
    // The picker opens 0.4 seconds after the keyboard is told to close. The weak pointer ties the
    // delayed call to the page's lifetime, and picker is captured by reference, so it must be a
    // member of the page and not a caller's local variable.
    PerformRequest::performAfterDelay(weak_from_this(), 0.4, [this, &picker, slot] { openListPullDown(*this, picker, slot); });
}

void HKReportFormViewController::endFormEditing()
{
    for (auto* box : m_boxes)
        box->endEditing(true);
}

void HKReportFormViewController::moveFormUp(double distance)
{
    // Acts only from the resting position, so repeated calls do not add up: with a distance of 100
    // the top goes from 40 to -60, and a second call returns here.
    if (m_rootScollView->frame().origin.y < 40)
        return;
    auto form = m_rootScollView;
    UIView::animateWithDuration(0.3, [form, distance] {
        CGPoint centre = form->center();
        form->setCenter(CGPointMake(centre.x, centre.y - distance));
    });
}

void HKReportFormViewController::moveFormBack(double distance)
{
    // Acts only on a raised form. The distance must equal the one used for moveFormUp: -60 plus
    // 100 gives 40 again, while a smaller value would leave the form too high.
    if (m_rootScollView->frame().origin.y >= 40)
        return;
    // The animation block holds its own shared pointer, so the scroll view outlives the block even
    // if the page goes away.
    auto form = m_rootScollView;
    UIView::animateWithDuration(0.3, [form, distance] {
        CGPoint centre = form->center();
        form->setCenter(CGPointMake(centre.x, centre.y + distance));
    });
}
