// The stock detail screen's actions: adding to and removing from the watch list (with the group chooser
// when extra groups are kept), the price alert, buying and selling, sharing, the notice after leaving
// trading, the first-use guide, and swiping to the neighbour stocks of the list it was opened from.
#include "stock/detail/RMQTKLineViewController.h"

#include "market/NewGroupStockView.h"
#include "market/RMQTYuJingEditViewController.h"
#include "network/KAVStock.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "network/WatchLists.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/graphics/UIImage.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/SocialShareClient.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPanGestureRecognizer.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNewGuideView.h"
#include "stock/detail/RMQTKLineViewCopy.h"

#include <cstdio>

namespace {

// Length is counted in bytes and must be 3 to 6: "700" and "600000" pass, while an empty code is
// refused. Adding and deleting both ask this before they read or change a stored group.
bool detailCodeLengthValid(const std::string& code) { return code.size() >= 3 && code.size() <= 6; }

// An extra group counts as kept unless it is absent or named "NONE".
bool detailSlotKept(int slot)
{
    // The array comes back as a pointer, and null stands for a slot that was never stored, so it
    // has to be tested before the name is read.
    auto group = KAVUserDefoult::standerDefoult().getArrayForKey(watchListSlotKey(slot));
    return group && watchListGroupName(*group) != kWatchListFreeSlot;
}

// Entries are compared as whole texts, so a stock is found only if the searched entry was built by
// watchListEntry from the same code, market and type. The same code under another market counts as
// a different stock.
bool detailGroupHolds(const ValueArray& group, const std::string& entry)
{
    for (const Value& v : group)
        if (v.toString() == entry)
            return true;
    return false;
}

} // namespace

// MARK: The watch list

std::shared_ptr<UIButton> RMQTKLineViewController::topButton(int tag) const
{
    // Gives null while there is no top bar, when no view carries the tag, or when the tagged view
    // is not a button. Callers must test the result.
    return m_topView ? std::dynamic_pointer_cast<UIButton>(m_topView->viewWithTag(tag)) : nullptr;
}

// The picture is chosen from bIsInZXStock alone, so callers have to set that flag first. Without a
// watch list button the call does nothing.
void RMQTKLineViewController::showWatchListPicture()
{
    if (auto button = topButton(kZiXuanTag))
        button->setBackgroundImage(UIImage::imageNamed(bIsInZXStock ? "optional_pressed.png" : "optional.png"), UIControlStateNormal);
}

// Looks in the default group first and then in the kept extra slots, stopping at the first hit.
// Slots are numbered from 1 to kWatchListSlots inclusive, and slots named as free are skipped.
bool RMQTKLineViewController::isInZXStockGroupsWithCode(const std::string& code, int64_t marketID, int64_t typeID)
{
    const std::string entry = watchListEntry(code, marketID, typeID);
    if (detailGroupHolds(watchListGroup(kWatchListDefaultGroup), entry))
        return true;
    for (int slot = 1; slot <= kWatchListSlots; ++slot)
        if (detailSlotKept(slot) && detailGroupHolds(watchListGroup(watchListSlotKey(slot)), entry))
            return true;
    return false;
}

void RMQTKLineViewController::zixuanAction(UIButton*)
{
    if (bIsInZXStock) {
        deleteZXStockCircleWithCode(m_stockCode, m_marketID, m_typeID);
        // The flag is lowered before the picture is refreshed, because showWatchListPicture reads
        // it.
        bIsInZXStock = false;
        showWatchListPicture();
        return;
    }
    // One kept extra group is enough to ask the user for a target. The add is then finished later
    // in NewyouSelectedGroupKeyName, and this method returns without touching the flag. With no
    // extra group the stock goes straight into the default one.
    for (int slot = 1; slot <= kWatchListSlots; ++slot) {
        if (detailSlotKept(slot)) {
            showGroupBoxAction3();
            return;
        }
    }
    m_selectedGroupKeyName = kWatchListDefaultGroup;
    addZXStockCircleWithCode(m_stockCode, m_marketID, m_selectedGroupKeyName, m_typeID);
    bIsInZXStock = true;
}

// May be called at any time, also when no chooser is open. Dropping the pointer lets
// showGroupBoxAction3 build a fresh one next time.
void RMQTKLineViewController::closeGroupChooser()
{
    if (viewOfNewGruop) {
        viewOfNewGruop->setHidden(true);
        viewOfNewGruop->removeFromSuperview();
        viewOfNewGruop = nullptr;
    }
}

