/*
 * Shows the user's watch-list groups as a sortable quote grid and opens stock details, the group
 * picker and the editor from it. buildRequestString and parsResponseWithData form one state
 * machine around frameStatus: 0 asks for quotes, 1 uploads the stored lists, 2 downloads the
 * server's list and 3 looks up a stock from a system search. A quote reply is kept in m_hqrs,
 * turned into display rows in the app delegate's arrayMarketData, sorted there and then drawn.
 * Sorting reorders those rows but not m_hqrs, so a row number must be mapped back through
 * recordIndexOfRow before it is used on the reply. A delayed timer repeats the quote request while
 * the screen is in view.
 */
#include "market/RMQTZXViewController.h"

#include "market/GroupStockView.h"
#include "market/MarketLists.h"
#include "market/NewGroupStockView.h"
#include "market/RMQTEditStockViewController.h"
#include "market/RenameGroupNameView.h"
#include "network/ApplicationFlags.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVNetwork.h"
#include "network/KAVStock.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/WatchLists.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/UIImage.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITouch.h"
#include "platform/ui/UIWindow.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"
#include "shell/RMQTNewGuideView.h"
#include "shell/ShellScreens.h"
#include "uikit/RMQTMyRefreshControl.h"
#include "uikit/RMQTNoticeView.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace {

// Names the delayed call that starts the timer, so that viewDidAppear and stopZXTimer cancel the
// same pending call.
constexpr const char* kStartZXTimerCall = "startZXTimer";
constexpr const char* kRed = "stocklist_bg_red.png";
constexpr const char* kGreen = "stocklist_bg_green.png";
constexpr const char* kGrey = "stocklist_bg_grey.png";

// Reads a configured list of field ids in its order and skips entries that are not integers. An
// absent list gives an empty result, so callers must cope with no ids.
std::vector<int64_t> configuredIds(std::string_view list)
{
    std::vector<int64_t> ids;
    const ValueArray titles = KAVUIFactory::GetTitles(list).value_or(ValueArray {});
    for (const auto& id : titles)
        if (id.isInteger())
            ids.push_back(id.toInt());
    return ids;
}

// The value a text stands for as a leading decimal number; 0 when it starts with none.
double floatValue(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

// The number a quote field stands for; 0 when the record has none.
double fieldValue(const RMQTTCRS& set, std::string_view field)
{
    auto value = set.toRMQTFloatWithFieldName(field);
    return value ? double(value->toFloat()) : 0;
}

const char* signColour(double v)
{
    return v > 0.000001 ? kRed : v < -0.000001 ? kGreen : kGrey;
}

// Red, green or grey as the field is above, below or at the previous close; grey when the field is zero.
const char* closeColour(const RMQTTCRS& set, std::string_view field)
{
    auto value = set.toRMQTFloatWithFieldName(field);
    if (!RMQTFloatIsNonZero(value))
        return kGrey;
    // Zero has been ruled out above; without that check a stock with no price yet would compare as
    // below its previous close and show green.
    int order = RMQTFloatCompare(value, set.toRMQTFloatWithFieldName("zrsp"));
    return order > 0 ? kRed : order < 0 ? kGreen : kGrey;
}

// Gives an empty string when the key holds no text, so row lookups can compare the results
// directly.
std::string text(const Value& dictionary, std::string_view key)
{
    const Value& value = dictionary[key];
    return value.text() ? *value.text() : std::string();
}

// Moves the set's cursor to the record and leaves it there, since the field getters read from the
// current record. Code that reads the set afterwards must position the cursor itself.
std::shared_ptr<KAVStock> stockOfRecord(RMQTTCRS& set, int index)
{
    set.moveToIndex(index);
    return std::make_shared<KAVStock>(set.toStringWithFieldName("code").value_or(""), set.toStringWithFieldName("name").value_or(""),
        set.toIntWithFieldName("exchid"), set.toIntWithFieldName("classid"));
}

}

RMQTZXViewController::RMQTZXViewController()
{
    frameStatus = 0;
}

// The registration in the app delegate is cleared only if it names this very object, so another
// screen's registration stays. Requests and the timer are stopped as well, because both lead back
// to this object.
RMQTZXViewController::~RMQTZXViewController()
{
    if (auto app = AppDelegate::shared(); app && app->getm_objectForZixuan().get() == this)
        app->resetm_objectForZiXuan();
    KAVNetwork::shareNetwork().cancelAllRequestOfTheObject(this);
    if (m_timerZX)
        m_timerZX->invalidate();
}

// Creates the screen together with its notification observers. These cannot be set up in the
// constructor, because their callbacks need a weak pointer and that exists only once a shared
// pointer owns the object.
std::shared_ptr<RMQTZXViewController> RMQTZXViewController::make()
{
    auto screen = std::make_shared<RMQTZXViewController>();
    // The callbacks hold the screen weakly, so a registered observer does not by itself keep the
    // screen alive, and a notification that arrives after its end does nothing.
    std::weak_ptr<RMQTZXViewController> weak = screen;
    auto& centre = NSNotificationCenter::defaultCenter();
    centre.addObserver(screen, kChangeKLineStockNotification, [weak](const NSNotification& note) {
        auto step = note.userInfo.get("object");
        // The step arrives as text, for example "-1" for the row above, and is turned into an
        // integer. A notification without text is ignored.
        if (auto self = weak.lock(); self && step.text())
            self->changeKLineStock(int(floatValue(*step.text())));
    });
    centre.addObserver(screen, kThreeDTouchNotification, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->peekViewMakeRequest();
    });
    screen->initCoreSpotlight();
    screen->getJsonAdsPicturesFromAli();
    // The "first_use" setting reads the other way round from its name: false means the screen has
    // not yet appeared, and viewDidAppear sets it to true. Until then the guide is primed to begin
    // at image 1.
    if (!KAVUserDefoult::standerDefoult().getBoolForKey("first_use"))
        if (auto app = AppDelegate::shared()) {
            app->iNewGuideImage = 1;
            app->bFirstLogin = true;
        }
    return screen;
}

// MARK: Views

