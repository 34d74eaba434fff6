#pragma once
// The card in which the trade lists show one order or deal: the stock's name and code and the buy/sell
// side on a header line, and below it up to five title/value pairs. The type chosen at creation fixes the
// layout: 0 today's deals, 1 history deals, 2 today's orders, 3 history orders, 4 cancellable orders (the
// only type with a check box). The owner turns each record into a small dictionary for setData. Main
// thread only.
#include "platform/foundation/Value.h"
#include "platform/ui/UITableViewCell.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class UIButton;
class UIImageView;
class UILabel;

class RMQTTradeTableViewCell : public UITableViewCell {
public:
    static constexpr const char* kCheckedNotification = "Notification_Checked";

    RMQTTradeTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier, int64_t cellType, double cellHeight);
    static std::shared_ptr<RMQTTradeTableViewCell> initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier,
        int64_t cellType, double cellHeight);

    // Fills the card from "name", "code", "bs", "price", "count", "time", "status" and "no".
    void setData(const ValueDictionary& data);
    // The owner's list of ticked order numbers, shared, not copied: later changes are seen here.
    const std::shared_ptr<std::vector<std::string>>& arrayData() const { return m_arrayData; }
    void setArrayData(std::shared_ptr<std::vector<std::string>> numbers) { m_arrayData = std::move(numbers); }
    void setArray(std::shared_ptr<std::vector<std::string>> numbers) { setArrayData(std::move(numbers)); }
    // Flips the tick and posts it with the order number; the owner keeps the list.
    void clickCheckBox(UIButton* sender);
    // Builds one title/value pair in the parent; keeps the value label for pair indexes 1 to 5.
    void addLabelAndData(const std::string& title, UIView& parent, CGRect rectLabel, CGRect rectData, int index);
    static CGSize getFontSize(const std::string& text, const UIFont& font);

    int64_t cellType() const { return m_emCellType; }
    bool isChecked() const { return m_bChecked; }
    const std::shared_ptr<UIButton>& checkBox() const { return m_btnBox; }
    const std::shared_ptr<UILabel>& nameLabel() const { return m_labelName; }
    const std::shared_ptr<UILabel>& codeLabel() const { return m_labelCode; }
    const std::shared_ptr<UILabel>& buySellLabel() const { return m_labelBuySell; }
    const std::shared_ptr<UIImageView>& sideImageView() const { return m_imageView; }
    // Value label of pair 1 to 5; null for a pair the type does not have.
    std::shared_ptr<UILabel> dataLabel(int index) const;
    // Title label texts of the pairs built, in order.
    const std::vector<std::shared_ptr<UILabel>>& titleLabels() const { return m_titleLabels; }

private:
    // Keeps origin and height; the width becomes the text's in the value font.
    void fitToText(UILabel& label);

    int64_t m_emCellType { 0 };
    bool m_bChecked { false };
    std::shared_ptr<UIButton> m_btnBox;
    std::shared_ptr<UILabel> m_labelName;
    std::shared_ptr<UILabel> m_labelCode;
    std::shared_ptr<UILabel> m_labelBuySell;
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UILabel> m_labelData[5];
    std::vector<std::shared_ptr<UILabel>> m_titleLabels;
    std::shared_ptr<std::vector<std::string>> m_arrayData;
};
