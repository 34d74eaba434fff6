/*
 * Runs a share-transfer order form in steps over the network, with a sliding panel of five bid and
 * five ask levels. m_RTSOrder holds the current step, and getPackages builds the request that
 * belongs to it. A chosen stock starts the lookup; lookupAnswer fills in the name, maximum and
 * price, notes the market and at once sends the quote step, whose answer reaches fillQuote through
 * otherAnswer. buildOwnRows makes the labels and the panel, so it has to run before an answer is
 * shown or the panel is moved.
 */
#include "trade/NEEQ/NEEQBuySaleViewController.h"

#include "market/RMQTStockFinderViewController.h"
#include "network/KAVNetwork.h"
#include "network/KAVStock.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "trade/kit/HKListConventions.h"
#include "trade/kit/SlidingQuotePanel.h"
#include "trade/kit/TradePagerViewController.h"
#include "trade/kit/TradeRecordText.h"

#include <cmath>
#include <cstdlib>

NEEQBuySaleViewController::NEEQBuySaleViewController() = default;

NEEQBuySaleViewController::~NEEQBuySaleViewController()
{
    if (m_quotePanel)
        m_quotePanel->view()->removeFromSuperview();
}

// MARK: Set-up

CGRect NEEQBuySaleViewController::formFrame(double width) const
{
    // Moved down by 40 and shortened by 40, so the lower edge stays on the screen's: a height of
    // 667 gives 40 to 667.
    return CGRectMake(0, 40, width, UIScreen::mainScreen().bounds().size.height - 40);
}

void NEEQBuySaleViewController::buildOwnRows(double w)
{
    m_searchButton->addTarget(this, &NEEQBuySaleViewController::showSearchController, UIControlEventTouchUpInside);

    auto caption = [&](const std::string& text, const CGRect& frame, NSTextAlignment alignment) {
        auto label = std::make_shared<UILabel>(frame);
        label->setText(text);
        label->setFont(getDefaultFont());
        label->setTextAlignment(alignment);
        m_rootScollView->addSubview(label);
        return label;
    };
    caption("最新：", CGRectMake(10, 281, 60, 38), NSTextAlignmentRight);
    m_nowPrice = caption("", CGRectMake(70, 281, w / 2 - 70, 38), NSTextAlignmentLeft);
    caption("昨收：", CGRectMake(w / 2, 281, 60, 38), NSTextAlignmentLeft);
    // Ends where the panel's button begins: at a width of 320 the text runs from 220 to 280 and
    // the button from 280 to 310.
    m_zrspPrice = caption("", CGRectMake(w / 2 + 60, 281, w / 2 - 100, 38), NSTextAlignmentLeft);
    m_quotationsButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_quotationsButton->setFrame(CGRectMake(w - 40, 280, 30, 40));
    m_quotationsButton->setImage(UIImage::imageNamed("wudang2x"), UIControlStateNormal);
    m_quotationsButton->addTarget(this, &NEEQBuySaleViewController::showPartOrFullQuotations, UIControlEventTouchUpInside);
    m_rootScollView->addSubview(m_quotationsButton);

    // The buttons stand 140 points above the page's bottom (the pager's page is the screen less the bars).
    const double pageHeight = UIScreen::mainScreen().bounds().size.height - 64;
    // A screen 667 high gives a page of 603, buttons at 463 and a content height of 588.
    const double top = pageHeight - 140;
    addBottomButtons(w, top);
    m_rootScollView->setContentSize(CGSizeMake(0, top + 45 + 80));

    m_quotePanel = std::make_unique<SlidingQuotePanel>(*m_rootScollView, w, w, nullptr);
    m_quotePanel->setVisibleTop([this] { return TradePagerViewController::pageVisibleTop(*view()); });
    // The action gets a weak reference because the form itself holds the recognizer; an owning one
    // would keep both alive for good.
    m_showQuotationsRecognizer = std::make_shared<UITapGestureRecognizer>(
        TargetAction<UIGestureRecognizer>(weak_from_this(), [this](UIGestureRecognizer*) { m_quotePanel->toggle(); }));
    m_quotePanel->view()->addGestureRecognizer(m_showQuotationsRecognizer);
}

void NEEQBuySaleViewController::viewDidAppear(bool animated)
{
    // Cancelled before the base class's part, so a request started there isn't stopped along with
    // the old ones.
    KAVNetwork::shareNetwork().cancel();
    NEEQOrderForm::viewDidAppear(animated);
}

bool NEEQBuySaleViewController::isShowing5Quotations() const { return m_quotePanel && m_quotePanel->isShowing(); }

void NEEQBuySaleViewController::showPartOrFullQuotations(UIButton*) { m_quotePanel->toggle(); }

void NEEQBuySaleViewController::pageMoved() { m_quotePanel->keepInSight(); }

// MARK: Requests

