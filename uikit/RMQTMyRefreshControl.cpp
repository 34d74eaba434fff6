/*
 * Gives a refresh strip its text, arrow and spinner, driven by the state kept in
 * RMQTRefreshControl. setFrame positions the three views, and refreshStateChanged brings them in
 * line with the state and then starts the action when a refresh begins. setBCanRefresh replaces
 * the text with an end-of-pages note and hides the rest when paging has to stop.
 */
#include "uikit/RMQTMyRefreshControl.h"

#include "platform/foundation/NSDateFormatter.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <cmath>

namespace {

UIColor stripBlue()
{
    return UIColor::rgb255(87, 108, 137);
}

}

RMQTMyRefreshControl::RMQTMyRefreshControl() : RMQTRefreshControl(60)
{
    m_textLab = std::make_shared<UILabel>();
    m_textLab->setTextColor(stripBlue());
    m_textLab->setFont(UIFont::boldSystemFontOfSize(13));
    m_textLab->setBackgroundColor(UIColor::clearColor());
    m_textLab->setTextAlignment(NSTextAlignmentCenter);
    addSubview(m_textLab);

    m_imageView = std::make_shared<UIImageView>(UIImage::imageNamed("pull_down_refresh_blueArrow"));
    m_imageView->setBackgroundColor(UIColor::clearColor());
    addSubview(m_imageView);

    m_activeView = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    m_activeView->setColor(stripBlue());
    addSubview(m_activeView);
}

void RMQTMyRefreshControl::setFrame(const CGRect& frame)
{
    RMQTRefreshControl::setFrame(frame);
    if (!m_textLab)
        return;
    double h = frame.size.height;
    m_textLab->setFrame(bounds());
    // Spinner and arrow share the left edge at 20, each centred vertically: in a strip 60 high
    // they start at y 20 and y 5.
    m_activeView->setFrame(CGRectMake(20, (h - 20) / 2, 20, 20));
    m_imageView->setFrame(CGRectMake(20, (h - 50) / 2, 115.0 / 6, 50));
}

std::string RMQTMyRefreshControl::upDatatime()
{
    return " 最后更新: "
        + NSDateFormatter::localizedStringFromDate(NSDate::date(), NSDateFormatterStyle::ShortStyle, NSDateFormatterStyle::ShortStyle);
}

std::string RMQTMyRefreshControl::getLabText() const
{
    switch (refreshState()) {
    case kIdle: return refreshDirction() == 0 ? "下拉刷新" + upDatatime() : "上拉可继续加载";
    case kPulled: return "释放刷新" + upDatatime();
    case kRefreshing: return "更新中…";
    case kEnding: return "数据加载成功";
    default: return {};
    }
}

void RMQTMyRefreshControl::setImageDir()
{
    bool pulled = refreshState() == kPulled;
    // Pulling reverses the arrow in both directions: for direction 0 it is turned only when
    // pulled, for direction 1 only when not pulled.
    bool turned = (pulled && refreshDirction() == 0) || (!pulled && refreshDirction() == 1);
    auto image = m_imageView;
    // The block holds its own pointer to the image view, so it does not depend on the control
    // still existing.
    UIView::animateWithDuration(0.2, [image, turned] {
        image->setTransform(turned ? CGAffineTransformMakeRotation(M_PI) : CGAffineTransformIdentity);
    });
}

void RMQTMyRefreshControl::refreshStateChanged()
{
    m_textLab->setText(getLabText());
    m_activeView->setHidden(isActiveHide());
    if (isActiveHide())
        m_activeView->stopAnimating();
    else
        m_activeView->startAnimating();
    m_imageView->setHidden(isImageHide());
    setImageDir();
    // Comes last, so the strip already shows the refreshing look when the action starts, and a
    // state change made by the action is not painted over by the lines above.
    if (isRefreshing())
        m_action(this);
}

void RMQTMyRefreshControl::setBCanRefresh(bool canRefresh)
{
    m_bCanRefresh = canRefresh;
    // Only a refusal changes the views here; with true they keep their look until
    // refreshStateChanged next sets them.
    if (!canRefresh) {
        m_textLab->setText(refreshDirction() == 0 ? "已经是第一页了" : "已经是最后一页了");
        m_activeView->stopAnimating();
        m_activeView->setHidden(true);
        m_imageView->setHidden(true);
    }
    setcanRefresh(canRefresh);
}
