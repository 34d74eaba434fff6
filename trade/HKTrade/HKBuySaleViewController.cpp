/*
 * Runs a Hong Kong stock order form that serves buying and selling, each as a board-lot or an
 * odd-lot page. Its requests form a chain: rate, quota, funds, quote and maximum follow one
 * another, each started by the answer to the one before. The current step lives in m_RTSOrder,
 * which both chooses the request text and decides how the next answer is read, so one step at a
 * time can be awaited. An order stands outside the chain: the typed values are checked, a dialog
 * asks for confirmation, and the confirmed order arms a latch before its request is built. The
 * fields themselves are the source of what is sent, and a successful order or leaving the page
 * empties them.
 */
#include "trade/HKTrade/HKBuySaleViewController.h"

#include "market/RMQTStockFinderViewController.h"
#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/KAVStock.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITouch.h"
#include "shell/AppDelegate.h"
#include "trade/kit/HKFormParts.h"
#include "trade/kit/KAVRZRQAccounts.h"
#include "trade/kit/SlidingQuotePanel.h"
#include "trade/kit/TradeFormParts.h"
#include "trade/kit/TradePagerViewController.h"
#include "trade/kit/TypedNumber.h"
#include "uikit/KAVKeyboardDoneKey.h"

#include <cmath>
#include <cstdlib>

namespace {

// These three requests take nothing typed in the form, so they are fixed texts; the quote, maximum
// and order requests are put together from the fields in getPackages.
constexpr const char* kRateLink = "hisquery?tc_mfuncno=500&tc_sfuncno=231&position=poststr";
constexpr const char* kQuotaLink = "hisquery?tc_mfuncno=500&tc_sfuncno=229&exchange_type=G&position=poststr";
constexpr const char* kFundsLink = "tradequery?tc_mfuncno=500&tc_sfuncno=223";

// Without stored session data this is an empty text, and the requests are still built, just with
// nothing in the session's place.
std::string hkSession() { return KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or(""); }

// A link's parameters, in their order, then the session; the page word is not sent.
std::optional<std::string> hkLinkRequest(const char* link)
{
    // For kRateLink the result is "tc_mfuncno=500&tc_sfuncno=231&position=poststr&" followed by
    // the session. A link that cannot be parsed or joined gives no request at all.
    auto pairs = parseLinkParameters(std::string_view(link));
    auto text = pairs ? toParamtersWithSepretor(*pairs, "&") : std::nullopt;
    if (!text)
        return std::nullopt;
    return *text + "&" + hkSession();
}

UIColor hkPattern(const char* picture) { return UIColor::colorWithPatternImage(UIImage::imageNamed(picture)); }


// The first set of an answer with columns, at its first record; the others after it.
std::vector<std::shared_ptr<RMQTTCRS>> hkAnswerSets(const Bytes& data)
{
    std::vector<std::shared_ptr<RMQTTCRS>> sets;
    for (auto& set : RMQTTCRS::buildMuTableRMQTTCRSWithData(data)) {
        // Sets without columns are dropped only ahead of the first kept one; after it they hold
        // their place, because fillQuote takes the second set for the trading units. Field counts
        // of 0, 12, 0 and 2 leave the sets with 12, 0 and 2. Null sets are dropped wherever they
        // stand.
        if (set && (set->fieldCount() > 0 || !sets.empty()))
            sets.push_back(set);
    }
    return sets;
}

}

HKBuySaleViewController::HKBuySaleViewController()
    : m_doneKey(std::make_unique<KAVKeyboardDoneKey>(UIControl::Action(this, &HKBuySaleViewController::Done)))
{
}

HKBuySaleViewController::~HKBuySaleViewController()
{
    // The quote panel comes into being in initUI, so a page destroyed before its view was loaded
    // has none to take down.
    m_doneKey->remove();
    if (m_quotePanel)
        m_quotePanel->view()->removeFromSuperview();
}

void HKBuySaleViewController::init(int64_t type)
{
    m_type = static_cast<int32_t>(type);
    // The stock chosen elsewhere in the app is picked up here and prefills the form, so this has
    // to run before the view is loaded. ResetInputValue later drops both this pointer and the
    // app's.
    if (auto app = AppDelegate::shared())
        m_stock = app->currentTradeStock;
}

// MARK: Set-up

void HKBuySaleViewController::viewWillDidLoad()
{
    m_flagForTradeTimeOut = 1;
    const CGRect screen = UIScreen::mainScreen().bounds();
    m_rootScollView = std::make_shared<UIScrollView>(CGRectMake(0, 40, screen.size.width, screen.size.height - 104));
    m_rootScollView->setBackgroundColor(UIColor::whiteColor());
    // The form fills the page below the pager's title bar.
    view()->addSubview(m_rootScollView);
    // The accounts and the trade types have to be in place before initUI, since buildForm already
    // shows the first account or the no-holder text.
    initStockHolderData();
    // The order is relied on: didSelectRow takes row 1 for the auction type.
    m_tradeTypeSHArray = { kEnhancedLimit, kAuctionLimit };
    initUI();
}

void HKBuySaleViewController::initStockHolderData()
{
    m_tradeAccountArray.clear();
    m_secuidDic.clear();
    auto rows = storedAccountRows("tradeUserTCRS");
    auto add = [this](const KAVRZRQAccountRow& row) {
        // The shown text, leading space included, is also the key to the account number:
        // orderRequest looks the number up by what the account label says. A change to this format
        // must keep label and key identical.
        const std::string text = " " + row.marketName + row.secuid;
        m_tradeAccountArray.push_back(text);
        m_secuidDic[text] = row.secuid;
    };
    // With two or more stored accounts just the complete ones of market "G" are offered, so the
    // list can end up empty even though accounts exist.
    if (rows.size() >= 2) {
        for (auto& row : rows) {
            if (row.market == "G" && row.complete)
                add(row);
        }
    } else if (!rows.empty() && rows.front().complete) {
        // A single account is offered whatever its market.
        add(rows.front());
    }
    // True when there is no account to offer, the reverse of what the name suggests. The label
    // then shows kNoHolder and commissionedOrder refuses the order.
    isExistHolder = m_tradeAccountArray.empty();
}

