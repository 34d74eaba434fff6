/*
 * Runs the buy or sell order form: the entry fields, the stock's quote with five price levels, the
 * holdings and the order itself. frameStatus picks both the next request and the reading of its
 * answer, so it is set before makeRequest. A code leads to the lookup, then, for a sale, the
 * sellable quantity, then the quote, which a timer repeats. Commit leads from the form checks
 * through a server check and a confirmation box to the order. m_bRefresh is off while a request is
 * out, so that the timer does not cut in.
 */
#include "trade/StockTrade/KAVTradeController.h"

#include "market/RMQTStockFinderViewController.h"
#include "network/InfoReply.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVParamter.h"
#include "network/KAVStock.h"
#include "network/KAVTCRS.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "network/RMQTFloat.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "network/WatchLists.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/StringUtilities.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIImage.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "shell/AppDelegate.h"
#include "shell/ShellScreens.h"
#include "trade/kit/TradeFormParts.h"
#include "trade/kit/TradeRecordText.h"
#include "uikit/KAVKeyboardDoneKey.h"
#include "uikit/RMQTTableView.h"

#include <cmath>
#include <cstdlib>

namespace {

// The position is also the panel label's index: sell levels at 0 to 9, buy levels at 10 to 19,
// price on even and volume on odd places. So 12 is the price of the second buy level. buildForm,
// fillQuote and choiceWuDangPrice all count on this layout.
const char* const kFiveLevelKeys[20] = { "sj1", "sl1", "sj2", "sl2", "sj3", "sl3", "sj4", "sl4", "sj5", "sl5", "bj1", "bl1", "bj2", "bl2",
    "bj3", "bl3", "bj4", "bl4", "bj5", "bl5" };
// The first two fields go with the row as its name and code; the columns start at index 2, which
// is why the loops in fillHoldings begin there.
const char* const kHoldingFields[] = { "stock_name", "stkcode", "ykbl", "income", "current_amount", "enable_amount", "cost_price",
    "last_price", "market_value", "market", "secuid" };

UIColor tradeFormGrey(double level) { return UIColor::colorWithWhite(level, 1); }
UIColor tradeFormBackground() { return UIColor::rgb255(245, 245, 245); }
UIColor tradeFormPattern(const char* picture) { return UIColor::colorWithPatternImage(UIImage::imageNamed(picture)); }

void borderTradeView(UIView& view)
{
    view.layer().setBorderWidth(0.5);
    view.layer().setBorderColor(tradeFormGrey(0.6));
    view.layer().setCornerRadius(1);
}

// The account rows of the logged-in normal account, whichever decoder the login kept them with.
struct TradeAccountRow {
    // The first three stay optional so that loadAccounts can leave out a row that lacks one of
    // them; the last two fall back to an empty string.
    std::optional<std::string> market;
    std::optional<std::string> marketName;
    std::optional<std::string> secuid;
    std::string fundid;
    std::string mainFlag;
};

// Keeps the set's row order and drops nothing, because m_accountRows stores indexes into this
// result and changeTradeAccountType uses them on a later reading.
template<typename Set>
std::vector<TradeAccountRow> tradeAccountRowsOf(Set& set)
{
    std::vector<TradeAccountRow> rows;
    for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
        rows.push_back({ set.toStringWithFieldName("market"), set.toStringWithFieldName("~market"), set.toStringWithFieldName("secuid"),
            set.toStringWithFieldName("fundid").value_or(""), set.toStringWithFieldName("main_flag").value_or("") });
    }
    return rows;
}

std::vector<TradeAccountRow> tradeAccountRows()
{
    auto& store = KAVParamter::shareParamter();
    if (auto set = store.getObjectForKey<KAVTCRS>("tradeUserTCRS"))
        return tradeAccountRowsOf(*set);
    if (auto set = store.getObjectForKey<RMQTTCRS>("tradeUserTCRS"))
        return tradeAccountRowsOf(*set);
    return {};
}

std::string holdingFieldDesc(RMQTTCRS& set, const char* name)
{
    auto field = set.fieldDescWithName(name);
    return field ? field->fieldDesc : std::string();
}

// A quote number as the quote screens show it; "--" when missing.
std::string quoteNumberText(RMQTTCRS& set, const char* name)
{
    auto number = set.toRMQTFloatWithFieldName(name);
    return number ? number->toString() : std::string("--");
}

std::string orderFormSession() { return KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or(""); }

// True for empty text as well, so an emptied field is not rewritten.
bool orderFormAllDigits(const std::string& text) { return text.find_first_not_of("0123456789") == std::string::npos; }

// Drops everything but digits, in order: "SH600000" gives "600000", and text without digits gives
// an empty string.
std::string orderFormDigits(const std::string& text)
{
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
    }
    return digits;
}

}

KAVTradeController::KAVTradeController()
    : m_doneKey(std::make_unique<KAVKeyboardDoneKey>(UIControl::Action(this, &KAVTradeController::dismissCustomKeyboard)))
{
}

KAVTradeController::~KAVTradeController()
{
    // A repeating timer stays scheduled until it is invalidated, so it has to be ended with the
    // form.
    if (m_timerTrade)
        m_timerTrade->invalidate();
    m_doneKey->remove();
}

void KAVTradeController::initWithType(int64_t type)
{
    // Anything but 1 means buy. Call it before the view loads: buildForm takes its captions from
    // the side, and a handed-over stock is accepted only for a matching side.
    m_emTradeType = type == 1 ? 1 : 0;
}

// MARK: Set-up

void KAVTradeController::viewWillDidLoad()
{
    encryptData = true;
    compressData = true;
    // The position of an entry is its meaning: changeTradePriceType turns the row into a type
    // through tables in the same order. Adding or moving an entry here needs the same change
    // there.
    m_shanghaiTypes = { " 限价委托", " 即时成交剩余撤销", " 五档即成转限价" };
    m_shenzhenTypes = { " 限价委托", " 对方最优价格", " 本方最优价格", " 即时成交剩余撤销", " 五档即成剩撤", " 全额成交或撤销" };
    m_otherTypes = { " 限价委托" };
    buildForm();
    m_fAddPrice = 0.01;
    m_fQuickPrice = 0;
    m_emRMQTTradeAccountType = 0;
    m_emRMQTTradePriceType = 0;
    // Needs the labels made by buildForm, and may change the account type set to 0 just above, so
    // it must come after both.
    loadAccounts();

    std::weak_ptr<const void> owner = weak_from_this();
    auto& centre = NSNotificationCenter::defaultCenter();
    centre.addObserver(owner, UIKeyboardWillShowNotification, [this](const NSNotification&) {
        // m_bAddDone is set when the code or quantity field starts editing. It is tested after the
        // delay and cleared on use, so a further keyboard notice does not place the key again
        // unless a new edit asks for it.
        PerformRequest::performAfterDelay(std::weak_ptr<const void>(weak_from_this()), 0.2, [this] {
            if (!m_bAddDone)
                return;
            m_bAddDone = false;
            if (!m_doneKey->isShown()) {
                const double width = UIScreen::mainScreen().bounds().size.width;
                m_doneKey->showAt(CGRectMake(0, m_shownContentHeight + 12, width / 3, 50));
            }
        });
    });
    centre.addObserver(owner, UIKeyboardWillHideNotification, [this](const NSNotification&) { m_doneKey->remove(); });
    takeHandedOverStock();
}

void KAVTradeController::takeHandedOverStock()
{
    // A stock handed in from a quote screen waits on the application for the page of its side. It is
    // taken as the view loads: the container adds this view as one of its pages, so no appearance call
    // ever reaches this screen, and it shows the page (asking the holdings) right after the load.
    auto app = AppDelegate::shared();
    // The stock is left waiting when it is meant for the other side or while trade_time_out is
    // set.
    if (app && app->currentTradeStock && app->tradeBuySellType == m_emTradeType
        && !KAVUserDefoult::standerDefoult().getBoolForKey("trade_time_out")) {
        // The local pointer keeps the stock while the application's is cleared, so it is handed
        // over once and a later page does not pick it up again.
        auto stock = app->currentTradeStock;
        app->currentTradeStock = nullptr;
        SelectedStockForFourButton(stock);
    }
}

