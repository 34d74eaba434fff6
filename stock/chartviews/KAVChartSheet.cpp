/*
 * The sheet is at once the frame around a past-day chart, the sender of its request and the
 * receiver of its gestures. Entering a window or swiping to another day sends m_FSRequestString,
 * and the reply's record sets go to the chart view, which keeps and draws them. The request string
 * has to be set before the sheet enters its window, because the first request is built from it
 * there. Without the K-line records from setCurrentIndex the sheet still shows its day, but swipes
 * change nothing.
 */
#include "stock/chartviews/KAVChartSheet.h"

#include "network/KAVNetwork.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/StringUtilities.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIBarButtonItem.h"
#include "stock/chartviews/KAVFSView.h"
#include "uikit/KAVActionTitleLabel.h"
#include "uikit/KAVAnimation.h"

// The delegates are weak pointers to the sheet itself, which can be made only once a shared_ptr
// owns it, so they are set here and not in the constructor. makeRequest depends on that ownership
// too, through shared_from_this.
std::shared_ptr<KAVChartSheet> KAVChartSheet::create(const std::string& title, const CGRect& frame)
{
    auto sheet = std::make_shared<KAVChartSheet>(title, frame);
    sheet->setDelegate(std::weak_ptr<UIActionSheetDelegate>(sheet));
    sheet->m_fsView->setChartDelegate(std::weak_ptr<KAVChartViewDelegate>(sheet));
    return sheet;
}

KAVChartSheet::KAVChartSheet(const std::string& title, const CGRect& frame)
    : KAVActionSheet(kSheetHeight, title)
{
    m_fsView = std::make_shared<KAVFSExtendView>(CGRectMake(0, 0, frame.size.width, frame.size.height));
    m_fsView->setIsHistory(true);
    view()->addSubview(m_fsView);

    CGRect bar = toolBar()->frame();
    // Placed from the lower edge of view()'s frame less 2 points: an edge at 300 puts the bar at
    // 298.
    bar.origin.y = CGRectGetMaxY(view()->frame()) - 2;
    toolBar()->setFrame(bar);
    auto cancel = std::make_shared<UIBarButtonItem>("取消", UIBarButtonItemStyle::Plain,
        UIBarButtonItem::Action(alive(), [this](UIBarButtonItem*) { docancel(); }));
    // The equal flexible spaces on both sides keep the button in the middle.
    toolBar()->setItems({ std::make_shared<UIBarButtonItem>(UIBarButtonSystemItem::FlexibleSpace), cancel,
        std::make_shared<UIBarButtonItem>(UIBarButtonSystemItem::FlexibleSpace) });
}

void KAVChartSheet::setCurrentIndex(int64_t index, std::shared_ptr<KAVTCRS> kxrs)
{
    m_currentIndex = index;
    m_kxrs = std::move(kxrs);
}

// MARK: request and reply

void KAVChartSheet::makeRequest()
{
    KAVNetwork::shareNetwork().doAsynchronousRequestWithObject(std::dynamic_pointer_cast<KAVChartSheet>(shared_from_this()));
}

// Also puts up the waiting indicator, which is made once and used again for later requests. The
// reply and the error handler each take it out of the chart, so it is added anew every time.
std::optional<std::string> KAVChartSheet::buildRequestString()
{
    if (!m_waitingActing)
        m_waitingActing = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::White);
    CGRect area = m_fsView->bounds();
    // 19 is half of the indicator's 38 points: in an area 320 wide from x 0 it starts at 160 - 19
    // = 141.
    m_waitingActing->setFrame(CGRectMake(CGRectGetMidX(area) - 19, CGRectGetMidY(area) - 19, 38, 38));
    m_waitingActing->startAnimating();
    m_fsView->addSubview(m_waitingActing);
    return m_FSRequestString;
}

