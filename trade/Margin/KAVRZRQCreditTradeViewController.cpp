/*
 * Drives one order form whose `type` selects function numbers, flags and extra parameters. All
 * requests go through makeRequest(); sureToTrade, m_askingMaximum and isGetRisk, in that
 * precedence, decide what is built and how the answer is read, so a flag must be set before its
 * request. Entering a code fetches the stock's information, which fills name, price, account and
 * maximum. The quick points turn that maximum into a quantity, and the button leads through checks
 * and a confirming sheet to the order.
 */
#include "trade/Margin/KAVRZRQCreditTradeViewController.h"

#include "network/BoardLot.h"
#include "network/KAVParamter.h"
#include "network/KAVStock.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/KAVRZRQAccounts.h"
#include "trade/kit/KAVRZRQConfirm.h"
#include "trade/kit/KAVRZRQForm.h"
#include "uikit/DisplayCell.h"
#include "uikit/KAVTextField.h"
#include "uikit/RMQTCustomLabel.h"

namespace {

constexpr const char* kCellIdentifier = "DisplayCell_ID";
constexpr int kPointCount = 5;
// Index of the point that is built but not shown. It keeps its place in m_points, so positions and
// tags of the others stay regular and index 4 remains the full quantity.
constexpr int kHiddenPoint = 3;

std::string sideWord(bool buy) { return buy ? "买入" : "卖出"; }

}

// MARK: Set-up

void KAVRZRQCreditTradeViewController::viewWillDidLoad()
{
    encryptData = true;
    compressData = false;
    sureToTrade = false;
    const double width = UIScreen::mainScreen().bounds().size.width;
    CGRect content = contentView->frame();
    // On a screen lower than 500 points the content can scroll by 40: a frame 300 high becomes
    // 338, with a content height of 378. On other screens both are equal and nothing scrolls.
    if (UIScreen::mainScreen().bounds().size.height < 500) {
        content.size.height += 38;
        contentView->setFrame(content);
        contentView->setContentSize(CGSizeMake(content.size.width, content.size.height + 40));
    } else {
        contentView->setContentSize(content.size);
    }

    const UIFont font = getDefaultFont();
    const double fieldWidth = width - 100;
    // The content view takes the height of the page the margin home gives the form, and the buttons stay
    // at its bottom, inside what the page shows.
    contentView->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
    m_gdhLabel = KAVRZRQForm::valueLabel(CGRectMake(0, 0, fieldWidth, 35));
    m_gdhLabel->setBackgroundColor(UIColor::whiteColor());
    m_gdhLabel->setText(kNoAccountText);
    // The arrow is 16 wide and starts 22 before the label's end, leaving 6 points. It has no
    // action here; tapping the row opens the account picker.
    auto pulldown = std::make_shared<UIImageView>(CGRectMake(fieldWidth - 22, 10, 16, 15));
    pulldown->setImage(UIImage::imageNamed("input_pulldown"));
    m_gdhLabel->addSubview(pulldown);

    m_stockCode = KAVTextField::TextFieldWithFrame(CGRectMake(0, 0, fieldWidth, 35), 6, "请输入股票代码", UIKeyboardType::NumberPad);
    m_stockName = KAVRZRQForm::valueLabel(CGRectMake(0, 0, fieldWidth, 35));
    m_stockName->setTextColor(UIColor::grayColor());
    m_stockName->setBackgroundColor(UIColor::rgb255(235, 235, 235));
    m_price = KAVTextField::TextFieldWithFrame(CGRectMake(0, 0, fieldWidth, 35), 10, "单位:元", UIKeyboardType::NumbersAndPunctuation);
    m_num = KAVTextField::TextFieldWithFrame(CGRectMake(0, 0, fieldWidth, 35), 10, "单位:股", UIKeyboardType::NumberPad);
    for (auto& field : { m_stockCode, m_price, m_num }) {
        field->setFont(font);
        field->setFieldDelegate(sharedAs<KAVTextFieldDelegate>());
    }
    m_maximumView = maximumView();

    // Comes after the fields, labels and maximum view, since cellForRowAtIndexPath() hands these
    // to its cells. The height of 300 holds six cells of 50, and the quick points start 10 below
    // it.
    m_tableView = KAVRZRQForm::addTable(*contentView, CGRectMake(0, 0, width, 300), sharedAs<UITableViewDelegate>(),
        sharedAs<UITableViewDataSource>());
    m_tableView->setBounces(false);
    buildQuickPoints(310);
    buildButtons();

    // A stock handed in before the view loaded opens the form on it; the information answer names the account.
    if (auto stock = KAVRZRQForm::openingStock(message)) {
        m_stockName->setText(stock->name());
        m_stockCode->setText(stock->code());
        // A price of zero or less is not taken over, so parseInformation() uses the price of the
        // answer instead.
        if (stock->price() > 0)
            _quickPrice = stock->price();
        willRequestDidLoad = true;
        return;
    }
    // Preselects the first account. The request part and the label are set together, because
    // orders use the one and the picker finds its row by the other.
    auto rows = creditAccountRows();
    if (!rows.empty()) {
        m_gdhCode = rows[0].requestPart();
        m_gdhLabel->setText(rows[0].label());
    }
    // Emptied first so that a repeated set-up does not list the accounts twice.
    m_gdhCodeArray.clear();
    for (auto& row : rows)
        m_gdhCodeArray.push_back(row.label());
}

