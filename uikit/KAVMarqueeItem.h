#pragma once
// What a notice banner shows: one line of text, how fast it scrolls (points per second, one point per
// tick), how many passes before the banner closes (0: endless), and an optional detail request.
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"

#include <cstdint>
#include <string>

class KAVMarqueeItem {
public:
    // The text in the application font, white.
    KAVMarqueeItem();

    const std::string& marqueeTitle() const { return m_marqueeTitle; }
    void setMarqueeTitle(const std::string& title) { m_marqueeTitle = title; }
    const std::string& detailRequest() const { return m_detailRequest; }
    void setDetailRequest(const std::string& request) { m_detailRequest = request; }
    int64_t scrollSpeed() const { return m_scrollSpeed; }
    void setScrollSpeed(int64_t speed) { m_scrollSpeed = speed; }
    int64_t scrollTimes() const { return m_scrollTimes; }
    void setScrollTimes(int64_t times) { m_scrollTimes = times; }
    const UIFont& titleFont() const { return m_titleFont; }
    void setTitleFont(const UIFont& font) { m_titleFont = font; }
    const UIColor& titleColor() const { return m_titleColor; }
    void setTitleColor(const UIColor& color) { m_titleColor = color; }

private:
    std::string m_marqueeTitle;
    std::string m_detailRequest;
    int64_t m_scrollSpeed { 20 };
    int64_t m_scrollTimes { 1 };
    UIFont m_titleFont;
    UIColor m_titleColor { UIColor::whiteColor() };
};
