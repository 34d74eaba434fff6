#pragma once
// Shows a picture within its bounds according to its content mode (scaled to fill by default), or its
// highlighted picture while highlighted. Takes no touches unless switched on.
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIView.h"

#include <memory>

class UIImageView : public UIView {
public:
    UIImageView();
    explicit UIImageView(const CGRect& frame);
    // Sized to the picture.
    explicit UIImageView(std::shared_ptr<UIImage> image, std::shared_ptr<UIImage> highlightedImage = nullptr);

    const std::shared_ptr<UIImage>& image() const { return m_image; }
    void setImage(std::shared_ptr<UIImage> image);
    const std::shared_ptr<UIImage>& highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(std::shared_ptr<UIImage> image);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    // The picture shown now.
    std::shared_ptr<UIImage> displayedImage() const;

    // Where the picture lands within the bounds under the content mode.
    static CGRect imageRect(CGSize imageSize, const CGRect& bounds, UIViewContentMode mode);

    CGSize sizeThatFits(CGSize size) const override;
    void drawRect(CGContext& context) override;

private:
    std::shared_ptr<UIImage> m_image;
    std::shared_ptr<UIImage> m_highlightedImage;
    bool m_highlighted { false };
};
