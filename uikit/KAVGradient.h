#pragma once
// A colour gradient: colour stops kept sorted by position, a blending mode that says how the colours
// between two stops mix (RGBA, or HSV up or down the hue circle), and linear or radial fills of a
// rectangle. Deriving operations answer a new gradient and leave the receiver as it was; only the stop
// operations and setBlendingMode change it. Out-of-range requests answer nothing and, when asked,
// give the range error's text. Main thread only.
#include "platform/foundation/NSCoder.h"
#include "platform/graphics/CGShading.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/UIColor.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CGContext;

// One stop: a colour (components 0 to 1) at a position (normally 0 to 1), linked to the next stop.
// The link only points: the gradient owns every stop and keeps the links current.
struct _KAVGradientElement {
    float red { 0 };
    float green { 0 };
    float blue { 0 };
    float alpha { 0 };
    float position { 0 };
    _KAVGradientElement* nextElement { nullptr };
};

enum KAVGradientBlendingMode {
    KAVLinearBlendingMode = 0,
    KAVChromaticBlendingMode = 1,
    KAVInverseChromaticBlendingMode = 2,
};

class KAVGradient : public NSCoding {
public:
    // An empty gradient (opaque white everywhere) in linear mode.
    KAVGradient();
    ~KAVGradient() override;
    KAVGradient(const KAVGradient&) = delete;
    KAVGradient& operator=(const KAVGradient&) = delete;

    // Copies of all stops, in list order, and the same mode.
    std::shared_ptr<KAVGradient> copyWithZone() const;

    static std::shared_ptr<KAVGradient> gradientWithBeginningColor(const UIColor& begin, const UIColor& end);
    static std::shared_ptr<KAVGradient> aquaSelectedGradient();
    static std::shared_ptr<KAVGradient> aquaNormalGradient();
    static std::shared_ptr<KAVGradient> aquaBlackGradient();
    static std::shared_ptr<KAVGradient> aquaPressedGradient();
    static std::shared_ptr<KAVGradient> unifiedSelectedGradient();
    static std::shared_ptr<KAVGradient> unifiedNormalGradient();
    static std::shared_ptr<KAVGradient> unifiedPressedGradient();
    static std::shared_ptr<KAVGradient> unifiedDarkGradient();
    static std::shared_ptr<KAVGradient> unifiedBlackGradient();
    static std::shared_ptr<KAVGradient> sourceListSelectedGradient();
    static std::shared_ptr<KAVGradient> sourceListUnselectedGradient();
    static std::shared_ptr<KAVGradient> rainbowGradient();
    static std::shared_ptr<KAVGradient> hydrogenSpectrumGradient();

    // Derived gradients. The new one from gradientWithAlphaComponent is always in linear mode.
    std::shared_ptr<KAVGradient> gradientWithAlphaComponent(float alpha) const;
    std::shared_ptr<KAVGradient> gradientWithBlendingMode(int mode) const;
    std::shared_ptr<KAVGradient> addColorStop(const UIColor& color, float position) const;
    // nullptr when no stop has exactly that position (or the index is beyond the list); the range
    // error's text then goes to *rangeError when given.
    std::shared_ptr<KAVGradient> removeColorStopAtPosition(float position, std::string* rangeError = nullptr) const;
    std::shared_ptr<KAVGradient> removeColorStopAtIndex(uint32_t index, std::string* rangeError = nullptr) const;
    std::optional<UIColor> colorStopAtIndex(uint32_t index, std::string* rangeError = nullptr) const;
    // The colour the blending function gives at the position (a mode other than 0-2 mixes linearly).
    UIColor colorAtPosition(float position) const;

    int blendingMode() const { return m_blendingMode; }
    void setBlendingMode(int mode);
    // The shading function of the current mode over the current stops: it sees later stop changes and
    // reads the gradient itself, so it must not outlive it.
    const CGShading::Function& gradientFunction() const { return m_gradientFunction; }

    // Linear fill at an angle in degrees (0 left to right, 90 bottom to top), clipped to the rectangle;
    // the first form draws into the current context (nothing when there is none).
    void fillRect(CGRect rect, float angle) const;
    void fillRect(CGRect rect, float angle, CGContext& context) const;
    // Radial fill from the centre out to half the longer side, extended both ways, clipped to the rectangle.
    void radialFillRect(CGRect rect) const;
    void radialFillRect(CGRect rect, CGContext& context) const;
    void drawSwatchInRect(CGRect rect) const;
    void drawSwatchInRect(CGRect rect, CGContext& context) const;

    // The stop list itself. addElement inserts a copy after any stops of the same position.
    void addElement(const _KAVGradientElement& element);
    // The removed stop by value (unlinked); when none matches, all colour values 0 and position NaN.
    _KAVGradientElement removeElementAtIndex(uint32_t index);
    _KAVGradientElement removeElementAtPosition(float position);
    const _KAVGradientElement* elementAtIndex(uint32_t index) const;
    const _KAVGradientElement* elementList() const { return m_elements.empty() ? nullptr : m_elements.front().get(); }

    // Keyed archive: five unkeyed floats per stop (red, green, blue, alpha, position), then the stop
    // count under "KAVGradientElementCount" and the mode under "KAVGradientBlendingMode".
    std::string classForCoder() const override { return "KAVGradient"; }
    void encodeWithCoder(NSCoder& coder) const override;
    bool initWithCoder(const NSCoder& coder) override;

    // The colour at a position for a mode, as red, green, blue, alpha.
    std::array<float, 4> evaluate(float position, int mode) const;

private:
    void _commonInit();
    _KAVGradientElement removeElementAt(size_t index);
    void relinkElements();
    std::array<float, 4> linearEvaluation(float position) const;
    std::array<float, 4> chromaticEvaluation(float position, bool inverse) const;
    static std::shared_ptr<KAVGradient> twoGreys(float first, float second);
    static std::shared_ptr<KAVGradient> fromStops(std::initializer_list<std::array<float, 4>> rgbAndPosition, int mode = 0);

    // Sorted by position. Each stop sits in its own allocation so that pointers handed out stay valid
    // while other stops come and go; nextElement links are rebuilt after every change.
    std::vector<std::unique_ptr<_KAVGradientElement>> m_elements;
    int m_blendingMode { 0 };
    CGShading::Function m_gradientFunction;
};
