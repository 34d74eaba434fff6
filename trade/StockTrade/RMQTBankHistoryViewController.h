#pragma once
// The query table for the history of bank–securities transfers: a bar with a date range, "查询" and a
// bank selector above the grid. It asks for the bank list (500/20) when it opens and shows that answer
// with the query table; "查询" asks the same again. The date query (step 1) is built but nothing moves
// the screen to it, and the bank selector does nothing. No screen opens it. Main thread only.
#include "platform/ui/UIActionSheet.h"
#include "trade/kit/KAVTradeQueryViewController.h"

#include <memory>
#include <string>

class UIButton;
class UILabel;
class UIView;

class RMQTBankHistoryViewController : public KAVTradeQueryViewController, public UIActionSheetDelegate {
public:
    static constexpr double kBarHeight = 72;

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;

    void chooseBeginDate(UIButton* sender);
    void chooseEndDate(UIButton* sender);
    void searchData(UIButton* sender);
    void showBankList(UIButton* sender) { }
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;

    const std::string& startDateText() const { return startDate; }
    const std::string& stopDateText() const { return stopDate; }
    const std::shared_ptr<UIButton>& startButton() const { return startBtn; }
    const std::shared_ptr<UIButton>& stopButton() const { return stopBtn; }
    const std::shared_ptr<UIButton>& queryButton() const { return m_queryButton; }
    const std::shared_ptr<UILabel>& bankNameLabel() const { return m_bankNameLabel; }

private:
    void chooseDate(int tag, const std::string& text);

    std::string startDate;
    std::string stopDate;
    std::shared_ptr<UIButton> startBtn;
    std::shared_ptr<UIButton> stopBtn;
    std::shared_ptr<UIButton> m_queryButton;
    std::shared_ptr<UILabel> m_bankNameLabel;
    std::shared_ptr<UIView> m_bar;
    std::shared_ptr<UIDatePicker> m_datePicker;
};