std::shared_ptr<UILabel> HKBuySaleViewController::makeRowLabel(const std::string& text, double y)
{
    return makeHKRowLabel(*m_rootScollView, text, y);
}

// The page passes itself as the delegate of each box made here, which is how the begin and end
// callbacks below learn which field is being edited.
std::shared_ptr<UITextField> HKBuySaleViewController::makeField(const CGRect& frame, const std::string& placeholder, UIKeyboardType keyboard)
{
    return makeHKInputBox(*m_rootScollView, frame, placeholder, keyboard, sharedAs<UITextFieldDelegate>());
}

void HKBuySaleViewController::initUI()
{
    const double w = view()->bounds().size.width;
    // The form comes first: the quote panel's callback writes a chosen price into m_priceField,
    // which buildForm creates.
    buildForm(w);

    m_quotePanel = std::make_unique<SlidingQuotePanel>(*m_rootScollView, w, w, [this](const std::string& price) {
        m_priceField->setText(price);
    });
    // Passed as a function and not as a number, because moveViewUp and moveViewBack shift the page
    // and a top measured once would go stale.
    m_quotePanel->setVisibleTop([this] { return TradePagerViewController::pageVisibleTop(*view()); });
    showQuotationsRecognizer = std::make_shared<UITapGestureRecognizer>(TargetAction<UIGestureRecognizer>(weak_from_this(),
        [this](UIGestureRecognizer* tap) { m_quotePanel->tapAt(tap->locationInView(m_quotePanel->view().get())); }));
    m_quotePanel->view()->addGestureRecognizer(showQuotationsRecognizer);

    hideKeyboardRecognizer = std::make_shared<UITapGestureRecognizer>(TargetAction<UIGestureRecognizer>(weak_from_this(),
        [this](UIGestureRecognizer*) { endFormEditing(); }));
    // The tap that closes the keyboard is still delivered to the view beneath it; with cancelling
    // left on, that view would lose the touch.
    hideKeyboardRecognizer->setCancelsTouchesInView(false);
    // Being the delegate lets gestureRecognizerShouldReceiveTouch decide which touches count, so a
    // tap on a control need not end the editing.
    hideKeyboardRecognizer->setDelegate(sharedAs<UIGestureRecognizerDelegate>());
    m_rootScollView->addGestureRecognizer(hideKeyboardRecognizer);

    // The handlers capture a bare this, so each is registered with a weak owner that tells whether
    // the page still exists. The pointer is empty until a shared_ptr owns the page, which is why
    // this cannot be done in the constructor.
    std::weak_ptr<const void> owner = weak_from_this();
    auto& centre = NSNotificationCenter::defaultCenter();
    centre.addObserver(owner, UIKeyboardWillShowNotification, [this](const NSNotification&) {
        PerformRequest::performAfterDelay(std::weak_ptr<const void>(weak_from_this()), 0.2, [this] {
            // Tested when the 0.2 seconds are over and not when the keyboard starts to rise, since
            // the editing may have ended or moved to a field without the key in the meantime.
            if (!m_bAddDone || m_doneKey->isShown())
                return;
            const double width = UIScreen::mainScreen().bounds().size.width;
            // The key covers the left third of the screen's width: on a screen 375 points wide it
            // is 125 wide and starts 125 below the height of contentView.
            m_doneKey->showAt(CGRectMake(0, contentView->frame().size.height + width / 3, width / 3, 50));
        });
    });
    // Two separate shifts are undone here: the fixed lift of the whole page and the scroll room
    // made for the edited field. The first does nothing when the page was not lifted.
    centre.addObserver(owner, UIKeyboardDidHideNotification, [this](const NSNotification&) {
        moveViewBack();
        m_keyboardRoom.close(*m_rootScollView);
    });
    centre.addObserver(owner, UIKeyboardDidShowNotification, [this](const NSNotification&) { keepFieldAboveKeyboard(); });
}

