/*
 * Keeps a per-thread stack whose top is the current drawing context. Pushed contexts are borrowed
 * and must outlive their entry; image contexts are owned by their entry and die with it. Each kind
 * has its own pop, which does nothing when the top is of the other kind, so begin and end calls
 * must nest properly.
 */
#include "platform/graphics/UIGraphics.h"

#include <vector>

namespace {

struct ContextEntry {
    CGContext* context { nullptr };
    // Image contexts are owned by the stack (null when their pixels could not be had).
    bool isImageContext { false };
    std::unique_ptr<CGContext> owned;
};

std::vector<ContextEntry>& stack()
{
    thread_local std::vector<ContextEntry> entries;
    return entries;
}

} // namespace

CGContext* UIGraphicsGetCurrentContext()
{
    return stack().empty() ? nullptr : stack().back().context;
}

void UIGraphicsPushContext(CGContext& context)
{
    stack().push_back({ &context, false, nullptr });
}

void UIGraphicsPopContext()
{
    if (!stack().empty() && !stack().back().isImageContext)
        stack().pop_back();
}

void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale)
{
    auto context = CGContext::bitmap(size, scale > 0 ? scale : 2);
    if (context && opaque) {
        context->setFillColor(UIColor::whiteColor());
        context->fillRect(CGRectMake(0, 0, size.width, size.height));
        context->setFillColor(UIColor::blackColor());
    }
    // The entry is pushed even when the context is null, so the matching end call still removes
    // the right one.
    CGContext* raw = context.get();
    stack().push_back({ raw, true, std::move(context) });
}

void UIGraphicsBeginImageContext(CGSize size)
{
    UIGraphicsBeginImageContextWithOptions(size, false, 1);
}

std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext()
{
    // Looks below any pushed contexts for the nearest image context.
    for (auto it = stack().rbegin(); it != stack().rend(); ++it) {
        if (it->isImageContext)
            return it->owned ? it->owned->makeImage() : nullptr;
    }
    return nullptr;
}

void UIGraphicsEndImageContext()
{
    if (!stack().empty() && stack().back().isImageContext)
        stack().pop_back();
}
