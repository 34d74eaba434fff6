/*
 * Shows pages of news in a table under a paging advert banner, and turns taps into pushed screens
 * or a fund trade callback. A pull calls the owner's block, and the owner answers through
 * setNewsData, which stores the page, reloads the table and ends the refresh. Rows are found by
 * dividing by kPageRows, so each held page except the last must be full. The view is delegate of
 * both the table and the banner, so scroll callbacks can come from either. Banner pictures carry
 * their advert index in the tag while their frames move between slots.
 */
#include "info/RMQTNewsCellView.h"

#include "info/RMQTAdsWebViewController.h"
#include "info/RMQTContentViewController.h"
#include "info/UIContentListTableViewCell.h"
#include "network/KAVUIFactory.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/StringUtilities.h"
#include "platform/graphics/UIImage.h"
#include "platform/net/NSURL.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"
#include "uikit/RMQTMyRefreshControl.h"

#include <cmath>

namespace {

double screenWidth() { return UIScreen::mainScreen().bounds().size.width; }

const UIColor kReadColour = UIColor::rgb255(172, 169, 174);
const UIColor kTitleColour = UIColor::rgb255(28, 28, 28);

// Line breaks are dropped, not replaced by a space, so "a\r\nb" becomes "ab". Spaces and tabs are
// then cut from both ends only, and a text made of nothing else gives an empty string.
std::string trimmedSummary(const std::string& text)
{
    std::string summary;
    for (char c : text) {
        if (c != '\r' && c != '\n')
            summary.push_back(c);
    }
    size_t first = summary.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    size_t last = summary.find_last_not_of(" \t");
    return summary.substr(first, last - first + 1);
}

void pushOnMainNavigation(const std::shared_ptr<UIViewController>& screen)
{
    if (auto app = AppDelegate::shared(); app && app->navigationController())
        app->navigationController()->pushViewController(screen, true);
}

} // namespace

double RMQTNewsCellView::bannerHeight()
{
    // Worked out on the first call and kept for the life of the process; a screen 384 wide gives
    // 200.
    static const double height = screenWidth() * 250 / 480;
    return height;
}

std::string RMQTNewsCellView::ageText(const std::string& pubdate, double now)
{
    // A time too short to hold a date is shown as it came.
    if (pubdate.size() < 10)
        return pubdate;
    auto published = NSDateFormatter("yyyy-MM-dd HH:mm:ss.SSS").dateFromString(pubdate);
    // A text that is long enough but does not parse is cut to its first ten characters, the length
    // of yyyy-MM-dd.
    if (!published)
        return pubdate.substr(0, 10);
    // Whole seconds, with the divisions below rounding down: 3599 gives 59 minutes and 86399 gives
    // 23 hours. A publication time ahead of the clock makes the age negative, which falls under
    // the first case.
    auto age = static_cast<int64_t>(now - published->timeIntervalSince1970());
    if (age < 60)
        return "刚刚";
    if (age < 3600)
        return std::to_string(age / 60) + "分钟前";
    if (age < 86400)
        return std::to_string(age / 3600) + "小时前";
    if (age == 86400)
        return "1天前";
    return pubdate.substr(0, 10);
}

std::string RMQTNewsCellView::defaultAdvertLink()
{
    return KAVUIFactory::GetCfgText("NewsAdDefaultLink");
}

std::shared_ptr<RMQTNewsCellView> RMQTNewsCellView::initWithFrame(const CGRect& frame)
{
    // Set-up is a separate step because build() needs shared pointers to the view itself, and
    // these do not exist while the constructor runs. A view made by the constructor alone has no
    // table, label or banner.
    auto view = std::make_shared<RMQTNewsCellView>(frame);
    view->build();
    return view;
}

// MARK: Set-up

void RMQTNewsCellView::build()
{
    const double width = screenWidth();
    m_tableView = std::make_shared<UITableView>(bounds(), UITableViewStyle::Plain);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setDelegate(sharedAs<UITableViewDelegate>());
    m_tableView->setDataSource(sharedAs<UITableViewDataSource>());
    m_tableView->setTableHeaderView(headerviewForTable());
    addSubview(m_tableView);

    // Added after the table, so the status text lies on top of it, 70 points below the banner.
    m_labelNoData = std::make_shared<UILabel>(CGRectMake(0, bannerHeight() + 70, width, 40));
    m_labelNoData->setTextAlignment(NSTextAlignmentCenter);
    m_labelNoData->setTextColor(UIColor::blackColor());
    m_labelNoData->setBackgroundColor(UIColor::clearColor());
    m_labelNoData->setText(kLoading);
    addSubview(m_labelNoData);

    auto self = sharedAs<RMQTNewsCellView>();
    m_downRefresh = std::make_shared<RMQTMyRefreshControl>();
    // Direction 0 is the pull-down control and 1 the pull-up one, matching the targets they are
    // given.
    m_downRefresh->setRefreshDirction(0);
    m_downRefresh->addTarget(self, &RMQTNewsCellView::downRefresh);
    m_tableView->addSubview(m_downRefresh);
    m_upRefresh = std::make_shared<RMQTMyRefreshControl>();
    m_upRefresh->setRefreshDirction(1);
    m_upRefresh->addTarget(self, &RMQTNewsCellView::upRefresh);
    m_tableView->addSubview(m_upRefresh);
}