void RMQTZXViewController::viewWillDidLoad()
{
    setTitle("自选");
    auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    installTapGesture();
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(false, false);

    // The group must be chosen before the next calls: setDownloadFlags tests it, and
    // setMyTitleView shows its name through layoutTitle.
    m_selectedGroupKeyName = watchListCurrentGroupKey();
    setDownloadFlags();
    const Value menuItems = KAVUIFactory::GetCfgValue("BlockMenuItems");
    if (auto items = menuItems.arrayValue(); items && !items->empty())
        if (auto item = (*items)[0].dictionaryValue())
            setViewMenu(KAVMenu::initWithItem(*item));

    setMyTitleView();
    setNavigationRightButtons();

    const CGRect screen = UIScreen::mainScreen().bounds();
    m_tableView = std::make_shared<RMQTTableView>(CGRectMake(0, 0, screen.size.width, screen.size.height - 20 - 44));
    m_tableView->setBZXFlag(true);
    m_tableView->showTitleArrowArray({ true, true, true });
    m_tableView->setFlagForZiXuan();
    m_tableView->setTitleName("股票名称");
    m_tableView->setBackgroundColor(UIColor::clearColor());
    m_tableView->setDelegate(std::static_pointer_cast<RMQTTableViewDelegate>(self()));
    m_tableView->setTileAligmentCenter(true);
    m_tableView->setM_flagForAllTitleAliment(1);
    m_tableView->setSecondeColBackGround(true);
    root->addSubview(m_tableView);
}

void RMQTZXViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    // The notice is shown when the screen loads, and only if there is text for it.
    if (m_noticeContent && !m_noticeContent->empty())
        showNoticeView();
    m_bDes = false;
    m_downRefresh = std::make_shared<RMQTMyRefreshControl>();
    m_downRefresh->addTarget(this, &RMQTZXViewController::downRefresh);
    // The refresh control goes into the grid's scrolling content, so m_tableView, which
    // viewWillDidLoad creates, has to exist by now.
    m_tableView->contentView()->addSubview(m_downRefresh);
}

void RMQTZXViewController::showNoticeView()
{
    auto notice = std::make_shared<RMQTNoticeView>(*m_noticeContent);
    notice->show();
}

// Prepares the tap that closes the group picker. It starts disabled so that it does not compete
// with the grid's own taps; showGroupBoxAction3 enables it.
void RMQTZXViewController::installTapGesture()
{
    singleFingerTap = std::make_shared<UITapGestureRecognizer>(
        TargetAction<UIGestureRecognizer>(this, &RMQTZXViewController::handleSingleTap));
    singleFingerTap->setDelegate(std::static_pointer_cast<UIGestureRecognizerDelegate>(self()));
    singleFingerTap->setEnabled(false);
    view()->addGestureRecognizer(singleFingerTap);
}

void RMQTZXViewController::setMyTitleView()
{
    const double w = UIScreen::mainScreen().bounds().size.width / 2;
    m_titleView = std::make_shared<UIView>(CGRectMake(0, 0, w, 44));
    m_titleView->setBackgroundColor(UIColor::clearColor());
    m_titleView->setUserInteractionEnabled(true);

    m_lblTitle = std::make_shared<UILabel>(CGRectMake(0, 0, w, 44));
    m_lblTitle->setFont(UIFont::systemFontOfSize(22));
    m_lblTitle->setTextColor(UIColor::whiteColor());
    m_lblTitle->setTextAlignment(NSTextAlignmentRight);
    m_lblTitle->setBackgroundColor(UIColor::clearColor());
    m_titleView->addSubview(m_lblTitle);

    m_titleIcon = std::make_shared<UIImageView>(UIImage::imageNamed("btl_jt.png"));
    m_titleView->addSubview(m_titleIcon);

    // A transparent button covers the whole title view, so a tap on either the name or the arrow
    // opens the picker.
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(m_titleView->bounds());
    button->setBackgroundColor(UIColor::clearColor());
    button->addTarget(this, &RMQTZXViewController::showGroupBoxAction3, UIControlEventTouchUpInside);
    m_titleView->addSubview(button);

    navigationItem().setTitleView(m_titleView);
    // The label and the arrow get their final frames here, once both exist and the title view has
    // its width.
    layoutTitle();
}

// Centres the group name and puts the arrow right behind it. The label is right-aligned and ends
// at W / 2 + w / 2, so the text spans the middle. With W = 160 and w = 44 the label is 102 wide,
// the text runs from 58 to 102 and the arrow starts at 107. Call it whenever
// m_selectedGroupKeyName changes.
void RMQTZXViewController::layoutTitle()
{
    m_lblTitle->setText(watchListDisplayName(m_selectedGroupKeyName));
    const double w = getFontSize(m_lblTitle->text(), UIFont::systemFontOfSize(22)).width;
    const double W = m_titleView->frame().size.width;
    m_lblTitle->setFrame(CGRectMake(0, 0, W / 2 + w / 2, 44));
    m_titleIcon->setFrame(CGRectMake(W / 2 + w / 2 + 5, 17, 13, 8));
}

void RMQTZXViewController::setNavigationRightButtons()
{
    // Two buttons of 39.1 points fill the 78.2 wide container. The insets leave each image 23 by
    // 20 points (39.1 - 12.1 - 4 and 44 - 12 - 12), and the two 4 point inner insets put 8 points
    // between the images. Change the widths and insets together.
    auto container = std::make_shared<UIView>(CGRectMake(0, 0, 78.2, 44));
    container->setBackgroundColor(UIColor::clearColor());
    auto edit = UIButton::buttonWithType(UIButtonType::Custom);
    edit->setFrame(CGRectMake(0, 0, 39.1, 44));
    edit->setImage(UIImage::imageNamed("edit.png"), UIControlStateNormal);
    edit->setImageEdgeInsets(UIEdgeInsetsMake(12, 12.1, 12, 4));
    edit->setTag(kEditButtonTag);
    edit->addTarget(this, &RMQTZXViewController::editMyStock, UIControlEventTouchUpInside);
    container->addSubview(edit);
    auto search = UIButton::buttonWithType(UIButtonType::Custom);
    search->setFrame(CGRectMake(39.1, 0, 39.1, 44));
    search->setImage(UIImage::imageNamed("function_search.png"), UIControlStateNormal);
    search->setImageEdgeInsets(UIEdgeInsetsMake(12, 4, 12, 12.1));
    search->addTarget(static_cast<KAVViewControllers*>(this), &KAVViewControllers::showTheStockFinderForZixuan, UIControlEventTouchUpInside);
    container->addSubview(search);
    auto space = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItem::FixedSpace);
    // A negative fixed space pulls the container 10 points towards the screen edge, against the
    // bar's own margin.
    space->setWidth(-10);
    navigationItem().setRightBarButtonItems({ space, std::make_shared<UIBarButtonItem>(container) });
}

