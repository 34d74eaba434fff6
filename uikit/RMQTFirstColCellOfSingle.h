#pragma once
// A first-column cell of the report grid with one centred text (an account, a date, a name) and,
// when the grid offers check boxes, the row's check-box picture.
#include "platform/ui/UIView.h"

#include <memory>

class UIImageView;
class UILabel;

class RMQTFirstColCellOfSingle : public UIView {
public:
    explicit RMQTFirstColCellOfSingle(const CGRect& frame);

    const std::shared_ptr<UILabel>& lblStockName() const { return m_lblStockName; }
    const std::shared_ptr<UIView>& verticalLine() const { return m_verticalLine; }
    const std::shared_ptr<UIView>& horizontalLine() const { return m_horizontalLine; }
    const std::shared_ptr<UIImageView>& backgroundImage() const { return m_backgroundImage; }
    // Replaces the check-box picture view (shown above the text).
    void setBackgroundImage(std::shared_ptr<UIImageView> imageView);

private:
    std::shared_ptr<UILabel> m_lblStockName;
    std::shared_ptr<UIView> m_verticalLine;
    std::shared_ptr<UIView> m_horizontalLine;
    std::shared_ptr<UIImageView> m_backgroundImage;
};
