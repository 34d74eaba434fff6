#pragma once
// What the holdings pages share (the assets page of stock trading and the Hong Kong holdings page): the
// dark header with three currency tabs (人民币, 美元, 港币) over the balance of one currency, read by
// position from a 500/2 row, and the total profit; the white strip of the two list tabs (持有股票明细,
// 持有基金明细); and the embedded query tables under it. Each page gives its own geometry and tags.
// Main thread only.
#include "platform/foundation/Bytes.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/UIControl.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KAVTradeQueryDelegate;
class KAVTradeQueryViewController;
class UIGestureRecognizer;
class UITapGestureRecognizer;
class UIButton;
class UILabel;
class UIView;

class HoldingsBalanceHeader {
public:
    struct Layout {
        int firstCurrencyTag { 0 };
        double tabWidth { 0 };
        double leftLabelWidth { 0 };
        double leftValueWidth { 0 };
        double rightX { 0 };
        double rightLabelWidth { 0 };
        double rightValueWidth { 0 };
        double dividerX { 0 };
    };

    static const std::vector<std::string>& currencies();
    // The balance request: the pairs of "tradequery?tc_mfuncno=500&tc_sfuncno=2" and the trade session.
    static std::string balanceRequest();
    // The balance answer's records, each its field texts in field order; nothing after the alert of an
    // undecodable answer or an error set.
    static std::optional<std::vector<std::vector<std::string>>> balanceRows(const Bytes& data);

    // Builds the header (tabs, panel, rows) into `host` at `frame`; a currency tab runs `currencyAction`.
    HoldingsBalanceHeader(UIView& host, const CGRect& frame, const Layout& layout, UIControl::Action currencyAction);

    // By position: 0 currency, 1 cash, 2 usable, 3 market value, 4 assets, 5 fetchable.
    void fillBalance(const std::vector<std::string>& row);
    // The tab with the tag in blue, the others white.
    void setbuttontitlecolor(int tag);
    // The tab of the row's currency (position 0) highlighted; a currency without a tab changes nothing.
    void highlightCurrencyOf(const std::vector<std::string>& row);
    // A currency tab tapped: the last row of its currency shown and the tab highlighted; no such row, nothing.
    void showCurrency(const std::vector<std::vector<std::string>>& rows, const UIButton& tab);
    // "%.2f" of the total, red above zero, green below, white otherwise: by the total itself, or by the
    // value of the text shown (0.004 shows "0.00" in white).
    void showTotalProfit(float total, bool byShownText);

    const std::shared_ptr<UIView>& view() const { return m_view; }
    // 总资产, 现金, 可取, 可用, 总市值, 总盈亏, 融资负债, 融券负债, 费用负债.
    std::vector<std::shared_ptr<UILabel>> valueLabels() const;
    std::shared_ptr<UIButton> currencyTab(int index) const;

private:
    Layout m_layout;
    std::shared_ptr<UIView> m_view;
    std::shared_ptr<UILabel> zzcValue, xjValue, kqValue, kyValue, zszValue, zykValue, rqfzValue, rzfzValue, fyfzValue;
};

// The two list tabs on a white strip at `y` of `host`, with a two-point blue line along its top: the
// stock tab selected (white title), the fund tab in blue. Answers (stock tab, fund tab).
std::pair<std::shared_ptr<UIButton>, std::shared_ptr<UIButton>> makeHoldingsListTabs(UIView& host, double y, double height, double buttonY,
    UIControl::Action stockAction, UIControl::Action fundAction);
// Marks one list tab chosen (white title on its picture) and the other not (blue title).
void chooseHoldingsListTab(UIButton& chosen, UIButton& other);
// A query table of the link, configured by `flags` before its view loads (which asks for its first data).
std::shared_ptr<KAVTradeQueryViewController> makeHoldingsList(const char* link, const std::function<void(KAVTradeQueryViewController&)>& flags,
    const CGRect& frame);
// The two lists of a holdings page at `frame`: the stock holdings (name column, holder column 4, default
// colours, the four buttons, its answers told to `delegate`) shown, the fund shares hidden under it.
// `ownFlags` is applied to each after the shared flags.
struct HoldingsLists {
    std::shared_ptr<KAVTradeQueryViewController> stocks;
    std::shared_ptr<KAVTradeQueryViewController> funds;
};
HoldingsLists makeHoldingsLists(const char* stockLink, const char* fundLink, const CGRect& frame, std::weak_ptr<KAVTradeQueryDelegate> delegate,
    const std::function<void(KAVTradeQueryViewController&)>& ownFlags = {});
// A tap on the page that neither cancels nor delays its touches, running `action` (the stock list puts
// its keyboard away), added to `view`.
std::shared_ptr<UITapGestureRecognizer> addHoldingsKeyboardTap(UIView& view, TargetAction<UIGestureRecognizer> action);