// Lays the rows out from top to bottom at fixed heights. The odd-lot page has a fixed order type
// and lacks the time buttons and the ratio points, so code that looks for those through formButton
// gets null there.
void HKBuySaleViewController::buildForm(double w)
{
    const double H = UIScreen::mainScreen().bounds().size.height;
    const bool odd = oddLot();
    const std::string side = buyPage() ? "买入" : "卖出";

    makeRowLabel("股东代码", 8);
    makeRowLabel("股票代码", 51);
    makeRowLabel("股票名称", 97);
    makeRowLabel("申报类型", 143);

    auto account = makeTradeChooserBox(CGRectMake(85, 8, w - 95, 38), UIColor::blackColor(), UIFont::systemFontOfSize(16));
    m_rootScollView->addSubview(account.view);
    m_stockHolderLabel = account.label;
    // This text is more than a display: orderRequest finds the account number by it.
    m_stockHolderLabel->setText(isExistHolder ? std::string(kNoHolder) : m_tradeAccountArray.front());
    m_accountButton = account.button;
    m_accountButton->addTarget(this, &HKBuySaleViewController::showUserAccountList, UIControlEventTouchUpInside);

    m_stockCode = makeField(CGRectMake(85, 51, w - 95, 38), "请输入股票代码", UIKeyboardType::NumberPad);
    // This event comes from typing and not from setText, so code that fills in a stock code
    // itself, as selectStock does, has to ask for the quote on its own.
    m_stockCode->addTarget(this, &HKBuySaleViewController::stockCodeFieldChange, UIControlEventEditingChanged);
    m_searchButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_searchButton->setFrame(CGRectMake(0, 0, 26, 26));
    m_searchButton->setImage(UIImage::imageNamed("search_edittext_left_icon.png"), UIControlStateNormal);
    m_searchButton->addTarget(this, &HKBuySaleViewController::showSearchController, UIControlEventTouchUpInside);
    m_stockCode->setRightView(m_searchButton);
    m_stockCode->setRightViewMode(UITextFieldViewMode::Always);
    // A code is prefilled only with exactly five characters, the same test that later decides
    // whether the chain goes on from the funds to the quote.
    if (m_stock && m_stock->code().size() == 5)
        m_stockCode->setText(m_stock->code());

    m_stockNameTextLabel = makeHKNameLabel(*m_rootScollView, CGRectMake(85, 97, w - 95, 38));
    if (m_stock)
        m_stockNameTextLabel->setText(" " + m_stock->name());

    // An odd-lot order has one type, so a plain label stands where the board-lot page has a
    // chooser, and m_tradeTypeButton is left unset.
    if (odd) {
        m_tradeTypeLabel = std::make_shared<UILabel>(CGRectMake(85, 143, w - 95, 38));
        m_tradeTypeLabel->setFont(UIFont::systemFontOfSize(16));
        m_rootScollView->addSubview(m_tradeTypeLabel);
        m_tradeTypeLabel->setText(kOddLotLimit);
    } else {
        auto type = makeTradeChooserBox(CGRectMake(85, 143, w - 95, 38), UIColor::blackColor(), UIFont::systemFontOfSize(16));
        m_rootScollView->addSubview(type.view);
        m_tradeTypeLabel = type.label;
        m_tradeTypeLabel->setText(kEnhancedLimit);
        m_tradeTypeButton = type.button;
        m_tradeTypeButton->addTarget(this, &HKBuySaleViewController::showTradeTypeList, UIControlEventTouchUpInside);

        auto timeButton = [&](const CGRect& frame, const char* title, int tag) {
            auto button = UIButton::buttonWithType(UIButtonType::Custom);
            button->setFrame(frame);
            button->setTag(tag);
            button->setTitle(title, UIControlStateNormal);
            button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
            button->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
            button->setImage(UIImage::imageNamed("progress_point.png"), UIControlStateNormal);
            button->setImage(UIImage::imageNamed("progress_presentpoint.png"), UIControlStateSelected);
            button->addTarget(this, &HKBuySaleViewController::btnTap, UIControlEventTouchUpInside);
            m_rootScollView->addSubview(button);
            m_formButtons.push_back(button);
        };
        timeButton(CGRectMake(10, 189, 2 * w / 5, 38), "全成或撤(FOK)", kFOKTag);
        timeButton(CGRectMake(w / 2, 189, 2 * w / 5 + 20, 38), "当日有效(GFD)", kGFDTag);
        // The page opens with the enhanced limit type, for which the time in force is not chosen;
        // choicePickViewContent enables the two buttons when the auction type is picked.
        setTimeTypeBtn(false);
    }

    // The price row moves up by one row of 46 points on the odd-lot page, which has no time
    // buttons at 189. The rows below are placed relative to this value and follow by themselves.
    const double b = odd ? 189 : 235;
    makeRowLabel(side + "价格", b);
    makeRowLabel("参考汇率", b + 46);
    makeRowLabel(side + "数量", b + 92);
    auto stepButton = [&](double x, const char* picture, int tag) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(x, b, 38, 38));
        button->setTag(tag);
        button->setImage(UIImage::imageNamed(picture), UIControlStateNormal);
        button->addTarget(this, &HKBuySaleViewController::changePrice, UIControlEventTouchUpInside);
        m_rootScollView->addSubview(button);
        m_formButtons.push_back(button);
    };
    stepButton(85, "HKTrade_Subtract", kPriceDownTag);
    stepButton(w - 48, "HKTrade_Add", kPriceUpTag);
    // The box fits between the two step buttons with 5 points on either side: the left button ends
    // at 85 + 38 = 123, and the box ends at 128 + w - 181 = w - 53, with the right button at w -
    // 48.
    m_priceField = makeField(CGRectMake(128, b, w - 181, 38), "单位: 港元", UIKeyboardType::DecimalPad);
    // Filled by the rate step as a reference; orderRequest does not send it.
    m_paritiesField = makeField(CGRectMake(85, b + 46, w - 95, 38), "", UIKeyboardType::DecimalPad);
    m_buyNum = makeField(CGRectMake(85, b + 92, w - 95, 38), "单位：股", UIKeyboardType::NumberPad);

    // The information rows.
    const double info = b + 138;
    const double rowHeight = 26.6;
    auto infoRow = [&](const std::string& caption, double y) {
        auto name = std::make_shared<UILabel>(CGRectMake(10, y, 100, rowHeight));
        name->setText(caption);
        name->setFont(UIFont::systemFontOfSize(15));
        m_rootScollView->addSubview(name);
        auto value = std::make_shared<UILabel>(CGRectMake(110, y, w - 160, rowHeight));
        // The starting text matters: buttonUpdown compares the maximum with exactly "0" to tell
        // that there is nothing to share out.
        value->setText("0");
        value->setFont(UIFont::systemFontOfSize(15));
        value->setAdjustsFontSizeToFitWidth(true);
        m_rootScollView->addSubview(value);
        return value;
    };
    m_maxNum = infoRow(buyPage() ? "可买数量(股):" : "可卖数量(股):", info);
    m_surplusNum = infoRow("剩余额度:", info + rowHeight);
    m_usableNum = infoRow("可用额度:", info + 2 * rowHeight);
    m_quotationsButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_quotationsButton->setFrame(CGRectMake(w - 45, info + rowHeight - 4, 35, 35));
    m_quotationsButton->setImage(UIImage::imageNamed("wudang2x"), UIControlStateNormal);
    m_quotationsButton->addTarget(this, &HKBuySaleViewController::showPartOrFullQuotations, UIControlEventTouchUpInside);
    m_rootScollView->addSubview(m_quotationsButton);

    double last = info + 2 * rowHeight;
    if (!odd) {
        // Four points at 0, 1/4, 1/2 and 1 of a track, joined by lines.
        const double ratioY = last + 34.6;
        // With a width of 375 the track is about 214.3 long and starts at 80.4, which puts the
        // points at about 80.4, 133.9, 187.5 and 294.6. The last gap is twice as long as the
        // others, since it spans half of the track.
        const double track = 4 * w / 7;
        const double start = (w - track) / 2;
        static const char* const titles[] = { "0", "1/4", "1/2", "全部" };
        static const double places[] = { 0, 0.25, 0.5, 1 };
        for (int i = 0; i < 3; ++i) {
            auto line = std::make_shared<UIView>(CGRectMake(start + places[i] * track, ratioY + 11.5, (places[i + 1] - places[i]) * track, 2));
            line->setBackgroundColor(UIColor::rgb255(236, 235, 235));
            m_rootScollView->addSubview(line);
        }
        for (int i = 0; i < 4; ++i) {
            const double centre = start + places[i] * track;
            auto button = UIButton::buttonWithType(UIButtonType::Custom);
            button->setFrame(CGRectMake(centre - 12.5, ratioY, 25, 25));
            // The tag carries the index from which buttonUpdown gets the share, so the tags must
            // stay consecutive and in the order of its table.
            button->setTag(kRatioTag + i);
            button->setImage(UIImage::imageNamed("progress_point.png"), UIControlStateNormal);
            button->setImage(UIImage::imageNamed("progress_presentpoint.png"), UIControlStateSelected);
            button->addTarget(this, &HKBuySaleViewController::buttonUpdown, UIControlEventTouchUpInside);
            m_rootScollView->addSubview(button);
            m_formButtons.push_back(button);
            auto title = std::make_shared<UILabel>(CGRectMake(centre - 20, ratioY + 25, 40, 20));
            title->setText(titles[i]);
            title->setTextAlignment(NSTextAlignmentCenter);
            title->setTextColor(UIColor::rgb255(118, 118, 118));
            title->setFont(UIFont::systemFontOfSize(14));
            m_rootScollView->addSubview(title);
        }
        selectRatio(formButton(kRatioTag).get());
        last = ratioY;
    }

    // The content grows on short screens so the buttons stay reachable above the keyboard.
    const double formHeight = H - 104;
    // Without an extra the content is as high as the scroll view set up in viewWillDidLoad. A
    // height of 568 gives 464, plus 115 on the board-lot page, so 579 to scroll through. Heights
    // of exactly 500, 600 or 700, and those above 700, get no extra.
    double extra = 0;
    if (H < 500)
        extra = odd ? 120 : 200;
    else if (H > 500 && H < 600)
        extra = odd ? 35 : 115;
    else if (H > 600 && H < 700)
        extra = odd ? 0 : 15;
    // A content width of 0 rules out sideways scrolling.
    m_rootScollView->setContentSize(CGSizeMake(0, formHeight + extra));
    // Where space is short the buttons follow the last row, elsewhere they keep a fixed distance
    // from the bottom. On the board-lot page at a height of 568 the ratio row is at 460.8, so the
    // buttons lie at 514.8 and end at 559.8, within the content of 579. At a height of 736 they
    // lie at 632 - 61 = 571.
    const double bottom = H < 600 || (H > 600 && H < 700 && !odd) ? last + 54 : formHeight - 61;
    auto bottomButton = [&](const std::string& title, double x, const char* picture) {
        return makeHKBottomButton(*m_rootScollView, title, CGRectMake(x, bottom, w / 2 - 30, 45), picture);
    };
    m_resetButton = bottomButton("重置", 20, "button_grey");
    m_resetButton->addTarget(this, &HKBuySaleViewController::ResetInputValue, UIControlEventTouchUpInside);
    m_orderButton = bottomButton(side, w / 2 + 10, "button_red_short");
    m_orderButton->addTarget(this, &HKBuySaleViewController::commissionedOrder, UIControlEventTouchUpInside);
}

