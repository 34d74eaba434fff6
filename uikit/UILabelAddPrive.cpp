/*
 * Measures the text on one line and, if it is too wide, measures ever longer prefixes until one
 * overflows, then puts the line break before that prefix's last character.
 */
#include "uikit/UILabelAddPrive.h"

#include "platform/graphics/TextLayout.h"
#include "platform/ui/UILabel.h"

void setText(UILabel& label, const std::string& text, double width, const UIFont& font)
{
    if (TextLayout::sizeOfText(text, font).width <= width) {
        label.setText(text);
        label.setFont(font);
        return;
    }
    label.setNumberOfLines(2);
    std::string broken = text;
    // Grow the prefix one character (code point) at a time until it overflows.
    size_t end = 0;
    while (end < text.size()) {
        size_t start = end;
        ++end;
        // UTF-8 continuation bytes look like 10xxxxxx; stepping over them keeps the break from
        // splitting a character, so a three-byte character moves end on by three.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
        if (TextLayout::sizeOfText(text.substr(0, end), font).width > width) {
            broken = text.substr(0, start) + "\n" + text.substr(start);
            break;
        }
    }
    label.setText(broken);
    label.setFont(font);
}
