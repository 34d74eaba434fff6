#pragma once
// A colour: red, green, blue and alpha from 0 to 1, or a pattern that paints by tiling an image.
// A plain value; two colours are equal when their components match (whatever way they were made)
// or when both are patterns of the same image name.
#include "platform/graphics/Geometry.h"

#include <memory>
#include <string>

class UIImage;

class UIColor {
public:
    // Transparent black, as clearColor.
    UIColor() = default;

    static UIColor colorWithRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha = 1);
    static UIColor colorWithWhite(CGFloat white, CGFloat alpha = 1);
    static UIColor colorWithHue(CGFloat hue, CGFloat saturation, CGFloat brightness, CGFloat alpha = 1);
    // Components on the 0-255 scale, as the screens give them.
    static UIColor rgb255(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha = 1);
    // Paints by tiling the image from the drawing origin; a null image gives clearColor.
    static UIColor colorWithPatternImage(std::shared_ptr<UIImage> image);

    static UIColor blackColor();
    static UIColor darkGrayColor();
    static UIColor lightGrayColor();
    static UIColor whiteColor();
    static UIColor grayColor();
    static UIColor redColor();
    static UIColor greenColor();
    static UIColor blueColor();
    static UIColor cyanColor();
    static UIColor yellowColor();
    static UIColor magentaColor();
    static UIColor orangeColor();
    static UIColor purpleColor();
    static UIColor brownColor();
    static UIColor clearColor();
    static UIColor lightTextColor();
    static UIColor darkTextColor();
    static UIColor groupTableViewBackgroundColor();

    UIColor colorWithAlphaComponent(CGFloat alpha) const;

    CGFloat red() const { return m_red; }
    CGFloat green() const { return m_green; }
    CGFloat blue() const { return m_blue; }
    // For a pattern colour, the opacity the pattern is painted with.
    CGFloat alpha() const { return m_alpha; }
    // False for a pattern colour (as the platform answers).
    bool getRed(CGFloat* red, CGFloat* green, CGFloat* blue, CGFloat* alpha) const;
    bool getWhite(CGFloat* white, CGFloat* alpha) const;

    bool isPattern() const { return m_pattern != nullptr; }
    const std::shared_ptr<UIImage>& patternImage() const { return m_pattern; }
    // The catalogue name of the pattern image ("stocklist_bg_red"), empty for plain colours.
    std::string patternImageName() const;
    // True when this is a pattern of the named image; "x.png" and "x" name the same image.
    bool isPatternOfImage(const std::string& name) const;

    // The colour a pattern looks like from afar (its image's mean), or the colour itself.
    UIColor averageColor() const;

    // Sets the fill and stroke (or only one of them) of the current drawing context.
    void set() const;
    void setFill() const;
    void setStroke() const;

    bool operator==(const UIColor& other) const;
    bool operator!=(const UIColor& other) const { return !(*this == other); }

private:
    CGFloat m_red { 0 };
    CGFloat m_green { 0 };
    CGFloat m_blue { 0 };
    CGFloat m_alpha { 0 };
    std::shared_ptr<UIImage> m_pattern;
};

std::ostream& operator<<(std::ostream& os, const UIColor& c);