void KAVChartSheet::parsResponseWithData(const Bytes& data, int)
{
    // Taken away before parsing, so that it goes whether or not the data can be read.
    if (m_waitingActing)
        m_waitingActing->removeFromSuperview();
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage("数据解析错误！", std::nullopt);
        removeFromSuperview();
        return;
    }
    // Set before the sets are handed over, so the chart has the flag when it parses them. A
    // request without "addup" counts as false.
    m_fsView->setNeedDJ(getLinkParameter(m_FSRequestString, "addup") == std::optional<std::string>("1"));
    m_fsView->parseHQData(sets);
}

void KAVChartSheet::requestErrorWithError(const NSError& error)
{
    if (m_waitingActing)
        m_waitingActing->removeFromSuperview();
    // An error without a domain text is reported as a connection timeout.
    showAlertMessage(error.domain.empty() ? "连接超时" : error.domain, std::nullopt);
    dismissWithClickedButtonIndex(0, false);
}

// MARK: gestures

bool KAVChartSheet::doAction(KAVChartView& chartView, int64_t action, const CGRect& rect, CGPoint point)
{
    // Until a first reply has given the chart its records, gestures are left unhandled. After that
    // the answer is true even for an action that changes nothing here, such as a double tap.
    if (!m_fsView->baseHQRS())
        return false;
    // The chart passes a copy of the rectangle the touch began in, so equality with lineRect means
    // the tap was in the price area.
    if (action == 0 && CGRectEqualToRect(rect, m_fsView->lineRect())) {
        m_fsView->setShowCursor(!m_fsView->showCursor());
        if (m_fsView->showCursor())
            m_fsView->setCursorIndexWithPoint(point);
        m_fsView->setNeedsDisplay();
    } else if ((action == 3 || action == 2) && !m_fsView->showCursor() && m_kxrs) {
        // Both ends stop the swipe: with 5 records, index 4 has no next day and index 0 no
        // previous one.
        if (action == 3 && m_currentIndex + 1 < m_kxrs->rowsAffected())
            showDay(m_currentIndex + 1, true);
        else if (action == 2 && m_currentIndex > 0)
            showDay(m_currentIndex - 1, false);
    }
    return true;
}

void KAVChartSheet::showDay(int64_t index, bool forward)
{
    KAVTCRS& days = *m_kxrs;
    // The dates are read by moving the record set's own position, first to the old day and then to
    // the new one. It is left at the first record afterwards, not where it stood before.
    days.moveToIndex(m_currentIndex);
    std::string oldDate = days.toStringWithFieldName("da").value_or("");
    days.moveToIndex(index);
    std::string newDate = days.toStringWithFieldName("da").value_or("");
    days.fetchFirst();
    m_currentIndex = index;

    // The old date in the title is swapped for the new one by way of the word "date". With no old
    // date there is nothing to look for, and the title stays.
    if (!oldDate.empty())
        setTitle(stringByReplacingOccurrencesOfString(stringByReplacingOccurrencesOfString(title(), oldDate, "date"), "date", newDate));
    titleLabelView()->setText("历史分时\n" + m_stkName + "-" + newDate);
    // A date read from a reply never changes the request's structure.
    m_FSRequestString = replaceParameterValue(m_FSRequestString, plainParameterValue(newDate), "date");

    // Hiding and showing the chart around the added animation gives the transition a change to run
    // on. The next day comes in from the right, following a swipe to the left.
    m_fsView->setHidden(true);
    sheetView()->layer().addAnimation(
        KAVAnimation::getAnimationWithDirect(forward ? kCATransitionFromRight : kCATransitionFromLeft, kTransitionSeconds), kTransitionKey);
    m_fsView->setHidden(false);
    // Last, because buildRequestString reads the string with the new date in it.
    makeRequest();
}

// MARK: lifecycle

void KAVChartSheet::willMoveToWindow(UIDialogWindow* window)
{
    // A null window means the sheet is leaving its window, when there is nothing to ask for.
    if (window)
        makeRequest();
}

void KAVChartSheet::actionSheetWillDismissWithButtonIndex(UIActionSheet*, int)
{
    if (KAVNetwork::shareNetwork().isNetWorking())
        KAVNetwork::shareNetwork().cancel();
}
