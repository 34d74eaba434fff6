/*
 * Builds and updates the parts the holdings pages have in common. The header's constructor creates
 * the tabs and labels; balanceRequest gives the query, balanceRows turns its answer into rows of
 * texts, and fillBalance or showCurrency puts one such row into the labels by field position. The
 * currency titles tie it together: their order gives the tab tags, and their wording is compared
 * with the first field of a row. The free functions below make the two list tabs and the two
 * embedded query tables, whose flags have to be set before their views load.
 */
#include "trade/kit/HoldingsBalanceHeader.h"

#include "network/KAVMenu.h"
#include "network/KAVParamter.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "trade/kit/KAVTradeQueryViewController.h"

#include <cstdlib>

namespace {

// Marks opposite things in the two tab rows: the chosen tab among the currencies, but the tab that
// is not chosen on the white strip, where the chosen title is white.
const UIColor kHoldingsBlue = UIColor::rgb255(0, 160, 233);

// One half of a balance line: `value` true gives the white figure set to the right, false the
// light grey title set to the left.
std::shared_ptr<UILabel> holdingsHeaderLabel(CGRect frame, const std::string& text, bool value)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize(14));
    label->setTextColor(value ? UIColor::whiteColor() : UIColor::lightGrayColor());
    label->setTextAlignment(value ? NSTextAlignmentRight : NSTextAlignmentLeft);
    label->setBackgroundColor(UIColor::clearColor());
    // "  融资负债: " is a little wider than its 70 points at 14: the title shrinks to show whole.
    if (!value)
        label->setAdjustsFontSizeToFitWidth(true);
    return label;
}

std::shared_ptr<UIView> holdingsLine(CGRect frame, const UIColor& colour)
{
    auto view = std::make_shared<UIView>(frame);
    view->setBackgroundColor(colour);
    return view;
}

}

// The order matters: index i is the tab tagged firstCurrencyTag + i. The wording matters too,
// since rows are matched by comparing their first field with these texts exactly.
const std::vector<std::string>& HoldingsBalanceHeader::currencies()
{
    static const std::vector<std::string> titles = { "人民币", "美元", "港币" };
    return titles;
}

std::string HoldingsBalanceHeader::balanceRequest()
{
    // If the link cannot be split or joined again, the first part is empty and the request is just
    // "&" and the session text.
    auto pairs = parseLinkParameters("tradequery?tc_mfuncno=500&tc_sfuncno=2");
    std::string request = pairs ? toParamtersWithSepretor(*pairs, "&").value_or("") : std::string();
    return request + "&" + KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("");
}

std::optional<std::vector<std::vector<std::string>>> HoldingsBalanceHeader::balanceRows(const Bytes& data)
{
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage(KAVTradeQueryViewController::kUndecodable, std::nullopt);
        return std::nullopt;
    }
    auto& set = *sets[0];
    // Moving to the first record here costs no row, because the loop below starts again with
    // fetchFirst.
    set.fetchFirst();
    if (set.isError()) {
        showAlertMessage(set.getError(), std::nullopt);
        return std::nullopt;
    }
    std::vector<std::vector<std::string>> rows;
    // A set without records gives an empty list, not nullopt, so a caller can tell "no balance"
    // from a failure that has already shown its alert.
    for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
        std::vector<std::string> row;
        // A field without text still takes its place as "", because fillBalance finds the figures
        // by position.
        for (int64_t i = 0; i < set.fieldCount(); ++i)
            row.push_back(set.toStringAtIndex(i).value_or(""));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Every value label is created here, which is why the other methods use them without a null test.