// Passing true hides the button and false shows it. sendMakeRequest hides it for the time of a
// request; a reply or an empty group shows it again.
void RMQTZXViewController::showEditBtn(bool hide)
{
    // The edit button sits where the base class keeps its refresh button.
    showRefesh(hide);
}

// MARK: Quote request

std::string RMQTZXViewController::quoteRequestHead()
{
    // The loop ends each configured id with "|", so "1|2" can follow directly. With ids 4 and 16
    // the list becomes "field=4|16|1|2", and with no ids it is still valid as "field=1|2".
    std::string request = "&tc_mfuncno=31000&tc_sfuncno=4&field=";
    for (int64_t id : configuredIds("userSelected"))
        request += std::to_string(id) + "|";
    return request + "1|2";
}

// Appends the group's codes to the common head: the first is introduced by "&code=", the later
// ones by "|". An empty group gives nothing, which buildRequestString takes as the sign to show
// the empty state.
std::optional<std::string> RMQTZXViewController::quoteRequestForGroup(const std::string& groupKey)
{
    auto entries = watchListStockEntries(groupKey);
    if (entries.empty())
        return std::nullopt;
    std::string request = quoteRequestHead();
    for (size_t i = 0; i < entries.size(); ++i)
        request += (i == 0 ? "&code=" : "|") + watchListRequestCode(entries[i]);
    return request;
}

// Chooses the request from the two start-up flags first and from frameStatus second. While
// m_flag_forMoRenZiXuan is 1, a waiting upload or search is overridden, because frameStatus is set
// anew to 2 or 0. Returning nothing means there is nothing to send. The status set here decides
// how parsResponseWithData reads the reply, so the two must be changed together.
std::optional<std::string> RMQTZXViewController::buildRequestString()
{
    if (m_flag_forMoRenZiXuan == 1) {
        // With m_flagForInit unset the default list has to come from the server first.
        // parseDownloadReply sets the flag once entries are stored, so the next pass goes on to
        // the quotes instead of downloading again.
        if (m_flagForInit != 1) {
            frameStatus = 2;
            return watchListDownloadRequest();
        }
        if (!viewMenu())
            return std::nullopt;
        // Entries carried over from an older installation may lack their type: sent as stored.
        frameStatus = 0;
        // Remembers which group the quotes belong to; normaliseDefaultGroup rewrites the stored
        // default list only when that list was the one asked for.
        m_requestedGroup = m_selectedGroupKeyName;
        auto entries = watchListStockEntries(m_selectedGroupKeyName);
        if (entries.empty()) {
            showEmptyGroup();
            return std::nullopt;
        }
        std::string request = quoteRequestHead();
        // Entries are joined here without watchListRequestCode, unlike in quoteRequestForGroup.
        // The reply then supplies the market and type ids that normaliseDefaultGroup stores.
        for (size_t i = 0; i < entries.size(); ++i)
            request += (i == 0 ? "&code=" : "|") + plainParameterValue(entries[i]);
        return request;
    }
    switch (frameStatus) {
    case 1:
        return watchListUploadRequest();
    case 3:
        // The search needs the stock handed over in m_searchedShow; its code is the pattern to
        // look for.
        if (!m_searchedShow)
            return std::nullopt;
        return "tc_mfuncno=31000&tc_sfuncno=10&type=1&pattern=" + plainParameterValue((*m_searchedShow)["code"].toString()) + "&offset=0&count=20";
    case 0:
        break;
    // Status 2 is handled with the start-up flags above, so reaching it or an unknown status here
    // sends nothing.
    default:
        return std::nullopt;
    }
    m_requestedGroup = m_selectedGroupKeyName;
    auto request = quoteRequestForGroup(m_selectedGroupKeyName);
    if (!request)
        showEmptyGroup();
    return request;
}

// Clears and hides the grid and drops the last reply. With m_hqrs null, rowsShown returns 0 even
// if the app delegate still holds rows of the previous group, so taps, peeks and stepping find no
// stock.
void RMQTZXViewController::showEmptyGroup()
{
    m_tableView->RemoveAllContents();
    m_tableView->setHidden(true);
    m_hqrs = nullptr;
    // No request goes out, so no reply will bring the edit button back: an empty group is still edited
    // (stocks are added from the editor).
    showEditBtn(false);
}

// Returns the first record set of a reply, or null after telling the user why: unreadable data
// gets a fixed message, a server error its own text.
std::shared_ptr<RMQTTCRS> RMQTZXViewController::quoteSetOfReply(const Bytes& data)
{
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage(std::string("数据解析错误"), std::nullopt);
        return nullptr;
    }
    if (sets[0]->isError()) {
        showAlertMessage(sets[0]->getError(), std::nullopt);
        return nullptr;
    }
    return sets[0];
}

// Handles the reply according to the frameStatus under which it was requested. The edit button
// comes back first, so that it returns after a failed reply too.
void RMQTZXViewController::parsResponseWithData(const Bytes& data, int status)
{
    showEditBtn(false);
    auto set = quoteSetOfReply(data);
    // A failed reply leaves frameStatus and the start-up flags as they were, so the next request
    // repeats the same step unless something resets the status first, as onTimerRefreshZX does.
    if (!set)
        return;
    switch (frameStatus) {
    case 1:
        // The upload is kept by the server; the quotes follow.
        frameStatus = 0;
        // The status must already be 0 here; otherwise the new request would be another upload.
        sendMakeRequest();
        return;
    case 2:
        parseDownloadReply(*set);
        return;
    case 3: {
        // Goes back to quotes before the detail is pushed, so the next request from this screen is
        // not the search again.
        frameStatus = 0;
        KAVStock::StockList stocks;
        for (int i = 0; i < set->rowsAffected(); ++i)
            stocks.push_back(stockOfRecord(*set, i));
        pushKLineViewController(stocks);
        m_tableView->resetDataTableViewOfsetForZiXuan();
        return;
    }
    case 0:
        break;
    default:
        m_tableView->resetDataTableViewOfsetForZiXuan();
        return;
    }
    m_tableView->resetDataTableViewOfsetForZiXuan();
    m_flag_forMoRenZiXuan = 0;
    // The flag is read before the next line clears it, because normaliseDefaultGroup still needs
    // to know that these quotes were requested with the entries as stored.
    const bool normalisationDue = m_flagForInit == 1;
    m_flagForInit = 0;
    // If this screen is the one registered in the app delegate, its outstanding requests are
    // cancelled and the registration ends now that quotes have arrived.
    if (auto app = AppDelegate::shared(); app && app->getm_objectForZixuan().get() == this) {
        KAVNetwork::shareNetwork().cancelAllRequestOfTheObject(this);
        app->resetm_objectForZiXuan();
    }
    m_hqrs = set;
    // Order matters: the stored list is corrected first, then the rows are built from m_hqrs, and
    // last the grid sorts and draws those rows.
    normaliseDefaultGroup(*m_hqrs, normalisationDue);
    fillRowsFromReply();
    loadRMQTTableView();
    if (m_downRefresh)
        m_downRefresh->endRefresh();
    // A stock opened from the system search waits until the first quotes are in. The timer is
    // stopped because its tick sets frameStatus to 0, which would turn the lookup into an ordinary
    // refresh. The flag is cleared first so that the lookup runs once.
    if (m_bCoreSpotlight) {
        m_bCoreSpotlight = false;
        stopZXTimer();
        frameStatus = 3;
        sendMakeRequest();
    }
}

