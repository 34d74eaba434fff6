#pragma once
// The feedback form (问题反馈): a type from the pull-down picker, up to 500 characters of text, a mobile
// phone number; sent as 501/23 and, once the server confirms it, thanked for and closed. The text view
// shows a grey placeholder until the keyboard first comes up. Main thread only.
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "shell/KAVViewControllers.h"

#include <array>

class UILabel;

class RMQTFeedbackViewController : public KAVViewControllers, public UITextViewDelegate, public UITextFieldDelegate {
public:
    static constexpr std::array<const char*, 4> kFeedbackTypes = { "软件运行出错或自动关闭", "行情界面无数据或不更新",
        "界面显示有问题", "其它问题" };
    static constexpr const char* kPlaceholderText = "感谢您使用Quillon手机证券（理财版），欢迎提出宝贵的改进意见和建议。(500字)";
    static constexpr size_t kMaximumLength = 500;

    ~RMQTFeedbackViewController() override;
    void viewWillDidLoad() override;

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    void submit(UIButton* sender);
    void selectTypeForTitle(UIButton* sender);
    void handleSingleTapFrom(UIGestureRecognizer* recognizer);
    void keyboardWasShown(const NSNotification& notification);
    void keyboardWillBeHidden(const NSNotification& notification);
    static bool isBlankString(const std::optional<std::string>& text);
    void showClearSuccess(const std::string& text, bool staysOpen);
    void clearCachesSuccess();
    void NowIsSend();
    void FeedbackSuccess();
    void onBack();

    int numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    int numberOfRowsInComponent(UIPickerView&, int) override { return int(kFeedbackTypes.size()); }
    std::string titleForRow(UIPickerView&, int row, int) override;
    void choicePickViewContent(int slot) override;

    bool shouldChangeTextInRange(UITextView& textView, NSRange range, const std::string& replacement) override;
    // The phone field takes digits only: a number pad cannot type anything else, but a paste can.
    bool shouldChangeCharactersInRange(UITextField& textField, NSRange range, const std::string& replacement) override;

    const std::shared_ptr<UILabel>& typeLabel() const { return m_txtfieldTitle; }
    const std::shared_ptr<UITextField>& phoneField() const { return m_textFieldPhone; }
    const std::shared_ptr<UITextView>& contentTextView() const { return m_txtViewForContent; }
    const std::shared_ptr<UIScrollView>& scrollView() const { return m_scrollView; }
    const std::shared_ptr<CustomeAlertView>& notice() const { return showTradeControllerAlertView2; }
    bool isInput() const { return m_isinput; }

private:
    std::weak_ptr<const void> selfOwner() { return std::weak_ptr<const void>(weak_from_this().lock()); }
    void buildControls();
    void showPlaceholder();

    std::shared_ptr<UILabel> m_txtfieldTitle;
    std::shared_ptr<UITextField> m_textFieldPhone;
    std::shared_ptr<UITextView> m_txtViewForContent;
    std::shared_ptr<UIScrollView> m_scrollView;
    std::shared_ptr<CustomeAlertView> showTradeControllerAlertView2;
    bool m_isinput { false };
    int fontSize { 16 };
};