std::shared_ptr<UIButton> HKBuySaleViewController::formButton(int tag) const
{
    // Null is a normal answer, since the odd-lot page has no time or ratio buttons; callers either
    // test for it or ask on the board-lot page alone.
    for (auto& button : m_formButtons) {
        if (button->tag() == tag)
            return button;
    }
    return nullptr;
}

bool HKBuySaleViewController::isShowing5Quotations() const { return m_quotePanel && m_quotePanel->isShowing(); }

// Changes whether the buttons react and their colour, but not which one is selected. A selection
// left behind does no harm to another order type, as the checks and the request look at it for the
// auction type alone.
void HKBuySaleViewController::setTimeTypeBtn(bool enabled)
{
    for (int tag : { kFOKTag, kGFDTag }) {
        if (auto button = formButton(tag)) {
            button->setEnabled(enabled);
            button->setTitleColor(enabled ? UIColor::blackColor() : UIColor::grayColor(), UIControlStateNormal);
        }
    }
}

// MARK: Appearing and leaving

void HKBuySaleViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    // Stops what is still on its way before the chain begins, because an answer is read by the
    // current step and not by the request it belongs to.
    KAVNetwork::shareNetwork().cancel();
    encryptData = true;
    compressData = true;
    // After a pick in the stock search the step is already the quote; beginning at the rate would
    // overwrite it. The flag holds for one appearance, so the next one runs the chain from its
    // start.
    if (!m_isSearch)
        requestStep(kRateStep);
    m_isSearch = false;
}

void HKBuySaleViewController::viewWillDisappear(bool animated)
{
    KAVViewControllers::viewWillDisappear(animated);
    endFormEditing();
}

void HKBuySaleViewController::viewDidDisappear(bool animated)
{
    KAVViewControllers::viewDidDisappear(animated);
    // The app's current trade stock is cleared along with the fields, so a page set up later does
    // not inherit the stock of this visit.
    ResetInputValue();
}

// MARK: Requests

void HKBuySaleViewController::requestStep(int64_t step)
{
    // The step has to be set before makeRequest, since getPackages builds the text from it.
    // Parsing reads the same value, so starting a step while another answer is awaited changes how
    // that answer would be understood.
    m_RTSOrder = step;
    makeRequest();
}

std::optional<std::string> HKBuySaleViewController::buildRequestString() { return getPackages(); }