// Stores the downloaded default group and goes on to its quotes. An empty list is replaced by the
// built-in entries and ends the start-up path; a received one sets m_flagForInit, so it is sent as
// stored and normalised by the reply. Both branches lead to a quote request, so the download does
// not repeat itself.
void RMQTZXViewController::parseDownloadReply(RMQTTCRS& set)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    set.moveToIndex(0);
    const std::string list = set.rowsAffected() > 0 ? set.toStringWithFieldName("Usr_optional").value_or("") : std::string();
    ValueArray entries = watchListFromServerText(list);
    if (entries.empty()) {
        m_flag_forMoRenZiXuan = 0;
        settings.setArray(watchListDefaultEntries(), kWatchListDefaultGroup);
    } else {
        settings.setArray(std::move(entries), kWatchListDefaultGroup);
        m_flagForInit = 1;
    }
    settings.setNeedsSave();
    frameStatus = 0;
    sendMakeRequest();
}

// Rewrites the stored default group from the reply as "code.exchid.classid"; a record with code
// 600000, exchid 1 and classid 2 is stored as "600000.1.2". It runs after a start-up quote request
// or while "first_use_optional" is set. A reply without rows returns early, so it cannot wipe the
// stored list.
void RMQTZXViewController::normaliseDefaultGroup(RMQTTCRS& set, bool normalisationDue)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    if (m_requestedGroup != kWatchListDefaultGroup || set.rowsAffected() == 0)
        return;
    if (!normalisationDue && !settings.getBoolForKey("first_use_optional"))
        return;
    settings.setBool(false, "first_use_optional");
    settings.saveToFile();
    // The server's market and type ids replace what was stored; codes it does not know drop out.
    ValueArray entries;
    for (int i = 0; i < set.rowsAffected(); ++i) {
        set.moveToIndex(i);
        entries.push_back(Value(set.toStringWithFieldName("code").value_or("") + "." + set.toStringWithFieldName("exchid").value_or("") + "."
            + set.toStringWithFieldName("classid").value_or("")));
    }
    settings.setArray(std::move(entries), kWatchListDefaultGroup);
    settings.saveToFile();
    // The loop leaves the cursor on the last record, so it is put back to the first.
    set.moveToIndex(0);
}

// Decides how the default group starts; other groups keep the flags unchanged. An empty group sets
// the first flag alone, which leads to a download. "first_use_optional" sets both, so the stored
// entries are sent as they are and no download takes place.
void RMQTZXViewController::setDownloadFlags()
{
    if (m_selectedGroupKeyName != kWatchListDefaultGroup)
        return;
    if (watchListGroup(kWatchListDefaultGroup).empty())
        m_flag_forMoRenZiXuan = 1;
    if (KAVUserDefoult::standerDefoult().getBoolForKey("first_use_optional")) {
        m_flag_forMoRenZiXuan = 1;
        m_flagForInit = 1;
    }
}

// Makes the next request an upload of the lists, provided the start-up flags do not take
// precedence in buildRequestString.
void RMQTZXViewController::setShangChuangStatus()
{
    frameStatus = 1;
}

// Uploads the lists only when this screen is on top of the main navigation stack; under another
// screen the notification is ignored.
void RMQTZXViewController::peekViewMakeRequest()
{
    auto app = AppDelegate::shared();
    auto stack = app ? app->navigationController() : nullptr;
    if (!stack || stack->topViewController().get() != this)
        return;
    setShangChuangStatus();
    sendMakeRequest();
}

// Turns m_hqrs into the titles and rows that loadRMQTTableView draws, and collects the sort keys
// for ids 16, 20 and 21. Each key list must keep the order of the rows, because sorting moves keys
// and rows by the same positions. The result lies in the app delegate, so it outlives this screen
// and can be shown before a new reply arrives.
void RMQTZXViewController::fillRowsFromReply()
{
    auto app = AppDelegate::shared();
    if (!app)
        return;
    const auto quote = configuredIds("quote");
    ValueArray titles;
    for (size_t i = 0; i < quote.size(); ++i) {
        // Ids 3 and 4, the code and the name, get no title, just as the row loop below gives them
        // no cell. With ids 4|3|16|21 there are two titles and two cells per row, so the columns
        // line up.
        switch (quote[i]) {
        case 3:
        case 4:
            break;
        case 21:
            titles.push_back(Value("涨幅"));
            break;
        case 17:
            titles.push_back(Value("成交量"));
            break;
        case 18:
            titles.push_back(Value("成交额"));
            break;
        default:
            titles.push_back(Value(m_hqrs->getFieldDescAtIndex(int64_t(i))));
        }
    }
    app->arrayTitlesName = std::move(titles);

    m_arrayMarketIndexLst.clear();
    m_arrayMarketIndexNum.clear();
    m_arrayMarketIndexPer.clear();
    ValueArray rows;
    auto& set = *m_hqrs;
    const int count = std::min(set.rowsAffected(), kMaximumRows);
    for (int r = 0; r < count; ++r) {
        set.moveToIndex(r);
        ValueArray items, colours;
        std::string name, code;
        for (int64_t id : quote) {
            std::string value = KAVUIFactory::GetFeildValuByTitleNum(id, set).value_or("");
            const char* colour = kGrey;
            switch (id) {
            case 3:
                code = value;
                // In this switch "continue" goes on to the next id of the outer loop and so skips
                // both the cell and its colour. A plain "break" would add a cell without a title.
                continue;
            case 4:
                name = value;
                continue;
            case 16:
                // The key is taken from the plain value; for ids 20 and 21 this happens before the
                // sign or percent mark is added for display.
                m_arrayMarketIndexLst.push_back(value);
                colour = closeColour(set, "zjcj");
                break;
            case 20: {
                m_arrayMarketIndexNum.push_back(value);
                double v = fieldValue(set, "zhd");
                if (v > 0)
                    value = "+" + value;
                colour = signColour(v);
                break;
            }
            case 21: {
                m_arrayMarketIndexPer.push_back(value);
                double v = fieldValue(set, "zdf");
                // A gain gets a plus sign and a loss already carries its minus: 1.25 becomes
                // "+1.25%", -0.80 becomes "-0.80%" and 0.00 becomes "0.00%".
                value = (v > 0 ? "+" : "") + value + "%";
                colour = signColour(v);
                break;
            }
            case 13:
                colour = closeColour(set, "jrkp");
                break;
            case 14:
                colour = closeColour(set, "zgcj");
                break;
            case 15:
                colour = closeColour(set, "zdcj");
                break;
            default:
                break;
            }
            // Cell and colour are added together, so both lists have the same length and the grid
            // can match them by position.
            items.push_back(Value(value));
            colours.push_back(Value(std::string(colour)));
        }
        ValueDictionary row;
        row.set("items", Value(std::move(items)));
        row.set("marketID", Value(set.toStringWithFieldName("exchid").value_or("")));
        row.set("stockName", Value(name));
        row.set("stockCode", Value(code));
        row.set("rowColor", Value(std::move(colours)));
        rows.push_back(Value(std::move(row)));
    }
    app->arrayMarketData = std::move(rows);
}