void KAVRZRQCreditTradeViewController::viewDidLayoutSubviews()
{
    KAVViewControllers::viewDidLayoutSubviews();
    // Scrolling stays as the form set it up: its own height (40 more on a short screen); while typing the
    // keyboard's room decides.
    if (m_movedUp || !contentView)
        return;
    const CGSize own = contentView->bounds().size;
    contentView->setContentSize(CGSizeMake(own.width, own.height + (UIScreen::mainScreen().bounds().size.height < 500 ? 40 : 0)));
}

// Lays out the last row's value: on a screen 320 wide the holder is 128, the label takes 0 to 78
// and the "全部" button 84 to 128.
std::shared_ptr<UIView> KAVRZRQCreditTradeViewController::maximumView()
{
    const double width = UIScreen::mainScreen().bounds().size.width - 192;
    auto holder = std::make_shared<UIView>(CGRectMake(45, 0, width, 38));
    m_maxNum = KAVRZRQForm::valueLabel(CGRectMake(0, 3, width - 50, 31));
    // Exactly this text means that there is no maximum; buttonUpdown() and showall() compare with
    // it before they calculate.
    m_maxNum->setText("0");
    holder->addSubview(m_maxNum);
    m_allButton = std::make_shared<UIButton>(CGRectMake(width - 44, 3, 44, 31), UIButtonType::Custom);
    m_allButton->setTitle("全部", UIControlStateNormal);
    m_allButton->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
    m_allButton->setBackgroundColor(UIColor::rgb255(225, 225, 225));
    m_allButton->addTarget(this, &KAVRZRQCreditTradeViewController::showall, UIControlEventTouchUpInside);
    holder->addSubview(m_allButton);
    return holder;
}

