/*
 * Builds and adjusts the pieces of a tabbed, paged F10 screen through free functions that keep no
 * state of their own; only tabBar touches something global, the boxed-style flag. A page goes into
 * the paging area and is covered by a loading layer, which dropLoading takes off again. Reply data
 * is read through the null-tolerant set helpers. The content is stacked from top to bottom by a
 * running height h, which placeNext and addCaptionedText move on, and fitToPage then matches the
 * outer view to the page.
 */
#include "stock/f10/F10PageParts.h"

#include "network/RMQTTCRS.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextView.h"
#include "stock/f10/F10Style.h"
#include "uikit/RMQTSubMenuView.h"
#include "uikit/UITextViewMeasureHeight.h"

#include <algorithm>
#include <cmath>

namespace F10PageParts {

std::shared_ptr<RMQTSubMenuView> tabBar(double width, double height, const std::vector<std::string>& titles, int titleCount,
    std::weak_ptr<SubMenuViewDelegate> delegate)
{
    // A global, not a property of this bar: nothing here sets it back, so the value outlasts the
    // call.
    g_subMenuBoxedStyle = 1;
    auto bar = std::make_shared<RMQTSubMenuView>(CGRectMake(0, 0, width, height), titles);
    bar->m_submenuView()->setBackgroundColor(UIColor::whiteColor());
    bar->m_blueLine()->setHidden(true);
    bar->resetButtonFrame(titles);
    bar->setm_flagForSetContent();
    bar->setButtonTitleColor(titleCount);
    bar->setDelegate(std::move(delegate));
    bar->setMenuHighLightIndex(0);
    return bar;
}

std::shared_ptr<UIScrollView> pagingArea(const CGRect& frame, bool bounces, std::weak_ptr<UIScrollViewDelegate> delegate)
{
    auto area = std::make_shared<UIScrollView>(frame);
    area->setPagingEnabled(true);
    area->setShowsHorizontalScrollIndicator(false);
    area->setShowsVerticalScrollIndicator(false);
    area->setBounces(bounces);
    area->setBackgroundColor(UIColor::clearColor());
    area->setDelegate(std::move(delegate));
    return area;
}

std::shared_ptr<UIView> addPage(UIScrollView& area, const CGRect& frame)
{
    auto page = std::make_shared<UIView>(frame);
    page->setBackgroundColor(UIColor::whiteColor());
    area.addSubview(page);
    return page;
}

F10Style::LoadingOverlay showLoading(UIView& page, double width, double height)
{
    // The returned overlay shares its views with the page. The caller must keep it, because
    // dropLoading needs it to stop the spinner and detach the layer.
    auto overlay = F10Style::loadingOverlay(width, height);
    page.addSubview(overlay.view);
    return overlay;
}

void dropLoading(F10Style::LoadingOverlay& overlay)
{
    overlay.remove();
    // Emptying the struct releases the views and makes a second call harmless, since remove()
    // skips null members.
    overlay = {};
}

int pageInFront(const UIScrollView& area)
{
    // The cast drops the fraction, so a page counts only once it is fully reached: at width 320,
    // offset 640 gives 2 and offset 600 gives 1. The area must have a non-zero width.
    return int(std::fabs(area.contentOffset().x) / area.frame().size.width);
}

void setPageHeight(UIView& page, double height)
{
    CGRect frame = page.frame();
    frame.size.height = height;
    page.setFrame(frame);
}

void fitToPage(UIView& view, UIScrollView& area, double tabBarHeight, std::optional<double> pageHeight)
{
    CGRect own = view.frame();
    // With a page height of 500 and a tab bar of 40 the view becomes 540 high and the paging area
    // 500. Without one the view keeps its height, and the area still gets that height less the
    // bar.
    if (pageHeight) {
        own.size.height = *pageHeight + tabBarHeight;
        view.setFrame(own);
    }
    CGRect paging = area.frame();
    paging.size.height = own.size.height - tabBarHeight;
    area.setFrame(paging);
}

std::shared_ptr<RMQTTCRS> firstSet(const Sets& sets)
{
    return sets.empty() ? nullptr : sets[0];
}

std::shared_ptr<RMQTTCRS> firstSetFromTop(const Sets& sets)
{
    auto set = firstSet(sets);
    if (set)
        set->moveToIndex(0);
    return set;
}

bool hasRows(const RMQTTCRS* set)
{
    return set && set->rowsAffected() > 0;
}

std::string fieldText(const RMQTTCRS* set, const char* field)
{
    // The row check comes first, so a null or empty set is never asked for a field; a missing
    // field also ends as an empty string.
    return hasRows(set) ? set->toStringWithFieldName(field).value_or("") : std::string();
}

void takeOff(std::shared_ptr<UIView>& view)
{
    if (view)
        view->removeFromSuperview();
    // The reset reaches the caller's own pointer, so a later moveTo or placeNext on it finds null
    // and moves nothing.
    view.reset();
}

void moveTo(const std::shared_ptr<UIView>& view, double y)
{
    if (!view)
        return;
    CGRect frame = view->frame();
    frame.origin.y = y;
    view->setFrame(frame);
}

void placeNext(const std::shared_ptr<UIView>& view, double& h, double height)
{
    moveTo(view, h);
    // Runs for a null view too: with h at 100 and height 40, h becomes 140 either way. Pass 0 when
    // a placeholder that is gone should leave no gap.
    h += height;
}

std::shared_ptr<UILabel> caption(const CGRect& frame, const std::string& text, bool wrap)
{
    auto label = F10Style::label(frame, text, F10Style::text(), UIFont::systemFontOfSize(18));
    label->setBackgroundColor(UIColor::whiteColor());
    if (wrap) {
        label->setNumberOfLines(0);
        label->setLineBreakMode(NSLineBreakByWordWrapping);
    }
    return label;
}

std::shared_ptr<UITextView> readOnlyText(const CGRect& frame)
{
    auto view = std::make_shared<UITextView>(frame);
    view->setEditable(false);
    view->setFont(UIFont::systemFontOfSize(18));
    view->setTextColor(F10Style::text());
    view->setBackgroundColor(UIColor::whiteColor());
    return view;
}

void addCaptionedText(UIView& page, double& h, const CaptionedText& shape, const std::string& title, const std::string& text)
{
    auto label = caption(CGRectMake(shape.captionX, h, shape.captionWidth, shape.minimumHeight), title, shape.wrapCaption);
    // Height 0 is provisional. The width, font and text must all be set before the measuring
    // below, as the height depends on them.
    auto view = readOnlyText(CGRectMake(shape.textX, h, shape.textWidth, 0));
    view->setText(text);
    view->setClipsToBounds(shape.clipsText);
    // Measured as the platform reports it, in single precision.
    double b = std::max(double(float(fittingHeightOfUITextView(*view))), shape.minimumHeight);
    label->setFrame(CGRectMake(shape.captionX, h, shape.captionWidth, b));
    view->setFrame(CGRectMake(shape.textX, h, shape.textWidth, b));
    page.addSubview(label);
    page.addSubview(view);
    h += b;
}

}