// MARK: Grid and sorting

void RMQTZXViewController::loadRMQTTableView()
{
    auto app = AppDelegate::shared();
    if (!app)
        return;
    m_tableView->RemoveAllContents();
    if (m_sortType == "16")
        sortMarkrtDataArrayWithArrayIndex(m_arrayMarketIndexLst, m_bDes);
    else if (m_sortType == "20")
        sortMarkrtDataArrayWithArrayIndex(m_arrayMarketIndexNum, m_bDes);
    else if (m_sortType == "21")
        sortMarkrtDataArrayWithArrayIndex(m_arrayMarketIndexPer, m_bDes);
    for (const auto& row : app->arrayMarketData) {
        std::vector<std::string> items;
        std::vector<UIColor> colours;
        if (auto list = row["items"].arrayValue())
            for (const auto& item : *list)
                items.push_back(item.toString());
        if (auto list = row["rowColor"].arrayValue())
            for (const auto& colour : *list)
                colours.push_back(UIColor::colorWithPatternImage(UIImage::imageNamed(colour.toString())));
        m_tableView->appendRowItems(items, int(floatValue(text(row, "marketID"))), text(row, "stockName"), text(row, "stockCode"), colours);
    }
    std::vector<std::string> titles;
    for (const auto& title : app->arrayTitlesName)
        titles.push_back(title.toString());
    m_tableView->appendTopTitles(titles);
    m_tableView->SetcolumnArrayWidth();
    m_tableView->setappendTopTitles(titles);
    m_tableView->SetSortedTitle(int(m_iColumn));
    m_tableView->setHidden(false);
    m_tableView->loadData();
}

// Sorts the rows in place by the numeric value of the given keys and moves the three key lists
// along, so that a later sort by another column still matches. With keys 3.1, 12 and 0.5 in
// ascending order the positions become 2, 0, 1. Rows with equal keys keep their order.
void RMQTZXViewController::sortMarkrtDataArrayWithArrayIndex(const std::vector<std::string>& keys, bool descending)
{
    auto app = AppDelegate::shared();
    if (!app)
        return;
    auto& rows = app->arrayMarketData;
    // Limits the positions to the shortest list, so no index below can run past the end of one of
    // them.
    const size_t count = std::min({ keys.size(), rows.size(), m_arrayMarketIndexLst.size(), m_arrayMarketIndexNum.size(), m_arrayMarketIndexPer.size() });
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return descending ? floatValue(keys[a]) > floatValue(keys[b]) : floatValue(keys[a]) < floatValue(keys[b]);
    });
    // The new lists are completed before they replace the old ones, because "keys" refers to one
    // of the three members and the sort above still reads it.
    ValueArray sortedRows;
    std::vector<std::string> lst, num, per;
    for (size_t i : order) {
        sortedRows.push_back(rows[i]);
        lst.push_back(m_arrayMarketIndexLst[i]);
        num.push_back(m_arrayMarketIndexNum[i]);
        per.push_back(m_arrayMarketIndexPer[i]);
    }
    rows = std::move(sortedRows);
    m_arrayMarketIndexLst = std::move(lst);
    m_arrayMarketIndexNum = std::move(num);
    m_arrayMarketIndexPer = std::move(per);
}

// Takes the position of the tapped title within the "quote" ids and reacts to ids 3, 16, 20 and
// 21. Other columns and positions out of range leave the current order alone.
void RMQTZXViewController::SortByTitle(int tag, bool des)
{
    const auto quote = configuredIds("quote");
    if (tag < 0 || size_t(tag) >= quote.size())
        return;
    const int64_t id = quote[size_t(tag)];
    if (id != 3 && id != 16 && id != 20 && id != 21)
        return;
    // A new order shows from its first row; the timed refreshes keep the place.
    m_tableView->startNextLoadAtTop();
    // The rows were reordered in place, so the server's order can only come back with a new reply.
    // Sort type "3" matches no sort in loadRMQTTableView, which leaves that reply's order
    // untouched.
    if (id == 3) {
        m_iColumn = 0;
        m_sortType = "3";
        frameStatus = 0;
        sendMakeRequest();
    } else {
        m_sortType = std::to_string(id);
        m_bDes = des;
        // Searches from the back and so finds the last place of the id. With ids 4, 3, 16, 21 and
        // id 16, base() points to position 3, and one less gives column 2.
        m_iColumn = int64_t(std::find(quote.rbegin(), quote.rend(), id).base() - quote.begin()) - 1;
        loadRMQTTableView();
    }
}

// MARK: Refresh

void RMQTZXViewController::sendMakeRequest()
{
    showEditBtn(true);
    makeRequest();
}

void RMQTZXViewController::downRefresh()
{
    sendMakeRequest();
}

void RMQTZXViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    // A screen pushed over it (the guide pages) may have hidden the bar.
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(false, false);
    setDrawerGesturesEnabled(true);
    AnalyticsClient::shared().beginLogPageView("自选");
    setNavigationLeftButton2();
    g_splashFlag = 0;
    showEditBtn(false);
    // Rows left from an earlier reply are drawn at once, so the grid need not stay blank until the
    // request below is answered.
    if (auto app = AppDelegate::shared(); app && !app->arrayMarketData.empty())
        loadRMQTTableView();
    sendMakeRequest();
    if (traitCollection().forceTouchCapability == UIForceTouchCapability::Available) {
        // One registration at a time: a new appearance replaces the last one's.
        if (m_previewing)
            unregisterForPreviewingWithContext(m_previewing);
        m_previewing = registerForPreviewingWithDelegate(std::static_pointer_cast<UIViewControllerPreviewingDelegate>(self()), m_tableView);
    }
}

// Opens the tapped launch page or, on the very first appearance, the drawer, and then schedules
// the automatic refresh.
void RMQTZXViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    auto& settings = KAVUserDefoult::standerDefoult();
    auto app = AppDelegate::shared();
    if (settings.getBoolForKey("first_use")) {
        // The click flag is cleared before the page is pushed, because coming back to this screen
        // runs this method again and would otherwise reopen the page. An address of five
        // characters or fewer counts as none.
        if (app && app->bAdsLoginClick && utf16Length(app->strAdsLoginNet) > 5) {
            app->bAdsLoginClick = false;
            auto page = ShellScreens::make("RMQTAdsWebViewController");
            if (auto web = std::dynamic_pointer_cast<RMQTAdsWebViewControllerServices>(page))
                web->setStrWapURL(app->strAdsLoginNet);
            pushControllerOnMainNavigation(page);
        }
    } else {
        settings.setBool(true, "first_use");
        settings.setNeedsSave();
        leftDrawerButtonPress(nullptr);
    }
    m_tableView->resetAdsState();
    // A start still pending from an earlier appearance is cancelled first, so that just one is
    // waiting. The timer begins two seconds after the screen appears, as viewWillAppear has
    // already sent a request.
    PerformRequest::cancelPreviousPerformRequestsWithTarget(owner(), kStartZXTimerCall);
    std::weak_ptr<RMQTZXViewController> weak = self();
    PerformRequest::performAfterDelay(owner(), 2, [weak] {
        if (auto screen = weak.lock())
            screen->startZXTimer();
    }, kStartZXTimerCall);
}

void RMQTZXViewController::viewWillDisappear(bool animated)
{
    setDrawerGesturesEnabled(false);
    AnalyticsClient::shared().endLogPageView("自选");
    m_tableView->restoreSlidePoint();
    stopZXTimer();
    KAVViewControllers::viewWillDisappear(animated);
}

// Creates the repeating timer on the first call. If one is already running it fires at once
// instead, so two timers do not run side by side. An interval of zero or less turns automatic
// refresh off.
void RMQTZXViewController::startZXTimer()
{
    if (m_timerZX) {
        m_timerZX->fire();
        return;
    }
    if (autoRequestIntervel <= 0)
        return;
    std::weak_ptr<RMQTZXViewController> weak = self();
    m_timerZX = NSTimer::scheduledTimerWithTimeInterval(autoRequestIntervel, owner(), [weak](NSTimer&) {
        if (auto screen = weak.lock())
            screen->onTimerRefreshZX();
    }, true);
}

// Stops the running timer and also cancels a start that is still waiting. Without the second step,
// leaving within two seconds of appearing would start a timer for a screen out of view.
void RMQTZXViewController::stopZXTimer()
{
    if (m_timerZX) {
        m_timerZX->invalidate();
        m_timerZX = nullptr;
    }
    PerformRequest::cancelPreviousPerformRequestsWithTarget(owner(), kStartZXTimerCall);
}

// Skips a tick while the network is down, the drawer is open or a stock peek covers the screen;
// the timer keeps running and tries again at the next one.
void RMQTZXViewController::onTimerRefreshZX()
{
    auto app = AppDelegate::shared();
    if (!KAVNetwork::shareNetwork().isNetWorkingNormal() || (app && app->bShowLeftController) || isCoveredByStockPeek(*this))
        return;
    // A tick asks for quotes, so a status left behind by a failed upload or search is dropped
    // here. The start-up flags still take precedence in buildRequestString.
    frameStatus = 0;
    sendMakeRequest();
}

// MARK: Opening a stock

int RMQTZXViewController::rowsShown() const
{
    auto app = AppDelegate::shared();
    int rows = app ? int(app->arrayMarketData.size()) : 0;
    return std::min({ rows, kMaximumRows, m_hqrs ? m_hqrs->rowsAffected() : 0 });
}

// Finds the reply's record for a displayed row by name and code, as sorting moves the rows but not
// the records. If the reply holds A, B, C and the grid shows C, A, B, row 0 gives record 2. The
// last match wins when there are several; -1 means no match or an invalid row.
int RMQTZXViewController::recordIndexOfRow(int row) const
{
    auto app = AppDelegate::shared();
    if (!app || !m_hqrs || row < 0 || size_t(row) >= app->arrayMarketData.size())
        return -1;
    const Value& dictionary = app->arrayMarketData[size_t(row)];
    const std::string name = text(dictionary, "stockName"), code = text(dictionary, "stockCode");
    int found = -1;
    const auto& records = *m_hqrs;
    const int64_t nameIndex = records.fieldsIndexWithName("name"), codeIndex = records.fieldsIndexWithName("code");
    for (int i = 0; i < records.rowsAffected(); ++i) {
        const ValueArray& record = records.records()[size_t(i)];
        // A field the reply does not have, with index -1, or a record too short for it reads as an
        // empty string instead of going out of bounds.
        auto at = [&](int64_t index) { return index >= 0 && size_t(index) < record.size() ? record[size_t(index)].toString() : std::string(); };
        if (at(nameIndex) == name && at(codeIndex) == code)
            found = i;
    }
    return found;
}

void RMQTZXViewController::openStockAtRow(int row)
{
    const int index = recordIndexOfRow(row);
    if (index < 0)
        return;
    // The neighbours are those seen in the grid, but expressed as record indexes. With records A,
    // B, C shown as C, A, B, opening row 1 gives index 0, left 2 and right 1. At either end of the
    // grid the value is -1.
    const int left = row > 0 ? recordIndexOfRow(row - 1) : -1;
    const int right = row + 1 < rowsShown() ? recordIndexOfRow(row + 1) : -1;
    auto stock = stockOfRecord(*m_hqrs, index);
    // A fund's detail has no neighbours to swipe to; a stock's pages through the rows.
    auto screen = makeDetailScreen(stock);
    if (auto detail = std::dynamic_pointer_cast<RMQTKLineViewControllerServices>(screen)) {
        // The three indexes count records of this reply, so they are handed over together with it;
        // against another set they would point to other stocks.
        detail->setHqrs(m_hqrs);
        detail->setIFromZXIndex(index);
        detail->setIFromZXLeft(left);
        detail->setIFromZXRight(right);
    }
    if (auto app = AppDelegate::shared(); app && app->navigationController())
        app->navigationController()->pushViewController(screen, false);
}

