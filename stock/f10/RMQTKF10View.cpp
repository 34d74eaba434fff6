/*
 * Builds four pages side by side in a paging area, first with loading placeholders, then piece by
 * piece as replies are handed in. News and announcements share one list layout, and a reply
 * replaces the list whole. Finance and main business grow downwards: a running height kept between
 * replies marks the page's end, and a later reply steps it back over the placeholders, draws its
 * block there and lays the rest out below. Both chains count on their replies coming in order,
 * starting with the one that resets the height. Filling a page changes that page's height; the
 * view itself follows through adjustViewByMenuIndex.
 */
#include "stock/f10/RMQTKF10View.h"

#include "network/KAVUserDefoult.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"
#include "stock/f10/F10NewsContent.h"
#include "stock/f10/F10PageParts.h"
#include "stock/f10/RMQTFinanceDetailCell.h"
#include "stock/f10/RMQTMainBusinessCell.h"
#include "stock/f10/RMQTMainBusinessTitleCell.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The 240-point table, room for four rows of 60, plus the 40-point button below it.
constexpr double kListPageHeight = 280;
// An 80-point loading area and four placeholders of 60 (header 40, gap 20): 80 + 240 = 320.
// resetLastIndex compares against this height, so it must match what addFinanceView lays out.
constexpr double kFinanceLoadingHeight = 320;
// 80 for loading, three category placeholders of 70, then the introduction band of 50 and two
// captions of 60: 80 + 210 + 170 = 460. resetLastIndex compares against this one too.
constexpr double kMainLoadingHeight = 460;

// One finance statement: the header texts shown before and after its reply, and its rows in
// display order.
struct Statement {
    const char* title;
    const char* unit;
    const char* placeholderTitle;
    const char* placeholderUnit;
    // How far a statement's reply steps back over the placeholders laid out by the reply before it.
    double stepBack;
    // Row label and reply field name. The field name is looked up exactly as spelled here, so its
    // spelling must follow the reply.
    std::vector<std::pair<const char*, const char*>> items;
};

// The index is not checked; callers pass 0 to 3, the order in which the replies build the page. A
// step back is 60 for each placeholder still below: 180, 120, then 60.
const Statement& statement(int index)
{
    static const Statement statements[4] = {
        { "每股收益", "单位（元）", "每股收益", "单位（元）", 0,
            { { "基本每股收益", "BASICEPS" }, { "每股净资产", "BVPS" }, { "每股经营现金流量净额", "NETCASHFLOWOPERPS" },
                { "稀释每股收益", "DILUTEDEPS" }, { "每股收益摊薄", "EPS" }, { "每股营业收入", "OPERINCOMEPS" },
                { "每股营业总收入", "TOTALOPERINCOMEPS" }, { "每股营业利润", "OPERPROFITPS" }, { "每股息税前利润", "EBITPS" },
                { "每股资本公积", "CAPTITALRESERVEPS" }, { "每股盈余公积", "SURPLUSRESERVEPS" }, { "每股未分配利润", "RETAINEDEARNINGPS" },
                { "每股现金流量净额", "NETCASHFLOWPS" }, { "每股企业自由现金流量", "ENTFCFPS" }, { "每股股东自由现金流量", "SHFCFPS" } } },
        { "财务负债表", "单位（万元）", "财务负责表", "单位（元）", 180,
            { { "货币资金", "MONETARYFUND" }, { "应收账款", "ACCOUNTREC" }, { "预付账款", "ADVANCETOSUPPLIER" },
                { "流动资产合计", "TOTALCURASSET" }, { "固定资产", "FIXEDASSET" }, { "在建工程", "CONSTRUCTIONPROGRESS" },
                { "无形资产", "INTANGIBLEASSET" }, { "非流动资产合计", "TOTALNONCURASSET" }, { "资产总计", "TOTALASSET" },
                { "短期借款", "STBORROWING" }, { "应付账款", "ACCOUNTPAY" }, { "预收账款", "ADVANCEFROMCUSTOMER" },
                { "流动负债合计", "TOTALCURLIAB" }, { "非流动负债合计", "TOTALNONCURLIAB" }, { "负债合计", "TOTALLIAB" },
                { "股本", "SHARECAPITAL" }, { "资本公积金", "CAPTITALRESERVE" }, { "盈余公积金", "SURPLUSRESERVE" },
                { "未分配利润", "RETAINEDEARNING" }, { "归属于上市公司股东权益合计", "SHEQUITYPARENTCOM" } } },
        { "利润表", "单位（万元）", "利润表", "单位（元）", 120,
            { { "营业总收入", "TOTALOPERREVENUE" }, { "营业总成本", "TOTALOPERCOST" }, { "销售费用", "SELLEXPENSE" },
                { "管理费用", "ADMINEXPENSE" }, { "财务费用", "FINACOST" }, { "投资收益", "INVINCOME" }, { "营业利润", "OPERPROFIT" },
                { "利润总额", "TOTALPROFIT" }, { "所得税", "INCOMETAXEXPENSE" }, { "净利润", "NETPROFIT" } } },
        { "现金流量表", "单位（万元）", "现金流量表", "单位（元）", 60,
            { { "经营现金流入", "SUBTOTALCASHINOPER" }, { "经营现金流出", "SUBTOTALCASHOUTOPER" }, { "经营现金流量净额", "NETCASHFLOWOPER" },
                { "投资现金流入", "SUBTOTALCASHININV" }, { "投资现金流出", "SUBTOTALCASHOUTINV" }, { "投资现金流量净额", "NETCASHFLOWINV" },
                { "筹资现金流入", "SBUTOTALCASHINFINA" }, { "筹资现金流出", "SUBTOTALCASHOUTFINA" }, { "筹资现金流量净额", "NETCASHFLOWFINA" } } },
    };
    return statements[index];
}

