/*
 * Turns the contract answer into title/value cells for the cash product's row and tells the
 * delegate what was found. parsResponseWithData sends an answer with rows to refreshContentView
 * and one without rows to embedSigningPage; refreshContentView also ends at the signing page while
 * m_report is 0. m_tableData and the 1-based m_index outlive the refresh, because
 * gotoContractOrder uses them to return to the same row. viewWillDidLoad must have run before an
 * answer is handled, since it creates the scroll view that the refresh empties and fills.
 */
#include "trade/CashProduct/RMQTLCCPContractViewController.h"

#include "network/CashProductIdentity.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVParamter.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "trade/CashProduct/RMQTLCCPContractOrderViewController.h"
#include "trade/CashProduct/RMQTLCCPContractlCell.h"
#include "trade/kit/ElectronicSignature.h"
#include "trade/kit/TickedCancelList.h"

#include <charconv>

// MARK: Set-up

void RMQTLCCPContractViewController::viewWillDidLoad()
{
    view()->setBackgroundColor(UIColor::whiteColor());
    contentView->setBackgroundColor(UIColor::whiteColor());
    m_bSigned = false;
    m_index = 0;
    encryptData = true;
    compressData = true;
    // A second call keeps the existing scroll view, so contentView does not collect several of
    // them.
    if (!m_contentScrollView) {
        m_contentScrollView = std::make_shared<UIScrollView>();
        m_contentScrollView->setFrame(contentView->frame());
        m_contentScrollView->setBackgroundColor(UIColor::whiteColor());
        contentView->addSubview(m_contentScrollView);
    }
    parseLink();
}

void RMQTLCCPContractViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    // The signature is looked up once here and viewDidAppear goes by the stored flag. Until
    // decideStatus looks again, a later change in the signature does not alter whether this screen
    // asks.
    m_bMakeRequest = ElectronicSignature::isPresent();
}

void RMQTLCCPContractViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    if (m_bMakeRequest)
        makeRequest();
}

void RMQTLCCPContractViewController::parseLink()
{
    // Without a menu the three fields keep their values; with one, a parameter the link lacks
    // becomes an empty string.
    auto menu = viewMenu();
    if (!menu)
        return;
    m_strUnlist = getLinkParameter(menu->link(), "unlist").value_or("");
    m_strPostionName = getLinkParameter(menu->link(), "position").value_or("");
    m_strSignField = getLinkParameter(menu->link(), "sign").value_or("");
}

// MARK: Request and answer

std::optional<std::string> RMQTLCCPContractViewController::buildRequestString()
{
    auto menu = viewMenu();
    if (!menu)
        return std::nullopt;
    // The pair has to be the very end of the link. "...&creditid=1" selects the credit session,
    // while "...&creditid=1&x=2" selects the normal one.
    const bool credit = menu->link().ends_with("creditid=1");
    return linkParameterText(menu->link()) + "&"
        + KAVParamter::shareParamter().getStringForKey(credit ? "tradeRZRQUserInfo" : "tradeUserInfo").value_or("");
}

void RMQTLCCPContractViewController::parsResponseWithData(const Bytes& data, int)
{
    // One answer can hold several tables; the first is the one used here.
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage(kUndecodable, std::nullopt);
        return;
    }
    m_tableData = sets[0];
    if (m_tableData->isError()) {
        // The cursor has to stand on the first record before the error text is read. The table is
        // dropped afterwards, so gotoContractOrder finds nothing to open.
        m_tableData->fetchFirst();
        showAlertMessage(m_tableData->getError().value_or(""), std::nullopt);
        m_tableData.reset();
        return;
    }
    if (m_tableData->rowsAffected() > 0) {
        refreshContentView();
        return;
    }
    if (!m_dzhtController)
        embedSigningPage();
}

std::string RMQTLCCPContractViewController::statusText(const std::string& text)
{
    // A text that is not a number counts as 0.
    int value = 0;
    // from_chars stops at the first character that is not a digit, so "2x" still gives 2 and "成功".
    // Empty, non-numeric or overflowing text ends as 0, "未报", while a number outside 0 to 5, such
    // as 7, gives an empty string.
    auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (problem != std::errc() || end == text.data())
        value = 0;
    static const char* const names[] = { "未报", "已报", "成功", "补正", "结束", "已补正" };
    return value >= 0 && value <= 5 ? names[value] : std::string();
}