void RMQTKLineViewController::showGroupBoxAction3()
{
    // An earlier chooser is removed first, so repeated taps cannot stack two of them on the
    // screen.
    closeGroupChooser();
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setBool(true, "use_for_highlight");
    settings.saveToFile();
    viewOfNewGruop = NewGroupStockView::make(CGRectMake(0, 0, view()->bounds().size.width, 250));
    viewOfNewGruop->hiddenAddAndHoldButton();
    viewOfNewGruop->setDelegate(weakFromLifetime<NewGroupStockViewDelegate>(this));
    viewOfNewGruop->layer().setCornerRadius(8);
    view()->addSubview(viewOfNewGruop);
    // The recognizer is created disabled in installTapGesture and is switched on here, so that a
    // tap on the screen can dismiss the chooser through handleSingleTap.
    if (singleFingerTap)
        singleFingerTap->setEnabled(true);
}

void RMQTKLineViewController::NewyouSelectedGroupKeyName(const std::string& key)
{
    // The key is copied into the member before the chooser is released. From then on only the copy
    // is used, so the add does not depend on a string the chooser may own.
    m_selectedGroupKeyName = key;
    closeGroupChooser();
    addZXStockCircleWithCode(m_stockCode, m_marketID, m_selectedGroupKeyName, m_typeID);
    bIsInZXStock = true;
}

void RMQTKLineViewController::NewyouSelectedClose()
{
    closeGroupChooser();
}

void RMQTKLineViewController::handleSingleTap(UIGestureRecognizer*)
{
    closeGroupChooser();
    // Switched off again once the chooser is gone, so that later taps on the screen are not taken
    // by this recognizer until the next chooser opens.
    if (singleFingerTap)
        singleFingerTap->setEnabled(false);
    view()->endEditing(true);
}

// Checks run in a fixed order: code length, duplicate, then group size. A stock already held in a
// full group is therefore reported as existing and not as exceeding the limit. A refused add
// leaves the group unchanged and starts no upload.
void RMQTKLineViewController::addZXStockCircleWithCode(const std::string& code, int64_t marketID, const std::string& groupKey, int64_t typeID)
{
    if (!detailCodeLengthValid(code)) {
        showClearSuccess("非法股票代码！");
        return;
    }
    auto& settings = KAVUserDefoult::standerDefoult();
    const std::string entry = watchListEntry(code, marketID, typeID);
    ValueArray group = watchListGroup(groupKey);
    // Only the target group is searched, so the same stock may be kept in several groups at once.
    if (detailGroupHolds(group, entry)) {
        showClearSuccess("此股票已存在！");
        settings.saveToFile();
        return;
    }
    // The name element of an extra group is not a stock, but the server counts the stored array.
    if (group.size() >= kWatchListGroupLimit) {
        showAlertMessage("很抱歉，每组自选股最多只能添加55个！", std::nullopt);
        return;
    }
    // The newest stock goes to the front of the stored array, ahead of everything already there.
    group.insert(group.begin(), Value(entry));
    // The array is moved into the settings, so the local group must not be read after this line.
    settings.setArray(std::move(group), groupKey);
    // An add that did not reach the disk is told by the write-failure notice, never as a success.
    if (settings.saveToFile())
        showClearSuccess("新增自选股成功！");
    // The upload is requested whatever saveToFile returned; only the success message depends on
    // the disk write.
    shangchuangZiXuanGu();
    bIsInZXStock = true;
    showWatchListPicture();
}

// Removes the stock from the default group and from each kept extra group, not just the one it was
// added to. This matches isInZXStockGroupsWithCode, which would still report the stock as watched
// if one copy remained.
void RMQTKLineViewController::deleteZXStockCircleWithCode(const std::string& code, int64_t marketID, int64_t typeID)
{
    if (!detailCodeLengthValid(code)) {
        showClearSuccess("非法股票代码！");
        return;
    }
    auto& settings = KAVUserDefoult::standerDefoult();
    const std::string entry = watchListEntry(code, marketID, typeID);
    std::vector<std::string> keys { kWatchListDefaultGroup };
    for (int slot = 1; slot <= kWatchListSlots; ++slot)
        if (detailSlotKept(slot))
            keys.push_back(watchListSlotKey(slot));
    for (const std::string& key : keys) {
        ValueArray group = watchListGroup(key);
        const size_t before = group.size();
        // Drops every element equal to the entry, so duplicates inside one group go together. The
        // size taken beforehand shows whether anything was removed, and untouched groups are not
        // written back.
        std::erase_if(group, [&](const Value& v) { return v.toString() == entry; });
        if (group.size() != before)
            settings.setArray(std::move(group), key);
    }
    if (settings.saveToFile())
        showClearSuccess("删除自选股成功！");
    shangchuangZiXuanGu();
}