const char* const kCategories[3] = { "按行业", "按产品", "按地区" };
// What each main-business reply after the first steps back over.
constexpr double kMainStepBack[3] = { 0, 310, 240 };

// A decimal text rounded to `places` as written (half away from zero); nothing when it is not a plain
// decimal number.
std::optional<std::string> roundDecimal(const std::string& text, size_t places)
{
    // Works on the digits as text, because a binary double can hold a value such as 1.005 slightly
    // too low and round it the wrong way.
    size_t i = 0;
    std::string sign;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        sign = text[i] == '-' ? "-" : "", ++i;
    auto dot = text.find('.', i);
    if (dot == std::string::npos)
        return std::nullopt;
    std::string whole = text.substr(i, dot - i);
    std::string fraction = text.substr(dot + 1);
    // A second point, an exponent or a blank fails this test, which sends the caller to its
    // numeric fallback.
    auto digits = [](const std::string& s) { return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }); };
    if (!digits(whole) || !digits(fraction) || fraction.empty())
        return std::nullopt;
    if (whole.empty())
        whole = "0";
    // The first dropped digit alone decides. "12.345" to two places drops the 5, so 1234 becomes
    // 1235 and the result is "12.35".
    bool up = fraction.size() > places && fraction[places] >= '5';
    fraction.resize(places, '0');
    std::string number = whole + fraction;
    // Carries the one leftwards through the nines, across the place of the point, and stops at the
    // first digit that can take it.
    for (size_t k = number.size(); up && k-- > 0;) {
        if (number[k] == '9') {
            number[k] = '0';
        } else {
            ++number[k];
            up = false;
        }
    }
    // A carry left over means that every digit was 9: "9.996" becomes 999, then 000, then 1000,
    // which reads "10.00".
    if (up)
        number.insert(number.begin(), '1');
    whole = number.substr(0, number.size() - places);
    // Drops leading zeros but keeps the last digit, so "007.25" gives "7.25" and "0.50" keeps its
    // zero. The search finds nothing in an all-zero whole part, and the minimum then limits the
    // erase.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    return sign + whole + "." + number.substr(number.size() - places);
}

// Whether a figure reads as nothing: every digit 0, or a text that is no number at all.
bool isZeroFigure(const std::string& text)
{
    bool anyDigit = false;
    for (char c : text) {
        if (c >= '1' && c <= '9')
            return false;
        anyDigit = anyDigit || c == '0';
    }
    // Without any digit the text decides through strtod, which gives 0 for an empty or unreadable
    // text, so such a figure counts as zero too.
    return anyDigit || std::strtod(text.c_str(), nullptr) == 0;
}

UIColor imagePattern(const char* image)
{
    return UIColor::colorWithPatternImage(UIImage::imageNamed(image));
}

} // namespace

