#pragma once
// The branch finder's cell: up to two phone buttons side by side and the address label below them.
// Also the phone buttons themselves and the dialling of the number a button carries. Main thread only.
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"

#include <optional>
#include <string>
#include <vector>

class RMQTDetailCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "DetailCell_ID";

    using UITableViewCell::UITableViewCell;

    const std::shared_ptr<UIButton>& button1() const { return m_button1; }
    const std::shared_ptr<UIButton>& button2() const { return m_button2; }
    const std::shared_ptr<UILabel>& addLabel() const { return m_addLabel; }
    // Each replaces the view in the content view; nothing changes when it is the current one.
    void setButton1(std::shared_ptr<UIButton> button) { replace(m_button1, std::move(button)); }
    void setButton2(std::shared_ptr<UIButton> button) { replace(m_button2, std::move(button)); }
    void setAddLabel(std::shared_ptr<UILabel> label) { replace(m_addLabel, std::move(label)); }

    void layoutSubviews() override;

    // The address label: clear, system font 18, left-aligned, wrapping.
    static std::shared_ptr<UILabel> addressLabel(CGRect frame, const std::string& text);
    // The plain, separator-less grey table of both branch screens, filling the content view.
    static std::shared_ptr<UITableView> branchTable(UIView& contentView, std::weak_ptr<UITableViewDelegate> delegate,
        std::weak_ptr<UITableViewDataSource> dataSource);
    // The numbers of a phone field, separated by "、" (an empty field holds none).
    static std::vector<std::string> phonesOf(const std::string& field);
    // A phone button titled "  <number>"; `detail` for the detail screen's font and widening.
    static std::shared_ptr<UIButton> phoneButton(const std::string& number, bool detail);
    // Sets the first two numbers' buttons (none for a missing number); the target gets CallDeparment.
    template<typename T>
    void setPhones(const std::vector<std::string>& numbers, T* target, void (T::*action)(UIButton*), bool detail)
    {
        std::shared_ptr<UIButton> buttons[2];
        for (size_t i = 0; i < 2 && i < numbers.size(); ++i) {
            buttons[i] = phoneButton(numbers[i], detail);
            buttons[i]->addTarget(target, action, UIControlEventTouchUpInside);
        }
        setButton1(buttons[0]);
        setButton2(buttons[1]);
    }
    // The address to dial for a button title: trimmed; where "--" occurs every "-" goes and one "-" stands
    // where the first "--" began. Nothing unless the result holds only digits, "-" and "+".
    static std::optional<std::string> dialNumber(const std::string& title);
    // Opens "tel:" with the number of the button's title (when it may be dialled).
    static void call(const UIButton* sender);

private:
    void replace(std::shared_ptr<UIView>& slot, std::shared_ptr<UIView> view);
    template<typename V>
    void replace(std::shared_ptr<V>& slot, std::shared_ptr<V> view)
    {
        std::shared_ptr<UIView> current = slot;
        replace(current, view);
        slot = std::move(view);
    }

    std::shared_ptr<UIButton> m_button1;
    std::shared_ptr<UIButton> m_button2;
    std::shared_ptr<UILabel> m_addLabel;
};