void RMQTKLineViewController::shangchuangZiXuanGu()
{
    // Both link states are put aside before m_linkStatus is overwritten with the upload state;
    // saving after the assignment would lose what the screen was loading. The request comes last
    // because makeRequest takes no argument and the state must already be in place.
    m_linkStatusForZiXuang = m_linkStatus;
    m_linkF10StatusForZiXuang = m_linkF10Status;
    m_linkStatus = kLinkUpload;
    makeRequest();
}

// MARK: The price alert

bool RMQTKLineViewController::inYuJingtList() const
{
    auto app = AppDelegate::shared();
    if (!app)
        return false;
    // Market and code must both match, since a code by itself does not identify a stock across
    // markets. If there is no application object the answer is false.
    for (const Value& entry : app->arrayYuJing)
        if (entry["markid"].toInt() == m_marketID && entry["code"].toString() == m_stockCode)
            return true;
    return false;
}

void RMQTKLineViewController::yujingAction(UIButton*)
{
    auto editor = std::make_shared<RMQTYuJingEditViewController>();
    // The stock is handed over before the push, so the editor already has it when its view
    // appears.
    editor->setMyStock(m_myStock);
    if (auto navigation = navigationController())
        navigation->pushViewController(editor, true);
}

// MARK: Buying and selling

void RMQTKLineViewController::enterBuyAction(UIButton*)
{
    AnalyticsClient::shared().event("TradeBuy", "买入");
    // 0 stands for buying and 1 for selling, both in this flag and in the second argument of
    // tradeWithStock. The two must be kept in step.
    m_iBuySellFlag = 0;
    tradeWithStock(m_myStock, 0, 0);
}

void RMQTKLineViewController::enterSellAction(UIButton*)
{
    AnalyticsClient::shared().event("TradeSell", "卖出");
    m_iBuySellFlag = 1;
    tradeWithStock(m_myStock, 1, 0);
}

// MARK: Sharing

void RMQTKLineViewController::actionShare(UIButton*)
{
    // The choice comes back through actionSheetClickedButtonAtIndex, which compares these titles
    // as text. Changing a title here means changing it there too.
    auto sheet = std::make_shared<UIActionSheet>("", weakFromLifetime<UIActionSheetDelegate>(this), "取消", "",
        std::vector<std::string> { "分享给朋友", "分享到朋友圈" });
    sheet->showInView(view().get());
}

void RMQTKLineViewController::actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex)
{
    // Matching by title and not by index makes the result independent of where the cancel button
    // is numbered. Cancel, or a null sheet with its empty title, matches neither branch and shares
    // nothing.
    const std::string title = actionSheet ? actionSheet->buttonTitleAtIndex(buttonIndex) : "";
    if (title == "分享给朋友")
        shareToScene(SocialShareClient::SceneSession);
    else if (title == "分享到朋友圈")
        shareToScene(SocialShareClient::SceneTimeline);
}

void RMQTKLineViewController::shareToScene(int scene)
{
    SocialShareClient::WebPageMessage message;
    // For the timeline the share text becomes the title and the description stays unset. Otherwise
    // the application name is the title and the same text moves to the description.
    if (scene == SocialShareClient::SceneTimeline) {
        message.title = strWXShare;
    } else {
        message.title = "Quillon(理财版)";
        message.description = strWXShare;
    }
    message.thumbnail = UIImagePNGRepresentation(UIImage::imageNamed("icon"));
    message.webpageUrl = KAVUIFactory::GetCfgText("AppStoreURL");
    message.scene = scene;
    SocialShareClient::shared().sendWebPage(message);
}

// MARK: The notice after leaving trading

void RMQTKLineViewController::showExitInfo()
{
    // The delayed call holds the screen weakly, so a screen closed within the 0.2 seconds is not
    // kept alive and no notice is shown.
    std::weak_ptr<RMQTKLineViewController> weak = sharedAs<RMQTKLineViewController>();
    PerformRequest::performAfterDelay(owner(), 0.2, [weak] {
        if (auto screen = weak.lock())
            screen->showClearSuccessFor_exit_login("成功退出交易");
    });
}