// Makes a field with its parts already wired: this screen is its delegate, and each edit goes to
// textFieldChange, which tells the fields apart by address. The 10 point left view is just an
// inset.
std::shared_ptr<UITextField> KAVTradeController::makeEntryField(const CGRect& frame, const std::string& placeholder, UIKeyboardType keyboard)
{
    auto field = std::make_shared<UITextField>(frame);
    field->setBackgroundColor(UIColor::whiteColor());
    field->setKeyboardType(keyboard);
    field->setPlaceholder(placeholder);
    field->setTextColor(tradeFormGrey(0.2));
    field->setTextAlignment(NSTextAlignmentCenter);
    field->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 10, frame.size.height)));
    field->setLeftViewMode(UITextFieldViewMode::Always);
    borderTradeView(*field);
    field->setDelegate(sharedAs<UITextFieldDelegate>());
    field->addTarget(this, &KAVTradeController::textFieldChange, UIControlEventEditingChanged);
    contentView->addSubview(field);
    return field;
}

// Draws a minus and a plus button at the ends of one bordered box and returns them in that order.
// The actions read the direction from the tag, 1000 for minus and 2000 for plus, so the tags must
// stay in step with priceChange and countChange.
std::pair<std::shared_ptr<UIButton>, std::shared_ptr<UIButton>> KAVTradeController::makeStepButtons(double top, const std::string& title,
    void (KAVTradeController::*action)(UIButton*))
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    auto box = std::make_shared<UIView>(CGRectMake(15, top, width - 30, 50));
    borderTradeView(*box);
    contentView->addSubview(box);
    auto make = [&](double x, const char* picture, int tag) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(x, top, 60, 50));
        button->setBackgroundColor(tradeFormBackground());
        borderTradeView(*button);
        button->setImage(UIImage::imageNamed(picture), UIControlStateNormal);
        button->setTitle(title, UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::fontWithName("Helvetica", 10));
        button->setTitleColor(tradeFormGrey(0.8), UIControlStateNormal);
        button->setTag(tag);
        button->addTarget(this, action, UIControlEventTouchUpInside);
        contentView->addSubview(button);
        return button;
    };
    return { make(15, "trade_minus", 1000), make(width - 75, "trade_plus", 2000) };
}

