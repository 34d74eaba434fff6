/*
 * Keeps the title, colours and pictures of a button in one map per property, keyed by the control
 * state's bits. The setters, a state change and a tint change lead to refreshContent, which looks
 * up the values for the current state, hands them to the label and picture view and asks for
 * layout and drawing. layoutSubviews then places those two views, while the background picture has
 * no view and is painted by drawRect. Measuring and layout both rely on titleSize, so the label
 * must have its text and font first.
 */
#include "platform/ui/UIButton.h"

#include "platform/graphics/CGContext.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <algorithm>
#include <cmath>

UIButton::UIButton(UIButtonType type)
    : UIButton(CGRectZero, type)
{
}

UIButton::UIButton(const CGRect& frame, UIButtonType type)
    : UIControl(frame)
    , m_type(type)
{
    setOpaque(false);
    m_imageView = std::make_shared<UIImageView>();
    m_imageView->setContentMode(UIViewContentMode::Center);
    m_imageView->setHidden(true);
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::systemFontOfSize(15));
    m_titleLabel->setTextAlignment(NSTextAlignmentCenter);
    m_titleLabel->setLineBreakMode(NSLineBreakByTruncatingMiddle);
    m_titleLabel->setHidden(true);
    addSubview(m_imageView);
    addSubview(m_titleLabel);
}

std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type)
{
    return std::make_shared<UIButton>(type);
}

// Falls back straight to the normal state, never to a part of a combination: for highlighted and
// selected (1 | 4 = 5), a value set just for selected (4) is passed over in favour of the one
// under 0. The pointer leads into the map, so it is good only until that entry is changed or
// erased.
template<typename T>
const T* UIButton::lookup(const std::map<unsigned, T>& values, unsigned state)
{
    // A state without its own value, combined states included, shows the normal state's.
    if (auto it = values.find(state); it != values.end())
        return &it->second;
    if (auto it = values.find(UIControlStateNormal); it != values.end())
        return &it->second;
    return nullptr;
}

// Null here while lookup finds something means that the value shown is borrowed from the normal
// state; the dimming and darkening of pictures depend on that difference.
template<typename T>
const T* UIButton::exact(const std::map<unsigned, T>& values, unsigned state)
{
    auto it = values.find(state);
    return it == values.end() ? nullptr : &it->second;
}

void UIButton::setTitle(const std::string& title, unsigned state)
{
    // An empty title is stored like any other, so that state shows no text instead of falling back
    // to the normal title.
    m_titles[state] = title;
    refreshContent();
}

void UIButton::setTitleColor(const UIColor& color, unsigned state)
{
    m_titleColors[state] = color;
    refreshContent();
}

void UIButton::setTitleShadowColor(const UIColor& color, unsigned state)
{
    m_titleShadowColors[state] = color;
    refreshContent();
}

void UIButton::setImage(std::shared_ptr<UIImage> image, unsigned state)
{
    // Null erases the entry instead of being stored, since lookup would find a stored null and the
    // normal state's picture would no longer show through.
    if (image)
        m_images[state] = std::move(image);
    else
        m_images.erase(state);
    refreshContent();
}

void UIButton::setBackgroundImage(std::shared_ptr<UIImage> image, unsigned state)
{
    if (image)
        m_backgroundImages[state] = std::move(image);
    else
        m_backgroundImages.erase(state);
    refreshContent();
}

void UIButton::setAttributedTitle(std::optional<NSAttributedString> title, unsigned state)
{
    if (title)
        m_attributedTitles[state] = std::move(*title);
    else
        m_attributedTitles.erase(state);
    refreshContent();
}

std::optional<std::string> UIButton::titleForState(unsigned state) const
{
    if (auto* title = lookup(m_titles, state))
        return *title;
    return std::nullopt;
}

std::optional<UIColor> UIButton::titleColorForState(unsigned state) const
{
    if (auto* color = lookup(m_titleColors, state))
        return *color;
    return std::nullopt;
}

std::shared_ptr<UIImage> UIButton::imageForState(unsigned state) const
{
    auto* image = lookup(m_images, state);
    return image ? *image : nullptr;
}

std::shared_ptr<UIImage> UIButton::backgroundImageForState(unsigned state) const
{
    auto* image = lookup(m_backgroundImages, state);
    return image ? *image : nullptr;
}

std::string UIButton::currentTitle() const
{
    // The attributed title goes through its own fallback first, so one set for the normal state
    // beats a plain title set for the current state.
    if (auto attributed = currentAttributedTitle())
        return attributed->string();
    auto* title = lookup(m_titles, state());
    return title ? *title : std::string();
}