// The geometry comes from `layout`, except for the fixed heights: tabs of 40 points, then a panel
// of 135.
HoldingsBalanceHeader::HoldingsBalanceHeader(UIView& host, const CGRect& frame, const Layout& layout, UIControl::Action currencyAction)
    : m_layout(layout)
{
    const double width = frame.size.width;
    m_view = std::make_shared<UIView>(frame);
    m_view->setBackgroundColor(UIColor::clearColor());
    host.addSubview(m_view);

    const auto& titles = currencies();
    for (size_t i = 0; i < titles.size(); ++i) {
        // Tabs stand edge to edge: a tabWidth of 100 puts them at 0, 100 and 200.
        auto tab = std::make_shared<UIButton>(CGRectMake(static_cast<double>(i) * layout.tabWidth, 0, layout.tabWidth, 40), UIButtonType::Custom);
        tab->setTag(layout.firstCurrencyTag + static_cast<int>(i));
        tab->setTitle(titles[i], UIControlStateNormal);
        tab->setBackgroundColor(UIColor::rgb255(43, 43, 43));
        tab->titleLabel()->setFont(UIFont::systemFontOfSize(17));
        // The first currency starts highlighted, before any balance has arrived.
        tab->setTitleColor(i == 0 ? kHoldingsBlue : UIColor::whiteColor(), UIControlStateNormal);
        tab->addTarget(currencyAction, UIControlEventTouchUpInside);
        m_view->addSubview(tab);
    }
    // Added after the tabs, so it is drawn over their bottom point (39 to 40); the panel begins
    // right under it.
    m_view->addSubview(holdingsLine(CGRectMake(0, 39, width, 1), UIColor::rgb255(55, 55, 55)));
    m_view->addSubview(holdingsLine(CGRectMake(0, 40, width, 135), UIColor::rgb255(43, 43, 43)));

    // `label` points at the member to fill, so one pass both creates the label and stores it.
    // `value` is what the label shows until a figure is set.
    struct Row {
        const char* title;
        const char* value;
        std::shared_ptr<UILabel>* label;
    };
    const Row left[] = { { " 总资产: ", "-", &zzcValue }, { " 现金: ", "-", &xjValue }, { " 可取: ", "-", &kqValue }, { " 可用: ", "-", &kyValue },
        { " 总市值: ", "0.0", &zszValue } };
    for (size_t i = 0; i < 5; ++i) {
        // Lines are 25 points high from 40 down: the fifth starts at 140 and ends at 165, ten
        // points above the panel's lower edge at 175.
        const double y = 40 + 25 * static_cast<double>(i);
        m_view->addSubview(holdingsHeaderLabel(CGRectMake(0, y, layout.leftLabelWidth, 25), left[i].title, false));
        *left[i].label = holdingsHeaderLabel(CGRectMake(layout.leftLabelWidth, y, layout.leftValueWidth, 25), left[i].value, true);
        m_view->addSubview(*left[i].label);
    }
    // Of these four only the first is rewritten by this class, in showTotalProfit. The other three
    // keep "--" unless a page sets them through valueLabels().
    const Row right[] = { { "  总盈亏: ", "0.0", &zykValue }, { "  融资负债: ", "--", &rqfzValue }, { "  融券负债: ", "--", &rzfzValue },
        { "  费用负债: ", "--", &fyfzValue } };
    for (size_t i = 0; i < 4; ++i) {
        const double y = 40 + 25 * static_cast<double>(i);
        m_view->addSubview(holdingsHeaderLabel(CGRectMake(layout.rightX, y, layout.rightLabelWidth, 25), right[i].title, false));
        *right[i].label = holdingsHeaderLabel(CGRectMake(layout.rightX + layout.rightLabelWidth, y, layout.rightValueWidth, 25), right[i].value, true);
        m_view->addSubview(*right[i].label);
    }
    m_view->addSubview(holdingsLine(CGRectMake(layout.dividerX, 40, 1, 135), UIColor::rgb255(55, 55, 55)));
}

void HoldingsBalanceHeader::fillBalance(const std::vector<std::string>& row)
{
    // A short row blanks the figures it lacks instead of reading past its end: with four fields,
    // positions 4 and 5 (assets and fetchable) become empty and the other three are filled.
    auto at = [&](size_t i) { return i < row.size() ? row[i] : std::string(); };
    zzcValue->setText(at(4));
    xjValue->setText(at(1));
    kqValue->setText(at(5));
    kyValue->setText(at(2));
    zszValue->setText(at(3));
}