std::string RMQTLCCPContractViewController::valueText(const std::string& title, const std::optional<std::string>& text)
{
    // The case is chosen by the displayed title, not the field name, so it depends on the
    // descriptions the table carries. For these two titles an unknown code is shown unchanged,
    // even when empty; a missing value falls through to "--".
    if (title == "前后收费类型" && text) {
        if (*text == "0")
            return "0-前端收费";
        if (*text == "1")
            return "1-后端收费";
        if (*text == "2")
            return "2-混合方式";
        return *text;
    }
    if (title == "客户类别" && text) {
        if (*text == "0")
            return "0-个人";
        if (*text == "1")
            return "1-机构";
        return *text;
    }
    return text && !text->empty() ? *text : std::string("--");
}

void RMQTLCCPContractViewController::refreshContentView()
{
    // This is a copy of the child list, because removeFromSuperview changes the scroll view's own
    // list during the loop.
    const auto previous = m_contentScrollView->subviews();
    for (auto& subview : previous)
        subview->removeFromSuperview();

    auto& set = *m_tableData;
    // Each pair is the description, used as the cell's title, and the field name, used to read the
    // value. Table order is kept, so it decides the order of the cells.
    std::vector<std::pair<std::string, std::string>> columns;
    const auto hidden = TickedCancelList::linkHiddenField(m_strPostionName, m_strUnlist);
    for (int i = 0; i < set.fieldCount(); ++i) {
        const std::string name = set.getFieldNameAtIndex(i);
        const std::string desc = set.getFieldDescAtIndex(i);
        if (hidden(name, desc))
            continue;
        columns.emplace_back(desc, name);
    }

    // The cash product's row: the first whose "ofcode" is its code.
    bool found = false;
    // Counts from 1 in step with the cursor: a match on the third record gives m_index 3, and
    // gotoContractOrder then moves to index 2. The break leaves the cursor on the match, which the
    // reads below depend on.
    int64_t position = 1;
    for (set.fetchFirst(); !set.isEOF(); set.fetchNext(), ++position) {
        if (set.toStringWithFieldName("ofcode").value_or("") == CashProductIdentity::kFundCode) {
            found = true;
            break;
        }
    }
    size_t cellCount = 0;
    if (found) {
        m_index = position;
        const std::string status = set.toStringWithFieldName("status").value_or("");
        // A status of "-" counts as no contract: no cells are made, and m_report 0 leads to the
        // signing page at the end.
        if (status == "-") {
            m_report = 0;
        } else {
            m_report = 1;
            const double width = m_contentScrollView->bounds().size.width;
            for (auto& [title, field] : columns) {
                // Cells are stacked by their running number, so the third one starts at y = 2 * 40
                // = 80.
                auto cell = RMQTLCCPContractlCell::initWithFrame(CGRectMake(0, double(cellCount) * RMQTLCCPContractlCell::kHeight, width,
                    RMQTLCCPContractlCell::kHeight));
                cell->m_lblTitle()->setText(title);
                // The button hangs on this cell, so a link that hides the "status" column also
                // removes the way to open the contract from the list.
                if (field == "status") {
                    const std::string text = set.toStringWithFieldName("status").value_or("");
                    cell->m_lblValue()->setText(statusText(text));
                    cell->m_lblValue()->setTextColor(UIColor::redColor());
                    if (statusText(text) == "成功")
                        m_bSigned = true;
                    auto button = UIButton::buttonWithType(UIButtonType::System);
                    button->setFrame(CGRectMake(200, 5, 110, 30));
                    button->setTitle(kOpenContract, UIControlStateNormal);
                    button->setBackgroundImage(UIImage::imageNamed("quoteTopButton"), UIControlStateNormal);
                    button->setBackgroundImage(UIImage::imageNamed("quoteTopButtonSelected"), UIControlStateHighlighted);
                    button->addTarget(this, &RMQTLCCPContractViewController::gotoContractOrder, UIControlEventTouchUpInside);
                    cell->addSubview(button);
                } else {
                    cell->m_lblValue()->setText(valueText(title, set.toStringWithFieldName(field)));
                }
                m_contentScrollView->addSubview(cell);
                ++cellCount;
            }
            // A signing page added after an earlier answer lies above contentView in the same
            // view; this brings the new cells over it.
            view()->bringSubviewToFront(contentView.get());
        }
        if (auto delegate = m_delegate.lock()) {
            // The flag is 1 just for the duration of the delegate's call, and m_report is already
            // set for this row by then.
            m_flag_for_dianzihetong = 1;
            delegate->adjustForTheDelegateSign();
            m_flag_for_dianzihetong = 0;
        }
    }
    // Six cells give a scrollable height of 240; no cells give 0.
    m_contentScrollView->setContentSize(
        CGSizeMake(UIScreen::mainScreen().bounds().size.width, double(cellCount) * RMQTLCCPContractlCell::kHeight));
    // m_report starts at 0, so a first answer whose rows do not include the product leads here
    // too.
    if (m_report == 0 && !m_dzhtController)
        embedSigningPage();
}