std::optional<std::string> NEEQBuySaleViewController::getPackages()
{
    switch (m_RTSOrder) {
    case kLookupStep:
        return lookupRequest();
    case kQuoteStep: {
        auto code = fieldValue(*m_stockCode);
        if (!code)
            return std::nullopt;
        // The stock code and the market are joined by a dot, so the lookup must have set
        // m_marketID before this step is sent.
        return stringWithFormat("tc_mfuncno=31000&tc_sfuncno=4&code=%@.%zd&direct=1&field=", *code, m_marketID) + kQuoteFields;
    }
    case kOrderStep: {
        auto head = orderRequestHead();
        if (!head)
            return std::nullopt;
        return *head + (m_ViewType == 1 ? "&entrust_prop=b" : "&entrust_prop=d") + hkSessionTail();
    }
    default:
        return std::nullopt;
    }
}

// MARK: Answers

void NEEQBuySaleViewController::lookupAnswer(KAVTCRS& set)
{
    // An error ends the chain here: the fields keep their contents and no quote is asked for.
    if (set.isError()) {
        showAlertMessage(set.getError().value_or(""), std::nullopt);
        return;
    }
    m_stockNameTextLabel->setText(" " + set.toStringWithFieldName("stkname").value_or(""));
    // The number may travel as text or as an integer.
    m_maxNum->setText(stringWithFormat(" %zd", static_cast<int64_t>(std::strtoll(set.toStringWithFieldName("num").value_or("0").c_str(), nullptr, 10))));
    const std::string price = set.toStringWithFieldName("price").value_or("");
    m_nowPrice->setText(price);
    m_stockPriceText->setText(price);
    if (auto market = tradeQuoteMarketId(set.toStringWithFieldName("market").value_or("")))
        m_marketID = *market;
    sendStep(kQuoteStep);
}

void NEEQBuySaleViewController::otherAnswer(KAVTCRS& set)
{
    if (m_RTSOrder != kQuoteStep)
        return;
    if (set.isError()) {
        showAlertMessage(set.getError().value_or(""), std::nullopt);
        return;
    }
    fillQuote(set);
}

std::string NEEQBuySaleViewController::handsText(int64_t shares)
{
    // A hand is 100 shares and the remainder is dropped. From seven digits on, the last four are
    // cut and 万, ten thousand, is added: 123456789 shares are 1234567 hands and read 123万.
    std::string text = std::to_string(shares / 100);
    if (text.size() >= 7)
        text = text.substr(0, text.size() - 4) + "万";
    return text;
}

void NEEQBuySaleViewController::fillQuote(KAVTCRS& set)
{
    set.fetchFirst();
    const double close = set.toKAVFloatAtIndex(1).value_or(KAVFloat()).toFloat();
    m_zrspPrice->setText(stringWithFormat("%.2f", close));
    // Fields come in pairs, price then volume. Those from 2 to 10 are bids 1 to 5 and those from
    // 12 to 20 asks 1 to 5, so i = 14 is ask 2, with its volume in field 15.
    for (int64_t i = 2; i <= 20; i += 2) {
        const KAVFloat price = set.toKAVFloatAtIndex(i).value_or(KAVFloat());
        const KAVFloat shares = set.toKAVFloatAtIndex(i + 1).value_or(KAVFloat());
        int64_t volume = shares.value();
        // Each unit takes one decimal digit off the end: a value of 123400 with unit 2 becomes
        // 1234.
        for (int64_t unit = 0; unit < shares.unit(); ++unit)
            volume /= 10;
        const double value = price.toFloat();
        // Red above yesterday's close, green below it, white when equal.
        const UIColor colour = value > close ? UIColor::rgb255(228, 76, 72)
            : value != close                 ? UIColor::rgb255(48, 196, 69)
                                             : UIColor::whiteColor();
        const bool bid = i <= 10;
        const int level = static_cast<int>(bid ? i / 2 : (i - 10) / 2);
        m_quotePanel->setLevel(bid, level, price.toString(), handsText(volume), colour);
        // Only the price takes the colour.
        m_quotePanel->volumeLabel(bid, level)->setTextColor(UIColor::whiteColor());
    }
}

// MARK: Stock

void NEEQBuySaleViewController::showSearchController(UIButton*)
{
    endFormEditing();
    RMQTStockFinderViewController::openForOrderForm(sharedAs<RMQTStockFinderViewControllerDelegate>(), false);
}

void NEEQBuySaleViewController::selectStock(const std::shared_ptr<KAVStock>& stock)
{
    // The finder is closed first, even when it came back without a stock; in that case the form
    // stays as it was.
    RMQTStockFinderViewController::popFromMainNavigation();
    if (!stock)
        return;
    m_stockCode->setText(stock->code());
    m_stockNameTextLabel->setText(" " + stock->name());
    sendStep(kLookupStep);
}

void NEEQBuySaleViewController::ResetInputValue()
{
    // The latest price and the close are labels of this form's own rows, so they are emptied here,
    // after the base class's reset.
    NEEQOrderForm::ResetInputValue();
    m_nowPrice->setText("");
    m_zrspPrice->setText("");
}
