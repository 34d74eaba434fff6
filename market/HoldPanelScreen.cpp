#include "market/HoldPanelScreen.h"

#include "market/HoldPanelParts.h"
#include "market/MarketLists.h"
#include "market/RMQTMyHoldStore.h"
#include "market/RMQTStockFinderTableViewCell.h"
#include "market/RMQTZXViewController.h"
#include "network/KAVStock.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "uikit/CustomeAlertView.h"

#include <algorithm>

// MARK: The panel

void HoldPanelScreen::openHoldPanel(const Value* changed)
{
    // One panel at a time: a box left behind would stay on screen with nothing to close it.
    closePanel();
    m_changePanel = changed != nullptr;
    // A change has no code row: the rows below it stand 40 higher.
    const double shift = m_changePanel ? 40 : 0;
    m_panel = holdPanelView(CGRectMake(0, kPanelRestY, 295, 280 - shift));
    m_panel->addSubview(holdPanelLabel(CGRectMake(97, 0, 100, 40), m_changePanel ? "编辑" : "添加持仓", 22, UIColor::whiteColor(), NSTextAlignmentCenter));
    const char* titles[] = { "代码", "名称", "成本", "持仓" };
    for (int i = 0; i < 4; ++i) {
        auto label = holdPanelLabel(CGRectMake(20, 50 + 40 * i - (i ? shift : 0), 40, 30), titles[i], 17, UIColor::whiteColor(), NSTextAlignmentRight);
        label->setHidden(m_changePanel ? i == 0 : i == 1);
        m_panel->addSubview(label);
    }
    auto field = [&](double y, const std::string& placeholder, UIKeyboardType keyboard) {
        auto f = holdPanelField(CGRectMake(70, y, 200, 30), placeholder, keyboard, std::static_pointer_cast<UITextFieldDelegate>(self()));
        m_panel->addSubview(f);
        return f;
    };
    m_nameField = field(50, "输入股票代码", UIKeyboardType::NumberPad);
    m_nameField->addTarget(this, &HoldPanelScreen::stockCodeFieldChange, UIControlEventEditingChanged);
    m_nameField->setHidden(m_changePanel);
    m_realNameField = field(90 - shift, "", UIKeyboardType::Default);
    m_realNameField->setEnabled(false);
    m_priceField = field(130 - shift, "成本价", UIKeyboardType::DecimalPad);
    m_countField = field(170 - shift, "持仓量", UIKeyboardType::NumberPad);
    if (changed) {
        m_realNameField->setText(RMQTMyHoldStore::textOf(*changed, 2));
        m_priceField->setText(RMQTMyHoldStore::textOf(*changed, 3));
        m_countField->setText(RMQTMyHoldStore::textOf(*changed, 4));
    }
    auto confirm = holdPanelButton(CGRectMake(155, 220 - shift, 120, 45), "确 定", "button_red_short", "button_red_short_pressed");
    confirm->addTarget(this, &HoldPanelScreen::onConfirm, UIControlEventTouchUpInside);
    m_panel->addSubview(confirm);
    auto cancel = holdPanelButton(CGRectMake(20, 220 - shift, 120, 45), "取 消", "button_grey", "button_grey_pressed");
    cancel->addTarget(this, &HoldPanelScreen::onCancel, UIControlEventTouchUpInside);
    m_panel->addSubview(cancel);
    // A tap anywhere on the panel ends the typing; the fields and buttons still get their touches.
    auto tap = std::make_shared<UITapGestureRecognizer>(TargetAction<UIGestureRecognizer>(this, &HoldPanelScreen::handleGesture));
    tap->setCancelsTouchesInView(false);
    tap->setDelaysTouchesBegan(false);
    tap->setDelaysTouchesEnded(false);
    m_panel->addGestureRecognizer(tap);
    showTradeControllerAlertView = makeTradeBox(m_panel, kHoldPanelTag, kHoldPanelType);
    frameStatus = 1;
}

void HoldPanelScreen::textFieldDidBeginEditing(UITextField& textField)
{
    if (!m_panel || (&textField != m_nameField.get() && &textField != m_priceField.get() && &textField != m_countField.get()))
        return;
    // The keypad shows once the editing has begun (and changes with the field's kind): the panel moves
    // when it is up.
    std::weak_ptr<UIView> panel = m_panel;
    NSRunLoop::main().post([this, alive = std::weak_ptr<void>(lifetimeToken()), panel] {
        if (!alive.expired() && panel.lock() == m_panel)
            raisePanel();
    });
}

