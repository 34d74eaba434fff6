#pragma once
// The query table with a date range (history lists such as the fund flow and the winning allotments): a
// bar under the grid with a start date, an end date and "查询". It sends nothing when it opens; "查询"
// sends the link's request with the range and then takes no touches for 3 seconds. It fills a plain
// table of its own: the texts as received (only times of day read hh:mm:ss, as in every other list), no
// translations, delegate calls or paging. Main thread only.
#include "trade/kit/KAVTradeQueryViewController.h"

#include <memory>
#include <string>

class KAVTCRS;
class UIButton;
class UIView;

class KAVHistoryViewController : public KAVTradeQueryViewController {
public:
    static constexpr double kBarHeight = 40;
    static constexpr double kQueryLockSeconds = 3;

    void viewWillDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void chooseBeginDate(UIButton* sender);
    void chooseEndDate(UIButton* sender);
    void choicePickViewContent(int slot) override;
    void searchData(UIButton* sender);
    // Containers lift the bar above their tab bar and shorten the grid by 40 points.
    void resetQueryDateViewFrame(double height);
    void reset_m_flag_for_navigation() { m_flag_for_navigation = 1; }

    const std::string& startDateText() const { return startDate; }
    const std::string& stopDateText() const { return stopDate; }
    const std::shared_ptr<UIView>& dateBar() const { return m_PickerDateView; }
    const std::shared_ptr<UIButton>& startButton() const { return startBtn; }
    const std::shared_ptr<UIButton>& stopButton() const { return stopBtn; }
    const std::shared_ptr<UIButton>& queryButton() const { return m_queryButton; }
    // The first record set of the last good answer (this screen reads its answers with KAVTCRS).
    const std::shared_ptr<KAVTCRS>& historyData() const { return m_historyData; }

private:
    // Opens the date panel of a slot on the date its button shows.
    void chooseDate(int slot, const std::string& text);

    std::string startDate;
    std::string stopDate;
    std::shared_ptr<UIButton> startBtn;
    std::shared_ptr<UIButton> stopBtn;
    std::shared_ptr<UIButton> m_queryButton;
    std::shared_ptr<UIView> m_PickerDateView;
    std::shared_ptr<KAVTCRS> m_historyData;
    int m_flag_for_navigation { 0 };
};