void HoldingsBalanceHeader::setbuttontitlecolor(int tag)
{
    // The 3 has to match the number of currencies(). A tag outside the range turns all the tabs
    // white.
    for (int t = m_layout.firstCurrencyTag; t < m_layout.firstCurrencyTag + 3; ++t) {
        if (auto button = std::dynamic_pointer_cast<UIButton>(m_view->viewWithTag(t)))
            button->setTitleColor(t == tag ? kHoldingsBlue : UIColor::whiteColor(), UIControlStateNormal);
    }
}

void HoldingsBalanceHeader::highlightCurrencyOf(const std::vector<std::string>& row)
{
    const auto& titles = currencies();
    for (size_t i = 0; i < titles.size(); ++i) {
        if (!row.empty() && row[0] == titles[i])
            setbuttontitlecolor(m_layout.firstCurrencyTag + static_cast<int>(i));
    }
}

void HoldingsBalanceHeader::showCurrency(const std::vector<std::vector<std::string>>& rows, const UIButton& tab)
{
    const std::vector<std::string>* found = nullptr;
    // There is no break on a match, which is how a later row of the same currency wins over an
    // earlier one.
    for (auto& row : rows) {
        if (!row.empty() && row[0] == tab.currentTitle())
            found = &row;
    }
    // Leaving before the highlight moves keeps the blue tab and the figures under it on the same
    // currency.
    if (!found)
        return;
    setbuttontitlecolor(tab.tag());
    fillBalance(*found);
}

void HoldingsBalanceHeader::showTotalProfit(float total, bool byShownText)
{
    const std::string text = unsignedZeroText(stringWithFormat("%.2f", total));
    zykValue->setText(text);
    // The two ways differ for totals that round to zero: -0.004 is coloured green by the total
    // itself but white by the shown text. The margin of 0.000001 keeps tiny float remainders from
    // being coloured.
    const double value = byShownText ? std::strtod(text.c_str(), nullptr) : total;
    if (value > 0.000001)
        zykValue->setTextColor(UIColor::rgb255(255, 24, 24));
    else if (value < -0.000001)
        zykValue->setTextColor(UIColor::rgb255(48, 196, 69));
    else
        zykValue->setTextColor(UIColor::whiteColor());
}

std::vector<std::shared_ptr<UILabel>> HoldingsBalanceHeader::valueLabels() const
{
    return { zzcValue, xjValue, kqValue, kyValue, zszValue, zykValue, rqfzValue, rzfzValue, fyfzValue };
}

// `index` counts from 0 in the order of currencies(); null when no button carries the resulting
// tag.
std::shared_ptr<UIButton> HoldingsBalanceHeader::currencyTab(int index) const
{
    return std::dynamic_pointer_cast<UIButton>(m_view->viewWithTag(m_layout.firstCurrencyTag + index));
}

std::pair<std::shared_ptr<UIButton>, std::shared_ptr<UIButton>> makeHoldingsListTabs(UIView& host, double y, double height, double buttonY,
    UIControl::Action stockAction, UIControl::Action fundAction)
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    auto strip = std::make_shared<UIView>(CGRectMake(0, y, host.bounds().size.width, height));
    strip->setBackgroundColor(UIColor::whiteColor());
    // Leaves 45 points at each side and 30 between the buttons. On a width of 320 each is 100
    // wide: the stock tab runs from 45 to 145, the fund tab from 175 to 275.
    const double buttonWidth = (width - 120) * 0.5;
    auto makeButton = [&](double x, const char* title, bool selected, UIControl::Action action) {
        auto button = std::make_shared<UIButton>(CGRectMake(x, buttonY, buttonWidth, 30), UIButtonType::Custom);
        button->setBackgroundColor(UIColor::clearColor());
        // The picture belongs to the selected state and comes and goes with setSelected. The title
        // colour is set for the normal state alone, so chooseHoldingsListTab has to change it by
        // hand.
        button->setBackgroundImage(UIImage::imageNamed("SubMenubackground02.png"), UIControlStateSelected);
        button->setTitle(title, UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(15));
        button->setSelected(selected);
        button->setTitleColor(selected ? UIColor::whiteColor() : kHoldingsBlue, UIControlStateNormal);
        button->addTarget(std::move(action), UIControlEventTouchUpInside);
        strip->addSubview(button);
        return button;
    };
    auto stock = makeButton(45, "持有股票明细", true, std::move(stockAction));
    auto fund = makeButton(buttonWidth + 75, "持有基金明细", false, std::move(fundAction));
    host.addSubview(strip);
    // Added after the strip so that it lies on top of the strip's upper edge.
    host.addSubview(holdingsLine(CGRectMake(0, y, width, 2), UIColor::rgb255(19, 147, 234)));
    return { stock, fund };
}