// Spreads five points over the width in equal steps. For 320 the step is 64, so the points start
// at 20, 84, 148, 212 and 276, the one at 212 being hidden.
void KAVRZRQCreditTradeViewController::buildQuickPoints(double top)
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    const double step = width / kPointCount;
    const char* titles[kPointCount] = { "0", "1/4", "1/2", "", "全部" };
    // Lines join the visible points, passing under the hidden fourth.
    for (int i : { 0, 1, 2 }) {
        // A line runs from the right edge of one point to the left edge of the next visible one:
        // 45 to 84, 109 to 148 and 173 to 276 on a 320 screen. With 11.5 above and 11.5 below, its
        // 2 points sit in the middle of the 25 high buttons.
        double from = 20 + i * step + 25;
        double to = 20 + (i == 2 ? 4 : i + 1) * step;
        auto line = std::make_shared<UIView>(CGRectMake(from, top + 11.5, to - from, 2));
        line->setBackgroundColor(UIColor::rgb255(210, 210, 210));
        contentView->addSubview(line);
    }
    m_points.clear();
    for (int i = 0; i < kPointCount; ++i) {
        auto point = std::make_shared<UIButton>(CGRectMake(20 + i * step, top, 25, 25), UIButtonType::Custom);
        point->setImage(UIImage::imageNamed("progress_point.png"), UIControlStateNormal);
        point->setImage(UIImage::imageNamed("progress_presentpoint.png"), UIControlStateSelected);
        // The tag carries the index; buttonUpdown() subtracts kFirstPointTag to learn which share
        // was tapped.
        point->setTag(kFirstPointTag + i);
        point->addTarget(this, &KAVRZRQCreditTradeViewController::buttonUpdown, UIControlEventTouchUpInside);
        point->setHidden(i == kHiddenPoint);
        contentView->addSubview(point);
        m_points.push_back(point);
        if (i == kHiddenPoint)
            continue;
        // The label is 45 wide and starts 10 left of its 25 wide point, so 10 points stand out on
        // either side and the text is centred under it.
        auto label = std::make_shared<UILabel>(CGRectMake(20 + i * step - 10, top + 27, 45, 18));
        label->setText(titles[i]);
        label->setTextAlignment(NSTextAlignmentCenter);
        label->setFont(UIFont::systemFontOfSize(14));
        label->setTextColor(UIColor::grayColor());
        label->setBackgroundColor(UIColor::clearColor());
        contentView->addSubview(label);
    }
    // A raw pointer into m_points, so it has to be set again whenever the buttons are rebuilt.
    m_lastHightLightedBtn = m_points[0].get();
    m_points[0]->setSelected(true);
}

// Two equal buttons with a gap of 10: on a 320 screen each is 135 wide, at 20 and at 165. They end
// 20 above the bottom, and the flexible top margin keeps that distance when the content view
// changes height.
void KAVRZRQCreditTradeViewController::buildButtons()
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    const double buttonWidth = (width - 50) / 2;
    const double top = contentView->bounds().size.height - 45 - 20;
    auto reset = std::make_shared<UIButton>(CGRectMake(20, top, buttonWidth, 45), UIButtonType::Custom);
    reset->setTitle("重置", UIControlStateNormal);
    reset->setBackgroundImage(UIImage::imageNamed("button_grey"), UIControlStateNormal);
    reset->setBackgroundImage(UIImage::imageNamed("button_grey_pressed"), UIControlStateHighlighted);
    reset->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    reset->addTarget(this, &KAVRZRQCreditTradeViewController::Reset, UIControlEventTouchUpInside);
    reset->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
    contentView->addSubview(reset);
    m_resetButton = reset;
    auto ok = std::make_shared<UIButton>(CGRectMake(30 + buttonWidth, top, buttonWidth, 45), UIButtonType::Custom);
    ok->setTitle(sideWord(isBuyKind()), UIControlStateNormal);
    ok->setBackgroundImage(UIImage::imageNamed("button_red_short"), UIControlStateNormal);
    ok->setBackgroundImage(UIImage::imageNamed("button_red_short_pressed"), UIControlStateHighlighted);
    ok->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    ok->addTarget(this, &KAVRZRQCreditTradeViewController::onCommandOK, UIControlEventTouchUpInside);
    ok->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
    contentView->addSubview(ok);
    m_okButton = ok;
}

// Gives null for an index outside the built points, which includes every index before the set-up.
std::shared_ptr<UIButton> KAVRZRQCreditTradeViewController::point(int index) const
{
    return index >= 0 && index < static_cast<int>(m_points.size()) ? m_points[index] : nullptr;
}

// MARK: Requests