// The other constructor builds all pages before the name and code are stored; this works because
// building reads neither of them.
RMQTKF10View::RMQTKF10View(const CGRect& frame, const std::string& stockName, const std::string& stockCode) : RMQTKF10View(frame)
{
    m_name = stockName;
    m_code = stockCode;
}

RMQTKF10View::RMQTKF10View(const CGRect& frame) : UIView(frame)
{
    build();
}

void RMQTKF10View::build()
{
    // The pages take their widths and offsets from the frame given here, so it must already have
    // its final width.
    double w = frame().size.width;
    double h = frame().size.height;
    m_subMenu = F10PageParts::tabBar(w, kTabBarHeight, { "新闻", "公告", "财务", "主营" }, 4, as<SubMenuViewDelegate>());
    addSubview(m_subMenu);
    // Must exist before the four add calls below, since each of them puts its page into it.
    detailsScrollView = F10PageParts::pagingArea(CGRectMake(0, kTabBarHeight, w, h - kTabBarHeight), false, as<UITableViewDelegate>());
    addSubview(detailsScrollView);

    addCompanyNewsView();
    addAnnouncementView();
    addFinanceView();
    addMainBusinessView();
    // Four page widths across; the zero height leaves the area nothing to scroll vertically.
    detailsScrollView->setContentSize(CGSizeMake(4 * w, 0));
}

void RMQTKF10View::addCompanyNewsView()
{
    addListPage(m_newsPage, 0, &RMQTKF10View::showmoreNewsBtnAction);
}

void RMQTKF10View::addAnnouncementView()
{
    addListPage(m_announcementPage, frame().size.width, &RMQTKF10View::showmoreAnnouncementBtnAction);
}

// The page record holds pointers to the public members, so what is created here lands in
// companyNewsView, m_tableViewNews and their announcement counterparts. The action is the handler
// for that page's button.
void RMQTKF10View::addListPage(ListPage& page, double x, void (RMQTKF10View::*action)(UIButton*))
{
    double w = frame().size.width;
    auto& view = *page.page;
    view = F10PageParts::addPage(*detailsScrollView, CGRectMake(x, 0, w, kListPageHeight));
    view->setClipsToBounds(true);

    auto& table = *page.table;
    table = std::make_shared<UITableView>(CGRectMake(0, 0, w, 240), UITableViewStyle::Plain);
    // The list does not scroll by itself: rows past the fourth lie outside its 240 points and are
    // reached through the button.
    table->setScrollEnabled(false);
    table->setSeparatorInset(UIEdgeInsetsZero);
    table->setRowHeight(60);
    table->setDataSource(as<UITableViewDataSource>());
    table->setDelegate(as<UITableViewDelegate>());
    view->addSubview(table);

    auto& button = *page.button;
    button = F10Style::moreButton(CGRectMake(0, 240, w, 40), 246);
    button->addTarget(this, action, UIControlEventTouchUpInside);
    view->addSubview(button);

    // Added last so that it lies over the table and button until fillListPage removes it.
    page.overlay = F10PageParts::showLoading(*view, w, kListPageHeight);
}

void RMQTKF10View::addFinanceView()
{
    double w = frame().size.width;
    financeView = F10PageParts::addPage(*detailsScrollView, CGRectMake(2 * w, 0, w, kFinanceLoadingHeight));
    m_financeOverlay = F10PageParts::showLoading(*financeView, w, 80);
    // Placeholders start below the loading area, at 80, 140, 200 and 260, and end at 320.
    double y = 80;
    for (int i = 0; i < 4; ++i) {
        auto header = std::make_shared<RMQTFinanceDetailCell>(CGRectMake(0, y, w, 40));
        header->setBackgroundColor(F10Style::band());
        header->m_lblTitle()->setText(statement(i).placeholderTitle);
        header->m_lblValue()->setText(statement(i).placeholderUnit);
        // Both views are kept so that a reply can take off its own pair and move the later ones
        // down.
        m_financePlaceholders[i] = { header, F10Style::spaceView(CGRectMake(0, y + 40, w, 20)) };
        financeView->addSubview(header);
        financeView->addSubview(m_financePlaceholders[i].gap);
        y += 60;
    }
}