void RMQTKLineViewController::showClearSuccessFor_exit_login(const std::string& text)
{
    // A notice still on display is closed before the member is overwritten, so two boxes never
    // overlap. The new one is closed about a second later through
    // clearCachesSuccessFor_exit_login.
    closeBox(showTradeControllerAlertView2);
    showTradeControllerAlertView2 = makeNoteBox(kExitNoticeTag, text, 16);
    // The status bar level lifts the box above windows at the normal level.
    showTradeControllerAlertView2->setWindowLevel(UIWindowLevelStatusBar);
    showTradeControllerAlertView2->show();
    std::weak_ptr<RMQTKLineViewController> weak = sharedAs<RMQTKLineViewController>();
    PerformRequest::performAfterDelay(owner(), 1.0, [weak] {
        if (auto screen = weak.lock())
            screen->clearCachesSuccessFor_exit_login();
    });
}

void RMQTKLineViewController::clearCachesSuccessFor_exit_login()
{
    closeBox(showTradeControllerAlertView2);
}

// MARK: The first-use guide

void RMQTKLineViewController::showGuideView()
{
    // Runs as a small state machine on the application's counter. From 5 it shows "05"; when that
    // is finished the callback comes back with 6 and shows "06"; the next callback finds 7 and
    // opens the full-screen chart. Other values do nothing.
    auto app = m_delegate.lock();
    if (!app)
        return;
    switch (app->iNewGuideImage) {
    case 5:
        // The counter moves on before the picture is shown, because the callback enters
        // showGuideView again and would otherwise repeat the same picture.
        app->iNewGuideImage = 6;
        showGuideImage("05", 1);
        break;
    case 6:
        app->iNewGuideImage = 7;
        showGuideImage("06", 2);
        break;
    case 7:
        showChartViewFullScreen(0);
        break;
    default:
        break;
    }
}

void RMQTKLineViewController::showGuideImage(const std::string& imageName, int taps)
{
    std::weak_ptr<RMQTKLineViewController> weak = sharedAs<RMQTKLineViewController>();
    RMQTNewGuideView::showOverScreen(imageName, taps, [weak] {
        if (auto screen = weak.lock())
            screen->showGuideView();
    });
}

// MARK: Swiping to the neighbours

std::shared_ptr<RMQTKLineViewCopy> RMQTKLineViewController::neighbourPage(int64_t row, double x)
{
    // moveToIndex shifts the cursor of the shared record set, and the field reads below all refer
    // to that row. A missing set or a row that cannot be reached gives null, and no page is added.
    if (!m_hqrs || !m_hqrs->moveToIndex(row))
        return nullptr;
    ValueDictionary figures;
    for (const char* name : { "zjcj", "zdf", "cjsl", "cjje", "zrsp", "jrkp", "zgcj", "zdcj" }) {
        char text[48];
        auto n = m_hqrs->toRMQTFloatWithFieldName(name);
        // Missing figures appear as "0.00". The size limit makes snprintf cut an overlong number
        // instead of writing past the buffer.
        std::snprintf(text, sizeof text, "%.2f", n ? double(n->toFloat()) : 0.0);
        figures.set(name, Value(std::string(text)));
    }
    // This field keeps its own text form and is not forced to two decimals like the figures above.
    auto change = m_hqrs->toRMQTFloatWithFieldName("zhd");
    figures.set("zhd", Value(change ? change->toString() : std::string("0.00")));
    for (const char* name : { "exchid", "classid" }) {
        figures.set(name, Value(m_hqrs->toIntWithFieldName(name)));
    }
    CGRect area = view()->bounds();
    // The page takes the vertical position of contentView, so both line up while swiping. As a
    // subview of the screen's view it travels with that view when callPan moves the centre.
    auto page = std::make_shared<RMQTKLineViewCopy>(CGRectMake(x, contentView->frame().origin.y, area.size.width, area.size.height),
        Value(std::move(figures)));
    view()->addSubview(page);
    return page;
}