// Builds the request text for the current step; no value means that there is nothing to send, as
// for an unknown step or an order without a confirmation.
std::optional<std::string> HKBuySaleViewController::getPackages()
{
    const std::string session = "&" + hkSession();
    switch (m_RTSOrder) {
    case kRateStep:
        return hkLinkRequest(kRateLink);
    case kQuotaStep:
        return hkLinkRequest(kQuotaLink);
    case kFundsStep:
        return hkLinkRequest(kFundsLink);
    case kQuoteStep:
        return "tc_mfuncno=500&tc_sfuncno=228&position=poststr" + stringWithFormat("&stock_code=%@", plainParameterValue(m_stockCode->text()))
            + session;
    case kMaximumStep:
        // A buy asks for the maximum of this code at this price. A sale sends neither: it asks for
        // the holdings, and fillMaximum picks out the one with the typed code.
        if (buyPage()) {
            return "tc_mfuncno=500&tc_sfuncno=219&position=poststr" + session
                + stringWithFormat("&stock_code=%@", plainParameterValue(m_stockCode->text()))
                + stringWithFormat("&entrust_price=%@", plainParameterValue(m_priceField->text())) + "&entrust_prop=HKN" + "&exchange_type=G";
        }
        return "tc_mfuncno=500&tc_sfuncno=222&exchange_type=G" + session;
    case kOrderStep:
        // The latch is armed in alertViewClickedButtonAtIndex. When it cannot be taken no order
        // text is built, so merely being at this step does not place an order.
        if (!m_orderLatch.take(kUnconfirmed))
            return std::nullopt;
        return orderRequest();
    default:
        return std::nullopt;
    }
}

std::optional<std::string> HKBuySaleViewController::orderRequest()
{
    // The lookup goes by the label's text, which must be one of those made in initStockHolderData;
    // any other text leaves stock_account empty.
    auto account = m_secuidDic.find(m_stockHolderLabel->text());
    const std::string secuid = account == m_secuidDic.end() ? std::string() : plainParameterValue(account->second);
    auto code = requestParameterValue(m_stockCode->text());
    auto price = requestParameterValue(m_priceField->text());
    auto amount = requestParameterValue(m_buyNum->text());
    // One refused value stops the whole order. commissionedOrder makes the same test before asking
    // for confirmation, so the user gets a message there instead of silence here.
    if (!code || !price || !amount)
        return std::nullopt;
    std::string text = "tc_mfuncno=500&tc_sfuncno=220";
    text += "&exchange_type=G";
    text += stringWithFormat("&stock_account=%@", secuid);
    text += stringWithFormat("&stock_code=%@", *code);
    text += stringWithFormat("&entrust_price=%@", *price);
    text += stringWithFormat("&entrust_amount=%@", *amount);
    text += oddLot() ? "&entrust_prop=HKO" : "&entrust_prop=HKN";
    text += buyPage() ? "&entrust_bs=1" : "&entrust_bs=2";
    // The time in force counts for the auction type alone: GFD sends 0 and FOK sends 4, while
    // other types send 0 with a price level of 0. A board-lot auction buy with FOK thus ends in
    // entrust_prop=HKN, entrust_bs=1, a level of 1 and trade_time_type=4, followed by the session.
    if (!oddLot() && m_tradeTypeLabel->text() == kAuctionLimit) {
        auto gfd = formButton(kGFDTag);
        text += "&max_price_levels= 1";
        text += gfd && gfd->isSelected() ? "&trade_time_type=0" : "&trade_time_type=4";
    } else {
        text += "&max_price_levels= 0";
        text += "&trade_time_type=0";
    }
    return text + "&" + hkSession();
}

// MARK: Answers

void HKBuySaleViewController::parsResponseWithData(const Bytes& data, int)
{
    // Reads the answer by the step that is current now and starts the next step from there. An
    // answer that cannot be decoded or that carries an error shows a message and ends the chain at
    // that point; after a refused order the typed values stay in the form.
    auto sets = hkAnswerSets(data);
    if (sets.empty()) {
        showAlertMessage(std::string(kUndecodable), std::nullopt);
        return;
    }
    tableData = sets.front();
    tableData->fetchFirst();
    if (tableData->isError()) {
        showAlertMessage(tableData->getError().value_or(""), std::nullopt);
        return;
    }
    switch (m_RTSOrder) {
    case kRateStep:
        // The rates are crossed: a buy page shows the sell rate and a sell page the buy rate.
        m_paritiesField->setText(tableData->toStringWithFieldName(buyPage() ? "sell_exchange_rate" : "buy_exchange_rate").value_or(""));
        requestStep(kQuotaStep);
        break;
    case kQuotaStep:
        m_surplusNum->setText(tableData->toStringWithFieldName("surplus_quota").value_or(""));
        requestStep(kFundsStep);
        break;
    case kFundsStep:
        // Each record overwrites the text of the one before, so with several records the last
        // one's amount stays. Without a record the label keeps its old text.
        for (bool more = tableData->fetchFirst(); more && !tableData->isEOF(); more = tableData->fetchNext())
            m_usableNum->setText(tableData->toStringWithFieldName("fundavl").value_or(""));
        // Without a stock carried over from the app the chain rests here; typing a code or picking
        // one in the search takes it on to the quote.
        if (m_stock && m_stock->code().size() == 5)
            requestStep(kQuoteStep);
        break;
    case kQuoteStep:
        fillQuote(sets);
        break;
    case kMaximumStep:
        fillMaximum(*tableData);
        break;
    case kOrderStep:
        showAlertMessage(stringWithFormat("委托成功，合同编号：%@", tableData->toStringWithFieldName("ordersno").value_or("")), std::nullopt);
        // Emptying the form makes a second order start from fresh input. The step stays at the
        // order, so leaving the price field asks for no maximum until a new quote has brought the
        // chain there again.
        ResetInputValue();
        break;
    default:
        break;
    }
}