UIColor UIButton::currentTitleColor() const
{
    unsigned s = state();
    // A colour found here, even the normal state's, also rules out the grey for disabled and the
    // tint below. The dimming scales the colour's own alpha: 0.5 becomes 0.1.
    if (auto* color = lookup(m_titleColors, s)) {
        // An explicit colour for the exact state wins; a system button still dims while pressed.
        if (m_type != UIButtonType::Custom && (s & UIControlStateHighlighted) && !m_titleColors.count(s))
            return color->colorWithAlphaComponent(color->alpha() * 0.2);
        return *color;
    }
    if (m_type == UIButtonType::Custom)
        return UIColor::whiteColor();
    // Tested before the highlight, so a state with both bits shows grey.
    if (s & UIControlStateDisabled)
        return UIColor::colorWithWhite(0.56, 1);
    UIColor tint = tintColor();
    // The tint's alpha is replaced by 0.2, not multiplied as for a set colour above.
    if (s & UIControlStateHighlighted)
        return tint.colorWithAlphaComponent(0.2);
    return tint;
}

std::shared_ptr<UIImage> UIButton::currentImage() const
{
    auto* image = lookup(m_images, state());
    return image ? *image : nullptr;
}

std::shared_ptr<UIImage> UIButton::currentBackgroundImage() const
{
    auto* image = lookup(m_backgroundImages, state());
    return image ? *image : nullptr;
}

std::optional<NSAttributedString> UIButton::currentAttributedTitle() const
{
    auto* title = lookup(m_attributedTitles, state());
    if (!title)
        return std::nullopt;
    return *title;
}

std::shared_ptr<UILabel> UIButton::titleLabel()
{
    return m_titleLabel;
}

std::shared_ptr<UIImageView> UIButton::imageView()
{
    return m_imageView;
}

void UIButton::stateDidChange()
{
    // Stands in for the base version, whose request to redraw is made at the end of
    // refreshContent.
    refreshContent();
}

void UIButton::refreshContent()
{
    if (auto attributed = currentAttributedTitle())
        m_titleLabel->setAttributedText(*attributed);
    else
        m_titleLabel->setText(currentTitle());
    m_titleLabel->setTextColor(currentTitleColor());
    if (auto* shadow = lookup(m_titleShadowColors, state()))
        m_titleLabel->setShadowColor(*shadow);
    m_titleLabel->setHidden(m_titleLabel->text().empty());
    auto image = currentImage();
    m_imageView->setImage(image);
    m_imageView->setHidden(!image);
    // Only a borrowed picture is dimmed. With pictures for normal and disabled (2), a disabled and
    // selected button (6) has none of its own, so it shows the normal one at half alpha. The alpha
    // is written on each refresh, so it returns to 1 once the button is enabled.
    bool dim = !isEnabled() && m_adjustsImageWhenDisabled && image && !exact(m_images, state());
    m_imageView->setAlpha(dim ? 0.5 : 1);
    setNeedsLayout();
    setNeedsDisplay();
}

CGSize UIButton::titleSize() const
{
    if (m_titleLabel->text().empty())
        return CGSizeZero;
    return m_titleLabel->sizeThatFits(CGSizeMake(0, 0));
}

// Ignores the proposed size. A 20 by 20 picture, a 50.3 by 18 title and content insets of 10 left
// and right give 90.3 by 20, returned as 91 by 30 for a system button. Title and image insets
// don't count, although layoutSubviews takes the title insets off the title's room.
CGSize UIButton::sizeThatFits(CGSize) const
{
    auto image = currentImage();
    CGSize imageSize = image ? image->size() : CGSizeZero;
    CGSize title = titleSize();
    double w = imageSize.width + title.width + m_contentEdgeInsets.left + m_contentEdgeInsets.right;
    double h = std::max(imageSize.height, title.height) + m_contentEdgeInsets.top + m_contentEdgeInsets.bottom;
    if (auto background = currentBackgroundImage()) {
        w = std::max(w, background->size().width);
        h = std::max(h, background->size().height);
    }
    if (m_type != UIButtonType::Custom)
        h = std::max(h, 30.0);
    // Rounded up so that a fractional title width still fits in the result.
    return CGSizeMake(std::ceil(w), std::ceil(h));
}

