#pragma once
// A first-column cell of the report grid with the stock name above its code and, for Hong Kong and
// connect stocks, a small market badge at the left. The content comes from initUI and
// setcontentWithStockName after construction.
#include "platform/ui/UIView.h"

#include <memory>
#include <string>

class UIImageView;
class UILabel;

class RMQTFirstColCellOfDouble : public UIView {
public:
    explicit RMQTFirstColCellOfDouble(const CGRect& frame);

    // Size of the name's system font; set before initUI. 17 when never set.
    double fLBLStockNameFontSize() const { return m_fontSize > 0 ? m_fontSize : 17; }
    void setFLBLStockNameFontSize(double size) { m_fontSize = size; }

    // Builds badge (kind 1 connect, 2 Hong Kong), labels and lines.
    void initUI(bool showBadge, int kind);
    // Fills the labels; a name that needs two lines pushes the code down.
    void setcontentWithStockName(const std::string& name, const std::string& code);

    const std::shared_ptr<UILabel>& lblStockName() const { return m_lblStockName; }
    const std::shared_ptr<UILabel>& lblStockCode() const { return m_lblStockCode; }
    const std::shared_ptr<UIImageView>& stockMarkImage() const { return m_stockMarkImage; }
    const std::shared_ptr<UIView>& verticalLine() const { return m_verticalLine; }
    const std::shared_ptr<UIView>& horizontalLine() const { return m_horizontalLine; }

private:
    double m_fontSize { 0 };
    std::shared_ptr<UILabel> m_lblStockName;
    std::shared_ptr<UILabel> m_lblStockCode;
    std::shared_ptr<UIImageView> m_stockMarkImage;
    std::shared_ptr<UIView> m_verticalLine;
    std::shared_ptr<UIView> m_horizontalLine;
};