// Takes over the quote of a stock: price and name, one buy and one sell level for the panel, and
// the trading unit from the second set. It then asks for the maximum, which for a buy depends on
// the price just filled in.
void HKBuySaleViewController::fillQuote(std::vector<std::shared_ptr<RMQTTCRS>>& sets)
{
    RMQTTCRS& quote = *sets.front();
    // The selected share belonged to the previous stock's maximum, so the selection goes back to
    // 0. On the odd-lot page the button is null and nothing is selected.
    selectRatio(formButton(kRatioTag).get());
    const std::string last = quote.toStringWithFieldName("last_price").value_or("");
    m_priceField->setText(last);
    m_stockNameTextLabel->setText(" " + quote.toStringWithFieldName("stock_name").value_or(""));

    const double lastPrice = std::strtof(last.c_str(), nullptr);
    const double close = std::strtof(quote.toStringWithFieldName("close_price").value_or("").c_str(), nullptr);
    // Both levels get the same background, from the last price against the previous close: 10.2
    // against 10 gives red, 9.8 green, and equal prices white. A missing price counts as 0 here.
    const UIColor color = lastPrice > close ? hkPattern("stocklist_bg_red.png")
        : lastPrice < close                 ? hkPattern("stocklist_bg_green.png")
                                            : UIColor::whiteColor();
    m_quotePanel->setLevel(true, 1, quote.toStringWithFieldName("buy_price1").value_or(""), quote.toStringWithFieldName("buy_amount1").value_or(""),
        color);
    m_quotePanel->setLevel(false, 1, quote.toStringWithFieldName("sale_price1").value_or(""),
        quote.toStringWithFieldName("sale_amount1").value_or(""), color);

    // Without the trading-unit set the unit stays as it was; the maximum is still asked.
    if (sets.size() >= 2) {
        RMQTTCRS& units = *sets[1];
        units.fetchFirst();
        // An error in the unit set also ends the chain, so no maximum is asked after the message.
        if (units.isError()) {
            showAlertMessage(units.getError().value_or(""), std::nullopt);
            return;
        }
        const std::string unit = units.toStringWithFieldName(buyPage() ? "buy_unit" : "sell_unit").value_or("");
        // The number is kept for rounding in buttonUpdown, while the text serves the placeholder.
        // A new unit makes an old quantity meaningless, so the board-lot page clears it below.
        m_minCount = units.toIntWithFieldName(buyPage() ? "buy_unit" : "sell_unit");
        if (!oddLot()) {
            m_buyNum->setText("");
            m_buyNum->setPlaceholder(stringWithFormat("每手股数：%@", unit));
        }
    }
    requestStep(kMaximumStep);
}

void HKBuySaleViewController::fillMaximum(RMQTTCRS& set)
{
    // A buy's answer is about the one stock that was asked for, so its current record is enough; a
    // sale's answer lists holdings and has to be searched.
    if (buyPage()) {
        m_maxNum->setText(set.toStringWithFieldName("enable_amount").value_or(""));
        return;
    }
    // The holding of the code; without one the maximum stays.
    for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
        // The codes are compared as text, so leading zeros count: a holding of "00123" is found
        // for "00123" but not for "123".
        if (set.toStringWithFieldName("stkcode").value_or("") == m_stockCode->text()) {
            m_maxNum->setText(set.toStringWithFieldName("enable_amount").value_or(""));
            return;
        }
    }
}

// MARK: Stock

void HKBuySaleViewController::stockCodeFieldChange(UITextField* field)
{
    if (!field)
        return;
    // A code of up to four characters is still being typed or has been changed, so the price and
    // quantity of the former stock must not remain beside it.
    if (utf16Length(field->text()) <= 4) {
        m_priceField->setText("");
        m_buyNum->setText("");
        m_buyNum->setPlaceholder("单位：股");
        return;
    }
    // The fifth character completes the code: the quote is asked at once and the keyboard closes
    // without a tap on the done key.
    requestStep(kQuoteStep);
    field->endEditing(true);
    m_doneKey->remove();
}

void HKBuySaleViewController::showSearchController(UIButton*)
{
    endFormEditing();
    RMQTStockFinderViewController::openForOrderForm(sharedAs<RMQTStockFinderViewControllerDelegate>(), true);
}

void HKBuySaleViewController::selectStock(const std::shared_ptr<KAVStock>& stock)
{
    // The search page is closed first, even when no stock was chosen, in which case the form stays
    // as it was.
    RMQTStockFinderViewController::popFromMainNavigation();
    if (!stock)
        return;
    m_stockCode->setText(stock->code());
    m_stockNameTextLabel->setText(" " + stock->name());
    // Tells viewDidAppear not to start again from the rate, which would replace the quote step set
    // on the next line.
    m_isSearch = true;
    requestStep(kQuoteStep);
}

// MARK: Price, quantity, time in force

double HKBuySaleViewController::getMinimumPrice(double price) { return hkPriceStep(price); }

void HKBuySaleViewController::changePrice(UIButton* sender)
{
    if (!sender)
        return;
    // An empty or unreadable price counts as 0, and the step is taken from there.
    const double price = std::strtod(m_priceField->text().c_str(), nullptr);
    m_priceField->setText(stringWithFormat("%0.3f", hkSteppedPrice(price, sender->tag() != kPriceDownTag)));
    // A buy's maximum depends on the price. The steps come from a button and not from typing, so
    // textFieldDidEndEditing would not notice the change.
    requestStep(kMaximumStep);
}

// Keeps at most one ratio point selected; a null button clears them all.
void HKBuySaleViewController::selectRatio(UIButton* button)
{
    for (int i = 0; i < 4; ++i) {
        if (auto other = formButton(kRatioTag + i))
            other->setSelected(other.get() == button);
    }
    m_lastHightLightedBtn = button;
}

void HKBuySaleViewController::buttonUpdown(UIButton* sender)
{
    if (!sender)
        return;
    selectRatio(sender);
    // With nothing to trade the quantity is "0" whatever the share, and the trading unit is not
    // needed.
    if (m_maxNum->text() == "0") {
        m_buyNum->setText("0");
        return;
    }
    static const double shares[] = { 0, 0.25, 0.5, 1 };
    const int index = static_cast<int>(sender->tag() - kRatioTag);
    if (index < 0 || index > 3)
        return;
    const double most = std::strtof(m_maxNum->text().c_str(), nullptr);
    const auto whole = static_cast<int64_t>(most * shares[index]);
    // The share is cut to whole lots, never rounded up beyond the maximum. With a maximum of 2500
    // and lots of 200, a quarter is 625, three lots, so 600; the whole gives twelve lots, 2400.
    // Before a unit is known the result is 0, which also avoids dividing by zero.
    const int64_t quantity = m_minCount > 0 ? whole / m_minCount * m_minCount : 0;
    m_buyNum->setText(stringWithFormat("%zd", quantity));
}

