/*
 * Shows a web agreement above a cancel and an agree button, after finding its address in a JSON
 * list fetched from the content server. The lookup runs on a queue of its own, and its result
 * returns to the main thread to be loaded into the web view. Agreeing sends the signing request,
 * and the reply decides the rest: a record with a serial number closes the page, while a reply
 * without one leaves it open with a failure message.
 */
#include "trade/CashProduct/RMQTVBQFastFetchProtocolViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVParamter.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/NSJSONSerialization.h"
#include "platform/foundation/NSOperationQueue.h"
#include "platform/graphics/UIImage.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/NSURL.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWebView.h"
#include "shell/AppDelegate.h"

RMQTVBQFastFetchProtocolViewController::RMQTVBQFastFetchProtocolViewController()
    : m_queue(std::make_unique<NSOperationQueue>(1))
{
}

// Delegates to the default constructor so that the queue exists here too; the destructor and the
// lookup use m_queue without testing it.
RMQTVBQFastFetchProtocolViewController::RMQTVBQFastFetchProtocolViewController(std::string url)
    : RMQTVBQFastFetchProtocolViewController()
{
    m_myURL = std::move(url);
}

// Drops lookups still waiting. One already running does no harm to the page, as its result handler
// holds only a weak pointer that can no longer be locked.
RMQTVBQFastFetchProtocolViewController::~RMQTVBQFastFetchProtocolViewController() { m_queue->cancelAllOperations(); }

void RMQTVBQFastFetchProtocolViewController::viewDidLoad()
{
    encryptData = true;
    compressData = true;
    KAVViewControllers::viewDidLoad();
    m_flagForTradeTimeOut = 1;
    setTitle(kTitle);
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    // The height left over after fixed allowances, 45 of them for the button row. On a 375 by 667
    // screen that is 667 - 20 - 44 - 45 - 10 = 548, which is also where the buttons start.
    m_webView = std::make_shared<UIWebView>(CGRectMake(0, 0, screen.width, screen.height - 20 - 44 - 45 - 10));
    m_webView->setScalesPageToFit(true);
    contentView->addSubview(m_webView);
    getJsonVBQFastFetchWebsite();
    const double bottom = m_webView->frame().size.height;
    // Leaves 10 points at each side and between the buttons: at 375 wide each is 172.5, the second
    // runs from 192.5 to 365.
    const double width = (screen.width - 30) / 2;
    m_cancelButton = createButtonWithText("取消", "button_grey", CGRectMake(10, bottom, width, 45), &RMQTVBQFastFetchProtocolViewController::pressedCancelButton);
    m_confirmButton = createButtonWithText("同意", "button_red_short", CGRectMake(20 + width, bottom, width, 45),
        &RMQTVBQFastFetchProtocolViewController::pressedComfirmButton);
}

std::shared_ptr<UIButton> RMQTVBQFastFetchProtocolViewController::createButtonWithText(const std::string& text, const std::string& image, CGRect rect,
    void (RMQTVBQFastFetchProtocolViewController::*action)(UIButton*))
{
    auto button = UIButton::buttonWithType(UIButtonType::System);
    button->setFrame(rect);
    button->setTitle(text, UIControlStateNormal);
    button->titleLabel()->setFont(getDefaultFont());
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed(image), UIControlStateNormal);
    // The handler is called with a null button, so an action passed in here must not use its
    // argument.
    button->addTarget(UIControl::Action(weak_from_this(), [this, action](UIControl*) { (this->*action)(nullptr); }), UIControlEventTouchUpInside);
    contentView->addSubview(button);
    return button;
}

// MARK: Agreement address

std::optional<std::string> RMQTVBQFastFetchProtocolViewController::agreementAddress(const Value& list)
{
    // Runs on the lookup's queue and therefore works from its argument alone, touching nothing of
    // the page. "IsSuccess" must be a real boolean, so the text "true" counts as a failure.
    if (!list.isDictionary() || !list["IsSuccess"].isBool() || !list["IsSuccess"].toBool())
        return std::nullopt;
    const Value& items = list["Data"]["UrlList"];
    if (!items.isArray())
        return std::nullopt;
    std::optional<std::string> found;
    // The loop does not stop at a match, so the last one wins: matching entries with addresses A
    // and then B give B. A matching entry without a text "Url" is passed over and keeps the
    // address found before it.
    for (size_t i = 0; i < items.size(); ++i) {
        const Value& item = items[i];
        if (item["Name"].text() && *item["Name"].text() == kItemName && item["Value"].text() && *item["Value"].text() == kItemValue
            && item["Url"].text())
            found = *item["Url"].text();
    }
    return found;
}