void UIButton::layoutSubviews()
{
    CGRect content = UIEdgeInsetsInsetRect(bounds(), m_contentEdgeInsets);
    auto image = currentImage();
    CGSize imageSize = image ? image->size() : CGSizeZero;
    CGSize title = titleSize();
    // The picture takes its width first and the title gets the rest, held at zero when nothing is
    // left. In a content 80 wide starting at 10, a 20 wide picture leaves 60; a title of 50 makes
    // the pair 70 wide, so centring starts it at 15 and the title at 35.
    double availableForTitle = std::max(0.0, content.size.width - imageSize.width - m_titleEdgeInsets.left - m_titleEdgeInsets.right);
    title.width = std::min(title.width, availableForTitle);
    title.height = std::min(title.height, std::max(0.0, content.size.height - m_titleEdgeInsets.top - m_titleEdgeInsets.bottom));
    if (contentHorizontalAlignment() == UIControlContentHorizontalAlignment::Fill)
        title.width = availableForTitle;
    double total = imageSize.width + title.width;

    double x;
    switch (contentHorizontalAlignment()) {
    case UIControlContentHorizontalAlignment::Left:
    case UIControlContentHorizontalAlignment::Fill: x = content.origin.x; break;
    case UIControlContentHorizontalAlignment::Right: x = CGRectGetMaxX(content) - total; break;
    default: x = content.origin.x + (content.size.width - total) / 2; break;
    }
    // Takes the left edge from the caller and works out the vertical position itself. The size is
    // a copy, so stretching it for Fill leaves the caller's value alone.
    auto place = [&](CGSize size, double left, const UIEdgeInsets& insets) {
        double y;
        switch (contentVerticalAlignment()) {
        case UIControlContentVerticalAlignment::Top: y = content.origin.y; break;
        case UIControlContentVerticalAlignment::Bottom: y = CGRectGetMaxY(content) - size.height; break;
        case UIControlContentVerticalAlignment::Fill: y = content.origin.y, size.height = content.size.height; break;
        default: y = content.origin.y + (content.size.height - size.height) / 2; break;
        }
        bool centred = contentHorizontalAlignment() == UIControlContentHorizontalAlignment::Center;
        // When centred, a left inset of 10 and a right one of 0 move the view by 5; aligned left
        // or right, the inset on that side counts in full. The vertical shift is half the
        // difference for each alignment.
        double dx = centred ? (insets.left - insets.right) / 2
            : contentHorizontalAlignment() == UIControlContentHorizontalAlignment::Right ? -insets.right : insets.left;
        double dy = (insets.top - insets.bottom) / 2;
        return CGRectMake(left + dx, y + dy, size.width, size.height);
    };
    // The picture stays inside its effective rectangle, the content less the image insets: shrunk to fit
    // it and moved into it.
    CGRect picture = place(imageSize, x, m_imageEdgeInsets);
    CGRect limit = UIEdgeInsetsInsetRect(content, m_imageEdgeInsets);
    // std::clamp needs a lower bound no greater than the upper one. Cutting the size first ensures
    // that, and a rectangle without area is skipped. With a limit 20 wide from 12, a 30 wide
    // picture is cut to 20 and can only sit at 12.
    if (limit.size.width > 0 && limit.size.height > 0) {
        picture.size.width = std::min(picture.size.width, limit.size.width);
        picture.size.height = std::min(picture.size.height, limit.size.height);
        picture.origin.x = std::clamp(picture.origin.x, limit.origin.x, CGRectGetMaxX(limit) - picture.size.width);
        picture.origin.y = std::clamp(picture.origin.y, limit.origin.y, CGRectGetMaxY(limit) - picture.size.height);
    }
    m_imageView->setFrame(picture);
    // Uses the picture's full width, so shrinking or moving the picture doesn't shift the title.
    m_titleLabel->setFrame(place(title, x + imageSize.width, m_titleEdgeInsets));
}

void UIButton::drawRect(CGContext& context)
{
    if (auto background = currentBackgroundImage()) {
        bool own = exact(m_backgroundImages, state()) != nullptr;
        double alpha = (!isEnabled() && m_adjustsImageWhenDisabled && !own) ? 0.5 : 1;
        background->drawInRect(context, bounds(), alpha);
        // A pressed custom button without a pressed picture darkens its picture.
        if (isHighlighted() && m_adjustsImageWhenHighlighted && !own) {
            // The saved state keeps the dark fill colour from leaking into later drawing. The fill
            // follows the layer's corner radius, and the button type plays no part.
            context.saveGState();
            context.setFillColor(UIColor::colorWithWhite(0, 0.25));
            context.addRoundedRect(bounds(), layer().cornerRadius());
            context.fillPath();
            context.restoreGState();
        }
    }
}
