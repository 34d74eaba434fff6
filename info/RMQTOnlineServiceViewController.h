#pragma once
// The on-line leave-word service (在线客服): questions posted to the broker's service server, an automatic
// reply on working days, answers fetched every 10 seconds while the screen shows, all as speech bubbles;
// questions and replies are kept in the configuration's "smsRecord" for the history screen. The server
// talks form bodies and small XML answers, outside the application server's request pipeline.
// Main thread only.
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/net/FormEncoding.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"
#include "uikit/RMQTScrollView.h"

class NSTimer;

class RMQTOnlineServiceViewController : public KAVViewControllers, public RMQTScrollViewTarget, public UIScrollViewDelegate {
public:
    static constexpr const char* kGreeting = "工作时间为交易日9:30-17:00, 客服人员会在24小时内回复您的问题";
    static constexpr size_t kMaximumQuestion = 200;
    static constexpr double kPollInterval = 10;

    ~RMQTOnlineServiceViewController() override;
    void viewWillDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void SendMessage(UIButton* sender);
    int PostMessage(const std::string& question);
    void QueryResposedMessage();
    void QueryHoliday();
    void ParseData(const std::string& answer);
    void ShowMessage(const std::string& message, const std::string& date, bool fromCustomer);
    void keyboardWasShown(const NSNotification& notification);
    void keyboardWillBeHidden(const NSNotification& notification);
    void HideKeyBoard() override;
    void ShowRecord(UIButton* sender);

    // Names the configured customer-service hotline, the same number the business hall dials.
    static std::string automaticReply();
    // "yyyy-MM-dd HH:mm:ss" of the device's local time.
    static std::string currentTimeText();

    const std::shared_ptr<RMQTScrollView>& chatView() const { return m_chatView; }
    const std::shared_ptr<UITextField>& inputField() const { return m_inputField; }
    const std::shared_ptr<NSTimer>& pollTimer() const { return m_showTimer; }
    double chatContentHeight() const { return m_chatContentHeight; }

private:
    // Posts a form to one operation and reads the XML answer when the status is 2xx.
    void exchange(const std::string& operation, const FormPairs& form);
    FormPairs queryForm() const;
    static void appendRecord(const std::string& type, const std::string& time, const std::string& message);
    std::weak_ptr<const void> selfOwner() { return std::weak_ptr<const void>(weak_from_this().lock()); }

    std::shared_ptr<UIView> m_myView;
    std::shared_ptr<RMQTScrollView> m_chatView;
    std::shared_ptr<UIView> bottomView;
    std::shared_ptr<UITextField> m_inputField;
    double m_chatContentHeight { 0 };
    std::shared_ptr<NSTimer> m_showTimer;
    int m_retValue { 0 };
    std::string m_processTime;
    std::string m_responseSms;
    bool m_bHasContent { false };
    bool m_bHoliday { false };
    int m_flagForTemp { 0 };
    std::string m_elementName;
    bool m_observing { false };
};

// The history (历史记录) of the leave-word service: every recorded question and reply, and "清空".
class RMQTChatMessageRecordViewController : public KAVViewControllers {
public:
    void viewWillDidLoad() override;
    void DeleteAllRecords(UIButton* sender);

    // The record's entries: type, time text, message.
    struct Entry {
        std::string type, time, message;
    };
    static std::vector<Entry> parseRecord(const std::string& record);
    const std::shared_ptr<UIScrollView>& recordView() const { return m_recordView; }

private:
    std::shared_ptr<UIScrollView> m_recordView;
};
