#pragma once
// The page of one further news column, opened from the news centre's "更多+" grid: the column's categories
// (504/77), then its news pages (504/78) in one RMQTNewsCellView. Page 1 is reloaded on every appearance.
// Main thread only.
#include "shell/KAVViewControllers.h"

#include <memory>
#include <string>

class RMQTNewsCellView;
class RMQTTCRS;

class RMQTNewsCellViewController : public KAVViewControllers {
public:
    static constexpr int64_t kPageRows = 20;

    // The categories as the news requests carry them: each "ConstCode" followed by "|".
    static std::string categoryText(RMQTTCRS* categories);
    // The first record set of a news reply; null after telling the user ("数据错误" or the error's message).
    static std::shared_ptr<RMQTTCRS> newsReply(const Bytes& data);
    // Hands a fund advert's code to fund trading, as a fund of market 1.
    static void tradeFund(KAVViewControllers& screen, int64_t action, const std::string& fundCode);

    void setTcrsNewsTitles(std::shared_ptr<RMQTTCRS> titles) { tcrsNewsTitles = std::move(titles); }
    void setIIndex(int64_t index) { iIndex = index; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void updateNewsViewData(std::shared_ptr<RMQTTCRS> page);

    std::shared_ptr<RMQTTCRS> tcrsNewsTitles;
    int64_t iIndex { 200 };
    std::string m_strConstCode;
    std::shared_ptr<RMQTTCRS> m_tcrsSubNews;
    int64_t m_iCurrPage { 1 };

    const std::shared_ptr<RMQTNewsCellView>& newsCellView() const { return m_newsCellView; }

private:
    std::shared_ptr<RMQTNewsCellView> m_newsCellView;
};