std::optional<std::string> KAVRZRQCreditTradeViewController::buildRequestString()
{
    // The order comes before all other requests. If the latch cannot be taken, sureToTrade is
    // cleared as well, so the next build is an ordinary query again instead of another try at the
    // order.
    if (sureToTrade) {
        m_askingMaximum = false;
        if (m_orderLatch.take())
            return orderRequest();
        sureToTrade = false;
        return std::nullopt;
    }
    // The flag stays set after the build, because parsResponseWithData() needs it to recognise the
    // answer. The request is the usual information query with the typed price added.
    if (m_askingMaximum) {
        return makeCreditTradeRequestString(4) + stringWithFormat("&stkcode=%@", plainParameterValue(m_stockCode->getText()))
            + informationTail() + stringWithFormat("&entrust_price=%@", plainParameterValue(m_price->getText()));
    }
    if (isGetRisk) {
        return makeCreditTradeRequestString(26) + stringWithFormat("&stkcode=%@", plainParameterValue(m_stockCode->getText()))
            + "&creditid=1";
    }
    return informationRequest();
}

// Type 1 asks function 5, the other types function 4.
std::string KAVRZRQCreditTradeViewController::informationRequest()
{
    // The risk text belongs to the stock it was asked for; a new stock starts without one.
    riskInfo.clear();
    return makeCreditTradeRequestString(type == 1 ? 5 : 4) + stringWithFormat("&stkcode=%@", plainParameterValue(m_stockCode->getText()))
        + informationTail();
}

// Types 0 and 1 need only the credit mark. Type 2 gives
// "&bsflag=0B&creditid=1&creditflag=0&moneytype=0", type 3 the same with "0S" and "&creditflag=1".
std::string KAVRZRQCreditTradeViewController::informationTail() const
{
    if (type == 0 || type == 1)
        return "&creditid=1";
    return stringWithFormat("&bsflag=%@", type == 2 ? "0B" : "0S") + "&creditid=1" + stringWithFormat("&creditflag=%@", type == 2 ? "0" : "1")
        + "&moneytype=0";
}

void KAVRZRQCreditTradeViewController::askMaximumAtPrice()
{
    // What may be sold does not follow the price; a buy's maximum does, once the stock's answer is in.
    const std::string priceText = m_price->getText();
    // An empty name means that the stock's answer is not in yet, and a pending order must not be
    // mixed with this query. A price of "12.5" passes; "0" or "0.0000001" is too small and leaves
    // the maximum as it is.
    if (!isBuyKind() || sureToTrade || m_stockName->text().empty() || m_stockCode->getText().size() != 6 || !isValidNumberText(priceText)
        || !(std::strtod(priceText.c_str(), nullptr) > 0.000001))
        return;
    m_askingMaximum = true;
    makeRequest();
}

std::string KAVRZRQCreditTradeViewController::orderRequest()
{
    std::string fundPart;
    // Looks for the account whose secuid occurs in m_gdhCode and takes its fundid. Empty secuids
    // are skipped because an empty text is found in any string and would match the first row.
    // Without a match the order carries no fundid.
    for (auto& row : creditAccountRows()) {
        if (!row.secuid.empty() && m_gdhCode.find(row.secuid) != std::string::npos) {
            fundPart = stringWithFormat("&fundid=%@", plainParameterValue(row.fundid));
            break;
        }
    }
    const bool financing = type == 2 || type == 3;
    // Indexed by `type`, which must therefore lie between 0 and 3. Type 2, for example, sends
    // function 123 with "&bsflag=1" and "&entrust_type=6"; types 0 and 1 use function 6 and no
    // entrust type.
    const char* flags[] = { "B", "S", "1", "2" };
    // A failed order is told, never sent again behind the user's back.
    noTryRequest = true;
    const std::string password = requestParameterValue(KAVParamter::shareParamter().getStringForKey("tradeRZRQpassword").value_or(""))
        .value_or("");
    std::string request = makeCreditTradeRequestString(financing ? 123 : 6) + fundPart + stringWithFormat("&trdpwd=%@", password)
        + stringWithFormat("&bsflag=%@", flags[type]) + stringWithFormat("&price=%@", plainParameterValue(m_price->getText()))
        + stringWithFormat("&qty=%@", plainParameterValue(m_num->getText()))
        + stringWithFormat("&stkcode=%@", plainParameterValue(m_stockCode->getText())) + "&" + m_gdhCode + "&creditid=1";
    if (type == 3)
        request += "&entrust_type=7";
    else if (type == 2)
        request += "&entrust_type=6";
    return request;
}

