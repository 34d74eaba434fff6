#pragma once
// One row of the price-alert list, 70 high: the stock's name and latest price on a shaded left panel, the
// rise-to and fall-to prices with their icons on the right. Main thread only.
#include "platform/foundation/Value.h"
#include "platform/ui/UITableViewCell.h"

#include <memory>
#include <string>

class UIImageView;
class UILabel;

class RMQTYuJingListCell : public UITableViewCell {
public:
    static constexpr double kHeight = 70;

    RMQTYuJingListCell(const std::string& reuseIdentifier, double height);

    // Fills the row from an alert record ("name", "price", "zhd", "high", "low") and its index.
    void setData(const Value& record, int64_t index);

    const std::shared_ptr<UIView>& m_viewLeft() const { return m_left; }
    const std::shared_ptr<UILabel>& m_labelName() const { return m_name; }
    const std::shared_ptr<UILabel>& m_labelPrice() const { return m_price; }
    const std::shared_ptr<UILabel>& m_labelHigh() const { return m_high; }
    const std::shared_ptr<UILabel>& m_labelLow() const { return m_low; }
    const std::shared_ptr<UIImageView>& m_imageViewPlus() const { return m_plus; }
    const std::shared_ptr<UIImageView>& m_imageViewMinus() const { return m_minus; }

private:
    double m_cellHeight;
    std::shared_ptr<UIView> m_left;
    std::shared_ptr<UILabel> m_name;
    std::shared_ptr<UILabel> m_price;
    std::shared_ptr<UIImageView> m_plus;
    std::shared_ptr<UILabel> m_high;
    std::shared_ptr<UIImageView> m_minus;
    std::shared_ptr<UILabel> m_low;
};
