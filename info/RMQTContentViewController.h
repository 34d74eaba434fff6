#pragma once
// The article page (资讯): the title from the news list at once, then the source, time and body asked
// for by the article's id (504/80, which also reports the reading with its column, category, user and
// title). Two buttons enlarge or reduce the body text between 14 and 24 points; a swipe to the right
// goes back. Main thread only.
#include "platform/ui/UITextView.h"
#include "shell/KAVViewControllers.h"

#include <memory>
#include <string>

class RMQTTCRS;
class UIButton;
class UILabel;
class UIScrollView;

class RMQTContentViewController : public KAVViewControllers, public UITextViewDelegate {
public:
    static constexpr int kEnlargeTag = 200;
    static constexpr double kSmallestText = 14;
    static constexpr double kLargestText = 24;

    void setTitleList(std::shared_ptr<RMQTTCRS> list, int64_t selected, std::string eventType);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void setNavigationRightMenus();
    void initUI();
    void refreshViewByTitle();
    void resizeTextView();
    void leftAction(UIButton* sender);
    void rightAction(UIButton* sender);
    void backAction(UIButton* sender) override;
    void turnToRight();
    void showEditBtn(bool hidden);
    void textViewDidChangeSelection(UITextView& textView) override;

    // The request's "eventnote": the title in GB 18030, Base64, with "|" for every "+".
    static std::string eventNote(const std::string& title);

    std::shared_ptr<RMQTTCRS> m_titleListTCRS;
    int64_t index { 0 };
    std::string m_mainNum;
    double sizeOfSourceFont { 12 };
    double sizeOfContentText { 19 };

    const std::shared_ptr<UIScrollView>& rootScrollView() const { return m_rootScollView; }
    const std::shared_ptr<UITextView>& titleView() const { return m_title; }
    const std::shared_ptr<UILabel>& sourceLabel() const { return m_from; }
    const std::shared_ptr<UILabel>& dateLabel() const { return m_publicDate; }
    const std::shared_ptr<UILabel>& separator() const { return lineBetweenSourceAndContent; }
    const std::shared_ptr<UITextView>& bodyView() const { return textContentView; }
    const std::shared_ptr<UIButton>& enlargeButton() const { return m_enlarge; }
    const std::shared_ptr<UIButton>& reduceButton() const { return m_reduce; }

private:
    std::shared_ptr<UIScrollView> m_rootScollView;
    std::shared_ptr<UITextView> m_title;
    std::shared_ptr<UILabel> m_source;
    std::shared_ptr<UILabel> m_from;
    std::shared_ptr<UILabel> m_publicDate;
    std::shared_ptr<UILabel> lineBetweenSourceAndContent;
    std::shared_ptr<UITextView> textContentView;
    std::shared_ptr<UIButton> m_enlarge;
    std::shared_ptr<UIButton> m_reduce;
};
