#pragma once
// A form row holding one text view, inset 8 points on every side; the row is the text view's delegate.
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITextView.h"

#include <memory>
#include <string>

class CellTextView : public UITableViewCell, public UITextViewDelegate {
public:
    explicit CellTextView(const CGRect& frame, std::string reuseIdentifier = {});
    ~CellTextView() override;

    const std::shared_ptr<UITextView>& view() const { return m_view; }
    // Hosts the text view, becomes its delegate and lays out at once.
    void setView(std::shared_ptr<UITextView> view);

    void layoutSubviews() override;

private:
    std::shared_ptr<UITextView> m_view;
};
