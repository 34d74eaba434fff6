/*
 * Turns drawing calls into DCRecord entries held in records, in call order. The drawing methods
 * get their entry from add, already stamped with its kind and the antialias state in force, and
 * fill in just the fields their primitive has. The rest keep the DCRecord defaults, so look at
 * kind before reading a field.
 */
#include "engine/RecordingDCBackend.h"

#include "platform/graphics/UIImage.h"

// The reference points into the records vector, so it holds only until the next add or a clear;
// callers fill it at once and don't keep it.
DCRecord& RecordingDCBackend::add(DCRecord::Kind kind)
{
    DCRecord& r = records.emplace_back();
    r.kind = kind;
    r.antialias = antialias;
    return r;
}

void RecordingDCBackend::setAntialias(bool on)
{
    // Set before add, so the switch's own record already carries the new state.
    antialias = on;
    add(DCRecord::Kind::Antialias);
}

void RecordingDCBackend::strokePath(const std::vector<CGPoint>& points, bool closed, const UIColor& color, CGFloat width)
{
    DCRecord& r = add(DCRecord::Kind::Stroke);
    r.points = points;
    r.closed = closed;
    r.color = color;
    r.width = width;
}

void RecordingDCBackend::strokeSegments(const std::vector<CGPoint>& pairs, const UIColor& color, CGFloat width)
{
    DCRecord& r = add(DCRecord::Kind::Segments);
    r.points = pairs;
    r.color = color;
    r.width = width;
}

void RecordingDCBackend::fillPath(const std::vector<CGPoint>& points, const UIColor& color)
{
    DCRecord& r = add(DCRecord::Kind::Fill);
    r.points = points;
    r.closed = true;
    r.fill = color;
}

void RecordingDCBackend::ellipse(const CGRect& box, const UIColor& stroke, const UIColor& fill, CGFloat width)
{
    DCRecord& r = add(DCRecord::Kind::Ellipse);
    r.box = box;
    r.color = stroke;
    r.fill = fill;
    r.width = width;
}

void RecordingDCBackend::drawText(const std::string& text, const CGRect& box, DCAlign align, int fontSize, const UIColor& color)
{
    DCRecord& r = add(DCRecord::Kind::Text);
    r.text = text;
    r.box = box;
    r.align = align;
    r.fontSize = fontSize;
    r.color = color;
}

void RecordingDCBackend::drawImage(const UIImage& image, const CGRect& box)
{
    DCRecord& r = add(DCRecord::Kind::Image);
    r.imageName = image.name();
    r.box = box;
}

std::vector<DCRecord> RecordingDCBackend::drawn() const
{
    std::vector<DCRecord> result;
    for (const DCRecord& r : records)
        if (r.kind != DCRecord::Kind::Antialias)
            result.push_back(r);
    return result;
}

T_phSize RecordingDCBackend::fixedTextExtent(int fontSize, std::u16string_view text)
{
    // Counting in half widths delays rounding to the end: at size 13, "a" plus one CJK character
    // is 3 halves, 39 / 2 = 19. A surrogate pair counts as two wide units.
    int halves = 0;
    for (char16_t u : text)
        halves += u < 0x2e80 ? 1 : 2;
    return { halves * fontSize / 2, fontSize + 2 };
}