void RMQTKLineViewController::installTapGesture()
{
    // The guards on the recognizers and pages let this method run again without installing
    // anything twice.
    if (!singleFingerTap) {
        singleFingerTap = std::make_shared<UITapGestureRecognizer>(TargetAction<UIGestureRecognizer>(this, &RMQTKLineViewController::handleSingleTap));
        singleFingerTap->setEnabled(false);
        view()->addGestureRecognizer(singleFingerTap);
    }
    // The pinch on the K-line side is installed with that side.
    if (iFromZXIndex < 0)
        return;
    if (!m_pan) {
        m_pan = std::make_shared<UIPanGestureRecognizer>(TargetAction<UIGestureRecognizer>(this, &RMQTKLineViewController::callPan));
        view()->addGestureRecognizer(m_pan);
    }
    // -1 marks a missing neighbour, at the start or end of the list.
    m_bHaveLeftView = iFromZXLeft != -1;
    m_bHaveRightView = iFromZXRight != -1;
    // The pages wait one screen width to either side: with W = 400 they start at x = -400 and x =
    // 400, just out of sight.
    const double W = UIScreen::mainScreen().bounds().size.width;
    if (m_bHaveLeftView && !m_viewLeft)
        m_viewLeft = neighbourPage(iFromZXLeft, -W);
    if (m_bHaveRightView && !m_viewRight)
        m_viewRight = neighbourPage(iFromZXRight, W);
}

void RMQTKLineViewController::callPan(UIGestureRecognizer* recognizer)
{
    auto* pan = dynamic_cast<UIPanGestureRecognizer*>(recognizer);
    if (!pan)
        return;
    auto screenView = view();
    const double W = UIScreen::mainScreen().bounds().size.width;
    const CGPoint centre = screenView->center();
    if (pan->state() == UIGestureRecognizerState::Changed) {
        // At an end of the list the view stops following the finger a quarter of the way in. With
        // W = 400 and only a left neighbour that is below 100; without a left neighbour it is
        // above 300.
        if (m_bHaveLeftView && !m_bHaveRightView && centre.x < W / 4)
            return;
        if (!m_bHaveLeftView && centre.x > 3 * W / 4)
            return;
        const CGPoint moved = pan->translationInView(screenView.get());
        screenView->setCenter(CGPointMake(centre.x + moved.x, centre.y));
        // Resetting makes each report relative to the previous one. After moves of 10 and then 5
        // points, an unreset second report would read 15 and shift the view by 25 in total instead
        // of 15.
        pan->setTranslation(CGPointMake(0, 0), screenView.get());
        return;
    }
    if (pan->state() != UIGestureRecognizerState::Ended)
        return;
    // On release the centre decides. With W = 400, 300 or more goes to the left neighbour and
    // slides the centre to 600; 100 or less goes to the right one and slides it to -200. Anything
    // between, or a missing neighbour, returns it to 200.
    int64_t direction = 0;
    double target = W / 2;
    if (centre.x >= 3 * W / 4 && m_bHaveLeftView) {
        direction = -1;
        target = 1.5 * W;
    } else if (centre.x <= W / 4 && m_bHaveRightView) {
        direction = 1;
        target = -0.5 * W;
    }
    std::weak_ptr<RMQTKLineViewController> weak = sharedAs<RMQTKLineViewController>();
    // This block captures locals by reference and so must run before callPan returns. The
    // completion may run later and therefore holds its own copy of the direction and a weak
    // screen.
    UIView::animateWithDuration(0.1, [&] {
        screenView->setCenter(CGPointMake(target, centre.y));
        changeLabelTitle(direction);
    }, [weak, direction](bool) {
        auto screen = weak.lock();
        if (!screen || direction == 0)
            return;
        // The screen is popped before the notification goes out, so a receiver that opens the
        // neighbour does so on a stack without this one. The direction is sent as the text "-1" or
        // "1".
        if (auto navigation = screen->navigationController())
            navigation->popViewControllerAnimated(false);
        NSNotificationCenter::defaultCenter().postNotificationName("Notification_changeKLineStock", nullptr,
            ValueDictionary { { "object", Value(std::to_string(direction)) } });
    });
}

void RMQTKLineViewController::changeLabelTitle(int64_t direction)
{
    // Direction 0, the snap back, yields row -1 and leaves the title and stock as they are.
    const int64_t row = direction == -1 ? iFromZXLeft : direction == 1 ? iFromZXRight : -1;
    if (row < 0 || !m_hqrs || !m_hqrs->moveToIndex(row))
        return;
    m_stockName = m_hqrs->toStringWithFieldName("name").value_or("");
    m_stockCode = m_hqrs->toStringWithFieldName("code").value_or("");
    m_marketID = m_hqrs->toIntWithFieldName("exchid");
    setTitle(m_stockName);
    // Uses the market just read, so it must follow that assignment. Market 6 passes true and true,
    // market 3 false and true, and other markets false twice.
    setnavigationView(m_marketID == 6, m_marketID == 3 || m_marketID == 6);
}
