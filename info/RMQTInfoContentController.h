#pragma once
// The message detail (详情): the title, time and content of one message of the message centre, asked
// for by its id on every appearance. A personal message with a link offers "阅读原文", which puts the web
// page of the link in the detail's place. Main thread only.
#include "platform/ui/UITextView.h"
#include "shell/KAVViewControllers.h"

#include <memory>
#include <string>

class UIButton;
class UILabel;

class RMQTInfoContentController : public KAVViewControllers, public UITextViewDelegate {
public:
    static constexpr int64_t kSystemMessage = 1000;
    static constexpr int64_t kAlertNotice = 1001;
    static constexpr int64_t kPersonalMessage = 1002;
    static constexpr const char* kReadMore = "阅读原文";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    // Sizes the content to its text (and places the read-more button once the content is in).
    void textViewDidChangeSelection(UITextView& textView) override;
    void goToInfomation(int64_t contentType, const std::string& message);
    void addReadMoreButton();
    void clickReadMore(UIButton* sender);

    int64_t emMsgType() const { return m_emMsgType; }
    void setEmMsgType(int64_t type) { m_emMsgType = type; }
    const std::string& strMsgID() const { return m_strMsgID; }
    void setStrMsgID(std::string id) { m_strMsgID = std::move(id); }
    const std::string& strTitle() const { return m_strTitle; }
    void setStrTitle(std::string title) { m_strTitle = std::move(title); }
    const std::string& strTime() const { return m_strTime; }
    void setStrTime(std::string time) { m_strTime = std::move(time); }
    const std::string& strURL() const { return m_strURL; }

    std::string m_strClientID { "0" };

    const std::shared_ptr<UITextView>& titleView() const { return m_titleView; }
    const std::shared_ptr<UILabel>& timeLabel() const { return m_timeLabel; }
    const std::shared_ptr<UITextView>& contentTextView() const { return m_contentView; }
    const std::shared_ptr<UIButton>& readMoreButton() const { return m_readMore; }

private:
    int64_t m_emMsgType { 0 };
    std::string m_strMsgID;
    std::string m_strTitle;
    std::string m_strTime;
    std::string m_strURL;
    std::shared_ptr<UITextView> m_titleView;
    std::shared_ptr<UILabel> m_timeLabel;
    std::shared_ptr<UITextView> m_contentView;
    std::shared_ptr<UIButton> m_readMore;
};
