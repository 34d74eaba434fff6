#pragma once
// The row cell of the rankings (the full ranking list and the ranking sections of the market pages): a
// name column with the stock's name, code and market badge on a striped background, the latest price,
// and the ranking column either as coloured text or as white text on a coloured box. Main thread only.
#include "platform/graphics/UIColor.h"
#include "platform/ui/UITableViewCell.h"

#include <array>
#include <memory>
#include <string>

class UIImageView;
class UILabel;

// One ranking row, as the lists build it from a record and the cell shows it.
struct NewHQRow {
    std::string name;
    std::string code;
    std::string zjcj;    // latest price as display text
    std::string exchid;  // market id
    std::string classid; // type id
    std::string change;  // the ranking column's text
    // [0] colours the price text; [1] is the ranking column's box (white: the cell's default look).
    std::array<UIColor, 2> color { UIColor::whiteColor(), UIColor::whiteColor() };
};

class RMQTNewTableViewCell : public UITableViewCell {
public:
    static constexpr double kRowHeight = 48;

    // The inherited initialiser, then initUI.
    RMQTNewTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);

    // Builds the views that are not built yet.
    void initUI();
    // YES shows the market badge: "maket_hk" for market 3, "market_hgt" for 6, none for other markets.
    void initUI(int64_t market, bool bShowimage);
    void setLabelValue(const NewHQRow& row, int64_t index);
    void setcontentWithStockName(const std::string& name, const std::string& code);
    CGSize getSringHeightAndWide(const std::string& text) const;
    // Price and change back to white boxes with the grey text.
    void resetInit();

    // The width of the name column on a screen of the given width.
    static double nameColumnWidth(double screenWidth) { return screenWidth * 0.25 + 20; }

    const std::shared_ptr<UIImageView>& m_stockMarkImage() const { return m_badge; }
    const std::shared_ptr<UIView>& m_backgroundView() const { return m_nameBackground; }
    const std::shared_ptr<UILabel>& m_stockName() const { return m_name; }
    const std::shared_ptr<UILabel>& m_stockCode() const { return m_code; }
    const std::shared_ptr<UILabel>& m_nowPrice() const { return m_price; }
    const std::shared_ptr<UILabel>& m_changeData() const { return m_change; }

private:
    std::shared_ptr<UIImageView> m_badge;
    std::shared_ptr<UIView> m_nameBackground;
    std::shared_ptr<UILabel> m_name;
    std::shared_ptr<UILabel> m_code;
    std::shared_ptr<UILabel> m_price;
    std::shared_ptr<UILabel> m_change;
};