void KAVTradeController::buildForm()
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    const bool buy = m_emTradeType == 0;
    contentView->setBackgroundColor(tradeFormBackground());

    m_codeField = makeEntryField(CGRectMake(15, 15, width - 30, 50), "股票代码", UIKeyboardType::NumberPad);
    m_codeField->setFont(UIFont::fontWithName("Helvetica-Bold", 18));
    auto search = UIButton::buttonWithType(UIButtonType::Custom);
    search->setFrame(CGRectMake(width - 65, 25, 30, 30));
    search->setImage(UIImage::imageNamed("trade_gray_search"), UIControlStateNormal);
    search->addTarget(this, &KAVTradeController::searchStock, UIControlEventTouchUpInside);
    contentView->addSubview(search);

    // Only the price pair is kept, because setPrecision retitles it with the stock's step; the
    // quantity step stays 100.
    std::tie(m_priceMinus, m_pricePlus) = makeStepButtons(75, "0.01", &KAVTradeController::priceChange);
    // The field overlaps each button by half a point so that their borders meet: at width 375 it
    // runs from 74.5 to 300.5, between buttons ending at 75 and starting at 300.
    m_priceField = makeEntryField(CGRectMake(74.5, 75, width - 149, 50), buy ? "买入价" : "卖出价", UIKeyboardType::DecimalPad);
    m_priceField->setFont(UIFont::fontWithName("Helvetica", 18));
    makeStepButtons(135, "100", &KAVTradeController::countChange);
    m_countField = makeEntryField(CGRectMake(74.5, 135, width - 149, 50), buy ? "买入数量" : "卖出数量", UIKeyboardType::NumberPad);
    m_countField->setFont(UIFont::fontWithName("Helvetica", 18));

    const double half = (width - 30) / 2;
    auto account = makeTradeChooserBox(CGRectMake(15, 195, half + 0.5, 40), tradeFormGrey(0.2), UIFont::fontWithName("Helvetica", 14));
    borderTradeView(*account.view);
    account.button->addTarget(this, &KAVTradeController::showUserTradeAccountList, UIControlEventTouchUpInside);
    contentView->addSubview(account.view);
    m_accountLabel = account.label;
    auto type = makeTradeChooserBox(CGRectMake(half + 15, 195, half, 40), tradeFormGrey(0.2), UIFont::fontWithName("Helvetica", 14));
    borderTradeView(*type.view);
    type.button->addTarget(this, &KAVTradeController::showStockTradeTypeList, UIControlEventTouchUpInside);
    contentView->addSubview(type.view);
    m_priceTypeLabel = type.label;
    m_priceTypeLabel->setText(" 限价委托");

    // The limit-price line.
    const UIFont small = UIFont::fontWithName("Helvetica", 14);
    // Room for a long price is reserved at once, so the labels to the right need not move when the
    // limits arrive.
    const double valueWidth = TextLayout::sizeOfText("9999.9999", small).width;
    auto caption = [&](const std::string& text, double x) {
        auto label = std::make_shared<UILabel>(CGRectMake(x, 245, TextLayout::sizeOfText(text, small).width, 17));
        label->setText(text);
        label->setFont(small);
        label->setTextColor(tradeFormGrey(0.6));
        contentView->addSubview(label);
        return label;
    };
    auto value = [&](double x) {
        auto label = std::make_shared<UILabel>(CGRectMake(x, 245, valueWidth, 17));
        label->setText("--");
        label->setFont(small);
        label->setTextColor(tradeFormGrey(0.2));
        contentView->addSubview(label);
        return label;
    };
    auto up = caption("涨停", 15);
    m_limitUpLabel = value(CGRectGetMaxX(up->frame()) + 2);
    auto down = caption("跌停", CGRectGetMaxX(m_limitUpLabel->frame()) + 2);
    m_limitDownLabel = value(CGRectGetMaxX(down->frame()) + 2);
    // Starts just wide enough for "0" with its right edge 15 points from the screen's; showMaximum
    // later widens it to the left.
    m_maxLabel = std::make_shared<UILabel>(CGRectMake(width - 15 - TextLayout::sizeOfText("0", small).width, 245,
        TextLayout::sizeOfText("0", small).width, 17));
    m_maxLabel->setText("0");
    m_maxLabel->setFont(small);
    m_maxLabel->setTextColor(tradeFormGrey(0.2));
    m_maxLabel->setTextAlignment(NSTextAlignmentRight);
    contentView->addSubview(m_maxLabel);
    const std::string can = buy ? "可买" : "可卖";
    // Placed from the left edge of m_maxLabel, so that label must exist first. showMaximum moves
    // the two together.
    m_maxCaption = caption(can, m_maxLabel->frame().origin.x - TextLayout::sizeOfText(can, small).width - 2);

    // Four units share the width less 40 points of margins and gap. At width 360 a unit is 80:
    // commit runs from 15 to 255 and clear from 265 to 345.
    const double u = (width - 40) / 4;
    auto commit = UIButton::buttonWithType(UIButtonType::Custom);
    commit->setFrame(CGRectMake(15, 277, 3 * u, 50));
    commit->setTitle(buy ? "买 入" : "卖 出", UIControlStateNormal);
    commit->titleLabel()->setFont(UIFont::fontWithName("Helvetica", 18));
    commit->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    commit->setBackgroundImage(UIImage::imageNamed("button_red_long"), UIControlStateNormal);
    commit->setBackgroundImage(UIImage::imageNamed("button_red_long_pressed"), UIControlStateHighlighted);
    commit->addTarget(this, &KAVTradeController::tradeCommit, UIControlEventTouchUpInside);
    contentView->addSubview(commit);
    auto clear = UIButton::buttonWithType(UIButtonType::Custom);
    clear->setFrame(CGRectMake(3 * u + 25, 277, u, 50));
    clear->setTitle("清 空", UIControlStateNormal);
    clear->titleLabel()->setFont(UIFont::fontWithName("Helvetica", 18));
    clear->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    clear->setBackgroundImage(UIImage::imageNamed("button_grey"), UIControlStateNormal);
    clear->setBackgroundImage(UIImage::imageNamed("button_grey_pressed"), UIControlStateHighlighted);
    clear->addTarget(this, &KAVTradeController::onCommandClear, UIControlEventTouchUpInside);
    contentView->addSubview(clear);

    // The gap is one unit at each side and two between the tabs. At width 370 it is 60, so the
    // tabs start at 60 and 245 and the second ends at 310.
    const double g = (width - 130) / 4;
    auto tab = [&](const std::string& title, double x) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(x, 340, 65, 20));
        button->setTitle(title, UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::fontWithName("Helvetica", 16));
        button->setTitleColor(tradeFormGrey(0.6), UIControlStateNormal);
        button->setTitleColor(tradeFormGrey(0.2), UIControlStateSelected);
        button->addTarget(this, &KAVTradeController::buttonSelected, UIControlEventTouchUpInside);
        contentView->addSubview(button);
        return button;
    };
    m_fiveButton = tab("五档", g);
    m_fiveButton->setSelected(true);
    m_holdButton = tab("持仓", 3 * g + 65);
    auto rule = std::make_shared<UIView>(CGRectMake(0, 365, width, 2));
    rule->setBackgroundColor(tradeFormGrey(0.8));
    contentView->addSubview(rule);
    // Lies inside the rule, which starts at x 0, so a tab's x can be used for it unchanged, as
    // buttonSelected does.
    m_indicator = std::make_shared<UIView>(CGRectMake(g, 0, 65, 2));
    m_indicator->setBackgroundColor(UIColor::rgb255(0, 160, 233));
    rule->addSubview(m_indicator);

    // The lower panel; on a short screen the content scrolls to show a panel of at least 195 points.
    double contentHeight = contentView->bounds().size.height;
    // Kept before the scroll view is enlarged below, because the Done key is placed by the height
    // that is really on show.
    m_shownContentHeight = contentHeight;
    double h = contentHeight - 368 - 40;
    // 195 is five levels of 39 points each, the height the price panel needs.
    if (h < 195) {
        const double first = h;
        h = 195;
        if (auto* scroll = dynamic_cast<UIScrollView*>(contentView.get())) {
            CGRect frame = scroll->bounds();
            frame.origin = scroll->frame().origin;
            frame.size.height += 195;
            scroll->setFrame(frame);
            scroll->setContentSize(CGSizeMake(0, frame.size.height + 195 - first));
        }
    }
    const CGRect panelFrame = CGRectMake(0, 368, width, h);
    m_holdingsGrid = std::make_shared<RMQTTableView>(panelFrame);
    m_holdingsGrid->setTitleName("股票名称");
    m_holdingsGrid->setBackgroundColor(UIColor::whiteColor());
    m_holdingsGrid->setTileAligmentCenter(true);
    m_holdingsGrid->showTitleArrow(false);
    // The grid reports taps on its rows to clickAtIndex, whose index refers to m_arrayDataList.
    m_holdingsGrid->setDelegate(sharedAs<RMQTTableViewDelegate>());
    contentView->addSubview(m_holdingsGrid);

    m_panelView = std::make_shared<UIView>(panelFrame);
    m_panelView->setBackgroundColor(UIColor::whiteColor());
    const double priceWidth = TextLayout::sizeOfText("999.999", small).width;
    for (int side = 0; side < 2; ++side) {
        const double left = side == 0 ? 15 : width / 2 + 15;
        const double end = side == 0 ? width / 2 : width;
        for (int level = 0; level < 5; ++level) {
            const double y = 39 * level;
            auto name = std::make_shared<UILabel>(CGRectMake(left, y, 25, 39));
            name->setText((side == 0 ? "卖" : "买") + std::to_string(level + 1));
            name->setFont(small);
            name->setTextColor(tradeFormGrey(0.6));
            m_panelView->addSubview(name);
            // Gives the price label's place in kFiveLevelKeys, with the volume at the next one:
            // buy level 3 has side 1 and level 2, so its price is 14 and its volume 15.
            const int index = side * 10 + 2 * level;
            auto price = std::make_shared<UILabel>(CGRectMake(left + 25, y, priceWidth, 39));
            price->setText("--");
            price->setFont(small);
            price->setTextColor(tradeFormGrey(0.2));
            price->setTextAlignment(NSTextAlignmentCenter);
            price->setTag(kPanelTagBase + index);
            m_panelView->addSubview(price);
            const double volumeX = left + 25 + priceWidth;
            auto volume = std::make_shared<UILabel>(CGRectMake(volumeX, y, std::max(0.0, end - 30 - volumeX), 39));
            // On a narrow screen the space left may be less than nothing; the width then stops at
            // 0.
            volume->setText("--");
            volume->setFont(small);
            volume->setTextColor(tradeFormGrey(0.2));
            volume->setTextAlignment(NSTextAlignmentRight);
            volume->setTag(kPanelTagBase + index + 1);
            m_panelView->addSubview(volume);
            auto line = std::make_shared<UIView>(CGRectMake(side == 0 ? 0 : width / 2, y + 38.5, width / 2, 0.5));
            line->setBackgroundColor(tradeFormGrey(0.8));
            m_panelView->addSubview(line);
        }
    }
    // The tap is read in the panel's own coordinates, which choiceWuDangPrice needs for its row
    // limits.
    m_panelView->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(TargetAction<UIGestureRecognizer>(weak_from_this(), [this](UIGestureRecognizer* tap) {
        choiceWuDangPrice(tap->locationInView(m_panelView.get()));
    })));
    // Added after the holdings grid, which has the same frame, so it starts on top, in line with
    // the 五档 tab being selected.
    contentView->addSubview(m_panelView);
}

void KAVTradeController::loadAccounts()
{
    m_arrayAccount.clear();
    m_arrayMarket.clear();
    m_accountRows.clear();
    auto rows = tradeAccountRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        auto& row = rows[i];
        // A row without market, market name or shareholder account cannot be offered. The three
        // lists grow together, and m_accountRows keeps the original index: if row 1 of 3 is left
        // out, it holds 0 and 2.
        if (!row.market || !row.marketName || !row.secuid || row.secuid->empty())
            continue;
        m_arrayAccount.push_back(" " + *row.marketName + *row.secuid);
        m_arrayMarket.push_back(*row.market);
        m_accountRows.push_back(i);
    }
    // With a single account in Shenzhen the form starts with that market's price types; otherwise
    // the type chosen before stays.
    if (rows.size() < 2 && !rows.empty() && rows[0].marketName && stringByTrimmingWhitespace(*rows[0].marketName) == "深圳")
        m_emRMQTTradeAccountType = 1;
    m_accountLabel->setText(m_arrayAccount.empty() ? std::string(kNoAccount) : m_arrayAccount.front());
    m_priceTypeLabel->setText(" 限价委托");
    m_emRMQTTradePriceType = 0;
}

// MARK: Requests

void KAVTradeController::tradeMakeRequest()
{
    // The answer does more than fill the grid: parsResponseWithData also looks up a code waiting
    // from a hand-over and starts the timer if there is none.
    frameStatus = kHoldingsStep;
    makeRequest();
}