// MARK: Answers

void KAVRZRQCreditTradeViewController::parsResponseWithData(const Bytes& data, int)
{
    auto first = KAVRZRQConfirm::firstSet(data);
    if (!first)
        return;
    auto& set = *first;
    // Same precedence as in buildRequestString(): while sureToTrade is set, the answer is read as
    // the order's.
    if (m_askingMaximum && !sureToTrade) {
        // Only the maximum changes: name, price, account and the risk check stay as the user has them.
        m_askingMaximum = false;
        if (set.isError()) {
            showAlertMessage(set.getError(), std::nullopt);
            return;
        }
        // Written as a whole number, so a maximum of zero reads exactly "0", the text that the
        // quick points test for.
        m_maxNum->setText(stringWithFormat("%zd", Value(set.toStringWithFieldName("num").value_or("")).toInt()));
        return;
    }
    if (sureToTrade) {
        // Cleared before the result is looked at, so that after a refusal as well as after a
        // success the next request is a query and a new order needs a new confirmation.
        sureToTrade = false;
        // A refused order leaves the entry for correction; an accepted one empties the form.
        if (set.isError()) {
            showAlertMessage(set.getError(), std::nullopt);
            return;
        }
        Reset();
        showAlertMessage(stringWithFormat("委托已提交，合同号：%@", set.toStringAtIndex(0).value_or("")), std::nullopt);
        return;
    }
    if (isGetRisk) {
        isGetRisk = false;
        if (set.isError()) {
            showAlertMessage(set.getError(), std::nullopt);
            return;
        }
        // Only a "delist_flag" of "1" keeps the notice text. In every other case riskInfo becomes
        // empty, which lets a confirmed sheet go on to the order.
        riskInfo = set.toStringWithFieldName("delist_flag").value_or("") == "1" ? set.toStringWithFieldName("info").value_or("") : "";
        return;
    }
    // For the stock query any error is shown as the fixed kUnknownStock text; the other three
    // kinds of answer show the error's own text.
    if (set.isError()) {
        showAlertMessage(kUnknownStock, std::nullopt);
        return;
    }
    parseInformation(set);
}

void KAVRZRQCreditTradeViewController::parseInformation(KAVTCRS& set)
{
    m_stockName->setText(set.toStringWithFieldName("stkname").value_or(""));
    // A price handed in with the opening stock goes before the answer's: 12.5 is shown as "12.50".
    if (_quickPrice > 0)
        m_price->setText(stringWithFormat("%.2f", static_cast<double>(_quickPrice)));
    else
        m_price->setText(set.toStringWithFieldName("price").value_or(""));
    chooseAccount(set.toStringWithFieldName("market").value_or(""));
    m_maxNum->setText(stringWithFormat("%zd", Value(set.toStringWithFieldName("num").value_or("")).toInt()));
    // Only sets the flag: for type 0 the next request to be built asks for the risk notice of this
    // stock.
    if (type == 0)
        isGetRisk = true;
}

// Switches to the account belonging to the stock's market, request part and label together. If no
// account fits, the current choice stays.
void KAVRZRQCreditTradeViewController::chooseAccount(const std::string& market)
{
    if (auto row = creditAccountForMarket(market)) {
        m_gdhCode = row->requestPart();
        m_gdhLabel->setText(row->label());
    }
}

// No answer will come to clear these flags after a failure. Left set, they would make the next
// request an order or a maximum query again.
void KAVRZRQCreditTradeViewController::requestErrorWithError(const NSError& error)
{
    KAVViewControllers::requestErrorWithError(error);
    sureToTrade = false;
    m_askingMaximum = false;
}

// MARK: Actions