void RMQTKF10View::addMainBusinessView()
{
    double w = frame().size.width;
    mainBusinessView = F10PageParts::addPage(*detailsScrollView, CGRectMake(3 * w, 0, w, kMainLoadingHeight));
    m_mainOverlay = F10PageParts::showLoading(*mainBusinessView, w, 80);
    double y = 80;
    for (int i = 0; i < 3; ++i) {
        auto title = std::make_shared<RMQTMainBusinessTitleCell>(CGRectMake(0, y, w, 50));
        title->m_lblTitle_up->setText(kCategories[i]);
        m_mainPlaceholders[i] = { title, F10Style::spaceView(CGRectMake(0, y + 50, w, 20)) };
        mainBusinessView->addSubview(title);
        mainBusinessView->addSubview(m_mainPlaceholders[i].gap);
        y += 70;
    }
    // The category placeholders end at 80 + 3 * 70 = 290. The fixed positions from here on, 290,
    // 340 and 400, depend on that sum.
    m_MainYeWu = F10Style::bandLabel(CGRectMake(0, 290, w, 50), "  业务简介");
    m_lblTitlejinyin = F10PageParts::caption(CGRectMake(0, 340, 45, 60), "经营范围", true);
    m_lblTitleProduceName = F10PageParts::caption(CGRectMake(0, 400, 45, 60), "产品名称", true);
    mainBusinessView->addSubview(m_MainYeWu);
    mainBusinessView->addSubview(m_lblTitlejinyin);
    mainBusinessView->addSubview(m_lblTitleProduceName);
}

// Empties the finance and main business pages for another stock. The news and announcement lists
// keep their old rows until the next replies, while their buttons use the new code and name at
// once.
void RMQTKF10View::resetViewWithStockName(const std::string& name, const std::string& code)
{
    m_name = name;
    m_code = code;
    for (auto* page : { &financeView, &mainBusinessView }) {
        // A copy of the list, because removing a view changes the page's own list during the loop.
        auto subviews = (*page)->subviews();
        for (auto& view : subviews)
            view->removeFromSuperview();
    }
    // What was removed is gone for good: later replies only advance their running heights over it.
    m_financeOverlay = {};
    // The references must go together with the views; otherwise a later reply would put the old
    // stock's placeholders back to use.
    m_mainOverlay = {};
    for (auto& placeholder : m_financePlaceholders)
        placeholder = {};
    for (auto& placeholder : m_mainPlaceholders)
        placeholder = {};
    m_MainYeWu.reset();
    m_lblTitlejinyin.reset();
    m_lblTitleProduceName.reset();
}

// The tab bar is switched separately as well, through its own call.
void RMQTKF10View::setViewUserInterfaceEnable(bool enable)
{
    setUserInteractionEnabled(enable);
    m_subMenu->setViewUserInterface(enable);
}

// News and announcements.

void RMQTKF10View::ParseCompanyNewsData(const Sets& sets)
{
    fillListPage(m_newsPage, m_news, sets);
}

void RMQTKF10View::ParseAnnouncementData(const Sets& sets)
{
    fillListPage(m_announcementPage, m_announcements, sets);
}

// Serves first loads and refreshes alike. The kept set is the member that the data source methods
// read, so it has to be replaced before the table reloads.
void RMQTKF10View::fillListPage(ListPage& page, std::shared_ptr<RMQTTCRS>& kept, const Sets& sets)
{
    page.overlay.remove();
    kept = F10PageParts::firstSet(sets);
    auto& table = **page.table;
    auto& button = **page.button;
    double w = frame().size.width;
    table.setFrame(CGRectMake(0, 0, w, 240));
    button.setFrame(CGRectMake(0, 240, w, 40));
    bool rows = F10PageParts::hasRows(kept);
    table.setHidden(!rows);
    button.setHidden(!rows);
    // The empty label is created on the first reply without rows and from then on only shown or
    // hidden, so repeated empty replies do not stack labels.
    if (!rows && !page.emptyLabel) {
        page.emptyLabel = F10Style::emptyListLabel(w);
        (*page.page)->addSubview(page.emptyLabel);
    }
    if (page.emptyLabel)
        page.emptyLabel->setHidden(rows);
    // The page stays 280 high with few rows or none, so the empty label has the same room as a
    // full list.
    F10PageParts::setPageHeight(**page.page, 240 + 40);
    table.reloadData();
}

int RMQTKF10View::numberOfRowsInSection(UITableView& tableView, int)
{
    // Both lists share this data source, so the table's address tells them apart; anything but the
    // news table counts as announcements. No reply yet means no rows.
    auto& set = &tableView == m_tableViewNews.get() ? m_news : m_announcements;
    return set ? set->rowsAffected() : 0;
}