void HKBuySaleViewController::btnTap(UIButton* sender)
{
    if (!sender)
        return;
    // A tap on the selected button clears it, so both can be off; commissionedOrder then asks for
    // a choice. Selecting one clears the other, so both are not on together.
    sender->setSelected(!sender->isSelected());
    if (sender->isSelected()) {
        if (auto other = formButton(sender->tag() == kFOKTag ? kGFDTag : kFOKTag))
            other->setSelected(false);
    }
}

// MARK: Pickers

void HKBuySaleViewController::showUserAccountList(UIButton*)
{
    if (m_tradeAccountArray.empty())
        return;
    endFormEditing();
    // The wait gives the keyboard closed by endFormEditing time to go before the picker comes up.
    // The weak owner accompanies the delayed call because it captures a bare this.
    PerformRequest::performAfterDelay(weak_from_this(), 0.4, [this] { openListPullDown(*this, m_tradeAccountPicker, kAccountSlot); });
}

void HKBuySaleViewController::showTradeTypeList(UIButton*)
{
    endFormEditing();
    PerformRequest::performAfterDelay(weak_from_this(), 0.4, [this] { openListPullDown(*this, m_tradeTypePicker, kTradeTypeSlot); });
}

int HKBuySaleViewController::numberOfRowsInComponent(UIPickerView& pickerView, int)
{
    if (&pickerView == m_tradeAccountPicker.get())
        return m_tradeAccountArray.empty() ? 2 : static_cast<int>(m_tradeAccountArray.size());
    return static_cast<int>(m_tradeTypeSHArray.size());
}

std::string HKBuySaleViewController::titleForRow(UIPickerView& pickerView, int row, int)
{
    const auto& rows = &pickerView == m_tradeAccountPicker.get() ? m_tradeAccountArray : m_tradeTypeSHArray;
    // A row beyond the list gets an empty title, which covers the two placeholder rows reported
    // for an empty account list.
    return row >= 0 && static_cast<size_t>(row) < rows.size() ? rows[static_cast<size_t>(row)] : std::string();
}

void HKBuySaleViewController::didSelectRow(UIPickerView& pickerView, int row, int)
{
    if (&pickerView == m_tradeAccountPicker.get()) {
        // Turning the wheel only records the row; the label, and with it the order, changes when
        // choicePickViewContent takes the choice over.
        m_selectedAccountTypeIndex = row;
        return;
    }
    m_selectedTradeTypeIndex = row;
    if (row == 1)
        btnTap(formButton(kFOKTag).get());
}

void HKBuySaleViewController::choicePickViewContent(int slot)
{
    if (slot == kAccountSlot && m_tradeAccountPicker) {
        // A picker reports -1 when no row is selected, so the first row is taken in that case.
        const int row = std::max(0, m_tradeAccountPicker->selectedRowInComponent(0));
        m_stockHolderLabel->setText(static_cast<size_t>(row) < m_tradeAccountArray.size() ? m_tradeAccountArray[static_cast<size_t>(row)] : "");
    } else if (slot == kTradeTypeSlot && m_tradeTypePicker) {
        const int row = std::max(0, m_tradeTypePicker->selectedRowInComponent(0));
        if (static_cast<size_t>(row) < m_tradeTypeSHArray.size())
            m_tradeTypeLabel->setText(m_tradeTypeSHArray[static_cast<size_t>(row)]);
        // Decided by the label as it now stands, so the buttons fit the shown type even when the
        // row was out of range and the label did not change.
        setTimeTypeBtn(m_tradeTypeLabel->text() == kAuctionLimit);
    }
}

// MARK: Order

void HKBuySaleViewController::commissionedOrder(UIButton*)
{
    // The checks run from missing values to malformed ones and the first that fails gives the
    // message. The time buttons are looked at after the odd-lot test, because that page does not
    // have them. Passing all of them still sends nothing: it opens the dialog whose answer goes to
    // alertViewClickedButtonAtIndex.
    const bool buy = buyPage();
    std::optional<std::string> refusal;
    if (m_stockCode->text().empty())
        refusal = "请输入股票代码!";
    else if (m_priceField->text().empty())
        refusal = buy ? "买入价格不能为空！" : "买出价格不能为空！";
    else if (m_buyNum->text().empty())
        refusal = buy ? "买入数量不能为空！" : "买出数量不能为空！";
    else if (!oddLot() && m_tradeTypeLabel->text() == kAuctionLimit && !formButton(kFOKTag)->isSelected()
        && !formButton(kGFDTag)->isSelected())
        refusal = "请选择时间有效类型GFD或FOK！";
    else if (isExistHolder)
        refusal = "无股东代码!";
    else if (!requestParameterValue(m_stockCode->text()) || !requestParameterValue(m_priceField->text())
        || !requestParameterValue(m_buyNum->text()))
        refusal = kIllegalParameterMessage;
    else if (!TypedNumber::isWellTyped(m_priceField->text(), kPriceDecimals))
        refusal = TypedNumber::kWrongPrice;
    else if (!TypedNumber::isWellTyped(m_buyNum->text(), 0))
        refusal = TypedNumber::kWrongQuantity;
    if (refusal) {
        showAlertMessage(*refusal, std::nullopt);
        return;
    }
    const std::string name = m_stockNameTextLabel->text();
    const std::string message = buy
        ? stringWithFormat("您确定要买入：%@\n", name) + stringWithFormat("买入价格：%@ 港币\n", m_priceField->text())
            + stringWithFormat("买入数量：%@ 股\n", m_buyNum->text())
        : stringWithFormat("您确定要卖出%@？\n", name) + stringWithFormat("卖出价格：%@ 港币\n", m_priceField->text())
            + stringWithFormat("卖出数量：%@ 股\n", m_buyNum->text());
    dialogOKCancelActionWithTitle(buy ? "买入确定" : "卖出确定", message);
}

void HKBuySaleViewController::alertViewClickedButtonAtIndex(UIAlertView*, int buttonIndex)
{
    // Button 0 confirms; any other answer leaves the step, the latch and the fields untouched.
    if (buttonIndex != 0)
        return;
    m_RTSOrder = kOrderStep;
    // Arming has to come before makeRequest, since getPackages takes the latch while building the
    // order text.
    m_orderLatch.arm();
    makeRequest();
}