void KAVRZRQCreditTradeViewController::onCommandOK(UIButton*)
{
    // The checks stop at the first failure: code, price, quantity, account. The sheet shows these
    // copies, while orderRequest() reads the fields again, so nothing may change the fields
    // between the sheet and the order.
    const std::string code = m_stockCode->getText();
    const std::string priceText = m_price->getText();
    const std::string quantity = m_num->getText();
    if (code.empty()) {
        showAlertMessage("请选择证券", std::nullopt);
        return;
    }
    if (priceText.empty() || !isValidNumberText(priceText)) {
        showAlertMessage("价格输入错误", std::nullopt);
        return;
    }
    // "0" is also what the quick points write when there is no maximum, so such a tap cannot
    // become an order.
    if (quantity.empty() || quantity == "0") {
        showAlertMessage("请输入数量", std::nullopt);
        return;
    }
    if (!KAVRZRQConfirm::accountNamed(m_gdhCode))
        return;
    const std::string side = sideWord(isBuyKind());
    std::string title = side + "确定\n" + stringWithFormat("您确定要%@%@？\n", side, m_stockName->text())
        + stringWithFormat("%@价格：%@ \n", side, priceText) + stringWithFormat("%@数量：%@ \n", side, quantity);
    m_sheet = KAVRZRQConfirm::showSheet(title, sharedAs<UIActionSheetDelegate>(), contentView.get());
}

void KAVRZRQCreditTradeViewController::actionSheetClickedButtonAtIndex(UIActionSheet*, int buttonIndex)
{
    m_sheet = nullptr;
    if (buttonIndex != 0) {
        sureToTrade = false;
        return;
    }
    // With a notice for the stock, confirming the sheet only shows that notice; neither
    // sureToTrade nor the latch is set on this path.
    if (!riskInfo.empty()) {
        auto alert = std::make_shared<UIAlertView>("退市风险提示", riskInfo, sharedAs<UIAlertViewDelegate>(), "确定",
            std::vector<std::string> { "取消" });
        alert->show();
        return;
    }
    // Both must be set before makeRequest(): buildRequestString() needs the flag to choose the
    // order and the latch to release it.
    sureToTrade = true;
    m_orderLatch.arm();
    makeRequest();
}

void KAVRZRQCreditTradeViewController::alertViewClickedButtonAtIndex(UIAlertView*, int)
{
    // The risk notice closed: no order goes out for that stock.
    m_stockCode->setText("");
    m_price->setText("");
    m_num->setText("");
}

// Empties the entry and sets the maximum back to "0", so a quick point tapped now gives 0. The
// account and the highlighted point stay as they are.
void KAVRZRQCreditTradeViewController::Reset(UIButton*)
{
    m_stockCode->setText("");
    m_stockName->setText("");
    m_price->setText("");
    m_num->setText("");
    m_maxNum->setText("0");
}

// Keeps exactly one point selected. The pointer is stored without ownership, so `point` must be
// one of the buttons in m_points.
void KAVRZRQCreditTradeViewController::highlightPoint(UIButton* point)
{
    if (m_lastHightLightedBtn && m_lastHightLightedBtn != point)
        m_lastHightLightedBtn->setSelected(false);
    point->setSelected(true);
    m_lastHightLightedBtn = point;
}

void KAVRZRQCreditTradeViewController::buttonUpdown(UIButton* sender)
{
    if (!sender)
        return;
    highlightPoint(sender);
    const double most = Value(m_maxNum->text()).toDouble();
    int64_t quantity = 0;
    if (m_maxNum->text() != "0") {
        // The tag gives the share: 1 is a quarter, 2 a half, 4 everything, and point 0 falls to
        // the default and leaves 0. Case 3 belongs to the hidden point and rounds to the nearest
        // share: 101 gives 75.75, hence 76.
        switch (sender->tag() - kFirstPointTag) {
        case 1: quantity = filledOrderQuantity(most, 0.25, isBuyKind()); break;
        case 2: quantity = filledOrderQuantity(most, 0.5, isBuyKind()); break;
        case 3: quantity = static_cast<int64_t>(most * 0.75 + 0.5); break;
        case 4: quantity = filledOrderQuantity(most, 1, isBuyKind()); break;
        default: break;
        }
    }
    m_num->setText(stringWithFormat("%d", static_cast<int>(quantity)));
}