std::shared_ptr<UITableViewCell> RMQTKF10View::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    bool news = &tableView == m_tableViewNews.get();
    auto cell = F10NewsContent::row(tableView, (news ? m_news : m_announcements).get(), indexPath.row, news ? 0 : 1);
    // A cell that already has a selection view keeps it, so a reused cell does not get a new one
    // each time.
    if (!cell->selectedBackgroundView()) {
        auto selection = std::make_shared<UIView>(cell->bounds());
        selection->setBackgroundColor(F10Style::button());
        cell->setSelectedBackgroundView(selection);
    }
    return cell;
}

void RMQTKF10View::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // The selection is cleared before the article opens, and the reload afterwards asks for the
    // rows again.
    tableView.deselectRowAtIndexPath(indexPath, true);
    bool news = &tableView == m_tableViewNews.get();
    F10NewsContent::openArticle(news ? m_news : m_announcements, indexPath.row, news ? 0 : 1);
    tableView.reloadData();
}

// The last argument is the content type, 0 for news and 1 for announcements, as in the row and
// article calls.
void RMQTKF10View::showmoreNewsBtnAction(UIButton*)
{
    F10NewsContent::openList(m_code, m_name, 0);
}

void RMQTKF10View::showmoreAnnouncementBtnAction(UIButton*)
{
    F10NewsContent::openList(m_code, m_name, 1);
}

void RMQTKF10View::Newsreload()
{
    m_tableViewNews->reloadData();
    m_tableViewAnnouncement->reloadData();
}

// Finance.

void RMQTKF10View::ParseFinancesData_ZB(const Sets& sets) { buildFinanceStatement(0, sets); }
// Steps back over placeholders that the per-share statement laid out, so it must come after it;
// the two below depend on their predecessors in the same way.
void RMQTKF10View::ParseFinancesData_FZB(const Sets& sets) { buildFinanceStatement(1, sets); }
void RMQTKF10View::ParseFinancesData_LRB(const Sets& sets) { buildFinanceStatement(2, sets); }
void RMQTKF10View::ParseFinancesData_XJLB(const Sets& sets) { buildFinanceStatement(3, sets); }

// Draws one statement at the running height and puts the waiting placeholders after it. Each reply
// must come once and in order, because the step back is a fixed amount and not measured from the
// page.
void RMQTKF10View::buildFinanceStatement(int index, const Sets& sets)
{
    double w = frame().size.width;
    // A reference to the member, so every addition below carries over to the next reply.
    double& h = fFinanceViewHeight;
    if (index == 0) {
        F10PageParts::dropLoading(m_financeOverlay);
        // A refresh rebuilds the page from the top; only the placeholders still waiting stay.
        std::vector<const UIView*> waiting;
        for (int later = 1; later < 4; ++later)
            waiting.insert(waiting.end(), { m_financePlaceholders[later].view.get(), m_financePlaceholders[later].gap.get() });
        F10Style::clearPageExcept(*financeView, waiting);
        F10PageParts::setPageHeight(*financeView, 0);
        h = 0;
    } else {
        // After the per-share statement the height is 16 rows of 40 plus 180 of placeholders, 820.
        // The balance sheet steps back to 640, draws 21 rows to 1480 and ends at 1600 with two
        // placeholders after it.
        h -= statement(index).stepBack;
    }
    // This statement's own placeholder makes way for the real header, which is drawn at the same
    // place.
    F10PageParts::takeOff(m_financePlaceholders[index].view);
    F10PageParts::takeOff(m_financePlaceholders[index].gap);

    auto row = [&](const std::string& title, const std::string& value, bool header) {
        auto cell = std::make_shared<RMQTFinanceDetailCell>(CGRectMake(0, h, w, 40));
        if (header)
            cell->setBackgroundColor(F10Style::band());
        cell->m_lblTitle()->setText(title);
        cell->m_lblValue()->setText(value);
        financeView->addSubview(cell);
        h += 40;
    };
    const Statement& s = statement(index);
    row(s.title, s.unit, true);
    auto set = F10PageParts::firstSetFromTop(sets);
    for (auto& [title, field] : s.items) {
        std::string text = F10PageParts::fieldText(set, field);
        // The per-share figures are shown as received. The other statements get three decimals:
        // "12.3456" becomes "12.346", and a text that is no number becomes "0.000".
        if (index > 0) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%0.3f", std::strtod(text.c_str(), nullptr));
            text = buffer;
        }
        row(title, text, false);
    }
    // The height advances by 60 for each later statement, even when its placeholder is gone. The
    // next step back relies on that.
    for (int later = index + 1; later < 4; ++later) {
        F10PageParts::placeNext(m_financePlaceholders[later].view, h, 40);
        F10PageParts::placeNext(m_financePlaceholders[later].gap, h, 20);
    }
    // Includes the placeholders, so the page is long enough to show them while their replies are
    // awaited.
    F10PageParts::setPageHeight(*financeView, h);
}