void HoldPanelScreen::raisePanel()
{
    auto& keyboard = UIKeyboard::shared();
    UIView* box = m_panel ? m_panel->superview() : nullptr;
    if (!box || !keyboard.isVisible())
        return;
    // The whole panel between the bars and the keypad, in the middle of the room they leave (its top under
    // the bars when the room is too small): the fields being typed in stay clear of both.
    const double barsBottom = view()->convertPointToView(CGPointZero, nullptr).y;
    const double keypadTop = keyboard.frame().origin.y;
    CGRect frame = m_panel->frame();
    const double top = barsBottom + std::max(0.0, (keypadTop - barsBottom - frame.size.height) / 2);
    // The box's resting place, not where its bounce-in shows it at this moment.
    double boxTop = 0;
    for (const UIView* v = box; v && v->superview(); v = v->superview())
        boxTop += v->center().y - v->bounds().size.height / 2 - v->superview()->bounds().origin.y;
    if (!m_panelPlaceY)
        m_panelPlaceY = frame.origin.y;
    frame.origin.y = top - boxTop;
    m_panel->setFrame(frame);
}

void HoldPanelScreen::textFieldDidEndEditing(UITextField&)
{
    if (!m_panel)
        return;
    for (auto* field : { m_nameField.get(), m_priceField.get(), m_countField.get() })
        if (field && field->isEditing())
            return;
    lowerPanel();
}

void HoldPanelScreen::handleGesture(UIGestureRecognizer* gesture)
{
    if (!m_panel)
        return;
    // The result list keeps its taps: a pick ends the typing itself, a cancel lets it go on.
    if (gesture && overlayShown() && m_popView->pointInside(gesture->locationInView(m_popView.get()), nullptr))
        return;
    for (auto* field : { m_nameField.get(), m_priceField.get(), m_countField.get() })
        if (field)
            field->endEditing(true);
    lowerPanel();
}

void HoldPanelScreen::lowerPanel()
{
    // Back where its box placed it: a fixed top would leave it under the status bar, over the summary band.
    CGRect frame = m_panel->frame();
    frame.origin.y = m_panelPlaceY.value_or(frame.origin.y);
    m_panel->setFrame(frame);
    m_panelPlaceY.reset();
}

bool HoldPanelScreen::shouldChangeCharactersInRange(UITextField& textField, NSRange range, const std::string&)
{
    if (m_quantityLimited && &textField == m_countField.get())
        return range.location < 10;
    return true;
}

void HoldPanelScreen::onConfirm()
{
    const bool change = m_changePanel;
    const std::string code = m_nameField->text();
    if (change && m_realNameField->text().empty())
        return alertHold("名称不能为空");
    if (!change && code.empty())
        return alertHold("股票代码不能为空");
    if (m_priceField->text().empty())
        return alertHold("成本不能为空");
    if (m_countField->text().empty())
        return alertHold("持仓不能为空");
    if (!change && utf16Length(code) <= 4)
        return alertHold("股票代码错误");
    stockPrice = m_priceField->text();
    stockCount = m_countField->text();
    m_stockName = code;
    m_realName = m_realNameField->text();
    closePanel();
    if (change) {
        holdingChanged(stockPrice, stockCount);
        return;
    }
    frameStatus = 1;
    makeRequest();
}

void HoldPanelScreen::onCancel()
{
    closePanel();
}

void HoldPanelScreen::closePanel()
{
    if (showTradeControllerAlertView)
        showTradeControllerAlertView->dismiss();
    showTradeControllerAlertView = nullptr;
    hideResultList();
    m_panel = nullptr;
    m_panelPlaceY.reset();
    m_changePanel = false;
}

// MARK: Code search and the result overlay

void HoldPanelScreen::createPopView(int tableTag)
{
    // Under the code field, over the rows below it, within the panel: the code stays in sight and keeps the
    // keyboard while the list follows what is typed. Opaque, so the rows it covers do not show through.
    m_popView = std::make_shared<UIView>(CGRectMake(0, 85, 295, 190));
    m_popView->setBackgroundColor(UIColor::rgb255(25, 25, 25));
    m_popView->setHidden(true);
    const double tableHeight = 140;
    m_stockTable = std::make_shared<UITableView>(CGRectMake(10, 0, 275, tableHeight), UITableViewStyle::Plain);
    m_stockTable->layer().setCornerRadius(5);
    m_stockTable->setTag(tableTag);
    m_stockTable->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self()));
    m_stockTable->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self()));
    m_popView->addSubview(m_stockTable);
    auto cancel = holdPanelButton(CGRectMake(10, tableHeight - 5, 275, 45), "取 消", "button_red_short", "button_red_short_pressed");
    cancel->addTarget(this, &HoldPanelScreen::popViewHide, UIControlEventTouchUpInside);
    m_popView->addSubview(cancel);
}

bool HoldPanelScreen::overlayShown() const
{
    return m_popView && !m_popView->isHidden();
}

void HoldPanelScreen::stockCodeFieldChange()
{
    // The typing goes on whatever the search finds: ending it here would close the keyboard under the
    // finger, and a digit deleted to correct the code could not be typed again.
    if (utf16Length(m_nameField->text()) <= 4) {
        hideResultList();
        return;
    }
    frameStatus = 2;
    makeRequest();
}

int HoldPanelScreen::numberOfRowsInSection(UITableView&, int)
{
    return int(m_resoult.size());
}