std::optional<std::string> KAVTradeController::buildRequestString()
{
    // Off until an answer or a failure turns it on again, so onTimerRefresh does not ask while
    // this request is out.
    m_bRefresh = false;
    const std::string session = "&" + orderFormSession();
    switch (frameStatus) {
    case kHoldingsStep:
        return "tc_mfuncno=500&tc_sfuncno=629" + session + "&position=poststr&unlist=|market|&sign=income";
    case kLookupStep: {
        std::string text = "tc_mfuncno=500&tc_sfuncno=4" + session + "&stkcode=" + m_strStkCode;
        // The price goes along only when the field holds one; the market price text is a marker
        // for the form, not a number.
        const std::string& price = m_priceField->text();
        if (!price.empty() && price != kMarketPrice)
            text += "&entrust_price=" + plainParameterValue(price);
        return text;
    }
    case kSellableStep:
        return "tc_mfuncno=500&tc_sfuncno=5" + session + "&stkcode=" + m_strStkCode;
    case kQuoteStep:
        // The code and market number are joined by a point: 000001 with market number 1 becomes
        // "000001.1". The order request names its stock in the same way.
        return "tc_mfuncno=31000&tc_sfuncno=4" + session + stringWithFormat("&code=%@.%zd", m_strStkCode, m_iMarkID)
            + "&direct=1&field=2|3|6|11|24|25|50|51|52|53|54|55|56|57|58|59|70|71|72|73|74|75|76|77|78|79";
    case kCheckStep:
        return "tc_mfuncno=500&tc_sfuncno=26&tc_service=300&tc_isunicode=1&stkcode=" + m_strStkCode;
    case kOrderStep: {
        // The latch is armed by OK in the confirmation box. If it cannot be taken, no order is
        // built, and the form goes back to the holdings step with refreshing allowed.
        if (!m_orderLatch.take(kUnconfirmed)) {
            frameStatus = kHoldingsStep;
            m_bRefresh = true;
            return std::nullopt;
        }
        auto order = orderRequest();
        // Put off to a later turn because this method is still answering a request for text; fail
        // changes frameStatus and opens a box, which should not happen in the middle of that.
        if (!order)
            PerformRequest::performAfterDelay(weak_from_this(), 0, [this] { fail(InfoReply::kUndecodable); });
        return order;
    }
    default:
        return std::nullopt;
    }
}

// Builds the order from the fields as they stand now, or returns nothing when a checked value
// cannot be sent as a plain parameter. The caller then shows the failure.
std::optional<std::string> KAVTradeController::orderRequest()
{
    // A failed order is told at once, never sent again.
    noTryRequest = true;
    std::string fundPart;
    for (auto& row : tradeAccountRows()) {
        // The account fragment ends in its secuid, so the row is found by that ending:
        // "market=1&secuid=A123" matches a row with A123. Empty accounts are passed over because
        // every string ends with an empty one.
        if (row.secuid && !row.secuid->empty() && m_strGDCode.ends_with(*row.secuid)) {
            auto fund = requestParameterValue(row.fundid);
            if (!fund)
                return std::nullopt;
            fundPart = "&fundid=" + *fund;
            break;
        }
    }
    // The account fragment is built from reply values; each part must be a plain value.
    auto parameters = parseLinkParameters(m_strGDCode);
    // Read back, the fragment must give exactly a market and a secuid. One parameter more or less
    // means that a value has broken the structure, and the order is given up.
    if (!m_strGDCode.empty()) {
        if (!parameters || parameters->size() != 2 || !parameters->contains("market") || !parameters->contains("secuid"))
            return std::nullopt;
    }
    const std::string password = KAVParamter::shareParamter().getStringForKey("tradepassword").value_or("");
    auto safePassword = requestParameterValue(password);
    if (!safePassword)
        return std::nullopt;
    std::string text = makeTradeRequestString(900) + "&tc_service=300&tc_isunicode=1" + fundPart + "&trdpwd=" + *safePassword
        + "&bsflag=" + (m_emTradeType == 1 ? "S" : "B");
    // A price is sent for a limit order only; with the other types the field holds the market
    // price text, and entrust_prop alone tells the kind of order.
    if (m_emRMQTTradePriceType == 0)
        text += "&price=" + plainParameterValue(m_priceField->text());
    text += "&qty=" + m_countField->text() + stringWithFormat("&stkcode=%@.%zd", m_strStkCode, m_iMarkID) + "&" + m_strGDCode
        + "&entrust_prop=" + getTradePriceTypeFlag(m_emRMQTTradePriceType);
    return text;
}

// MARK: Answers

void KAVTradeController::fail(const std::string& message)
{
    // Lets the timer go on after the failed request, which had turned refreshing off.
    m_bRefresh = true;
    frameStatus = kHoldingsStep;
    // Both handlers are cleared so that none set for an earlier box, such as the one that sends
    // the order, is attached to this message.
    setClickButtonOK(nullptr);
    setClickButtonCancel(nullptr);
    customAlert(message, "错误提示", "确定", std::nullopt);
}

void KAVTradeController::parsResponseWithData(const Bytes& data, int)
{
    // The answer carries no mark of its request here: it is read by frameStatus, so the step must
    // not change between a request and its answer.
    InfoReply reply = InfoReply::read(data, false);
    if (reply.error) {
        fail(*reply.error);
        return;
    }
    auto& set = *reply.set;
    switch (frameStatus) {
    case kHoldingsStep:
        fillHoldings(set);
        // Set by SelectedStockForFourButton. The flag is cleared before applyCode, so the
        // handed-over code is looked up once, after the first holdings answer, and later holdings
        // answers leave the form alone.
        if (m_bFillCode && !m_codeField->text().empty()) {
            m_bFillCode = false;
            applyCode(m_codeField->text());
        }
        m_bRefresh = true;
        if (!m_timerTrade)
            startTimer();
        break;
    case kLookupStep:
        applyLookup(set);
        break;
    case kSellableStep:
        // Reads the leading whole number, so "1200.00" shows as 1200 and a missing or unreadable
        // value as 0. The quote is asked for next, as in a purchase.
        showMaximum(stringWithFormat("%zd", std::strtoll(set.toStringWithFieldName("num").value_or("0").c_str(), nullptr, 10)));
        frameStatus = kQuoteStep;
        makeRequest();
        break;
    case kQuoteStep:
        fillQuote(set);
        m_bRefresh = true;
        if (!m_timerTrade)
            startTimer();
        break;
    case kCheckStep:
        // A flagged stock gets a box of its own with the server's text. OK there only leads on to
        // the usual confirmation, so such an order takes two agreements.
        if (set.toStringWithFieldName("delist_flag").value_or("") == "1") {
            std::weak_ptr<KAVTradeController> weak = sharedAs<KAVTradeController>();
            setClickButtonOK([weak] {
                if (auto screen = weak.lock())
                    screen->onCommandOK();
            });
            setClickButtonCancel(nullptr);
            customAlert(set.toStringWithFieldName("info").value_or(""), "提示信息", "确定", std::string("取消"));
        } else {
            onCommandOK();
        }
        break;
    case kOrderStep: {
        const std::string number = set.toStringAtIndex(0).value_or("");
        // Must come before resetInputValue, which clears the name and code passed here. Only a
        // purchase adds the stock to the watch list.
        if (m_emTradeType == 0)
            addStockInZX(m_strStkName, m_strStkCode, m_iMarkID, m_iTypeID);
        resetInputValue();
        // Captures nothing from the form, so it opens the query page even if this screen has gone
        // by then.
        setClickButtonOK([] {
            auto query = ShellScreens::make("RMQTTradeQueryViewController");
            if (auto* tabs = dynamic_cast<RMQTTradeQueryViewControllerServices*>(query.get()))
                tabs->initWithType(2);
            pushControllerOnMainNavigation(query);
        });
        setClickButtonCancel(nullptr);
        customAlert("委托已提交，合同号：" + number, "温馨提示", "当日委托", std::string("继续交易"));
        break;
    }
    default:
        break;
    }
}

