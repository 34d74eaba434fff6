#pragma once
// The current drawing context, as the platform keeps it: a stack of contexts that drawRect and the
// image-context helpers push and pop. Main thread only.
#include "platform/graphics/CGContext.h"

#include <memory>

// nullptr when nothing is being drawn.
CGContext* UIGraphicsGetCurrentContext();
void UIGraphicsPushContext(CGContext& context);
void UIGraphicsPopContext();

// A bitmap context (scale 0 means the screen's 2) made current until UIGraphicsEndImageContext; when
// its pixels cannot be had the current context is nullptr until then.
void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale);
void UIGraphicsBeginImageContext(CGSize size);
// The picture drawn so far in the current image context; nullptr when there is none.
std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext();
void UIGraphicsEndImageContext();