void KAVRZRQCreditTradeViewController::showall(UIButton*)
{
    // The same quantity as the "全部" point: whole lots to buy, the whole holding with its odd shares to sell.
    highlightPoint(m_points[4].get());
    const double most = Value(m_maxNum->text()).toDouble();
    int64_t quantity = m_maxNum->text() == "0" ? 0 : filledOrderQuantity(most, 1, isBuyKind());
    m_num->setText(stringWithFormat("%d", static_cast<int>(quantity)));
}

// MARK: Fields

void KAVRZRQCreditTradeViewController::myTextField(KAVTextField& field, size_t)
{
    if (&field != m_stockCode.get())
        return;
    // With all three flags down, buildRequestString() reaches informationRequest(), so the new
    // code is looked up whatever was pending for the previous one.
    isGetRisk = false;
    sureToTrade = false;
    m_askingMaximum = false;
    makeRequest();
}

bool KAVRZRQCreditTradeViewController::myTextFieldWillShowKeyboard(KAVTextField& field)
{
    // Recorded for every field, including the code, because myTextFieldDidHideKeyboard() uses it
    // to see where the typing went.
    m_typingField = &field;
    // m_movedUp prevents a second lift when the user goes from price to quantity. The buttons and
    // the keyboard room below are still worked out again, since they depend on the field.
    if ((&field == m_price.get() || &field == m_num.get()) && !m_movedUp) {
        m_movedUp = true;
        setViewMovedUp(true);
    }
    if (&field == m_price.get() || &field == m_num.get())
        placeButtonsForTyping(&field);
    return true;
}

void KAVRZRQCreditTradeViewController::myTextFieldDidHideKeyboard(KAVTextField& field)
{
    const bool liftedField = &field == m_price.get() || &field == m_num.get();
    // From the price to the quantity (or back) the form stays up.
    const bool otherLiftedFieldTakesOver = m_typingField != &field && (m_typingField == m_price.get() || m_typingField == m_num.get());
    if (m_typingField == &field)
        m_typingField = nullptr;
    // Leaving the price field is the moment when the maximum is asked again for the price now
    // standing there.
    if (&field == m_price.get())
        askMaximumAtPrice();
    if (liftedField && m_movedUp && !otherLiftedFieldTakesOver) {
        m_movedUp = false;
        setViewMovedUp(false);
        placeButtonsForTyping(nullptr);
    }
}

void KAVRZRQCreditTradeViewController::placeButtonsForTyping(KAVTextField* field)
{
    if (!m_resetButton || !m_okButton || m_points.empty())
        return;
    // Under the quick points' labels while typing, else at the bottom of the content view.
    const double underPoints = CGRectGetMaxY(m_points[0]->frame()) + 2 + 18 + 2;
    // The resting place must agree with buildButtons(): 45 for the height and 20 below.
    const double top = field ? underPoints : contentView->bounds().size.height - 45 - 20;
    for (auto* button : { m_resetButton.get(), m_okButton.get() }) {
        CGRect frame = button->frame();
        frame.origin.y = top;
        button->setFrame(frame);
    }
    if (!field) {
        m_keyboardRoom.close(*contentView);
        return;
    }
    // Above the form stands the page's tab bar (or the navigation bar): the room starts at the form's place.
    auto holder = view()->superview();
    const double visibleTop = holder ? holder->convertPointToView(CGPointZero, nullptr).y : 0;
    const CGRect fieldRect = field->convertRectToView(field->bounds(), contentView.get());
    // The part to keep visible reaches from the field's top to the buttons' bottom. A field at 155
    // with buttons at 357 gives a height of 357 + 45 - 155 = 247.
    const CGRect shown = CGRectMake(0, fieldRect.origin.y, contentView->bounds().size.width, top + 45 - fieldRect.origin.y);
    m_keyboardRoom.showAboveKeyboard(*contentView, shown, visibleTop);
}

// MARK: Table

