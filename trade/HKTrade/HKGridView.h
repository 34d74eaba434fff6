#pragma once
// A plain grid of labels with light grey rules: a title row on grey, then data rows appended one by one,
// each cell as wide as the row's own count allows, in a vertical scroll view. Main thread only.
#include "platform/ui/UIView.h"

#include <memory>
#include <string>
#include <vector>

class UIScrollView;

class HKGridView : public UIView {
public:
    static constexpr double kRowHeight = 40;

    using UIView::UIView;

    // A new grid with its title row (the row count is not used).
    void creatInitGird(const std::vector<std::string>& titles, int64_t rows);
    // Appends one data row.
    void loadContent(const std::vector<std::string>& values);

    const std::shared_ptr<UIScrollView>& scrollView() const { return m_gridView; }
    double rowOffset() const { return m_offY; }
    // The texts of the rows shown, the title row first.
    std::vector<std::vector<std::string>> rowTexts() const;

private:
    void addRow(const std::vector<std::string>& texts, double y, bool title);

    std::shared_ptr<UIScrollView> m_gridView;
    double m_offY { 0 };
};
