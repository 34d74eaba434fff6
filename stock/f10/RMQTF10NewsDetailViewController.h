#pragma once
// One per-stock news item, announcement or research report: title, source, date and text, with bar
// buttons that make the text larger or smaller (14 to 24 points). Reads the item once, by the "ID" of the
// row its record set's cursor stands on, and marks it read. Keeps the drawer shut while it shows.
#include "platform/ui/UITextView.h"
#include "shell/KAVViewControllers.h"

#include <memory>
#include <string>

class RMQTTCRS;
class UIButton;
class UILabel;
class UIScrollView;

class RMQTF10NewsDetailViewController : public KAVViewControllers, public UITextViewDelegate {
public:
    RMQTF10NewsDetailViewController() = default;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyle::LightContent; }
    bool prefersStatusBarHidden() const override { return true; }

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void refreshViewByTitle(const std::string& title);
    void resizeTextView();
    // Enlarge and shrink the text by one point.
    void leftAction(UIButton* sender);
    void rightAction(UIButton* sender);
    // YES hides the enlarge button.
    void showEditBtn(bool hide);
    void backAction(UIButton* sender) override;
    void turnToRight();
    void textViewDidChangeSelection(UITextView& textView) override;

    const std::shared_ptr<RMQTTCRS>& m_newsData() const { return m_data; }
    void setM_newsData(std::shared_ptr<RMQTTCRS> data) { m_data = std::move(data); }
    int64_t curIndex() const { return m_curIndex; }
    void setCurIndex(int64_t index) { m_curIndex = index; }
    int64_t m_curContentType() const { return m_contentType; }
    void setM_curContentType(int64_t type) { m_contentType = type; }

    std::shared_ptr<UITextView> m_title;
    std::shared_ptr<UILabel> m_from;
    std::shared_ptr<UILabel> m_publicDate;
    std::shared_ptr<UITextView> textContentView;
    std::shared_ptr<UIScrollView> m_rootScollView;
    double sizeOfSourceFont { 12 };
    double sizeOfContentText { 19 };
    std::shared_ptr<UILabel> m_source;
    std::shared_ptr<UILabel> lineBetweenSourceAndContent;
    std::shared_ptr<UIButton> enlargeButton;
    std::shared_ptr<UIButton> shrinkButton;

    static constexpr const char* kWaiting = "正在请求数据，请等待...";
    static constexpr const char* kUnreadableReply = "数据解析错误";
    static constexpr double kSmallestText = 14;
    static constexpr double kLargestText = 24;

private:
    void setNavigationRightMenus();
    void initUI();
    void setContentTextSize(double size);

    std::shared_ptr<RMQTTCRS> m_data;
    int64_t m_curIndex { 0 };
    int64_t m_contentType { 0 };
};
