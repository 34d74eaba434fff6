#pragma once
// A bottom sheet that shows the intraday chart of one past day of a K-line chart and lets the user swipe
// to the neighbouring days: each swipe replaces the request's "date" and asks again. It requests on its
// own when it enters its window and drops its pending request when dismissed. Main thread only.
#include "network/KAVNetDispatcher.h"
#include "network/KAVTCRS.h"
#include "stock/chartviews/KAVChartView.h"
#include "uikit/KAVActionSheet.h"

#include <memory>
#include <string>

class KAVFSExtendView;
class UIActivityIndicatorView;

class KAVChartSheet : public KAVActionSheet,
                      public KAVNetDispatcher,
                      public UIActionSheetDelegate,
                      public KAVChartViewDelegate {
public:
    static constexpr double kSheetHeight = 420;
    static constexpr double kTransitionSeconds = 0.75;
    static constexpr const char* kTransitionKey = "transitionViewAnimation";

    // initWithTitle:frame: — the sheet with a past-day chart of the rectangle's size; it is its own
    // sheet delegate and the chart's delegate.
    static std::shared_ptr<KAVChartSheet> create(const std::string& title, const CGRect& frame);
    KAVChartSheet(const std::string& title, const CGRect& frame);

    void setStkName(std::string name) { m_stkName = std::move(name); }
    const std::string& stkName() const { return m_stkName; }
    void setFSRequestString(std::string request) { m_FSRequestString = std::move(request); }
    const std::string& FSRequestString() const { return m_FSRequestString; }
    // The K-line record of the shown day and the K-line records (kept).
    void setCurrentIndex(int64_t index, std::shared_ptr<KAVTCRS> kxrs);
    int64_t currentIndex() const { return m_currentIndex; }
    const std::shared_ptr<KAVFSExtendView>& fsView() const { return m_fsView; }
    const std::shared_ptr<UIActivityIndicatorView>& waitingActing() const { return m_waitingActing; }

    void done() { dismissWithClickedButtonIndex(0, true); }
    void docancel() { dismissWithClickedButtonIndex(1, true); }

    // Dispatcher.
    bool isEncryData() override { return false; }
    bool isCompressData() override { return true; }
    void makeRequest() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    // A tap in the price area toggles the cursor; swipes left and right go to the next and previous day.
    bool doAction(KAVChartView& chartView, int64_t action, const CGRect& rect, CGPoint point) override;
    void actionSheetWillDismissWithButtonIndex(UIActionSheet* actionSheet, int buttonIndex) override;

protected:
    void willMoveToWindow(UIDialogWindow* window) override;

private:
    void showDay(int64_t index, bool forward);

    std::shared_ptr<KAVFSExtendView> m_fsView;
    std::string m_FSRequestString;
    std::shared_ptr<UIActivityIndicatorView> m_waitingActing;
    std::shared_ptr<KAVTCRS> m_kxrs;
    int64_t m_currentIndex { 0 };
    std::string m_stkName;
};