ValueArray RMQTNewsCellView::openAdverts()
{
    ValueArray adverts;
    Value info = KAVUIFactory::GetCfgValue("AdsPicturesInfo");
    // Without this section in the configuration the list stays empty, and the banner falls back to
    // its default picture. Entries that are not dictionaries are skipped.
    const ValueDictionary* news = info["News_Info"].dictionaryValue();
    if (!news)
        return adverts;
    for (const auto& [key, advert] : *news) {
        if (advert.isDictionary() && advert["isopen"].toBool())
            adverts.push_back(advert);
    }
    return adverts;
}

std::shared_ptr<UIView> RMQTNewsCellView::headerviewForTable()
{
    const double width = screenWidth();
    const double height = bannerHeight();
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, width, height));
    m_adsView = std::make_shared<RMQTAdsView>(CGRectMake(0, 0, width, height));
    m_adsView->setPagingEnabled(true);
    m_adsView->setDirectionalLockEnabled(true);
    m_adsView->setShowsHorizontalScrollIndicator(false);
    m_adsView->setShowsVerticalScrollIndicator(false);
    m_adsView->setScrollsToTop(false);
    // The same object already serves as the table's delegate. The tag set below lets
    // scrollViewDidEndDecelerating tell the banner from the table.
    m_adsView->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(sharedAs<UITableViewDelegate>()));
    m_adsView->setTarget(sharedAs<RMQTAdsViewTarget>());
    m_adsView->setTag(kBannerTag);
    header->addSubview(m_adsView);

    m_arrayshowedAds = openAdverts();
    const int count = static_cast<int>(m_arrayshowedAds.size());
    m_pictures.clear();
    // The default picture enters m_pictures although there is no advert. The two counts then
    // differ, 1 against 0, so a tap finds no advert and the paging code, which wants two pictures,
    // leaves the banner alone.
    if (count == 0) {
        auto picture = std::make_shared<UIImageView>(CGRectMake(0, 0, width, height));
        picture->setImage(UIImage::imageNamed("defaultAd"));
        picture->setTag(kPictureTag);
        m_adsView->addSubview(picture);
        m_pictures.push_back(picture);
        m_adsView->setm_flagForAds();
    }
    for (int i = 0; i < count; ++i) {
        // The last advert waits in slot 0, so a swipe back from the first one wraps around.
        int slot = i == count - 1 ? 0 : i + 1;
        auto picture = std::make_shared<UIImageView>(CGRectMake(width * slot, 0, width, height));
        auto image = KAVUIFactory::loadImage(m_arrayshowedAds[static_cast<size_t>(i)]["picture_link"].toString());
        picture->setImage(image ? image : UIImage::imageNamed("defaultAd"));
        picture->setTag(kPictureTag + i);
        m_adsView->addSubview(picture);
        m_pictures.push_back(picture);
    }
    m_adsView->setContentSize(CGSizeMake(width * std::max(count, 1), height - 44));
    // Starts on the first advert, which sits in slot 1 as soon as there are two or more.
    m_adsView->setContentOffset(CGPointMake(count > 1 ? width : 0, 0));

    m_pageControl = std::make_shared<UIPageControl>(CGRectMake(0, height - 20, width, 20));
    m_pageControl->setBackgroundColor(UIColor::blackColor().colorWithAlphaComponent(0.5));
    m_pageControl->setHidesForSinglePage(true);
    // Touches on the strip of dots go through to the banner beneath it.
    m_pageControl->setUserInteractionEnabled(false);
    m_pageControl->setNumberOfPages(count);
    m_pageControl->setCurrentPage(0);
    header->addSubview(m_pageControl);
    return header;
}

