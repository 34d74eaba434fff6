/*
 * Shows the last navigation item of a list as a bar, rebuilding the views at each layout. Changes
 * to the items go through setItems, which moves the observer link from the old items to the new
 * and asks for layout; layoutSubviews then calls rebuild, which places the left side, the right
 * side and finally the title in what is left between them. Looks are read through getters that try
 * the bar's own value first and then the shared appearance, except for the item tint. drawRect
 * paints just the background and the line under the bar.
 */
#include "platform/ui/UINavigationBar.h"

#include "platform/graphics/CGContext.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

#include <algorithm>

namespace {
// Space between the bar's edges and its outermost items, and between neighbouring items.
constexpr double kEdgeMargin = 16;
constexpr double kItemSpacing = 8;

UINavigationBarAppearance& sharedAppearance()
{
    static UINavigationBarAppearance appearance;
    return appearance;
}
}

UINavigationBar::UINavigationBar()
    : UINavigationBar(CGRectMake(0, 0, 320, kHeight))
{
}

UINavigationBar::UINavigationBar(const CGRect& frame)
    : UIView(frame)
{
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
}

UINavigationBar::~UINavigationBar()
{
    // The items are shared and may outlive the bar, so they must not keep a pointer to it.
    observeItems(false);
}

UINavigationBarAppearance& UINavigationBar::appearance()
{
    return sharedAppearance();
}

void UINavigationBar::resetAppearanceForTesting()
{
    sharedAppearance() = {};
}

void UINavigationBar::observeItems(bool on)
{
    for (auto& item : m_items) {
        // An item may have been given to another bar meanwhile; its observer is cleared only if it
        // is still this one.
        if (on)
            item->setObserver(this);
        else if (item->observer() == this)
            item->setObserver(nullptr);
    }
}

void UINavigationBar::setItems(std::vector<std::shared_ptr<UINavigationItem>> items, bool)
{
    // The old items are let go before the list is replaced, as observeItems walks m_items. An item
    // in both lists is simply hooked up again.
    observeItems(false);
    m_items = std::move(items);
    observeItems(true);
    setNeedsLayout();
}

void UINavigationBar::pushNavigationItem(std::shared_ptr<UINavigationItem> item, bool animated)
{
    if (!item)
        return;
    // Keeps the bar alive while the delegate runs, since a callback may drop the last other
    // reference. For a bar not owned by a shared_ptr the lock gives null and does no harm.
    auto keep = weak_from_this().lock();
    if (auto d = delegate(); d && !d->shouldPushItem(*this, *item))
        return;
    // Works on a copy: setItems still needs the old m_items to unhook their observers.
    auto items = m_items;
    items.push_back(item);
    setItems(std::move(items), animated);
    if (auto d = delegate())
        d->didPushItem(*this, *item);
}

std::shared_ptr<UINavigationItem> UINavigationBar::popNavigationItemAnimated(bool animated)
{
    // This reference keeps the item alive after it leaves the list, for didPopItem and for the
    // caller.
    auto top = topItem();
    if (!top)
        return nullptr;
    auto keep = weak_from_this().lock();
    if (auto d = delegate(); d && !d->shouldPopItem(*this, *top))
        return nullptr;
    auto items = m_items;
    items.pop_back();
    setItems(std::move(items), animated);
    if (auto d = delegate())
        d->didPopItem(*this, *top);
    return top;
}

std::shared_ptr<UIImage> UINavigationBar::backgroundImage() const
{
    // The optional tells whether the bar has its own value, and the pointer inside may still be
    // null. A bar given a null picture therefore shows none, even when the shared appearance has
    // one.
    if (m_own.backgroundImage)
        return *m_own.backgroundImage;
    return sharedAppearance().backgroundImage.value_or(nullptr);
}

void UINavigationBar::setBackgroundImage(std::shared_ptr<UIImage> image)
{
    m_own.backgroundImage = image;
    // Any picture turns translucency off; passing null does not turn it back on.
    if (image)
        m_translucent = false;
    setNeedsLayout();
    // The stack's content moves below an opaque bar.
    if (superview())
        superview()->setNeedsLayout();
}

void UINavigationBar::setTranslucent(bool translucent)
{
    m_translucent = translucent;
    setNeedsLayout();
    if (superview())
        superview()->setNeedsLayout();
}

std::shared_ptr<UIImage> UINavigationBar::shadowImage() const
{
    if (m_own.shadowImage)
        return *m_own.shadowImage;
    return sharedAppearance().shadowImage.value_or(nullptr);
}

