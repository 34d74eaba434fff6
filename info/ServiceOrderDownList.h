#pragma once
// The filter box of the service subscription: three rows (all, e-mail, SMS services), the chosen one
// highlighted. A row's button tells the list, which remembers the choice under "dingzhi selected" and
// tells its own delegate the chosen name. Main thread only.
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <array>
#include <memory>
#include <string>

class ServiceOrderDownListCell;

class ServiceOrderDownListDelegate {
public:
    virtual ~ServiceOrderDownListDelegate() = default;
    virtual void youSelectedServiceOrderDownListKeyName(const std::string& name) { }
};

// What a row tells its list.
class ServiceOrderDownListCellDelegate {
public:
    virtual ~ServiceOrderDownListCellDelegate() = default;
    virtual void selectServiceOrderDownListCell(ServiceOrderDownListCell& cell, int index) { }
};

class ServiceOrderDownListCell : public UIView {
public:
    explicit ServiceOrderDownListCell(CGRect frame);
    void celllCenterAction(UIButton* sender);

    std::weak_ptr<ServiceOrderDownListCellDelegate> delegate;
    const std::shared_ptr<UIButton>& button() const { return m_button; }
    const std::shared_ptr<UIImageView>& icon() const { return m_icon; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_title; }

private:
    std::shared_ptr<UIButton> m_button;
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_title;
};

class ServiceOrderDownList : public UIView, public ServiceOrderDownListCellDelegate {
public:
    static constexpr const char* kNames[3] = { "所有订制", "邮件订制", "短信订制" };
    static constexpr const char* kSelectedKey = "dingzhi selected";

    explicit ServiceOrderDownList(CGRect frame);
    // Builds the rows (once) and highlights row `flag`.
    void resetFlag(int flag);
    void selectServiceOrderDownListCell(ServiceOrderDownListCell& cell, int index) override;

    std::weak_ptr<ServiceOrderDownListDelegate> delegate;
    const std::shared_ptr<ServiceOrderDownListCell>& cell(int index) const { return m_cells[static_cast<size_t>(index)]; }

private:
    std::array<std::shared_ptr<ServiceOrderDownListCell>, 3> m_cells;
};
