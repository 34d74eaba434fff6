/*
 * Lists NEEQ reports fetched with request 500/107 and passes a tapped one on to another page. Each
 * appearance of the page and each press of the query button calls makeRequest; buildRequestString
 * supplies the text, narrowed to the typed code if there is one, and parsResponseWithData stores
 * the answer in m_tableData and fills the table from it. A tap reads its row back from that same
 * set, so table and set have to stay in the same row order. The number pad's extra key is driven
 * separately, by the editing callbacks and a keyboard notification that share m_bAddDone.
 */
#include "trade/NEEQ/NEEQReportViewController.h"

#include "network/KAVNetwork.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/HKFormParts.h"
#include "trade/kit/HKListConventions.h"
#include "uikit/KAVKeyboardDoneKey.h"
#include "uikit/RMQTTableView.h"

NEEQReportViewController::NEEQReportViewController()
    : m_doneInKeyboardButton(std::make_unique<KAVKeyboardDoneKey>(UIControl::Action(this, &NEEQReportViewController::Done)))
{
}

// The key's action points at this page by raw pointer, so a key still on show is taken down before
// the page is gone.
NEEQReportViewController::~NEEQReportViewController() { m_doneInKeyboardButton->remove(); }

QueryColumnRules NEEQReportViewController::columnRules()
{
    QueryColumnRules rules;
    rules.hidden = { "report_seqno", "remark", "client_name", "phonecode", "unit_code", "client_id", "poststr", "spare_flag" };
    rules.moves = { { "stock_name", 0 } };
    // A trans_type other than 6B or 6S has no substitute text here, whereas every record_status
    // other than 1 reads as 无效.
    rules.values = { { "trans_type", QueryValueTexts { { { "6B", "定价买" }, { "6S", "定价卖" } }, std::nullopt } },
        { "record_status", QueryValueTexts { { { "1", "有效" } }, "无效" } } };
    return rules;
}

void NEEQReportViewController::viewWillDidLoad()
{
    m_flagForTradeTimeOut = 1;
    // An existing table means the page is already built; going on would add second copies of the
    // views and a second keyboard observer.
    if (m_tableView)
        return;
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    const double w = screen.width;
    const double pageHeight = screen.height - 64;
    // On a 320-point screen the field spans 10 to 261 and the button 266 to 310, leaving a 5-point
    // gap and a 10-point right margin.
    m_codeField = std::make_shared<UITextField>(CGRectMake(10, 45, w * 4 / 5 - 5, 35));
    m_codeField->setTag(kCodeFieldTag);
    m_codeField->setPlaceholder("请输入证券代码");
    m_codeField->setKeyboardType(UIKeyboardType::NumberPad);
    hkBorder(*m_codeField, UIColor::lightGrayColor());
    m_codeField->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 5, 35)));
    m_codeField->setLeftViewMode(UITextFieldViewMode::Always);
    m_codeField->setFont(getDefaultFont());
    m_codeField->setDelegate(sharedAs<UITextFieldDelegate>());
    view()->addSubview(m_codeField);

    m_queryButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_queryButton->setFrame(CGRectMake(w * 4 / 5 + 10, 45, w / 5 - 20, 35));
    m_queryButton->setTitle("查询", UIControlStateNormal);
    m_queryButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_queryButton->setBackgroundImage(UIImage::imageNamed("button_red_short.png"), UIControlStateNormal);
    m_queryButton->addTarget(this, &NEEQReportViewController::searchData, UIControlEventTouchUpInside);
    view()->addSubview(m_queryButton);

    // The table starts at 85 and is 129 shorter than pageHeight, so it ends 44 points above the
    // bottom of that height.
    m_tableView = std::make_shared<RMQTTableView>(CGRectMake(0, 85, w, pageHeight - 129));
    m_tableView->setDelegate(sharedAs<RMQTTableViewDelegate>());
    m_tableView->showTitleArrow(false);
    m_tableView->setMyTableFirstColType(0);
    view()->addSubview(m_tableView);

    // The keyboard notification also comes for fields of other pages, so the flag set when this
    // page's field begins editing decides whether the key appears. It is read after the 0.2 second
    // delay: if editing has ended by then, the flag is down and no key is shown. Clearing it once
    // the key is up keeps a repeated notification from adding the key again.
    NSNotificationCenter::defaultCenter().addObserver(weak_from_this(), UIKeyboardWillShowNotification, [this](const NSNotification&) {
        PerformRequest::performAfterDelay(std::weak_ptr<const void>(weak_from_this()), 0.2, [this] {
            if (!m_bAddDone)
                return;
            const double width = UIScreen::mainScreen().bounds().size.width;
            m_doneInKeyboardButton->showAt(CGRectMake(0, contentView->frame().size.height + 12, width / 3, 50));
            m_bAddDone = false;
        });
    });
}

void NEEQReportViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    // Whatever is still in flight is cancelled first, so the list request that follows does not
    // compete with it.
    KAVNetwork::shareNetwork().cancel();
    encryptData = true;
    compressData = true;
    makeRequest();
}

void NEEQReportViewController::viewWillDisappear(bool animated)
{
    if (m_tableView)
        m_tableView->restoreSlidePoint();
    KAVViewControllers::viewWillDisappear(animated);
}

void NEEQReportViewController::searchData(UIButton*) { makeRequest(); }

// MARK: Request and answer

std::optional<std::string> NEEQReportViewController::buildRequestString()
{
    // The old rows go before the code is checked, so a refused code leaves an empty table behind
    // its alert.
    if (m_tableView)
        m_tableView->RemoveAllContents();
    std::string text = "tc_mfuncno=500&tc_sfuncno=107";
    const std::string code = m_codeField ? m_codeField->text() : std::string();
    // An empty field asks for all stocks. A code accepted as 430001 gives
    // tc_mfuncno=500&tc_sfuncno=107&stock_code=430001, followed by the session tail.
    if (!code.empty()) {
        auto safe = requestParameterValue(code);
        if (!safe) {
            showAlertMessage(std::string(kIllegalParameterMessage), std::nullopt);
            return std::nullopt;
        }
        text += "&stock_code=" + *safe;
    }
    return text + hkSessionTail();
}

void NEEQReportViewController::parsResponseWithData(const Bytes& data, int)
{
    if (!takeHKListAnswer(*this, data, m_tableData))
        return;
    showHKList(*m_tableView, *m_tableData, columnRules());
    m_tableData->fetchFirst();
}

// MARK: Choosing a report

void NEEQReportViewController::clickAtIndex(RMQTTableView&, int index)
{
    // Taps before the first answer or outside the set are dropped; with 3 rows, indexes 0 to 2
    // pass.
    if (!m_tableData || index < 0 || index >= m_tableData->rowsAffected())
        return;
    m_tableData->moveToIndex(index);
    ValueDictionary report;
    for (const char* key : { "stkcode", "seat_no", "confer_no" })
        report.set(key, Value(m_tableData->toStringWithFieldName(key).value_or("")));
    // The test is on the raw trans_type, not the text shown in the table. 6S goes to page 4; 6B,
    // an unknown type or a missing field goes to page 5.
    const int64_t page = m_tableData->toStringWithFieldName("trans_type").value_or("") == "6S" ? kSellReportPage : kBuyReportPage;
    if (jumpToPage)
        jumpToPage(page, report);
}

// MARK: Keyboard

void NEEQReportViewController::textFieldDidBeginEditing(UITextField&)
{
    if (m_doneInKeyboardButton->isShown())
        m_doneInKeyboardButton->remove();
    // This only arms the key; the keyboard observer shows it later, at the keyboard's own pace.
    m_bAddDone = true;
}

void NEEQReportViewController::textFieldDidEndEditing(UITextField&)
{
    m_bAddDone = false;
    m_doneInKeyboardButton->remove();
}

void NEEQReportViewController::Done(UIButton*)
{
    if (m_codeField)
        m_codeField->endEditing(true);
    // Ending the edit may already have removed the key through textFieldDidEndEditing; this call
    // also covers a page without a field.
    m_doneInKeyboardButton->remove();
}