void UINavigationBar::setShadowImage(std::shared_ptr<UIImage> image)
{
    m_own.shadowImage = std::move(image);
    setNeedsDisplay();
}

TextAttributes UINavigationBar::titleTextAttributes() const
{
    // The bar's own attributes replace the shared ones as a whole. If they hold a font but no
    // colour, the colour falls back to the bar style's, not to the shared one.
    if (m_own.titleTextAttributes)
        return *m_own.titleTextAttributes;
    return sharedAppearance().titleTextAttributes.value_or(TextAttributes {});
}

void UINavigationBar::setTitleTextAttributes(const TextAttributes& attributes)
{
    m_own.titleTextAttributes = attributes;
    setNeedsLayout();
}

std::optional<UIColor> UINavigationBar::barTintColor() const
{
    if (m_own.barTintColor)
        return m_own.barTintColor;
    return sharedAppearance().barTintColor;
}

void UINavigationBar::setBarTintColor(std::optional<UIColor> color)
{
    m_own.barTintColor = std::move(color);
    setNeedsDisplay();
}

UIColor UINavigationBar::barItemTintColor() const
{
    // Here the shared value comes first: it overrides both the bar style and the view's own tint.
    if (sharedAppearance().tintColor)
        return *sharedAppearance().tintColor;
    return m_barStyle == UIBarStyle::Black ? UIColor::whiteColor() : tintColor();
}

std::shared_ptr<UIView> UINavigationBar::viewForItem(const std::shared_ptr<UIBarButtonItem>& item)
{
    if (item->customView())
        return item->customView();
    // Reusing the button keeps the same view for an item from one layout to the next, although
    // rebuild takes it out of the bar and adds it again.
    for (auto& [built, view] : m_builtButtons) {
        if (built == item)
            return view;
    }
    auto button = UIBarButtonItem::makeButton(item, barItemTintColor());
    m_builtButtons.emplace_back(item, button);
    return button;
}

void UINavigationBar::layoutSubviews()
{
    rebuild();
}

