#pragma once
// The label extension addPrive: a text that does not fit on one line in the given width is broken once,
// by character, onto a second line. Used by the grid's name cells and a text page.
#include "platform/graphics/UIFont.h"

#include <string>

class UILabel;

// Sets the text and font; a text wider than `width` gets two lines and one "\n" before the first
// character that overflows (a still-too-long second line is left to overflow).
void setText(UILabel& label, const std::string& text, double width, const UIFont& font);