// Opens the tapped row unless the grid is being dragged or there is no reply. The row is stored
// before the check for a detail already on the stack, so changeKLineStock counts from the latest
// tap even if nothing is pushed.
void RMQTZXViewController::clickAtIndex(RMQTTableView& tableView, int index)
{
    if (tableView.contentView()->isDragging() || !m_hqrs || m_hqrs->rowsAffected() == 0)
        return;
    m_selectedIndex = index;
    if (stockDetailOnMainStack())
        return;
    openStockAtRow(index);
}

void RMQTZXViewController::changeKLineStock(int step)
{
    if (!m_hqrs || m_hqrs->rowsAffected() == 0)
        return;
    // Keeps the selection within the rows shown: with five rows, row 4 and step 1 stay at row 4.
    // The inner max keeps the upper bound from falling below the lower one when there are no rows,
    // which std::clamp requires.
    m_selectedIndex = std::clamp<int64_t>(m_selectedIndex + step, 0, std::max(0, rowsShown() - 1));
    openStockAtRow(int(m_selectedIndex));
}

// MARK: Peeks

std::shared_ptr<UIViewController> RMQTZXViewController::viewControllerForLocation(UIViewControllerPreviewing& context, CGPoint location)
{
    if (auto presented = presentedViewController(); presented && dynamic_cast<RMQTKLineViewControllerServices*>(presented.get()))
        return nullptr;
    // The touch is converted into the scrolling content, so the scroll offset is included. A y of
    // 2.5 row heights then gives row 2. Negative values are refused first, because the conversion
    // to int would round a small one up to row 0.
    const CGPoint inRows = m_tableView->convertPointToView(location, m_tableView->contentView().get());
    if (inRows.y < 0)
        return nullptr;
    const int row = int(inRows.y / RMQTTableView::kRowHeight);
    if (row >= rowsShown())
        return nullptr;
    m_index = row;
    // The test against rowsShown has passed, so the app delegate, the display row and m_hqrs all
    // exist from here on.
    auto app = AppDelegate::shared();
    const Value& dictionary = app->arrayMarketData[size_t(row)];
    const int64_t nameIndex = m_hqrs->fieldsIndexWithName("name"), codeIndex = m_hqrs->fieldsIndexWithName("code");
    for (int i = 0; i < m_hqrs->rowsAffected(); ++i) {
        const ValueArray& record = m_hqrs->records()[size_t(i)];
        if (nameIndex < 0 || codeIndex < 0 || size_t(std::max(nameIndex, codeIndex)) >= record.size())
            continue;
        if (record[size_t(nameIndex)].toString() != text(dictionary, "stockName") || record[size_t(codeIndex)].toString() != text(dictionary, "stockCode"))
            continue;
        auto peek = ShellScreens::make("RMQTKLinePeekViewController");
        if (auto detail = std::dynamic_pointer_cast<RMQTKLineViewControllerServices>(peek))
            detail->initWithKAVStock(stockOfRecord(*m_hqrs, i));
        return peek;
    }
    return nullptr;
}

// A firmer press opens the peeked row as a normal tap would, not the peek screen itself. The row
// is checked again, since a refresh may have left fewer rows in the meantime, and it is reset so
// that it cannot be opened twice.
void RMQTZXViewController::commitViewController(UIViewControllerPreviewing&, const std::shared_ptr<UIViewController>&)
{
    if (m_index >= 0 && m_index < rowsShown()) {
        clickAtIndex(*m_tableView, int(m_index));
        m_index = -1;
    }
}

// MARK: Group pickers and the editor

void RMQTZXViewController::closeGroupPicker()
{
    if (viewOfNewGruop) {
        viewOfNewGruop->setHidden(true);
        viewOfNewGruop->removeFromSuperview();
        viewOfNewGruop = nullptr;
    }
    m_tableView->setUserInteractionEnabled(true);
}

void RMQTZXViewController::showGroupBoxAction3()
{
    // A picker still open is closed first, so that two of them cannot lie on top of each other.
    closeGroupPicker();
    viewOfNewGruop = NewGroupStockView::make(CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, 250));
    viewOfNewGruop->setDelegate(std::static_pointer_cast<NewGroupStockViewDelegate>(self()));
    viewOfNewGruop->layer().setCornerRadius(8);
    view()->addSubview(viewOfNewGruop);
    singleFingerTap->setEnabled(true);
    // The grid counts even a touch taken from it as a tap: while the picker is open a tap below it only
    // closes the picker, it does not also open the stock under the finger.
    m_tableView->setUserInteractionEnabled(false);
}

// Closes the picker, goes back to ignoring taps outside it and ends text entry anywhere in the
// window.
void RMQTZXViewController::handleSingleTap(UIGestureRecognizer*)
{
    closeGroupPicker();
    singleFingerTap->setEnabled(false);
    if (auto window = UIApplication::sharedApplication().keyWindow())
        window->endEditing(true);
}

// Refuses the touch for the closing tap when it lands on a control inside the open picker, so the
// picker's buttons work. The loop walks up the superviews to see whether the control belongs to
// the picker; controls elsewhere and plain views still count as a tap.
bool RMQTZXViewController::gestureRecognizerShouldReceiveTouch(UIGestureRecognizer*, UITouch* touch)
{
    auto touched = touch ? touch->view() : nullptr;
    if (!viewOfNewGruop || !dynamic_cast<UIControl*>(touched.get()))
        return true;
    for (auto* v = touched.get(); v; v = v->superview())
        if (v == viewOfNewGruop.get())
            return false;
    return true;
}

void RMQTZXViewController::NewyouSelectedClose()
{
    closeGroupPicker();
}

// The key is set first, because both the title and the new request read it.
void RMQTZXViewController::NewyouSelectedGroupKeyName(const std::string& key)
{
    m_selectedGroupKeyName = key;
    closeGroupPicker();
    layoutTitle();
    sendMakeRequest();
}

void RMQTZXViewController::NewyouSelectedHold()
{
    closeGroupPicker();
    auto hold = ShellScreens::make("RMQTStockHoldViewController");
    hold->setTitle("模拟持仓");
    if (auto stack = navigationController())
        stack->pushViewController(hold, true);
}