// Fills the grid and m_arrayDataList from one pass over the set, in the same order, because
// clickAtIndex uses the grid's row number as an index into that list. Old rows are removed first,
// so an empty answer leaves an empty grid.
void KAVTradeController::fillHoldings(RMQTTCRS& set)
{
    m_holdingsGrid->RemoveAllContents();
    std::vector<std::string> titles;
    for (size_t f = 2; f < std::size(kHoldingFields); ++f)
        titles.push_back(holdingFieldDesc(set, kHoldingFields[f]));
    std::vector<ValueDictionary> rows;
    for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
        if (!titles.empty())
            titles[0] = "盈亏比例";
        ValueDictionary row;
        const std::string market = set.toStringWithFieldName("market").value_or("");
        row.set("name", Value(set.toStringWithFieldName("stock_name").value_or("")));
        row.set("code", Value(set.toStringWithFieldName("stkcode").value_or("")));
        row.set("market", Value(market));
        std::vector<std::string> cells;
        for (size_t f = 2; f < std::size(kHoldingFields); ++f) {
            std::string cell = set.toStringWithFieldName(kHoldingFields[f]).value_or("");
            if (std::string(kHoldingFields[f]) == "market") {
                if (cell == "0" || cell == "2")
                    cell = "深圳";
                else if (cell == "1" || cell == "3")
                    cell = "上海";
                else if (cell == "6") {
                    cell = "新三板";
                    // The integer -1 takes the place of the market text. clickAtIndex tests for an
                    // integer of this value and refuses the row, while other rows keep their
                    // market as a string.
                    row.set("market", Value(int64_t(-1)));
                }
            }
            cells.push_back(tradeFieldText(kHoldingFields[f], cell));
        }
        std::vector<UIColor> colors(cells.size(), tradeFormGrey(0.2));
        const double income = std::strtod(set.toStringWithFieldName("income").value_or("0").c_str(), nullptr);
        // Only a gain above 0.000001 is red; zero, a loss and a missing income are green. Just the
        // first two columns, ykbl and income, take this colour.
        const UIColor sign = tradeFormPattern(income > 0.000001 ? "stocklist_bg_red.png" : "stocklist_bg_green.png");
        for (size_t c = 0; c < 2 && c < colors.size(); ++c)
            colors[c] = sign;
        // The badge is given for markets 0, 1 and 2 only; any other value passes -1.
        const int badgeMarket = market == "0" || market == "1" || market == "2" ? std::atoi(market.c_str()) : -1;
        m_holdingsGrid->appendRowItems(cells, badgeMarket, row.get("name").toString(), row.get("code").toString(), colors);
        rows.push_back(std::move(row));
    }
    m_arrayDataList = std::move(rows);
    m_holdingsGrid->appendTopTitles(titles);
    m_holdingsGrid->SetcolumnArrayWidth();
    m_holdingsGrid->setappendTopTitles(titles);
    m_holdingsGrid->loadData();
}

// Keeps the right edge still while the text changes width. If it grows from 8 to 32 points, the
// label and its caption both move 24 to the left; for a shorter text the shift is negative and
// they move right.
void KAVTradeController::showMaximum(const std::string& text)
{
    const UIFont font = UIFont::fontWithName("Helvetica", 14);
    const double width = TextLayout::sizeOfText(text, font).width;
    CGRect frame = m_maxLabel->frame();
    const double shift = width - frame.size.width;
    frame.origin.x -= shift;
    frame.size.width = width;
    m_maxLabel->setFrame(frame);
    m_maxLabel->setText(text);
    CGRect caption = m_maxCaption->frame();
    caption.origin.x -= shift;
    m_maxCaption->setFrame(caption);
}

// Takes a lookup reply in one of two ways: for a stock not yet applied it fills the form, picks
// the account and asks for the next step; for the stock already shown it only renews the maximum
// quantity.
void KAVTradeController::applyLookup(RMQTTCRS& set)
{
    const std::string most = stringWithFormat("%zd", std::strtoll(set.toStringWithFieldName("num").value_or("0").c_str(), nullptr, 10));
    // For a sale the maximum comes from the sellable step instead, so this number is not shown.
    if (m_emTradeType == 0)
        showMaximum(most);
    // m_strCurrPrice has no value from resetInputValue until the first reply is applied, so a
    // value means the stock is already on the form. A stock from the search does not reset the
    // form, hence the second test.
    if (m_strCurrPrice && !m_bFromSearch) {
        // Only the maximum quantity changed, as after a new price.
        m_bRefresh = true;
        return;
    }
    // The search's stock is applied once; later replies keep what the user typed.
    m_bFromSearch = false;
    const std::string market = set.toStringWithFieldName("market").value_or("");
    // Checked before anything is stored, because the value later becomes part of the account
    // fragment sent with the order.
    auto safeMarket = requestParameterValue(market);
    if (!safeMarket) {
        fail(InfoReply::kUndecodable);
        return;
    }
    m_strStkName = set.toStringWithFieldName("stkname").value_or("");
    m_codeField->setText(m_strStkCode + " " + m_strStkName);
    m_strCurrPrice = set.toStringWithFieldName("price").value_or("");
    // The quick price belongs to the stock it came with and is used once.
    std::string price = *m_strCurrPrice;
    // The price handed over with the stock wins over the reply's price, written with three
    // decimals: 12.5 becomes "12.500".
    if (m_fQuickPrice > 0 && m_quickPriceCode == m_strStkCode)
        price = stringWithFormat("%.3f", m_fQuickPrice);
    m_fQuickPrice = 0;
    m_quickPriceCode.clear();
    if (market == "0" || market == "1") {
        // The two numberings run differently: market "0" gives account type 1 and market number 1,
        // while market "1" gives account type 0 and market number 2.
        m_emRMQTTradeAccountType = market == "0" ? 1 : 0;
        m_iMarkID = market == "0" ? 1 : 2;
        if (m_emRMQTTradePriceType != 0) {
            setLimitLook(false);
        } else {
            setLimitLook(true);
            // Must follow setLimitLook, which writes the reply's price into the field and would
            // overwrite a quick price.
            m_priceField->setText(price);
        }
    } else if (market == "2" || market == "3") {
        m_emRMQTTradeAccountType = 3;
        m_iMarkID = market == "2" ? 1 : 2;
        m_priceField->setText(price);
    }
    for (auto& row : tradeAccountRows()) {
        // The account is the first one of the stock's market that is flagged as main. Its label
        // and the fragment for the order are set together, so the form shows the account it will
        // send.
        if (row.market.value_or("") == market && row.mainFlag == "1" && row.secuid) {
            auto secuid = requestParameterValue(*row.secuid);
            if (!secuid) {
                fail(InfoReply::kUndecodable);
                return;
            }
            m_strGDCode = "market=" + *safeMarket + "&secuid=" + *secuid;
            m_accountLabel->setText(" " + row.marketName.value_or("") + *row.secuid);
            break;
        }
    }
    // A sale asks for the sellable quantity first and gets to the quote from there; a purchase
    // already has its maximum and goes straight to the quote.
    frameStatus = m_emTradeType == 1 ? kSellableStep : kQuoteStep;
    makeRequest();
}

