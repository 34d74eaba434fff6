#pragma once
// The title tab strip of the news, quote home, stock-trade, message and cash-product screens: a row
// of titles (buttons tagged 100 + index) with a sliding blue underline (tagged 100 + number of
// titles), optionally scrolling with hint arrows. Every tap calls the callback with the tab's index;
// a "more" last tab may keep the highlight where it was for one tap. Set the titles and the scroll
// switch, then initUI. Main thread only.
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UIButton;
class UIImageView;

class RMQTNewTitleMenuView : public UIView, public UIScrollViewDelegate {
public:
    static constexpr int kFirstTitleTag = 100;
    static constexpr double kSwitchDuration = 0.3;

    explicit RMQTNewTitleMenuView(const CGRect& frame);

    void initUI();
    void creatTitleBtn();
    // The width short titles get: what the long titles leave, shared equally.
    double avgTitleWide() const;
    // The size of the text in the bold system font 17 within (view width - 20) x 1000.
    CGSize getSringHeightAndWide(const std::string& text) const;
    // The buttons' action.
    void swtichTitle(UIButton* button);
    // Selects a tab without the callback.
    void switchTitleIndex(int index);
    void setSelectMore(bool selectMore) { m_bSelectMore = selectMore; }
    bool selectMore() const { return m_bSelectMore; }
    void resetTitleAllColor();
    void setTitleScollerViewOffset(double x);
    // The left arrow's hidden state becomes the value, the right arrow's its opposite.
    void setImageShow(bool show);

    bool m_bScroll() const { return m_scroll; }
    void setM_bScroll(bool scroll) { m_scroll = scroll; }
    const std::vector<std::string>& m_titleArray() const { return m_titles; }
    void setM_titleArray(std::vector<std::string> titles) { m_titles = std::move(titles); }
    void setSwtichTitle(std::function<void(int index)> callback) { m_swtichTitle = std::move(callback); }

    const std::shared_ptr<UIScrollView>& scrollView() const { return m_scrollView; }
    const std::shared_ptr<UIImageView>& leftArrow() const { return m_leftImg; }
    const std::shared_ptr<UIImageView>& rightArrow() const { return m_rightImg; }
    std::shared_ptr<UIButton> titleButton(int index) const;
    std::shared_ptr<UIView> underline() const;

private:
    void highlight(UIButton& button);

    std::shared_ptr<UIScrollView> m_scrollView;
    std::shared_ptr<UIImageView> m_leftImg;
    std::shared_ptr<UIImageView> m_rightImg;
    bool m_bSelectMore { false };
    bool m_scroll { false };
    std::vector<std::string> m_titles;
    std::function<void(int)> m_swtichTitle;
};