// Changes only the look of the tabs; showing one list and hiding the other is left to the caller.
void chooseHoldingsListTab(UIButton& chosen, UIButton& other)
{
    chosen.setSelected(true);
    chosen.setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    other.setSelected(false);
    other.setTitleColor(kHoldingsBlue, UIControlStateNormal);
}

std::shared_ptr<KAVTradeQueryViewController> makeHoldingsList(const char* link, const std::function<void(KAVTradeQueryViewController&)>& flags,
    const CGRect& frame)
{
    auto list = std::make_shared<KAVTradeQueryViewController>();
    // `flags` is called without a test, so it must hold a function: calling an empty std::function
    // throws. Flags and menu both have to be in place before the first view() call.
    flags(*list);
    list->setViewMenu(KAVMenu::withLink(link));
    // Loading the view runs the list's set-up, which asks for its first data.
    list->view()->setFrame(frame);
    return list;
}

HoldingsLists makeHoldingsLists(const char* stockLink, const char* fundLink, const CGRect& frame, std::weak_ptr<KAVTradeQueryDelegate> delegate,
    const std::function<void(KAVTradeQueryViewController&)>& ownFlags)
{
    HoldingsLists lists;
    lists.stocks = makeHoldingsList(stockLink,
        [&](KAVTradeQueryViewController& list) {
            list.setM_flagForMyHoldFrame(1);
            list.setM_flag_for_myHold(1);
            list.setM_flag_for_Name(1);
            list.setM_flagFor_gudong(4);
            list.setUseDefaultColor(true);
            // Runs after the shared flags, so a page can override any of them, and still before
            // the view loads.
            if (ownFlags)
                ownFlags(list);
        },
        frame);
    // From here the list's view has already loaded, so its set-up ran without these three
    // settings. A value the set-up needs belongs in the flags function above.
    lists.stocks->setTableViewType(0);
    lists.stocks->setHandleResponseDataDelegate(std::move(delegate));
    lists.stocks->setM_flag_for_four_button(1);
    lists.funds = makeHoldingsList(fundLink,
        [&](KAVTradeQueryViewController& list) {
            list.setM_flagFor_gudong(2);
            list.setM_flagForAccount(1);
            if (ownFlags)
                ownFlags(list);
        },
        frame);
    lists.funds->setTableViewType(1);
    // Hidden only after loading: the fund list has asked for its first data by now, although the
    // stock list is the one on show.
    lists.funds->view()->setHidden(true);
    return lists;
}

std::shared_ptr<UITapGestureRecognizer> addHoldingsKeyboardTap(UIView& view, TargetAction<UIGestureRecognizer> action)
{
    auto tap = std::make_shared<UITapGestureRecognizer>(std::move(action));
    // A recognised tap would by default cancel the touch for the view under it, so a tap on a
    // button or a table row could be lost to this recogniser.
    tap->setCancelsTouchesInView(false);
    tap->setDelaysTouchesBegan(false);
    view.addGestureRecognizer(tap);
    return tap;
}
