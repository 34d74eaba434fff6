#pragma once
// A spinning-wheel chooser: one wheel (component) per column, each a list of rows with a title or a
// view from the delegate, the chosen row resting in the band across the middle. A wheel turned by a
// finger (dragged or tapped on another row) settles on a row and tells the delegate; selecting in code
// does not. Only the rows in sight have views. Main thread only.
#include "platform/graphics/NSAttributedString.h"
#include "platform/ui/UIView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIPickerView;
class UIPickerComponentView;

// A width or row height that means "the picker's own".
inline constexpr double UIPickerViewAutomaticDimension = -1;

class UIPickerViewDataSource {
public:
    virtual ~UIPickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(UIPickerView& pickerView) { return 0; }
    virtual int numberOfRowsInComponent(UIPickerView& pickerView, int component) { return 0; }
};

// Every operation has the platform's default answer.
class UIPickerViewDelegate {
public:
    virtual ~UIPickerViewDelegate() = default;
    virtual double widthForComponent(UIPickerView& pickerView, int component) { return UIPickerViewAutomaticDimension; }
    virtual double rowHeightForComponent(UIPickerView& pickerView, int component) { return UIPickerViewAutomaticDimension; }
    // Empty: the row shows no text.
    virtual std::string titleForRow(UIPickerView& pickerView, int row, int component) { return {}; }
    // When given, shown instead of the title.
    virtual std::optional<NSAttributedString> attributedTitleForRow(UIPickerView& pickerView, int row, int component) { return std::nullopt; }
    // A view for the row (the reusing view is one that scrolled out of sight, or null); null: the title.
    virtual std::shared_ptr<UIView> viewForRow(UIPickerView& pickerView, int row, int component, std::shared_ptr<UIView> reusingView) { return nullptr; }
    virtual void didSelectRow(UIPickerView& pickerView, int row, int component) { }
};

class UIPickerView : public UIView {
public:
    static constexpr double kDefaultHeight = 216;
    static constexpr double kDefaultRowHeight = 32;

    UIPickerView();
    explicit UIPickerView(const CGRect& frame);
    ~UIPickerView() override;

    std::shared_ptr<UIPickerViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<UIPickerViewDataSource> dataSource);
    std::shared_ptr<UIPickerViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<UIPickerViewDelegate> delegate);
    // The band lines are always drawn, as on the phone; kept for the screens that set it.
    bool showsSelectionIndicator() const { return m_showsSelectionIndicator; }
    void setShowsSelectionIndicator(bool on) { m_showsSelectionIndicator = on; }

    int numberOfComponents();
    int numberOfRowsInComponent(int component);
    // Width and height of the rows of a component.
    CGSize rowSizeForComponent(int component);

    // Asks the data source and delegate again; selected rows are kept where they still exist.
    void reloadAllComponents();
    void reloadComponent(int component);

    // Turns the wheel to the row (clamped to the rows there are); the delegate is not told.
    void selectRow(int row, int component, bool animated);
    // The row in the band, or -1 when the component has no rows.
    int selectedRowInComponent(int component) const;
    // The view showing the row now (a label for titled rows), or null when it is out of sight.
    std::shared_ptr<UIView> viewForRow(int row, int component) const;

    // The wheel of a component (for hosts and tests that turn it by a finger).
    std::shared_ptr<UIView> componentView(int component) const;

    void layoutSubviews() override;
    void drawRect(CGContext& context) override;
    CGSize sizeThatFits(CGSize size) const override { return CGSizeMake(size.width, kDefaultHeight); }

private:
    friend class UIPickerComponentView;
    void rebuildComponents();
    // The data source is asked when the wheels are first needed (laid out, turned or read), as on the
    // phone, so what its answers depend on (the picker's tag) may be set after it.
    void loadIfNeeded() const;
    // A wheel the user turned settled on a row.
    void userSelected(int row, int component);

    std::weak_ptr<UIPickerViewDataSource> m_dataSource;
    std::weak_ptr<UIPickerViewDelegate> m_delegate;
    bool m_showsSelectionIndicator { false };
    mutable bool m_needsReload { true };
    std::vector<std::shared_ptr<UIPickerComponentView>> m_components;
};