std::shared_ptr<UITableViewCell> KAVRZRQCreditTradeViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<DisplayCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell)
        cell = std::make_shared<DisplayCell>(CGRectMake(0, 0, tableView.bounds().size.width, 50), kCellIdentifier);
    cell->setAccessoryType(UITableViewCellAccessoryType::None);
    auto& name = cell->nameLabel();
    // A reused cell may come from the maximum row, which has a smaller grey caption, so font and
    // colour are set back before the row is chosen.
    name->setFont(getDefaultFont());
    name->setTextColor(UIColor::blackColor());
    const std::string side = sideWord(isBuyKind());
    switch (indexPath.row) {
    case 0: name->setText("股东代码"); cell->setView(m_gdhLabel); break;
    case 1: name->setText("证券代码"); cell->setView(m_stockCode); break;
    case 2: name->setText("证券名称"); cell->setView(m_stockName); break;
    case 3: name->setText(side + "价格"); cell->setView(m_price); break;
    case 4: name->setText(side + "数量"); cell->setView(m_num); break;
    default:
        name->setText(isBuyKind() ? "可买数量(股):" : "可卖数量(股):");
        name->setFont(UIFont::systemFontOfSize(15));
        name->setTextColor(UIColor::grayColor());
        cell->setView(m_maximumView);
        break;
    }
    return cell;
}

void KAVRZRQCreditTradeViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // The selection is taken back for every row, but only the account row opens something.
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row != 0)
        return;
    // Created at the first tap and kept, so later openings reuse the same picker.
    if (!myCurencyPicker) {
        myCurencyPicker = std::make_shared<UIPickerView>(CGRectZero);
        myCurencyPicker->setShowsSelectionIndicator(true);
        myCurencyPicker->setDelegate(sharedAs<UIPickerViewDelegate>());
        myCurencyPicker->setDataSource(sharedAs<UIPickerViewDataSource>());
    }
    // Puts the picker on the account now shown. If no entry equals the label, its selection stays
    // where it was.
    for (size_t i = 0; i < m_gdhCodeArray.size(); ++i) {
        if (m_gdhCodeArray[i] == m_gdhLabel->text())
            myCurencyPicker->selectRow(static_cast<int>(i), 0, false);
    }
    view()->endEditing(true);
    // The leading 1 is the slot that choicePickViewContent() accepts; the two have to be changed
    // together.
    InitContentOfPullDown(1, -10, myCurencyPicker, 44, -2);
}

// MARK: Account picker

int KAVRZRQCreditTradeViewController::numberOfComponentsInPickerView(UIPickerView& pickerView)
{
    return &pickerView == myCurencyPicker.get() ? 1 : 0;
}

// Picker calls are answered only for the account picker; another one is told that it has no rows.
int KAVRZRQCreditTradeViewController::numberOfRowsInComponent(UIPickerView& pickerView, int)
{
    return &pickerView == myCurencyPicker.get() ? static_cast<int>(m_gdhCodeArray.size()) : 0;
}

std::string KAVRZRQCreditTradeViewController::titleForRow(UIPickerView& pickerView, int row, int)
{
    // A row outside the list gets an empty title instead of reading past its end.
    if (&pickerView != myCurencyPicker.get() || row < 0 || row >= static_cast<int>(m_gdhCodeArray.size()))
        return {};
    return m_gdhCodeArray[row];
}

void KAVRZRQCreditTradeViewController::choicePickViewContent(int slot)
{
    // Other slots, a picker not yet created and an empty account list all leave the chosen account
    // unchanged.
    if (slot != 1 || !myCurencyPicker || m_gdhCodeArray.empty())
        return;
    int row = myCurencyPicker->selectedRowInComponent(0);
    if (row < 0 || row >= static_cast<int>(m_gdhCodeArray.size()))
        return;
    const std::string& entry = m_gdhCodeArray[row];
    m_gdhLabel->setText(entry);
    // The accounts are read anew and matched by the secuid inside the chosen label, not by row
    // number, so their order does not matter. Empty secuids are skipped since they would match any
    // label; without a match m_gdhCode keeps its value.
    for (auto& account : creditAccountRows()) {
        if (!account.secuid.empty() && entry.find(account.secuid) != std::string::npos) {
            m_gdhCode = account.requestPart();
            break;
        }
    }
}