void RMQTLCCPContractViewController::embedSigningPage()
{
    // The member keeps the controller alive, as just its view is added below, and being set is
    // also what stops the callers from embedding a second page.
    m_dzhtController = std::make_shared<RMQTLCCPContractOrderViewController>();
    auto menu = std::make_shared<KAVMenu>();
    menu->setLink(kContractLink);
    // The menu is set before view() is called, because in UIKit the first request for the view
    // loads the page.
    m_dzhtController->setViewMenu(menu);
    auto page = m_dzhtController->view();
    page->setFrame(view()->bounds());
    view()->addSubview(page);
    if (auto delegate = m_delegate.lock())
        delegate->adjustForThrDelegateNotSign();
}

std::vector<std::shared_ptr<RMQTLCCPContractlCell>> RMQTLCCPContractViewController::cells() const
{
    std::vector<std::shared_ptr<RMQTLCCPContractlCell>> found;
    if (!m_contentScrollView)
        return found;
    // The cast skips subviews of other types, so the result holds just the field rows, in the
    // order the scroll view lists them.
    for (auto& subview : m_contentScrollView->subviews()) {
        if (auto cell = std::dynamic_pointer_cast<RMQTLCCPContractlCell>(subview))
            found.push_back(cell);
    }
    return found;
}

// MARK: Actions

void RMQTLCCPContractViewController::decideStatus()
{
    m_bMakeRequest = true;
    if (ElectronicSignature::isPresent())
        return;
    // Turning the flag off also stops later appearances from asking until the signature is found
    // here.
    m_bMakeRequest = false;
    auto alert = std::make_shared<UIAlertView>(kSignFirstTitle, kSignFirst, sharedAs<UIAlertViewDelegate>(), "确定");
    alert->setTag(kSignFirstAlertTag);
    alert->show();
}

void RMQTLCCPContractViewController::alertViewClickedButtonAtIndex(UIAlertView* alertView, int)
{
    // The tag singles out the sign-first alert. The button index is not looked at, so whichever
    // button closes it counts as confirmation.
    if (!alertView || alertView->tag() != kSignFirstAlertTag)
        return;
    if (auto delegate = m_delegate.lock())
        delegate->clickConfirm();
}

void RMQTLCCPContractViewController::gotoContractOrder(UIButton*)
{
    // m_index is 0 until a refresh has matched a row, so an early call returns here. The move is
    // needed because the cursor may have left the row since the refresh, and the reads below use
    // the current record.
    if (!m_tableData || m_index < 1 || !m_tableData->moveToIndex(m_index - 1))
        return;
    auto& set = *m_tableData;
    const std::string name = set.toStringWithFieldName("stock_name").value_or("");
    const std::string taCode = set.toStringWithFieldName("tacode").value_or("");
    const std::string ofCode = set.toStringWithFieldName("ofcode").value_or("");
    m_bSigned = true;
    auto order = RMQTLCCPContractOrderViewController::initWithCompanyCode(taCode, ofCode, true);
    order->setTitle(name);
    order->setViewMenu(viewMenu());
    pushControllerOnMainNavigation(order);
}
