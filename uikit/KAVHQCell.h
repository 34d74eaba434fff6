#pragma once
// A row of views in fixed columns (margin screens): given the views and the column widths, it spreads the
// spare width evenly between the columns, centres buttons in theirs and stretches other views to theirs.
#include "platform/ui/UITableViewCell.h"

#include <memory>
#include <string>
#include <vector>

class KAVHQCell : public UITableViewCell {
public:
    KAVHQCell(UITableViewCellStyle style, std::string reuseIdentifier);
    // Starts laid out, without widths.
    KAVHQCell(const CGRect& frame, std::string reuseIdentifier);

    // Replaces the row's views by the first min(items, widths) items, to be laid out once.
    void loadItems(const std::vector<std::shared_ptr<UIView>>& items, const std::vector<double>& widthArray);
    const std::vector<double>& widthArray() const { return m_widthArray; }
    bool isLayoutOK() const { return m_isLayoutOK; }

    void layoutSubviews() override;

private:
    std::vector<double> m_widthArray;
    bool m_isLayoutOK { false };
};
