#pragma once
// The page "信息确认" of the account-opening appointment: lists the form's values and, on "确定", sends the
// appointment as 801/2, the whole form text in one parameter as hexadecimal UTF-16LE. Every "确定" sends
// it again; "取消" returns to the form. Main thread only.
#include "platform/graphics/TextLayout.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "shell/KAVViewControllers.h"

#include <string>
#include <vector>

class RMQTConfirmNewAccountViewController : public KAVViewControllers {
public:
    static constexpr double kRowHeight = 50;

    void viewWillDidLoad() override;

    // Info list (name, marketer number, identity number, mobile, address, bank, branch, then caption and
    // choice pairs), market account list, bank code, branch code. The view must be loaded.
    void SetInfo(const std::vector<std::string>& info, const std::string& accountType, const std::string& bankCode,
        const std::string& yybCode);
    void Cancel(UIButton* sender);
    void Confirm(UIButton* sender);

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    // The form text before its encoding.
    std::string appointmentText() const;
    const std::shared_ptr<UIScrollView>& scrollView() const { return m_scrollView; }

private:
    std::shared_ptr<UILabel> columnLabel(double x, double y, double width, const std::string& text, NSTextAlignment alignment);

    std::vector<std::string> m_infoArray;
    std::string m_accountType;
    std::string m_bankCode;
    std::string m_yybCode;
    std::shared_ptr<UIScrollView> m_scrollView;
};