void KAVTradeController::fillQuote(RMQTTCRS& set)
{
    m_iTypeID = std::strtoll(set.toStringWithFieldName("classid").value_or("0").c_str(), nullptr, 10);
    m_iPrecision = std::strtoll(set.toStringWithFieldName("precision").value_or("0").c_str(), nullptr, 10);
    // A reply without a precision gives 0, for which setPrecision leaves the current step as it
    // is.
    setPrecision(m_iPrecision);
    m_limitUpLabel->setText(quoteNumberText(set, "zt"));
    m_limitUpLabel->setTextColor(tradeFormPattern("stocklist_bg_red.png"));
    m_limitDownLabel->setText(quoteNumberText(set, "dt"));
    m_limitDownLabel->setTextColor(tradeFormPattern("stocklist_bg_green.png"));
    // The reference that each level's price is compared with for its colour.
    auto base = set.toRMQTFloatWithFieldName("zrsp");
    for (int i = 0; i < 20; ++i) {
        auto label = panelLabel(i);
        if (!label)
            continue;
        if (i % 2 == 0) {
            auto number = set.toRMQTFloatWithFieldName(kFiveLevelKeys[i]);
            label->setText(quoteNumberText(set, kFiveLevelKeys[i]));
            label->setTextColor(KAVUIFactory::GetRMQTHQColor(number, base));
        } else {
            auto volume = set.toRMQTFloatWithFieldName(kFiveLevelKeys[i]);
            // The value is brought to its unit and then divided by 100: with a unit of 1, 12300
            // shows as 123.
            label->setText(volume ? stringWithFormat("%zd", volume->value() / volume->unitReal() / 100) : std::string("--"));
        }
    }
}

// Finds a label of the five-level panel by its place in kFiveLevelKeys. Gives null before
// buildForm has made the panel, so callers test the result.
std::shared_ptr<UILabel> KAVTradeController::panelLabel(int index) const
{
    if (!m_panelView)
        return nullptr;
    return std::dynamic_pointer_cast<UILabel>(m_panelView->viewWithTag(kPanelTagBase + index));
}

// MARK: Hand-over and lookups

void KAVTradeController::SelectedStockForFourButton(std::shared_ptr<KAVStock> stock)
{
    if (!stock)
        return;
    // Makes sure the view is loaded, since the code field used below is created by buildForm.
    view();
    // The lookup is not started here; it waits for the holdings answer, which takes the code from
    // the field.
    m_bFillCode = true;
    m_strStkCode = orderFormDigits(stock->code());
    m_strStkName = stock->name();
    m_codeField->setText(m_strStkCode);
    m_iMarkID = stock->marketID();
    if (stock->price() > 0.000001) {
        m_fQuickPrice = stock->price();
        // Cut to six characters as applyCode cuts its code, so that the comparisons in startLookup
        // and applyLookup find the two equal.
        m_quickPriceCode = m_strStkCode.substr(0, 6);
    }
}

// Takes its own copy of the text because resetInputValue empties the field it may have come from.
// Fewer than six characters do nothing, so typing causes no request until the code is complete.
void KAVTradeController::applyCode(std::string text)
{
    if (text.size() < 6)
        return;
    // Must come before the code is stored, as it clears m_strStkCode. It also drops
    // m_strCurrPrice, which makes applyLookup treat the reply as a new stock.
    resetInputValue();
    closeKeyboard();
    m_strStkCode = text.substr(0, 6);
    m_codeField->setText(m_strStkCode);
    startLookup();
}

void KAVTradeController::startLookup()
{
    // Another stock: a quick price that came with a different one no longer applies.
    if (!m_quickPriceCode.empty() && m_quickPriceCode != m_strStkCode) {
        m_fQuickPrice = 0;
        m_quickPriceCode.clear();
    }
    frameStatus = kLookupStep;
    makeRequest();
}

void KAVTradeController::clickAtIndex(RMQTTableView&, int index)
{
    // A touch that is dragging the grid's content is not a choice of a row.
    if (g_gridContentDragging)
        return;
    if (index < 0 || static_cast<size_t>(index) >= m_arrayDataList.size())
        return;
    auto& row = m_arrayDataList[static_cast<size_t>(index)];
    const Value market = row.get("market");
    if (market.isInteger() && market.toInt() == -1) {
        setClickButtonOK(nullptr);
        setClickButtonCancel(nullptr);
        customAlert(kNoNEEQ, "温馨提示", "确定", std::nullopt);
        return;
    }
    const std::string code = orderFormDigits(row.get("code").toString());
    // Clears the old stock's name and code, so the new ones are stored only afterwards.
    resetInputValue();
    m_iMarkID = std::strtoll(market.toString().c_str(), nullptr, 10);
    m_strStkCode = code;
    m_strStkName = row.get("name").toString();
    m_codeField->setText(code);
    startLookup();
}

void KAVTradeController::searchStock(UIButton*)
{
    // Makes applyLookup take over the whole reply even when another stock is already on the form;
    // without it only the maximum would change.
    m_bFromSearch = true;
    closeKeyboard();
    RMQTStockFinderViewController::openForOrderForm(sharedAs<RMQTStockFinderViewControllerDelegate>(), false);
}

void KAVTradeController::selectStock(const std::shared_ptr<KAVStock>& stock)
{
    // Closes the finder before the null test, so it goes away even when no stock was chosen.
    RMQTStockFinderViewController::popFromMainNavigation();
    if (!stock)
        return;
    m_strStkName = stock->name();
    m_strStkCode = orderFormDigits(stock->code());
    m_codeField->setText(m_strStkCode);
    startLookup();
}

// MARK: Quote refresh

void KAVTradeController::startTimer()
{
    m_bRefresh = true;
    // With a timer already running this asks at once instead of making a second one.
    if (m_timerTrade) {
        m_timerTrade->fire();
        return;
    }
    // An interval of zero or less means no automatic refresh. The timer holds the screen weakly,
    // so it does not keep the form alive.
    if (autoRequestIntervel > 0) {
        std::weak_ptr<KAVTradeController> weak = sharedAs<KAVTradeController>();
        m_timerTrade = NSTimer::scheduledTimerWithTimeInterval(autoRequestIntervel, weak, [weak](NSTimer&) {
            if (auto screen = weak.lock())
                screen->onTimerRefresh();
        }, true);
    }
}

void KAVTradeController::onTimerRefresh()
{
    auto first = panelLabel(0);
    // The first sell price stands for the whole quote: "--" means there is nothing to refresh, so
    // the timer ends itself. It is started again after the next quote or holdings answer.
    if (!first || first->text() == "--") {
        stopTimer();
        return;
    }
    // A request is still out; this tick is skipped and the timer keeps running.
    if (!m_bRefresh)
        return;
    frameStatus = kQuoteStep;
    makeRequest();
}

void KAVTradeController::stopTimer()
{
    m_bRefresh = false;
    if (m_timerTrade)
        m_timerTrade->invalidate();
    // Dropped as well as invalidated, because startTimer makes a new timer only when there is
    // none.
    m_timerTrade = nullptr;
}

// MARK: Form rules

void KAVTradeController::textFieldChange(UITextField* field)
{
    if (!field)
        return;
    std::string text = field->text();
    if (field == m_codeField.get()) {
        // Codes are digits only: anything else would change the lookup request.
        if (!orderFormAllDigits(text)) {
            text = orderFormDigits(text);
            field->setText(text);
        }
        applyCode(text);
        return;
    }
    if (field == m_priceField.get()) {
        // A leading point is completed to "0." so that the text can go on as a number.
        if (text == ".") {
            field->setText("0.");
            return;
        }
        // The limit of ten is applied first, and the points are then counted in the shortened
        // text.
        if (text.size() >= 10) {
            text = text.substr(0, 10);
            field->setText(text);
            closeKeyboard();
        }
        const auto points = std::count(text.begin(), text.end(), '.');
        // The six characters include the point: "12.3456" becomes "12.345" and the keyboard
        // closes. A second point is taken off again, so "1.2." goes back to "1.2".
        if (points == 1 && text.size() >= 6) {
            field->setText(text.substr(0, 6));
            closeKeyboard();
        } else if (points >= 2) {
            field->setText(text.substr(0, text.size() - 1));
        }
        return;
    }
    if (field == m_countField.get()) {
        if (!orderFormAllDigits(text)) {
            text = orderFormDigits(text);
            field->setText(text);
        }
        if (text.size() >= 10) {
            // A quantity stops at ten digits, and the keyboard closes to show that no more are
            // taken.
            field->setText(text.substr(0, 10));
            closeKeyboard();
        }
    }
}

