#pragma once
// What a pager's pages draw outside themselves: every shown view of a page that paints something (a text,
// a picture, a background that is not clear), cut by the clipping of its ancestors as the screen cuts it,
// whose painted part reaches outside the page's own frame, where the page beside it lies.
#include "platform/graphics/Geometry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

#include <functional>
#include <string>
#include <vector>

// Descriptions (class and text) of the page's views that paint outside it.
inline std::vector<std::string> viewsDrawnOutsidePage(const UIView& page)
{
    const CGRect pageRect = page.convertRectToView(page.bounds(), nullptr);
    // The screen cuts the page where a clipping ancestor ends.
    CGRect clip = CGRectMake(-1e6, -1e6, 2e6, 2e6);
    for (const UIView* parent = page.superview(); parent; parent = parent->superview()) {
        if (parent->clipsToBounds())
            clip = CGRectIntersection(clip, parent->convertRectToView(parent->bounds(), nullptr));
    }
    auto paints = [](const UIView& view) -> std::string {
        if (auto* label = dynamic_cast<const UILabel*>(&view); label && !label->text().empty())
            return "label " + label->text();
        if (auto* image = dynamic_cast<const UIImageView*>(&view); image && image->image())
            return "picture";
        if (view.backgroundColor() && view.backgroundColor()->alpha() > 0.01)
            return "background";
        return {};
    };
    std::vector<std::string> outside;
    std::function<void(const UIView&, CGRect)> walk = [&](const UIView& view, CGRect within) {
        if (view.isHidden() || view.alpha() < 0.01)
            return;
        const CGRect frame = view.convertRectToView(view.bounds(), nullptr);
        const CGRect painted = CGRectIntersection(frame, within);
        const std::string what = paints(view);
        if (!what.empty() && !CGRectIsEmpty(painted) && !CGRectContainsRect(CGRectInset(pageRect, -0.5, -0.5), painted))
            outside.push_back(what);
        const CGRect inner = view.clipsToBounds() ? painted : within;
        for (auto& subview : view.subviews())
            walk(*subview, inner);
    };
    walk(page, clip);
    return outside;
}
