#pragma once
// Colours the quote lists, the stock detail and the charts share: the fixed colour of each chart element,
// the red / green / grey cell backgrounds for a rise, a fall and no change, and an image tinted with a
// colour. Main thread only.
#include "network/KAVFloat.h"
#include "platform/graphics/UIColor.h"

#include <cstdint>
#include <memory>
#include <optional>

class CGContext;
class UIImage;

UIColor getChartColor(uint64_t elementId);
// Red, green or grey pattern as KAVFloatCompare(a, b) is 1, -1 or 0.
UIColor getCompareColor(const std::optional<KAVFloat>& a, const std::optional<KAVFloat>& b);
// Red above 0, green below 0 and for a value that is not a number, grey at 0 (either sign).
UIColor getSignColor(float x);
// A transparent RGBA bitmap of width x height pixels (one pixel per point); nothing, with a note on the
// standard error stream, when it cannot be made.
std::unique_ptr<CGContext> createBitmapContext(int width, int height);
// A width x height image: the picture (may be null) centred at its own size, then the whole area filled
// with the colour in normal blending. Null when no bitmap could be had.
std::shared_ptr<UIImage> makeTintedImage(const std::shared_ptr<UIImage>& image, const UIColor& color, int width, int height);