int RMQTNewsCellView::advertInSlot(int slot) const
{
    const double width = screenWidth();
    for (const auto& picture : m_pictures) {
        // Rounding absorbs the floating-point error of the division, so a frame is matched to its
        // slot by nearest whole number. The default picture answers 0 for slot 0, so a result of 0
        // does not prove that an advert exists.
        if (std::lround(picture->frame().origin.x / width) == slot)
            return picture->tag() - kPictureTag;
    }
    return -1;
}

// MARK: Pages

void RMQTNewsCellView::setNewsData(std::shared_ptr<RMQTTCRS> page, bool append)
{
    // Held pages are cleared only once a page with rows is there to replace them. A null or empty
    // reply therefore leaves the current news on screen, even after a pull-down.
    if (page && page->rowsAffected() > 0) {
        if (!append)
            m_arrayNewsData.clear();
        m_arrayNewsData.push_back(std::move(page));
    }
    if (!m_arrayNewsData.empty()) {
        m_labelNoData->setText(kLoading);
        m_labelNoData->setHidden(true);
        m_tableView->reloadData();
    } else {
        m_labelNoData->setText(kNoData);
        // Despite its name, the delayed call also shows the label: with no pages held it reveals
        // the "暂无数据" text after half a second.
        hiddenLabelWithDelayTime(0.5);
    }
    refreshFinish();
}

void RMQTNewsCellView::downRefresh()
{
    m_labelNoData->setText(kLoading);
    m_labelNoData->setHidden(true);
    if (downMakeRequest)
        downMakeRequest();
}

void RMQTNewsCellView::upRefresh()
{
    m_labelNoData->setText(kLoading);
    m_labelNoData->setHidden(true);
    if (upMakeRequest)
        upMakeRequest();
}

void RMQTNewsCellView::refreshFinish()
{
    for (const auto& control : { m_downRefresh, m_upRefresh }) {
        // Both controls are checked, since setNewsData does not know which pull, if any, led to
        // the page.
        if (control && control->isRefreshing())
            control->endRefresh();
    }
}

void RMQTNewsCellView::hiddenLabelWithDelayTime(double seconds)
{
    // The block captures plain `this`, which does not keep the view alive; the weak reference goes
    // along to stand for its lifetime.
    PerformRequest::performAfterDelay(weak_from_this(), seconds, [this] { hiddenLabel(); });
}

void RMQTNewsCellView::hiddenLabel()
{
    m_labelNoData->setHidden(m_iNewsRows > 0 || !m_arrayNewsData.empty());
}

// MARK: Table

int RMQTNewsCellView::numberOfRowsInSection(UITableView&, int)
{
    int64_t rows = 0;
    for (const auto& page : m_arrayNewsData)
        rows += page->rowsAffected();
    // Kept for hiddenLabel, so it is only as fresh as the table's last question about its rows.
    m_iNewsRows = rows;
    return static_cast<int>(rows);
}

std::shared_ptr<UITableViewCell> RMQTNewsCellView::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<UIContentListTableViewCell>(tableView.dequeueReusableCellWithIdentifier(UIContentListTableViewCell::kReuseIdentifier));
    // Fixed decoration is added only to a new cell; doing it on reuse would stack up separator
    // lines. Texts and the title colour are set each time below, because a reused cell still has
    // those of its former row.
    if (!cell) {
        cell = std::make_shared<UIContentListTableViewCell>(UITableViewCellStyle::Default, UIContentListTableViewCell::kReuseIdentifier);
        auto selected = std::make_shared<UIView>(cell->bounds());
        selected->setBackgroundColor(UIColor::rgb255(202, 202, 202));
        cell->setSelectedBackgroundView(selected);
        auto line = std::make_shared<UIView>(CGRectMake(10, 59.5, screenWidth() - 20, 0.5));
        line->setBackgroundColor(UIColor::rgb255(238, 238, 238));
        cell->contentView()->addSubview(line);
    }
    // Row 45 is row 5 of page 2, counting from 0. A row beyond the held pages gets the cell
    // without new texts.
    auto [pageIndex, row] = pageAndRow(indexPath.row);
    if (pageIndex >= m_arrayNewsData.size())
        return cell;
    RMQTTCRS& page = *m_arrayNewsData[pageIndex];
    // The field reads below depend on the page's cursor, so it has to be moved first.
    page.moveToIndex(row);
    cell->m_title->setText(page.toStringWithFieldName("REPORTTITLE").value_or(""));
    cell->m_title->setTextColor(isNewsRead(page.toStringWithFieldName("ID")) ? kReadColour : kTitleColour);
    cell->m_subTitle->setText(trimmedSummary(page.toStringWithFieldName("ABSTRACT").value_or("")));
    cell->m_subTime->setText(ageText(page.toStringWithFieldName("PUBDATE").value_or(""), Clock::current().now()));
    return cell;
}

