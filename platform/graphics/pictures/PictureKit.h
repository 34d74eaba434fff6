#pragma once
// Small drawing helpers shared by the catalogue's picture groups.
#include "platform/graphics/CGContext.h"

// A colour from 0-255 components.
inline UIColor rgb(int r, int g, int b, CGFloat a = 1) { return UIColor::rgb255(r, g, b, a); }

enum class Direction { Up, Down, Left, Right };

// A rounded rectangle with a vertical gradient and a one-point border inside the rectangle.
void fillRoundedGradient(CGContext& context, CGRect rect, CGFloat radius, const UIColor& top, const UIColor& bottom,
    const UIColor& border);
// A straight line from (x1, y1) to (x2, y2) in the current stroke colour and width.
void strokeLine(CGContext& context, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2);
// A solid triangle pointing in the direction, filling the rectangle.
void fillTriangle(CGContext& context, CGRect rect, Direction direction, const UIColor& color);
// An open chevron ("<", ">", "^", "v") of the given line width inside the rectangle.
void strokeChevron(CGContext& context, CGRect rect, Direction direction, const UIColor& color, CGFloat width);
// Registers a stretchable button background of the three colours (corners kept by the caps).
void registerButtonPicture(const char* name, CGSize size, CGFloat radius, const UIColor& top, const UIColor& bottom,
    const UIColor& border);
// Registers a picture filled with one colour.
void registerSolidPicture(const char* name, CGSize size, const UIColor& color);
