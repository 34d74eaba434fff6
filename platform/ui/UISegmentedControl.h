#pragma once
// A row of joined buttons of which one is chosen: titles or pictures, drawn in the tint colour (the
// chosen segment filled, its title white). A tap on another segment chooses it and sends
// UIControlEventValueChanged; a momentary control lights the tapped segment only while pressed.
// Choosing in code sends nothing. Main thread only.
#include "platform/graphics/NSAttributedString.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIControl.h"

#include <memory>
#include <string>
#include <vector>

class UILabel;
class UIImageView;

inline constexpr int UISegmentedControlNoSegment = -1;

class UISegmentedControl : public UIControl {
public:
    static constexpr double kDefaultHeight = 29;

    UISegmentedControl();
    explicit UISegmentedControl(const std::vector<std::string>& items);
    explicit UISegmentedControl(const CGRect& frame);

    int numberOfSegments() const { return static_cast<int>(m_segments.size()); }
    int selectedSegmentIndex() const { return m_selected; }
    // UISegmentedControlNoSegment clears the choice; an index out of range is ignored.
    void setSelectedSegmentIndex(int index);
    bool isMomentary() const { return m_momentary; }
    void setMomentary(bool on) { m_momentary = on; }

    void insertSegmentWithTitle(const std::string& title, int index, bool animated = false);
    void insertSegmentWithImage(std::shared_ptr<UIImage> image, int index, bool animated = false);
    void removeSegmentAtIndex(int index, bool animated = false);
    void removeAllSegments();
    void setTitle(const std::string& title, int segment);
    std::string titleForSegmentAtIndex(int segment) const;
    void setImage(std::shared_ptr<UIImage> image, int segment);
    std::shared_ptr<UIImage> imageForSegmentAtIndex(int segment) const;
    using UIControl::setEnabled;
    void setEnabled(bool enabled, int segment);
    bool isEnabledForSegmentAtIndex(int segment) const;
    // 0 shares the width with the other automatic segments.
    void setWidth(double width, int segment);
    double widthForSegmentAtIndex(int segment) const;
    // Font and colour of the titles in a state (normal or selected).
    void setTitleTextAttributes(const TextAttributes& attributes, unsigned state);

    // The segment under a point of this view, or UISegmentedControlNoSegment.
    int segmentAtPoint(CGPoint point) const;

    void layoutSubviews() override;
    void drawRect(CGContext& context) override;
    CGSize sizeThatFits(CGSize size) const override;
    void tintColorDidChange() override { setNeedsLayout(); setNeedsDisplay(); }

    bool beginTrackingWithTouch(UITouch& touch, UIEvent* event) override;
    bool continueTrackingWithTouch(UITouch& touch, UIEvent* event) override;
    void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;
    void cancelTrackingWithEvent(UIEvent* event) override;

private:
    struct Segment {
        std::string title;
        std::shared_ptr<UIImage> image;
        bool enabled { true };
        double width { 0 };
        std::shared_ptr<UILabel> label;
        std::shared_ptr<UIImageView> imageView;
    };
    void insertSegment(Segment segment, int index);
    std::vector<CGRect> segmentRects() const;
    void changed();
    // Whether the segment is drawn as the chosen one (a momentary control shows none).
    bool shown(int index) const { return !m_momentary && index == m_selected; }

    std::vector<Segment> m_segments;
    int m_selected { UISegmentedControlNoSegment };
    int m_pressed { UISegmentedControlNoSegment };
    bool m_momentary { false };
    TextAttributes m_normalAttributes;
    TextAttributes m_selectedAttributes;
};