void RMQTNewsCellView::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (tableView.isDragging())
        return;
    auto [pageIndex, row] = pageAndRow(indexPath.row);
    if (pageIndex >= m_arrayNewsData.size())
        return;
    // This shared pointer keeps the page alive for the content screen even if a refresh clears the
    // list. Both use the same object, cursor included.
    auto page = m_arrayNewsData[pageIndex];
    page->moveToIndex(row);
    // Greys the title at once without a reload. If the row has no cell at hand, the stored read
    // mark gives the colour when one is next filled.
    if (auto cell = std::dynamic_pointer_cast<UIContentListTableViewCell>(tableView.cellForRowAtIndexPath(indexPath)))
        cell->m_title->setTextColor(kReadColour);
    auto id = page->toStringWithFieldName("ID");
    if (!isNewsRead(id))
        markNewsRead(id);
    auto content = std::make_shared<RMQTContentViewController>();
    content->setTitleList(page, row, strConstCode);
    pushOnMainNavigation(content);
}

// MARK: Banner

void RMQTNewsCellView::scrollViewWillBeginDragging(UIScrollView&)
{
    m_labelNoData->setHidden(true);
}

void RMQTNewsCellView::scrollViewWillBeginDecelerating(UIScrollView& scrollView)
{
    m_fOffsetX = scrollView.contentOffset().x;
    // Brings the status text back after a scroll if there is still no news.
    hiddenLabelWithDelayTime(0.5);
}

void RMQTNewsCellView::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    if (scrollView.tag() != kBannerTag)
        return;
    const double width = screenWidth();
    const int count = static_cast<int>(m_pictures.size());
    int slot = static_cast<int>(std::lround(scrollView.contentOffset().x / width));
    // Take three adverts with slots 0 to 2 holding 2, 0 and 1. A swipe to slot 2 shows advert 1;
    // the shift of -1 makes the order 0, 1, 2 and the offset goes back to slot 1, still on advert
    // 1.
    if (count >= 2 && (slot == count - 1 || slot == 0)) {
        // Settled on an end slot: step back one slot and carry every picture along, so the one in view
        // stays in view and there is always a neighbour on both sides.
        int shift = slot == 0 ? 1 : -1;
        for (const auto& picture : m_pictures) {
            int at = static_cast<int>(std::lround(picture->frame().origin.x / width));
            // Adding count keeps the left operand from going negative: slot 0 shifted by -1 with
            // three pictures gives 2 % 3 = 2, not -1.
            int moved = (at + shift + count) % count;
            CGRect frame = picture->frame();
            frame.origin.x = width * moved;
            picture->setFrame(frame);
        }
        slot += shift;
        scrollView.setContentOffset(CGPointMake(width * slot, 0));
    }
    // Looked up after the move, when both the frames and slot hold their new values.
    int advert = advertInSlot(slot);
    if (advert >= 0 && count >= 2)
        m_pageControl->setCurrentPage(advert);
}

void RMQTNewsCellView::ShowAdsWebView(int)
{
    // The tag passed in is ignored; the dot last set when the banner settled says which advert was
    // tapped. The range check also covers a list replaced through setArrayshowedAds.
    int current = m_pageControl ? m_pageControl->currentPage() : 0;
    if (current < 0 || current >= static_cast<int>(m_arrayshowedAds.size()))
        return;
    const Value& advert = m_arrayshowedAds[static_cast<size_t>(current)];
    std::string fundCode = advert["fundcode"].toString();
    // A fund advert never falls back to its link, even when no trade block is set. One flagged as
    // a fund but lacking a code is treated as an ordinary link. Fund type 0 gives action 1, any
    // other type action 2.
    if (advert["fundflag"].toBool() && !fundCode.empty()) {
        if (callFundTrade)
            callFundTrade(advert["fundtype"].toInt() != 0 ? 2 : 1, fundCode);
        return;
    }
    std::string link = advert["browser_link"].toString();
    // Only a web address leaves the app for the web page; anything else opens the broker's own site.
    openAdvertLink(NSURL::isWebAddress(link) ? link : defaultAdvertLink());
}

void RMQTNewsCellView::openAdvertLink(const std::string& link)
{
    // Reached with an empty link when the configured default is empty too; no page is opened then.
    if (link.empty())
        return;
    auto page = std::make_shared<RMQTAdsWebViewController>();
    page->setStrWapURL(link);
    pushOnMainNavigation(page);
}