void RMQTZXViewController::editMyStock()
{
    auto editor = RMQTEditStockViewController::make();
    editor->setViewMenu(viewMenu());
    if (auto stack = navigationController())
        stack->pushViewController(editor, true);
}

// The older picker and the rename dialog, in custom boxes.

void RMQTZXViewController::showGroupBoxAction()
{
    m_groupStockView = GroupStockView::make(CGRectMake(0, 0, 290, 250));
    m_groupStockView->setDelegate(std::static_pointer_cast<GroupStockViewDelegate>(self()));
    m_groupStockView->layer().setCornerRadius(8);
    m_customAlertView = std::make_shared<CustomeAlertView>();
    m_customAlertView->setCustomTag(100);
    m_customAlertView->setDelegate(std::static_pointer_cast<CustomeAlertViewDelegate>(self()), std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3);
    m_customAlertView->setMyContentView(m_groupStockView);
    m_customAlertView->resetMyViewAndmyContentViewFrame();
    m_customAlertView->show();
}

void RMQTZXViewController::youSelectedClose()
{
    if (m_customAlertView)
        m_customAlertView->dismiss();
    m_customAlertView = nullptr;
    NewyouSelectedClose();
}

void RMQTZXViewController::youSelectedGroupKeyName(const std::string& key)
{
    if (m_customAlertView)
        m_customAlertView->dismiss();
    m_customAlertView = nullptr;
    m_selectedGroupKeyName = key;
    // The flags depend on the selected group and steer the request that the next call sends, so
    // they are set between the two.
    setDownloadFlags();
    NewyouSelectedGroupKeyName(key);
}

void RMQTZXViewController::youSelectedHold()
{
    if (m_customAlertView)
        m_customAlertView->dismiss();
    m_customAlertView = nullptr;
    NewyouSelectedHold();
}

// Closes whichever picker is open and shows the rename dialog filled with the present name. The
// key is kept in m_renameGroupKeyName, because the dialog's answer brings back only a button
// index.
void RMQTZXViewController::youRenameGroupKeyName(const std::string& key)
{
    closeGroupPicker();
    if (m_customAlertView)
        m_customAlertView->dismiss();
    m_customAlertView = nullptr;
    m_renameGroupKeyName = key;
    auto dialog = RenameGroupNameView::make(CGRectMake(0, 0, 290, 170));
    dialog->setDelegate(std::static_pointer_cast<RenameGroupNameViewDelegate>(self()));
    dialog->layer().setCornerRadius(8);
    dialog->m_txtField->setText(watchListGroupName(watchListGroup(key)));
    m_renameAlertView = std::make_shared<CustomeAlertView>();
    m_renameAlertView->setCustomTag(200);
    m_renameAlertView->setDelegate(std::static_pointer_cast<CustomeAlertViewDelegate>(self()), std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1);
    m_renameAlertView->setMyContentView(dialog);
    m_renameAlertView->resetMyViewAndmyContentViewFrame();
    m_renameAlertView->show();
}

// Index 0 saves the name; other indexes leave it unchanged. Either way the dialog closes and the
// picker opens again, now reading the stored names.
void RMQTZXViewController::renameGroupNameViewClickIndex(int index)
{
    if (index == 0) {
        auto* dialog = m_renameAlertView ? dynamic_cast<RenameGroupNameView*>(m_renameAlertView->myContentView().get()) : nullptr;
        const std::string name = dialog ? removingSpaces(dialog->m_txtField->text()) : std::string();
        // Spaces do not count, and fewer than two UTF-16 units keep the dialog open: " a " is
        // refused, "自选" is accepted.
        if (utf16Length(name) < 2)
            return;
        setWatchListGroupName(m_renameGroupKeyName, name);
        KAVUserDefoult::standerDefoult().saveToFile();
    }
    if (m_renameAlertView)
        m_renameAlertView->dismiss();
    m_renameAlertView = nullptr;
    showGroupBoxAction();
}

// MARK: First-use guide

void RMQTZXViewController::showNewGuide(bool drawerClosed)
{
    // The drawer may call from a thread of its own; the settings and the overlay are touched on the main loop.
    std::weak_ptr<RMQTZXViewController> weak = std::dynamic_pointer_cast<RMQTZXViewController>(weak_from_this().lock());
    NSRunLoop::main().post([weak, drawerClosed] {
        auto screen = weak.lock();
        auto app = AppDelegate::shared();
        if (!screen || !app)
            return;
        auto& settings = KAVUserDefoult::standerDefoult();
        if (!drawerClosed) {
            settings.setInt(2, "EnterZX");
            settings.saveToFile();
            return;
        }
        const int64_t step = settings.getIntForKey("EnterZX");
        if (step != 1 && step != 2)
            return;
        // showGuideView picks its image from this value, so it has to be set before the call.
        app->iNewGuideImage = step;
        screen->showGuideView();
        settings.setInt(step == 2 ? 0 : 10, "EnterZX");
        settings.saveToFile();
    });
}

// Advances the first-use guide by one step. Step 1 shows image "01" and moves to 10, from which
// the next call opens the drawer; step 2 shows "02" and moves to 20, from which the next call
// opens the editor. The value 3 matches no case and ends the sequence.
void RMQTZXViewController::showGuideView()
{
    auto app = AppDelegate::shared();
    if (!app)
        return;
    switch (app->iNewGuideImage) {
    case 1:
        // The step moves on before the image is shown, because the image's callback calls this
        // method again and must find the next step, not the same one.
        app->iNewGuideImage = 10;
        showGuideImage("01");
        break;
    case 2:
        app->iNewGuideImage = 20;
        showGuideImage("02");
        break;
    case 10:
        leftDrawerButtonPress(nullptr);
        break;
    case 20:
        app->iNewGuideImage = 3;
        editMyStock();
        break;
    default:
        break;
    }
}

void RMQTZXViewController::showGuideImage(const std::string& name)
{
    auto window = UIApplication::sharedApplication().keyWindow();
    if (!window)
        return;
    // Works on a copy of the window's subviews, since dismissing a guide can change that list
    // during the loop. Guides already on screen go first, so the new one does not lie over them.
    for (auto& view : std::vector<std::shared_ptr<UIView>>(window->subviews()))
        if (auto guide = std::dynamic_pointer_cast<RMQTNewGuideView>(view))
            guide->dismissSelf();
    std::weak_ptr<RMQTZXViewController> weak = self();
    RMQTNewGuideView::showOverScreen(name, 1, [weak] {
        if (auto screen = weak.lock())
            screen->showGuideView();
    });
}