void UINavigationBar::rebuild()
{
    for (auto& view : m_itemViews)
        view->removeFromSuperview();
    m_itemViews.clear();
    m_titleLabel.reset();
    m_backButton.reset();
    // Buttons built for items no longer shown are dropped.
    auto top = topItem();
    // Without a top item the whole cache goes; otherwise a button stays while its item is among
    // the top item's left or right ones.
    std::erase_if(m_builtButtons, [&](const auto& entry) {
        if (!top)
            return true;
        auto& l = top->leftBarButtonItems();
        auto& r = top->rightBarButtonItems();
        return std::find(l.begin(), l.end(), entry.first) == l.end() && std::find(r.begin(), r.end(), entry.first) == r.end();
    });
    if (!top)
        return;

    double width = bounds().size.width;
    double height = bounds().size.height;
    auto centreY = [height](double h) { return (height - h) / 2; };

    // Left side: the back button (unless replaced by left items), then the left items.
    double left = kEdgeMargin;
    auto back = backItem();
    // Left items take the place of the back button unless the top item asks for both.
    bool showBack = back && !top->hidesBackButton() && (top->leftBarButtonItems().empty() || top->leftItemsSupplementBackButton());
    if (showBack) {
        std::string backTitle;
        // The title comes from the item below, the one the button leads to: its back item's title
        // first, then its own title, then a fixed word.
        if (back->backBarButtonItem())
            backTitle = back->backBarButtonItem()->title();
        else
            backTitle = back->title().empty() ? "返回" : back->title();
        m_backButton = UIButton::buttonWithType(UIButtonType::System);
        m_backButton->setTintColor(barItemTintColor());
        m_backButton->setTitle("‹ " + backTitle, UIControlStateNormal);
        m_backButton->titleLabel()->setFont(UIFont::systemFontOfSize(17));
        m_backButton->addTarget(UIControl::Action(lifetimeToken(), [this](UIControl*) {
            if (m_backAction)
                m_backAction();
            else
                popNavigationItemAnimated(true);
        }),
            UIControlEventTouchUpInside);
        m_backButton->sizeToFit();
        CGSize size = m_backButton->bounds().size;
        // A long title may take a third of the bar at most, about 106 points of 320.
        size.width = std::min(size.width, width / 3);
        m_backButton->setFrame(CGRectMake(8, centreY(size.height), size.width, size.height));
        addSubview(m_backButton);
        m_itemViews.push_back(m_backButton);
        left = CGRectGetMaxX(m_backButton->frame()) + kItemSpacing;
    }
    double x = left;
    for (auto& item : top->leftBarButtonItems()) {
        if (item->isSpace()) {
            // A space moves the next item by its own width alone, without the gap added after a
            // real item.
            x += item->width();
            continue;
        }
        auto view = viewForItem(item);
        CGSize size = view->bounds().size;
        view->setFrame(CGRectMake(x, centreY(size.height), size.width, size.height));
        addSubview(view);
        m_itemViews.push_back(view);
        x += size.width + kItemSpacing;
    }
    // Stays at least at the starting edge, should a space of negative width have pulled x back
    // past it.
    double leftEdge = std::max(left, x);

    // Right side, from the edge inwards.
    x = width - kEdgeMargin;
    // The first item in the list ends up outermost. x is the right edge still free, so the width
    // is taken off before the view is placed.
    for (auto& item : top->rightBarButtonItems()) {
        if (item->isSpace()) {
            x -= item->width();
            continue;
        }
        auto view = viewForItem(item);
        CGSize size = view->bounds().size;
        x -= size.width;
        view->setFrame(CGRectMake(x, centreY(size.height), size.width, size.height));
        addSubview(view);
        m_itemViews.push_back(view);
        x -= kItemSpacing;
    }
    double rightEdge = std::min(width - kEdgeMargin, x);

    // The title in the middle of the bar, moved or narrowed to stay clear of the items.
    std::shared_ptr<UIView> titleView = top->titleView();
    if (!titleView) {
        TextAttributes attributes = titleTextAttributes();
        m_titleLabel = std::make_shared<UILabel>();
        m_titleLabel->setText(top->title());
        m_titleLabel->setFont(attributes.font.value_or(UIFont::boldSystemFontOfSize(17)));
        m_titleLabel->setTextColor(attributes.foregroundColor.value_or(m_barStyle == UIBarStyle::Black ? UIColor::whiteColor() : UIColor::blackColor()));
        m_titleLabel->setTextAlignment(NSTextAlignmentCenter);
        m_titleLabel->sizeToFit();
        titleView = m_titleLabel;
    }
    CGSize size = titleView->bounds().size;
    double available = std::max(0.0, rightEdge - leftEdge);
    size.width = std::min(size.width, available);
    double tx = (width - size.width) / 2;
    // Centred in the whole bar first, then pushed aside. In a bar of 320 with edges at 100 and
    // 304, a title 200 wide would start at 60 and is moved to 100. The inner maximum keeps the
    // upper bound from falling below the lower one, which std::clamp requires.
    tx = std::clamp(tx, leftEdge, std::max(leftEdge, rightEdge - size.width));
    titleView->setFrame(CGRectMake(tx, centreY(size.height), size.width, size.height));
    // Goes in at the bottom, so the items stay above the title.
    insertSubview(titleView, 0);
    m_itemViews.push_back(titleView);
}

void UINavigationBar::drawRect(CGContext& context)
{
    // With an extension of 20 the area runs from -20 and is 64 high for a 44-point bar, so it
    // reaches above the bounds.
    CGRect area = CGRectMake(0, -m_backgroundExtension, bounds().size.width, bounds().size.height + m_backgroundExtension);
    if (auto image = backgroundImage()) {
        image->drawInRect(context, area);
    } else {
        UIColor fill = barTintColor().value_or(m_barStyle == UIBarStyle::Black ? UIColor::colorWithWhite(0.1, m_translucent ? 0.9 : 1)
                                                                               : UIColor::colorWithWhite(0.97, m_translucent ? 0.94 : 1));
        context.setFillColor(fill);
        context.fillRect(area);
    }
    // The hairline under the bar, unless a shadow picture replaces it (an empty one hides it).
    CGRect line = CGRectMake(0, bounds().size.height, bounds().size.width, 0.5);
    // Asks whether a shadow was set, not whether there is a picture: a null one also suppresses
    // the hairline. With none set, a background picture does so too.
    if (m_own.shadowImage || sharedAppearance().shadowImage) {
        if (auto shadow = shadowImage(); shadow && shadow->size().height > 0 && shadow->size().width > 0)
            shadow->drawInRect(context, CGRectMake(0, bounds().size.height, bounds().size.width, shadow->size().height));
    } else if (!backgroundImage()) {
        context.setFillColor(UIColor::colorWithWhite(0, 0.3));
        context.fillRect(line);
    }
}