// Main business.

void RMQTKF10View::ParseMainBusinessData_HYFB(const Sets& sets) { buildMainBusinessBlock(0, sets); }
void RMQTKF10View::ParseMainBusinessData_CPFB(const Sets& sets) { buildMainBusinessBlock(1, sets); }
void RMQTKF10View::ParseMainBusinessData_DQFB(const Sets& sets) { buildMainBusinessBlock(2, sets); }

// Keeps whole numbers as they are, and rounds the rest as text where it can.
std::string RMQTKF10View::dealDecimalPointData(const std::string& text)
{
    auto dot = text.find('.');
    // No point, or nothing after it: there are no decimals to round, so "120" and "120." come back
    // unchanged.
    if (dot == std::string::npos || dot + 1 == text.size())
        return text;
    // Counts the characters after the point: "3.5" stays "3.5", "3.456" becomes "3.46".
    size_t places = text.size() - dot - 1 == 1 ? 1 : 2;
    if (auto rounded = roundDecimal(text, places))
        return *rounded;
    // Not a plain decimal (an exponent, say): read as a number, in double precision.
    char buffer[64];
    // "1.5e3" has three characters after its point, so it takes the two-place form and gives
    // "1500.00".
    std::snprintf(buffer, sizeof buffer, places == 1 ? "%.1f" : "%.2f", std::strtod(text.c_str(), nullptr));
    return buffer;
}