void KAVTradeController::priceChange(UIButton* sender)
{
    closeKeyboard();
    const std::string text = m_priceField->text();
    // An empty field or the market price text has no number to step from.
    if (text.empty() || text == kMarketPrice || !sender)
        return;
    float value = std::strtof(text.c_str(), nullptr);
    const float step = static_cast<float>(std::fabs(m_fAddPrice));
    value = sender->tag() == 1000 ? value - step : value + step;
    // Formatting to the stock's decimals hides the rounding of float arithmetic: with a step of
    // 0.01, "10.00" goes to "9.99" or "10.01".
    const char* format = m_iPrecision == 4 ? "%.4f" : m_iPrecision == 3 ? "%.3f" : "%.2f";
    m_priceField->setText(stringWithFormat(format, double(value)));
    // For a purchase the maximum quantity goes with the price, so it is asked for again.
    // applyLookup then changes only that number, as the stock is already applied.
    if (m_emTradeType == 0 && !m_strStkCode.empty())
        startLookup();
}

void KAVTradeController::countChange(UIButton* sender)
{
    if (!sender)
        return;
    long long count = std::strtoll(m_countField->text().c_str(), nullptr, 10);
    // Minus stops at 0: 250 gives 150 and 50 gives 0. An empty field counts as 0, so plus makes it
    // 100.
    count = sender->tag() == 1000 ? std::max(0LL, count - 100) : count + 100;
    m_countField->setText(stringWithFormat("%zd", count));
}

void KAVTradeController::setPrecision(int64_t precision)
{
    m_iPrecision = precision;
    std::string title = "0.01";
    // A precision of 3 makes the step 0.001, and 4 makes it 0.0001. With 0 the step is left as it
    // was.
    if (precision != 0) {
        m_fAddPrice = 1 / std::pow(10.0, double(precision));
        title = precision == 4 ? "0.0001" : precision == 3 ? "0.001" : "0.01";
    }
    m_priceMinus->setTitle(title, UIControlStateNormal);
    m_pricePlus->setTitle(title, UIControlStateNormal);
}

std::string KAVTradeController::getTradePriceTypeFlag(int64_t type)
{
    // Indexed by the price type, not by the picker row: type 5 gives "U". A type outside 0 to 6
    // gives an empty string.
    static const char* const codes[] = { "0", "Q", "S", "T", "R", "U", "V" };
    return type >= 0 && type <= 6 ? codes[type] : "";
}

const std::vector<std::string>& KAVTradeController::priceTypeEntries() const
{
    // Static because the method returns a reference, which must stay valid for an account type
    // without entries.
    static const std::vector<std::string> none;
    switch (m_emRMQTTradeAccountType) {
    case 0: return m_shanghaiTypes;
    case 1: return m_shenzhenTypes;
    case 3: return m_otherTypes;
    default: return none;
    }
}

// Switches the price field between an editable price and the locked market price text. Other
// methods test for that text to know that no price applies, so it must not be written with any
// other price type.
void KAVTradeController::setLimitLook(bool limit)
{
    if (limit) {
        // Without a current price the typed text stays, except for the market price text, which is
        // emptied so it is not taken for a price.
        m_priceField->setText(m_strCurrPrice.value_or(m_priceField->text() == kMarketPrice ? "" : m_priceField->text()));
        m_priceField->setEnabled(true);
        m_priceField->setTextColor(tradeFormGrey(0.2));
        m_priceField->setBackgroundColor(UIColor::whiteColor());
    } else {
        m_priceField->setText(kMarketPrice);
        m_priceField->setEnabled(false);
        m_priceField->setTextColor(tradeFormGrey(0.6));
        m_priceField->setBackgroundColor(tradeFormBackground());
    }
}

void KAVTradeController::changeTradePriceType(int row)
{
    // The tables below have as many items as the matching entry list, so this one test guards both
    // lookups.
    auto& entries = priceTypeEntries();
    if (row < 0 || static_cast<size_t>(row) >= entries.size())
        return;
    if (m_emRMQTTradeAccountType == 0) {
        // Turns the picker row into a price type: the second Shanghai entry is type 5, sent as
        // "U", and the third is type 4, sent as "R".
        static const int types[] = { 0, 5, 4 };
        m_emRMQTTradePriceType = types[row];
    } else if (m_emRMQTTradeAccountType == 1) {
        static const int types[] = { 0, 1, 2, 3, 5, 6 };
        m_emRMQTTradePriceType = types[row];
    } else {
        m_emRMQTTradePriceType = 0;
        m_priceField->setText(m_strCurrPrice.value_or(""));
    }
    if (m_emRMQTTradeAccountType == 0 || m_emRMQTTradeAccountType == 1) {
        const bool limit = m_emRMQTTradePriceType == 0;
        setLimitLook(limit);
        // setLimitLook may keep typed text when there is no current price; choosing the limit type
        // starts from the current price or an empty field.
        if (limit)
            m_priceField->setText(m_strCurrPrice.value_or(""));
    }
    m_priceTypeLabel->setText(entries[static_cast<size_t>(row)]);
}

void KAVTradeController::changeTradeAccountType(int row)
{
    if (row < 0 || static_cast<size_t>(row) >= m_arrayAccount.size())
        return;
    const std::string& market = m_arrayMarket[static_cast<size_t>(row)];
    // Selects the list of price types as well: market "1" gives the Shanghai list, "0" the
    // Shenzhen list and any other the list with only the limit order.
    m_emRMQTTradeAccountType = market == "1" ? 0 : market == "0" ? 1 : 3;
    auto rows = tradeAccountRows();
    // The picker leaves some login rows out, so the row is translated back. The login data is read
    // afresh, and the size test covers the case that it has become shorter since loadAccounts.
    const size_t recordRow = m_accountRows[static_cast<size_t>(row)];
    if (recordRow < rows.size()) {
        auto safeMarket = requestParameterValue(rows[recordRow].market.value_or(""));
        auto safeSecuid = requestParameterValue(rows[recordRow].secuid.value_or(""));
        if (safeMarket && safeSecuid)
            m_strGDCode = "market=" + *safeMarket + "&secuid=" + *safeSecuid;
        else
            m_strGDCode.clear();
    }
    m_accountLabel->setText(m_arrayAccount[static_cast<size_t>(row)]);
}

// MARK: Pickers

void KAVTradeController::showUserTradeAccountList(UIButton*)
{
    if (m_arrayAccount.empty())
        return;
    openPicker(kAccountSlot);
}

void KAVTradeController::showStockTradeTypeList(UIButton*)
{
    openPicker(kPriceTypeSlot);
}

void KAVTradeController::openPicker(int slot)
{
    // The keyboard is sent away first and the picker opens 0.4 seconds later, so the two do not
    // move over each other.
    resignKeyboardEverywhere();
    PerformRequest::performAfterDelay(weak_from_this(), 0.4, [this, slot] {
        auto& picker = slot == kAccountSlot ? m_accountPicker : m_typePicker;
        openListPullDown(*this, picker, slot);
        if (slot == kAccountSlot) {
            for (size_t i = 0; i < m_arrayAccount.size(); ++i) {
                // Starts the account picker on the account now shown, found by its text.
                if (m_arrayAccount[i] == m_accountLabel->text())
                    picker->selectRow(static_cast<int>(i), 0, false);
            }
        }
    });
}

int KAVTradeController::numberOfRowsInComponent(UIPickerView& pickerView, int)
{
    // Both pickers have this screen as their source and are told apart by address; any picker that
    // is not the account one gets the price types.
    if (&pickerView == m_accountPicker.get())
        return static_cast<int>(m_arrayAccount.size());
    return static_cast<int>(priceTypeEntries().size());
}

