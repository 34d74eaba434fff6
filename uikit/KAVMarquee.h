#pragma once
// A 38-point notice banner whose one line of text scrolls from right to left, one point per tick, a
// set number of passes (or endlessly), with a close button and, when the item has a detail request, a
// detail button. It slides in and out with push transitions. The scroll timer does not own the banner:
// a banner that is closed, or whose parent goes away, stops scrolling and is freed.
#include "platform/ui/UIView.h"
#include "uikit/KAVMarqueeItem.h"

#include <memory>
#include <string>

class NSTimer;
class UIButton;
class UIImageView;
class UILabel;

class KAVMarquee : public UIView {
public:
    // At (0, 380), 38 high and as wide as the screen.
    explicit KAVMarquee(std::shared_ptr<KAVMarqueeItem> item);
    ~KAVMarquee() override;

    // Text coming in from the right edge, or standing at the left (static); nothing without an item.
    void showInView(const std::shared_ptr<UIView>& parent, const std::string& animationSubtype);
    void showInViewStatic(const std::shared_ptr<UIView>& parent, const std::string& animationSubtype);
    void marqueeScrollWell();
    void closeMarquee();
    void detailMarquee() { }

    const std::shared_ptr<KAVMarqueeItem>& msgInfo() const { return m_msgInfo; }
    void setMsgInfo(std::shared_ptr<KAVMarqueeItem> item) { m_msgInfo = std::move(item); }
    const std::shared_ptr<UILabel>& offContext() const { return m_offContext; }
    const std::shared_ptr<UIImageView>& contentView() const { return m_contentView; }
    const std::shared_ptr<UIButton>& closeButton() const { return m_closeButton; }
    const std::shared_ptr<UIButton>& detailButton() const { return m_detailButton; }
    bool isScrolling() const;
    // Passes done so far; -1 while endless.
    int64_t counter() const { return m_counter; }

    static constexpr double kHeight = 38;

private:
    void prepareLabel();
    void startScroll();
    void show(const std::shared_ptr<UIView>& parent, const std::string& subtype);

    std::shared_ptr<KAVMarqueeItem> m_msgInfo;
    std::shared_ptr<UILabel> m_offContext;
    std::shared_ptr<UIImageView> m_contentView;
    std::shared_ptr<UIButton> m_closeButton;
    std::shared_ptr<UIButton> m_detailButton;
    std::shared_ptr<NSTimer> m_timer;
    int64_t m_counter { 0 };
};