// Works like buildFinanceStatement, but a block's height depends on its rows, and the introduction
// band and captions also wait below. Blocks must arrive as 0, 1, 2, with the introduction after
// them.
void RMQTKF10View::buildMainBusinessBlock(int block, const Sets& sets)
{
    double w = frame().size.width;
    double& h = fMainBusinessViewHeight;
    if (block == 0) {
        F10PageParts::dropLoading(m_mainOverlay);
        // The introduction parts belong to the waiting views too; left out, they would be cleared
        // before their own reply arrives.
        std::vector<const UIView*> waiting { m_MainYeWu.get(), m_lblTitlejinyin.get(), m_lblTitleProduceName.get() };
        for (int later = 1; later < 3; ++later)
            waiting.insert(waiting.end(), { m_mainPlaceholders[later].view.get(), m_mainPlaceholders[later].gap.get() });
        F10Style::clearPageExcept(*mainBusinessView, waiting);
        F10PageParts::setPageHeight(*mainBusinessView, 0);
        h = 0;
    } else {
        // Block 0 with three rows ends at 200 and leaves 140 of category placeholders and 170 of
        // introduction below, 510 in all. Block 1 takes off 310 and starts at 200; block 2 has one
        // category less to cross, hence 240.
        h -= kMainStepBack[block];
    }
    F10PageParts::takeOff(m_mainPlaceholders[block].view);
    F10PageParts::takeOff(m_mainPlaceholders[block].gap);

    auto title = std::make_shared<RMQTMainBusinessTitleCell>(CGRectMake(0, h, w, 50));
    title->m_lblTitle_up->setText(kCategories[block]);
    mainBusinessView->addSubview(title);
    h += 50;

    auto set = F10PageParts::firstSet(sets);
    // A missing or empty set still takes its place, with one 40-point line under the title, so the
    // blocks after it line up.
    if (!F10PageParts::hasRows(set)) {
        mainBusinessView->addSubview(F10Style::noRecordLabel(CGRectMake(0, h, w, 40)));
        h += 40;
    } else {
        for (int r = 0; r < set->rowsAffected(); ++r) {
            // The field reads below take their values from the set's current row, so the move has
            // to come first.
            set->moveToIndex(r);
            auto cell = std::make_shared<RMQTMainBusinessCell>(CGRectMake(0, h, w, 50));
            cell->m_lblTitle->setText(F10PageParts::fieldText(set, "BUSSINESSNATURE"));
            auto figure = [&](const char* field) { return dealDecimalPointData(F10PageParts::fieldText(set, field)); };
            // An amount: its font shrinks as the figure grows.
            auto amount = [&](UILabel& label, const char* field) {
                std::string value = figure(field);
                // Tested after rounding, so "0.004", which has become "0.00", shows as "--" as
                // well.
                label.setText(isZeroFigure(value) ? "--" : value);
                // Measured on the shown text, longest case first: "12345678.90" has 11 characters
                // and gets size 9, ten get size 10, nine get size 11, and shorter ones keep the
                // cell's own font.
                size_t length = utf8ToUtf16(label.text()).size();
                if (length > 10)
                    label.setFont(UIFont::systemFontOfSize(9));
                else if (length > 9)
                    label.setFont(UIFont::systemFontOfSize(10));
                else if (length > 8)
                    label.setFont(UIFont::systemFontOfSize(11));
            };
            auto share = [&](UILabel& label, const char* field) {
                std::string value = figure(field);
                label.setText(isZeroFigure(value) ? "--" : "(" + value + " ％)");
            };
            auto ratio = [&](UILabel& label, const char* field) {
                std::string value = figure(field);
                // Leaving here keeps the cell's own colour for "--". It also catches an empty
                // text, so the first character read below exists.
                if (isZeroFigure(value)) {
                    label.setText("--");
                    return;
                }
                label.setText(value + "％");
                // The sign in the text picks the colour: "-1.25" is green, any other nonzero
                // figure red.
                label.setTextColor(imagePattern(value[0] == '-' ? "stocklist_bg_green.png" : "stocklist_bg_red.png"));
            };
            amount(*cell->m_lblTitle1_up, "OPERREVENUE");
            share(*cell->m_lblTitle1_down, "OPERREVENUETOTOR");
            amount(*cell->m_lblTitle2_up, "OPERCOST");
            share(*cell->m_lblTitle2_down, "OPERCOSTTOTOC");
            ratio(*cell->m_lblTitle3, "OPERPROFITTOTOP");
            ratio(*cell->m_lblTitle4, "MAINOPERGROSSRATIO");
            mainBusinessView->addSubview(cell);
            h += 50;
        }
    }
    for (int later = block + 1; later < 3; ++later) {
        F10PageParts::placeNext(m_mainPlaceholders[later].view, h, 50);
        F10PageParts::placeNext(m_mainPlaceholders[later].gap, h, 20);
    }
    // The band and captions advance the height by 170, also when they are gone.
    // ParseMainBusinessData_YWJS takes off exactly this amount.
    F10PageParts::placeNext(m_MainYeWu, h, 50);
    F10PageParts::placeNext(m_lblTitlejinyin, h, 60);
    F10PageParts::placeNext(m_lblTitleProduceName, h, 60);
    F10PageParts::setPageHeight(*mainBusinessView, h);
}

// Ends the main business chain by replacing the introduction placeholders with the real texts. It
// has no reset of its own, so a repeat needs the whole chain again, from the first block.
void RMQTKF10View::ParseMainBusinessData_YWJS(const Sets& sets)
{
    double w = frame().size.width;
    double& h = fMainBusinessViewHeight;
    F10PageParts::takeOff(m_MainYeWu);
    F10PageParts::takeOff(m_lblTitlejinyin);
    F10PageParts::takeOff(m_lblTitleProduceName);
    // The band of 50 and two captions of 60 laid out by the block before.
    h -= 170;
    mainBusinessView->addSubview(F10Style::bandLabel(CGRectMake(0, h, w, 50), "  业务简介"));
    h += 50;

    auto set = F10PageParts::firstSet(sets);
    if (!F10PageParts::hasRows(set)) {
        mainBusinessView->addSubview(F10Style::noRecordLabel(CGRectMake(0, h, w, 40)));
        h += 40;
        // Set before leaving early, or the page would keep the height that still counted the
        // placeholders.
        F10PageParts::setPageHeight(*mainBusinessView, h);
        return;
    }
    // The introduction is read from the first row alone.
    set->moveToIndex(0);
    // Each text block is at least 60 points high, its caption as high as its text.
    auto block = [&](const char* title, const char* field, double width, bool clips) {
        std::string text = F10PageParts::fieldText(set, field);
        F10PageParts::addCaptionedText(*mainBusinessView, h, { 0, 45, 35, width, 60, true, clips }, title, text);
    };
    block("经营范围", "COREBUSINESSSCOPE", w - 40, false);
    auto line = std::make_shared<UIView>(CGRectMake(0, h, w, 1));
    line->setBackgroundColor(UIColor::grayColor());
    mainBusinessView->addSubview(line);
    // Moves the second text below the one-point line.
    h += 1;
    block("产品名称", "COREPRODUCT", 280, true);
    F10PageParts::setPageHeight(*mainBusinessView, h);
}