void HKBuySaleViewController::ResetInputValue()
{
    // Needs the form to be built, as it writes straight into its labels and fields. The rate, the
    // quota and the funds stay, since they do not belong to a single stock.
    m_tradeTypeLabel->setText(oddLot() ? kOddLotLimit : kEnhancedLimit);
    if (!oddLot())
        setTimeTypeBtn(false);
    m_stockCode->setText("");
    m_priceField->setText("");
    m_buyNum->setText("");
    m_stockNameTextLabel->setText("");
    // Has to be "0" and not empty, since buttonUpdown tests for that text.
    m_maxNum->setText("0");
    // With no stock the next run of the chain ends after the funds and asks for no quote.
    m_stock = nullptr;
    if (auto app = AppDelegate::shared())
        app->currentTradeStock = nullptr;
}

// MARK: Quote panel

void HKBuySaleViewController::showPartOrFullQuotations(UIButton*) { m_quotePanel->toggle(); }

// MARK: Keyboard

void HKBuySaleViewController::textFieldDidBeginEditing(UITextField& textField)
{
    // A plain pointer that does not keep the field alive; textFieldDidEndEditing clears it again.
    currentTextField = &textField;
    // These two use the number pad, which has no return key, so they get the extra done key.
    if (&textField == m_stockCode.get() || &textField == m_buyNum.get()) {
        m_bAddDone = true;
    } else {
        m_bAddDone = false;
        m_doneKey->remove();
    }
    // The stock code is in the second row near the top and needs no lift; the other fields share
    // one lift of the page.
    if (&textField != m_stockCode.get())
        moveViewUp();
    // When the focus moves between fields the keyboard is already up, so the field is brought into
    // view at once without waiting for the did-show notice.
    if (UIKeyboard::shared().isVisible())
        keepFieldAboveKeyboard();
}

void HKBuySaleViewController::keepFieldAboveKeyboard()
{
    // The notice concerns any keyboard in the app, so nothing scrolls unless one of this form's
    // fields is being edited.
    if (!currentTextField || !currentTextField->isDescendantOfView(m_rootScollView.get()))
        return;
    // The fixed lift does not bring the lower rows above the keyboard on a short screen: the form scrolls
    // the field into the room between the pager's title bar and the keyboard.
    CGRect field = currentTextField->convertRectToView(currentTextField->bounds(), m_rootScollView.get());
    // Leaves 5 points of air between the field and the keyboard.
    field.size.height += 5;
    m_keyboardRoom.showAboveKeyboard(*m_rootScollView, field, TradePagerViewController::pageVisibleTop(*view()));
}

void HKBuySaleViewController::textFieldDidEndEditing(UITextField& textField)
{
    // Cleared only while it still points to this field, so that another field that has taken over
    // is not lost.
    if (currentTextField == &textField)
        currentTextField = nullptr;
    m_bAddDone = false;
    m_doneKey->remove();
    if (&textField == m_priceField.get())
        askMaximumAtTypedPrice();
}

void HKBuySaleViewController::askMaximumAtTypedPrice()
{
    // What may be sold does not follow the price; a buy's maximum does. Only on a page in view whose chain
    // has come to the maximum: a request sooner would drop the one of an earlier step still on its way.
    const std::string price = m_priceField->text();
    // The comparison with 0 is negated as a whole, so a value that is not a number is turned away
    // as well. The step test also keeps this quiet after an order, when the form has just been
    // emptied.
    if (!buyPage() || appearanceState() != AppearanceState::Appeared || m_RTSOrder != kMaximumStep || utf16Length(m_stockCode->text()) != 5
        || !TypedNumber::isWellTyped(price, kPriceDecimals) || !(std::strtod(price.c_str(), nullptr) > 0))
        return;
    requestStep(kMaximumStep);
}

bool HKBuySaleViewController::textFieldShouldReturn(UITextField& textField)
{
    // Ending the edit leads to textFieldDidEndEditing, which asks a buy's maximum at the new
    // price.
    if (&textField == m_priceField.get())
        textField.endEditing(true);
    return true;
}

bool HKBuySaleViewController::gestureRecognizerShouldReceiveTouch(UIGestureRecognizer*, UITouch* touch)
{
    // The quote panel keeps its taps as well.
    return touchOnBareForm(touch, m_rootScollView.get(), m_quotePanel->view().get());
}

void HKBuySaleViewController::Done(UIButton*) { endFormEditing(); }

void HKBuySaleViewController::endFormEditing()
{
    for (auto* field : { m_paritiesField.get(), m_buyNum.get(), m_priceField.get(), m_stockCode.get() }) {
        // The fields are null until the form is built. Ending the price field's edit can itself
        // start a maximum request through textFieldDidEndEditing.
        if (field)
            field->endEditing(true);
    }
    m_bAddDone = false;
    m_doneKey->remove();
}

void HKBuySaleViewController::moveViewUp()
{
    // Moving from field to field calls this again; without the flag each move would lift the page
    // by another 80.
    if (m_hasViewMoveUp)
        return;
    m_hasViewMoveUp = true;
    auto page = view();
    UIView::animateWithDuration(0.1, [page] {
        CGRect frame = page->frame();
        // The top goes up by 80 and the height grows by 80, so the bottom edge stays put: a page
        // at 0 with a height of 600 becomes -80 and 680, still ending at 600.
        frame.origin.y -= 80;
        frame.size.height += 80;
        page->setFrame(frame);
    });
    // The panel has to be placed anew because the visible top of the page has changed.
    m_quotePanel->keepInSight();
}

void HKBuySaleViewController::moveViewBack()
{
    // The keyboard also hides after editing the stock code, which lifts nothing; without this test
    // the page would then sink 80 points too low.
    if (!m_hasViewMoveUp)
        return;
    m_hasViewMoveUp = false;
    CGRect frame = view()->frame();
    // Must mirror moveViewUp exactly, or the page would drift a little with each use of the
    // keyboard.
    frame.origin.y += 80;
    frame.size.height -= 80;
    view()->setFrame(frame);
    m_quotePanel->keepInSight();
}