std::string KAVTradeController::titleForRow(UIPickerView& pickerView, int row, int)
{
    const auto& entries = &pickerView == m_accountPicker.get() ? m_arrayAccount : priceTypeEntries();
    // A row outside the list gives an empty title instead of reading past its end.
    return row >= 0 && static_cast<size_t>(row) < entries.size() ? entries[static_cast<size_t>(row)] : std::string();
}

void KAVTradeController::choicePickViewContent(int slot)
{
    auto& picker = slot == kAccountSlot ? m_accountPicker : m_typePicker;
    if (!picker || picker->numberOfRowsInComponent(0) <= 0)
        return;
    // A selection below 0, meaning none, counts as the first row.
    const int row = std::max(0, picker->selectedRowInComponent(0));
    if (slot == kAccountSlot)
        changeTradeAccountType(row);
    else if (slot == kPriceTypeSlot)
        changeTradePriceType(row);
}

// MARK: Commit

void KAVTradeController::tradeCommit(UIButton*)
{
    closeKeyboard();
    std::optional<std::string> refusal;
    const std::string price = m_priceField->text();
    const std::string count = m_countField->text();
    // The first failing test supplies the message, in the order stock, price, quantity. The market
    // price text passes the price test although it is not a number.
    if (m_codeField->text().empty())
        refusal = kNoStock;
    else if (price != kMarketPrice && (price.empty() || !isValidNumberText(price)))
        refusal = kBadPrice;
    else if (count.empty() || count == "0")
        refusal = kNoQuantity;
    if (refusal) {
        setClickButtonOK(nullptr);
        setClickButtonCancel(nullptr);
        customAlert(*refusal, "错误提示", "确定", std::nullopt);
        return;
    }
    // Only the server check is sent here. Its answer opens the confirmation box, and the order
    // goes out from there.
    frameStatus = kCheckStep;
    makeRequest();
    if (m_emTradeType == 1)
        AnalyticsClient::shared().event("TradeSell", "卖出");
    else
        AnalyticsClient::shared().event("TradeBuy", "买入");
}

void KAVTradeController::onCommandOK()
{
    const bool sell = m_emTradeType == 1;
    const std::string side = sell ? "卖出" : "买入";
    const std::string message = side + "确定\n" + "您确定要" + side + m_strStkName + "？\n" + side + "价格：" + m_priceField->text() + " 元\n"
        + side + "数量：" + m_countField->text() + " 股\n";
    std::weak_ptr<KAVTradeController> weak = sharedAs<KAVTradeController>();
    setClickButtonOK([weak] {
        if (auto screen = weak.lock()) {
            screen->frameStatus = kOrderStep;
            // Armed before makeRequest, because buildRequestString takes the latch while it builds
            // the order. This OK is the only place that arms it.
            screen->m_orderLatch.arm();
            screen->makeRequest();
        }
    });
    setClickButtonCancel(nullptr);
    customAlert(message, "信息确认", "确定", std::string("取消"));
}

void KAVTradeController::onCommandClear(UIButton*)
{
    closeKeyboard();
    resetInputValue();
}

// Returns the form to the state before a stock was chosen, while the account and the price type
// stay. The quick price is also left, because applyCode calls this just before the lookup that may
// use it; startLookup drops it if the stock differs.
void KAVTradeController::resetInputValue()
{
    stopTimer();
    m_fAddPrice = 0.01;
    m_strStkName.clear();
    m_strStkCode.clear();
    m_codeField->setText("");
    m_countField->setText("");
    showMaximum("0");
    // The market price text stays because the chosen price type stays; clearing it would leave a
    // locked, empty field.
    if (m_priceField->text() != kMarketPrice)
        m_priceField->setText("");
    for (auto& label : { m_limitUpLabel, m_limitDownLabel }) {
        label->setText("--");
        label->setTextColor(tradeFormGrey(0.2));
    }
    // Marks the form as having no stock applied, so the next lookup reply fills it completely.
    m_strCurrPrice.reset();
    for (int i = 0; i < 20; ++i) {
        if (auto label = panelLabel(i)) {
            label->setText("--");
            label->setTextColor(tradeFormGrey(0.2));
        }
    }
}

// MARK: Lower panel

void KAVTradeController::buttonSelected(UIButton* sender)
{
    if (!sender || sender->isSelected())
        return;
    // Both panels share one frame and are always present; choosing a tab only brings its panel to
    // the front and slides the mark under it.
    const bool five = sender == m_fiveButton.get();
    m_fiveButton->setSelected(five);
    m_holdButton->setSelected(!five);
    if (five)
        contentView->bringSubviewToFront(m_panelView.get());
    else
        contentView->bringSubviewToFront(m_holdingsGrid.get());
    const double x = sender->frame().origin.x;
    UIView::animateWithDuration(0.5, 0.1, 0.6, 0, UIViewAnimationOptionCurveLinear, [this, x] {
        CGRect frame = m_indicator->frame();
        frame.origin.x = x;
        m_indicator->setFrame(frame);
    });
}

void KAVTradeController::choiceWuDangPrice(CGPoint point)
{
    if (m_priceField->text() == kMarketPrice)
        return;
    const double width = UIScreen::mainScreen().bounds().size.width;
    const int base = point.x < width / 2 ? 0 : 10;
    int level = 0;
    const double y = point.y;
    // Rows are 39 points apart and the limits follow at that distance after 54. A tap in the right
    // half at y 100 is level 3, which gives index 10 + 4 = 14, the price of that buy level.
    if (y < 54)
        level = 1;
    else if (y > 54 && y < 93)
        level = 2;
    else if (y > 93 && y < 132)
        level = 3;
    else if (y > 132 && y < 171)
        level = 4;
    else if (y > 171)
        level = 5;
    if (level == 0)
        return;
    auto label = panelLabel(base + 2 * (level - 1));
    // An empty level has no price to take over.
    if (!label || label->text().empty() || label->text() == "--")
        return;
    m_priceField->setText(label->text());
    if (m_emTradeType == 0 && !m_strStkCode.empty())
        startLookup();
}

// MARK: Keyboard

void KAVTradeController::textFieldDidBeginEditing(UITextField& textField)
{
    // Starting on the code means a new stock, so the old one's values go before the first
    // character is typed.
    if (&textField == m_codeField.get())
        resetInputValue();
    if (&textField == m_codeField.get() || &textField == m_countField.get()) {
        // Read by the keyboard notice handler, which shows the Done key for these two fields; the
        // price field removes it.
        m_bAddDone = true;
    } else if (&textField == m_priceField.get()) {
        m_doneKey->remove();
    }
}

void KAVTradeController::textFieldDidEndEditing(UITextField& textField)
{
    if (&textField != m_priceField.get())
        return;
    closeKeyboard();
    // For a purchase a finished price changes what can be bought, so the maximum is asked for
    // again. The market price text does not read as a number above zero and causes no request.
    if (m_emTradeType == 0 && !m_codeField->text().empty() && !m_strStkCode.empty()
        && std::strtod(m_priceField->text().c_str(), nullptr) > 0.000001)
        startLookup();
}

bool KAVTradeController::textFieldShouldReturn(UITextField& textField)
{
    textField.endEditing(true);
    return true;
}

void KAVTradeController::dismissCustomKeyboard(UIButton*)
{
    // Ending the price field's edit also runs textFieldDidEndEditing, so the Done key can set off
    // a lookup.
    m_codeField->endEditing(true);
    m_priceField->endEditing(true);
    m_countField->endEditing(true);
    m_doneKey->remove();
}

void KAVTradeController::closeKeyboard()
{
    resignKeyboardEverywhere();
}

// MARK: Watch list

void KAVTradeController::addStockInZX(const std::string&, const std::string& code, int64_t market, int64_t typeID)
{
    // Codes shorter than 3 or longer than 6 characters are not added, and nothing is reported. The
    // name is not used.
    if (code.size() < 3 || code.size() > 6)
        return;
    addStockToWatchList(code, market, typeID, false);
}