// Bringing a page to the front.

double RMQTKF10View::pageHeight(int64_t index) const
{
    // Pointers to the members, so the heights are read from the current pages. An index outside 0
    // to 3 gives 0.
    const std::shared_ptr<UIView>* pages[4] = { &companyNewsView, &announcementView, &financeView, &mainBusinessView };
    return index >= 0 && index < 4 ? (*pages[index])->frame().size.height : 0;
}

// Handles a tab chosen in the bar. The page is moved into view first, then the delegate is asked
// to load it, and after that the view is fitted to the page's height.
void RMQTKF10View::selectedMenu(RMQTSubMenuView&, int index)
{
    detailsScrollView->setContentOffset(CGPointMake(index * frame().size.width, 0));
    // Set directly and not through resetLastIndex, so a tapped tab does not raise the scroll flag;
    // loading is requested by the delegate call below.
    lastIndex = index;
    auto target = delegate();
    if (target)
        target->NewButtonClickResponse(index);
    adjustViewByMenuIndex(index);
    // Skipped when the choice came through setClickAtIndex, which keeps the two tab bars from
    // answering each other.
    if (target && !m_flagBiaoJIForTab)
        target->resetF10TabSelected(index);
    if (target)
        target->resetKlineIndex(index);
    // The mark covers one selection; left set, it would silence the next real tap.
    m_flagBiaoJIForTab = false;
}

// Selects a tab on behalf of the delegate's side. The mark must be set before the bar is told,
// because selectedMenu reads it.
void RMQTKF10View::setClickAtIndex(int64_t index)
{
    m_flagBiaoJIForTab = true;
    m_subMenu->setClickButtonIndex(int(index));
}

void RMQTKF10View::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    // The view is also the delegate of its two tables, so events from other scroll views are
    // ignored here.
    if (&scrollView != detailsScrollView.get())
        return;
    int index = F10PageParts::pageInFront(scrollView);
    m_subMenu->setMenuHighLightIndex(index);
    // Comes before the delegate calls, so the flag it may save is already there when they run, and
    // while lastIndex still names the page left behind.
    resetLastIndex(index);
    adjustViewByMenuIndex(index);
    if (auto target = delegate()) {
        target->NewButtonClickResponse(index);
        target->resetF10TabSelected(index);
        target->resetKlineIndex(index);
    }
}

// Call this after a reply has changed the front page's height. A 280-point news page gives a view
// height of 318 with the tab bar.
void RMQTKF10View::adjustViewByMenuIndex(int64_t index)
{
    // An index outside the four pages is passed on as no height at all, not as a height of 0. The
    // delegate is told in either case.
    auto front = index >= 0 && index < 4 ? std::optional(pageHeight(index)) : std::nullopt;
    F10PageParts::fitToPage(*this, *detailsScrollView, kTabBarHeight, front);
    if (auto target = delegate())
        target->adjustF10ViewAction();
}

void RMQTKF10View::resetLastIndex(int64_t index)
{
    // A page still at its loading height is taken as waiting for data. The first finance reply,
    // for example, moves that page from 320 to 820.
    bool loading = (index == 2 && pageHeight(2) == kFinanceLoadingHeight) || (index == 3 && pageHeight(3) == kMainLoadingHeight);
    // Settling back on the same page after a short drag raises no flag.
    if (index != lastIndex && loading) {
        // The detail screen reads this while it scrolls, to load the page the user swiped to.
        KAVUserDefoult::standerDefoult().setBool(true, "kline_F10_scroll");
        saveUserData();
    }
    lastIndex = index;
}
