#pragma once
// One row of the stock finder: an optional market badge, the code and the name. Main thread only.
#include "platform/ui/UITableViewCell.h"

#include <memory>
#include <string>

class UIImage;
class UIImageView;
class KAVStock;
class UILabel;

class RMQTStockFinderTableViewCell : public UITableViewCell {
public:
    explicit RMQTStockFinderTableViewCell(const std::string& reuseIdentifier = {});

    // Builds the row's content: the badge (none for null), the code and the name.
    void setStockimage(std::shared_ptr<UIImage> badge, const std::string& code, const std::string& name);
    // The same for a search result: "maket_hk" for Hong Kong, "market_hgt" for the connect market; a result
    // without a code leaves the row empty. True when the row was filled.
    bool setStock(const KAVStock& stock);

    const std::shared_ptr<UILabel>& m_lblStockCode() const { return m_code; }
    const std::shared_ptr<UILabel>& m_lblStockName() const { return m_name; }
    const std::shared_ptr<UIImageView>& badgeView() const { return m_badge; }

private:
    std::shared_ptr<UILabel> m_code;
    std::shared_ptr<UILabel> m_name;
    std::shared_ptr<UIImageView> m_badge;
};