std::shared_ptr<UITableViewCell> HoldPanelScreen::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = std::make_shared<RMQTStockFinderTableViewCell>("holdStockFinderCell");
    cell->setFrame(CGRectMake(0, 0, tableView.frame().size.width, 44));
    if (indexPath.row < 0 || size_t(indexPath.row) >= m_resoult.size())
        return cell;
    cell->setStock(*m_resoult[size_t(indexPath.row)]);
    return cell;
}

void HoldPanelScreen::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || size_t(indexPath.row) >= m_resoult.size())
        return;
    const auto& stock = m_resoult[size_t(indexPath.row)];
    if (stock->typeID() == 2) {
        alertHold("指数不能添加");
        return;
    }
    m_stockCode = stock->code();
    m_stockMarket = stock->marketID();
    hideResultList();
    // The pick completes the code: its typing ends.
    if (m_nameField) {
        m_nameField->setText(m_stockCode);
        m_nameField->endEditing(true);
    }
    frameStatus = 3;
    makeRequest();
}

void HoldPanelScreen::popViewHide()
{
    hideResultList();
}

void HoldPanelScreen::hideResultList()
{
    if (m_popView)
        m_popView->setHidden(true);
}

// MARK: Requests and replies

std::optional<std::string> HoldPanelScreen::panelRequestString() const
{
    switch (frameStatus) {
    case 2:
        return "tc_mfuncno=31000&tc_sfuncno=10&type=1&pattern=" + plainParameterValue(m_nameField ? m_nameField->text() : std::string())
            + "&offset=0&count=50";
    case 3:
        return "tc_mfuncno=31000&tc_sfuncno=4&code=" + plainParameterValue(m_stockCode) + "." + std::to_string(m_stockMarket)
            + "&direct=1&field=1|4|3|16|6|11";
    default:
        return "tc_mfuncno=31000&tc_sfuncno=10&type=1&pattern=" + plainParameterValue(m_stockName);
    }
}

void HoldPanelScreen::takePanelReply(const Bytes& data)
{
    auto set = RMQTZXViewController::quoteSetOfReply(data);
    if (!set)
        return;
    switch (frameStatus) {
    case 2: parseSearch(*set); break;
    case 3: parsePrice(*set); break;
    default: parseConfirm(*set); break;
    }
}

void HoldPanelScreen::parseSearch(RMQTTCRS& set)
{
    // The panel has gone, or the code has since been cut to 4 characters or fewer: the list follows the
    // text, which no longer asks for it.
    if (!m_panel || !m_nameField || utf16Length(m_nameField->text()) <= 4)
        return;
    m_resoult.clear();
    for (int64_t row = 0; row < set.rowsAffected(); ++row) {
        set.moveToIndex(row);
        auto stock = std::make_shared<KAVStock>(set.toStringWithFieldName("code").value_or(""), set.toStringWithFieldName("name").value_or(""),
            set.toIntWithFieldName("exchid"), set.toIntWithFieldName("classid"));
        stock->setPycode(set.toStringWithFieldName("pycode"));
        m_resoult.push_back(std::move(stock));
    }
    m_stockTable->reloadData();
    m_stockTable->setContentOffset(CGPointMake(0, m_stockTable->minimumContentOffset().y));
    // In front of the panel shown now (a panel opened before the list was built has not had it yet).
    m_panel->addSubview(m_popView);
    m_popView->setHidden(false);
}

void HoldPanelScreen::parsePrice(RMQTTCRS& set)
{
    set.moveToIndex(0);
    if (set.rowsAffected() > 0 && m_realNameField && m_priceField) {
        m_realNameField->setText(set.toStringWithFieldName("name").value_or(""));
        m_priceField->setText(stringWithFormat("%.2f", quoteFieldFloat(set, "zjcj")));
    }
    frameStatus = 0;
}

void HoldPanelScreen::parseConfirm(RMQTTCRS& set)
{
    if (set.rowsAffected() == 0) {
        alertHold("股票代码输入错误，不存在指定的股票");
        return;
    }
    int64_t chosen = 0;
    for (int64_t row = 0; row < set.rowsAffected(); ++row) {
        set.moveToIndex(row);
        if (set.toStringWithFieldName("name").value_or("") == m_realName)
            chosen = row;
    }
    set.moveToIndex(chosen);
    const std::string code = set.toStringWithFieldName("code").value_or("");
    // A stock typed without a pick from the result list takes the market of the record found, so that
    // it can be priced.
    const int64_t market = code == m_stockCode && m_stockMarket != 0 ? m_stockMarket : set.toIntWithFieldName("exchid");
    ValueArray holding { Value(code), Value(std::to_string(market)), Value(set.toStringWithFieldName("name").value_or("")), Value(stockPrice),
        Value(stockCount), Value(RMQTMyHoldStore::today()) };
    ValueArray stored = RMQTMyHoldStore::readMyHold().value_or(ValueArray());
    stored.insert(stored.begin(), Value(std::move(holding)));
    const bool saved = RMQTMyHoldStore::writeMyHold(stored);
    holdingAdded();
    if (saved)
        alertHold("添加持仓成功");
}
