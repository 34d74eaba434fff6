#pragma once
// The password change form of a trade account (500/12): the trade or the fund password of the normal
// (type 0) or the credit account (type 1), the kind chosen by a segmented control whose row may be hidden.
// A change ends both trade logins ("密码修改成功" on the trade home) after the new password and session
// have been kept. Typed passwords never change the request's structure. Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "uikit/KAVTextFieldDelegate.h"

#include <memory>
#include <string>

class KAVTextField;
class UIButton;
class UISegmentedControl;

class KAVResignPasswordController : public KAVViewControllers, public UITableViewDataSource, public UITableViewDelegate, public KAVTextFieldDelegate {
public:
    static constexpr const char* kOldTooShort = "原密码不能为空或少于6位";
    static constexpr const char* kNewTooShort = "新密码不能为空或少于6位";
    static constexpr const char* kMismatch = "新密码确认错误，请仔细再次确认";
    static constexpr const char* kUndecodable = "数据错误";
    static constexpr double kRowHeight = 50;

    // Configuration before the view loads.
    void setType(int type) { m_type = type; }
    int type() const { return m_type; }
    void setModifyPasswordType(int kind) { m_modifyPasswordType = kind; }
    int modifyPasswordType() const { return m_modifyPasswordType; }
    void setShowPasswordSegment(bool show) { m_showPasswordSegment = show; }
    bool showPasswordSegment() const { return m_showPasswordSegment; }

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void onCommandOK();
    // Empties the three fields.
    void Reset();
    // Animates the page's view 80 points up (or back).
    void setViewMovedUp(bool up);

    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return kRowHeight; }
    bool myTextFieldWillShowKeyboard(KAVTextField& field) override;
    void myTextFieldDidHideKeyboard(KAVTextField& field) override;

    // The session string after a change: "authid" and "trdpwd" take the new values where the string holds them.
    static std::string rewrittenSession(const std::string& session, const std::string& authid, const std::string& newPassword);

    const std::shared_ptr<KAVTextField>& oldPwd() const { return m_oldPwd; }
    const std::shared_ptr<KAVTextField>& newPwd() const { return m_newPwd; }
    const std::shared_ptr<KAVTextField>& signPwd() const { return m_signPwd; }
    const std::shared_ptr<UISegmentedControl>& passwordType() const { return m_passwordType; }
    const std::shared_ptr<UITableView>& mytableview() const { return m_tableView; }
    const std::shared_ptr<UIButton>& okButton() const { return m_okButton; }
    const std::shared_ptr<UIButton>& resetButton() const { return m_resetButton; }

private:
    void createConfirmButton();
    void onOK(UIButton*) { onCommandOK(); }
    void onReset(UIButton*) { Reset(); }

    int m_type { 0 };
    int m_modifyPasswordType { 0 };
    bool m_showPasswordSegment { false };
    bool m_movedUp { false };
    std::shared_ptr<KAVTextField> m_oldPwd;
    std::shared_ptr<KAVTextField> m_newPwd;
    std::shared_ptr<KAVTextField> m_signPwd;
    std::shared_ptr<UISegmentedControl> m_passwordType;
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<UIButton> m_okButton;
    std::shared_ptr<UIButton> m_resetButton;
};