void RMQTVBQFastFetchProtocolViewController::getJsonVBQFastFetchWebsite()
{
    auto app = AppDelegate::shared();
    if (!app)
        return;
    const std::string address = app->contentServerBase() + "/" + kListPath;
    // Weak, so that a slow lookup does not keep a closed page alive. shared_from_this also
    // requires the page to be owned by a shared_ptr before its view loads.
    std::weak_ptr<RMQTVBQFastFetchProtocolViewController> screen = std::static_pointer_cast<RMQTVBQFastFetchProtocolViewController>(shared_from_this());
    m_queue->addOperation<std::optional<std::string>>(
        [address] {
            // This call blocks until an answer or the timeout, which is why it runs on the queue
            // and not on the main thread.
            auto response = HTTPClient::synchronousGet(address, kListTimeout);
            // A failed connection, a status such as 404 and unreadable JSON all end in the same
            // empty result, for which the page loads nothing and shows no message.
            if (!response.succeeded() || response.statusCode != 200)
                return std::optional<std::string>();
            auto json = NSJSONSerialization::JSONObjectWithData(response.body);
            return json ? agreementAddress(*json) : std::nullopt;
        },
        // The address is kept and loaded on the main thread, where the screen lives.
        [screen](std::optional<std::string> found) {
            auto page = screen.lock();
            if (!page || !found)
                return;
            // Keeps the address as the list gave it, while the percent-escaped form is the one
            // loaded.
            page->m_htmlString = *found;
            page->loadContentWithURL(NSURL::stringByAddingPercentEscapes(*found));
        });
}

bool RMQTVBQFastFetchProtocolViewController::isFetchingList() const { return m_queue->operationCount() > 0; }

void RMQTVBQFastFetchProtocolViewController::loadContentWithURL(const std::string& address)
{
    // Only a web page: the list is outside input and may name any scheme.
    if (!m_webView || !NSURL::isWebAddress(address))
        return;
    m_webView->loadRequest(NSURLRequest::requestWithURL(address));
}

// MARK: Buttons and signing

void RMQTVBQFastFetchProtocolViewController::pressedCancelButton(UIButton*) { popViewController(); }

void RMQTVBQFastFetchProtocolViewController::popViewController()
{
    if (auto stack = KAVMainNavigation::navigationController())
        stack->popViewControllerAnimated(true);
}

void RMQTVBQFastFetchProtocolViewController::pressedComfirmButton(UIButton*) { makeRequest(); }

std::optional<std::string> RMQTVBQFastFetchProtocolViewController::buildRequestString()
{
    auto session = normalTradeSession();
    if (!session)
        return std::nullopt;
    // The session pairs go last, straight after the trailing "&"; without a normal trade session
    // no request text is produced.
    return "tc_mfuncno=500&tc_sfuncno=604&agree_type=m&" + *session;
}

void RMQTVBQFastFetchProtocolViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    if (sets.empty())
        customAlert("数据解析错误!", "", "确定", std::nullopt);
    bool signedNow = false;
    for (auto& set : sets) {
        // An error set shows its own message and is passed over, so a later set in the same reply
        // can still prove the signature.
        if (set->isError()) {
            customAlert(set->getError().value_or(""), "", "确定", std::nullopt);
            continue;
        }
        // A negative index means the set has no such column, so its rows need not be read.
        if (set->fieldsIndexWithName("serial_no") < 0)
            continue;
        for (int64_t row = 0; row < set->rowsAffected(); ++row) {
            // The field read below looks at the current row, so the set is moved first. One row
            // with a serial number is enough: of three rows, only the second needs to hold one.
            set->moveToIndex(row);
            if (set->fieldValueWithName("serial_no"))
                signedNow = true;
        }
    }
    if (signedNow) {
        // Returns straight after closing, so that the failure message below is reached only when
        // no serial number was found.
        popViewController();
        return;
    }
    customAlert("", "签署失败", "确定", std::nullopt);
    setClickButtonCancel({});
}
