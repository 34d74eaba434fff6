/*
 * Three pages lie side by side in a paging area, and each first shows placeholders that the
 * replies replace from the top down. A page keeps its bottom edge in a height field: most research
 * and profile Parse methods subtract the placeholders they replace, draw their rows there and
 * place what still waits below. Those two chains therefore need their order: PJGJ, BJDPJ, SJDPJ,
 * LIST for research and JJ, JJ2, GG for the profile. On the diagnosis page, Like makes a fresh set
 * of items which JBM, JSM and JGRT then fill by index. Tab taps and swipes both end in
 * adjustViewByMenuIndex, which fits the view to the page in front.
 */
#include "stock/f10/RMQTKF10View2.h"

#include "network/RMQTTCRS.h"
#include "platform/foundation/StringUtilities.h"
#include "platform/graphics/NSAttributedString.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITextView.h"
#include "stock/f10/F10NewsContent.h"
#include "stock/f10/F10PageParts.h"
#include "stock/f10/RMQTCompGGIntroduceCell.h"
#include "stock/f10/RMQTCompIntroduceCell.h"
#include "stock/f10/RMQTDiagnoseViewCell.h"
#include "uikit/UITextViewMeasureHeight.h"
#include "uikit/UnderLineLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kFirstProfileTag = 1100;
constexpr int kFirstRatingTag = 1200;
// Runs from buy to sell. kCountFields has the same order, since one column index picks both the
// title and the count under it.
const char* const kRatings[5] = { "买入", "增持", "中性", "减持", "卖出" };
// One entry longer than kProfileFields: the seventh row's text comes from ComProfile in a later
// reply, so it has no field there.
const char* const kProfileItems[7] = { "公司名称", "董秘", "公司电话", "公司邮箱", "公司网址", "公司地址", "公司简介" };
const char* const kProfileFields[6] = { "CHINAME", "SecretaryBD", "TelCode", "EMAIL", "WebSite", "OfficeAddress" };
const char* const kCountFields[5] = { "BUYAGENCYNUM", "INCREASEAGENCYNUM", "NEUTRALAGENCYNUM", "REDUCEAGENCYNUM", "SELLAGENCYNUM" };

// The diagnosis page, top to bottom: a row's title, or nullptr for a text item; headings on the band grey.
struct Item {
    const char* title;
    bool heading;
};
// The constants below hold positions in this table, so adding or removing an entry means
// renumbering kTextItems, kScoreItems and kPerformerItems. A nullptr title also decides the view
// class: such an item becomes a text view, any other a titled row.
const Item kF10Items[19] = { { "市场喜欢程度", false }, { "基本面", true }, { nullptr, false }, { "盈利增长", false }, { "表现最佳", false },
    { "PE估价", false }, { "表现最佳", false }, { "技术面", true }, { nullptr, false }, { "市场表现", false }, { "表现最佳", false },
    { "资金流入", false }, { "表现最佳", false }, { "机构认同", true }, { nullptr, false }, { "分析师情绪", false }, { "表现最佳", false },
    { "持股机构", false }, { "表现最佳", false } };
constexpr int kLikeItem = 0;
// The text items by type, the rows that take stars by score field, and the best-performer rows.
const std::pair<const char*, int> kTextItems[3] = { { "120104", 2 }, { "120102", 8 }, { "120103", 14 } };
// Each score row is followed directly by its best-performer row: 3 by 4, 5 by 6, up to 17 by 18.
const std::pair<const char*, int> kScoreItems[6] = { { "F0101", 3 }, { "F0102", 5 }, { "F0103", 9 }, { "F0104", 11 }, { "F0105", 15 },
    { "F0106", 17 } };
const int kPerformerItems[6] = { 4, 6, 10, 12, 16, 18 };
const char* const kPerformerFields[6] = { "F0111", "F0112", "F0113", "F0114", "F0115", "F0116" };

// The whole-number value of a text, as far as it reads as one (0 when it does not).
int64_t integerValue(const std::string& text)
{
    return std::strtoll(text.c_str(), nullptr, 10);
}

float floatValue(const std::string& text)
{
    // A text that does not start with a number gives 0, so a price without a value shows as 0.00.
    return std::strtof(text.c_str(), nullptr);
}

std::string twoDecimals(float value)
{
    char buffer[64];
    // The largest float needs 39 digits, and with a sign and ".00" that is 43 characters, so the
    // buffer holds any finite value.
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

} // namespace

// The pages are built before the name and code are stored. That works because build() reads
// neither; they are used when the full report list is opened.
RMQTKF10View2::RMQTKF10View2(const CGRect& frame, const std::string& stockName, const std::string& stockCode) : RMQTKF10View2(frame)
{
    m_name = stockName;
    m_code = stockCode;
}

RMQTKF10View2::RMQTKF10View2(const CGRect& frame) : UIView(frame)
{
    build();
}

void RMQTKF10View2::build()
{
    double w = frame().size.width;
    double h = frame().size.height;
    // as<>() makes a pointer that shares the count of the lifetime token, so it can be used here
    // in the constructor, before a shared_ptr to this view exists.
    m_subMenu = F10PageParts::tabBar(w, kTabBarHeight, { "简况", "研报", "诊断" }, 3, as<SubMenuViewDelegate>());
    addSubview(m_subMenu);
    detailsScrollView = F10PageParts::pagingArea(CGRectMake(0, kTabBarHeight, w, h - kTabBarHeight), true, as<UITableViewDelegate>());
    // Three page widths across and no height: the area scrolls sideways only, and the view itself
    // grows to the height of the page in front.
    detailsScrollView->setContentSize(CGSizeMake(3 * w, 0));
    addSubview(detailsScrollView);

    // The order of these calls is not the order of the tabs. Each page sets its own x: the profile
    // 0, research w, diagnosis 2 * w.
    addStudyReportView();
    addCompanyDetailView();
    addDiagnoseView();
}

// Research page.

void RMQTKF10View2::addStudyReportView()
{
    double w = frame().size.width;
    // The first 60 points are left for the quarter titles and five equal columns share the rest.
    // On a screen 375 wide a column is (375 - 60) / 5 = 63, and the last one starts at 60 + 4 * 63
    // = 312 and ends at 375.
    double ratingWidth = (F10Style::screenWidth() - 60) / 5;
    // 323 is the bottom of the reports band placed below at 283 with height 40.
    studyReportView = F10PageParts::addPage(*detailsScrollView, CGRectMake(w, 0, w, 323));
    studyReportView->setClipsToBounds(true);

    // Made once and with no height. ParseStudyReportData_LIST gives it its place and size, and the
    // code that clears the page has to spare it because nothing makes a second one.
    m_tableViewStudyReport = std::make_shared<UITableView>(CGRectMake(0, 0, w, 0), UITableViewStyle::Plain);
    m_tableViewStudyReport->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableViewStudyReport->setScrollEnabled(false);
    m_tableViewStudyReport->setSeparatorInset(UIEdgeInsetsZero);
    m_tableViewStudyReport->setTag(kReportListTag);
    m_tableViewStudyReport->setDataSource(as<UITableViewDataSource>());
    m_tableViewStudyReport->setDelegate(as<UITableViewDelegate>());
    studyReportView->addSubview(m_tableViewStudyReport);

    m_studyOverlay = F10PageParts::showLoading(*studyReportView, w, 80);
    // The placeholders start at 80, under the loading overlay, and stand in the order the finished
    // page will have.
    m_LabelPingJiaGuJia = F10Style::bandLabel(CGRectMake(0, 80, w, 40), "  评价估价");
    m_spaceViewForStudyReport = F10Style::spaceView(CGRectMake(0, 120, w, 40));
    m_studyLine1 = F10Style::line(CGRectMake(0, 160, w, 1), 243);
    for (auto* view : { &m_LabelPingJiaGuJia, &m_spaceViewForStudyReport, &m_studyLine1 })
        studyReportView->addSubview(*view);
    m_ratingTitles.clear();
    for (int i = 0; i < 5; ++i) {
        auto title = countLabel(60 + i * ratingWidth, 161, ratingWidth, kRatings[i]);
        title->setTag(kFirstRatingTag + i);
        m_ratingTitles.push_back(title);
        studyReportView->addSubview(title);
    }
    m_studyLine2 = F10Style::line(CGRectMake(0, 201, w, 1), 243);
    m_stuDylabelBenJi = countLabel(10, 202, 50, "本季");
    m_studyLine3 = F10Style::line(CGRectMake(0, 242, w, 1), 243);
    m_studyLabelShangJI = countLabel(10, 243, 50, "上季");
    m_studyYanJuReport = F10Style::bandLabel(CGRectMake(0, 283, w, 40), "  研究报告");
    for (auto* view : { &m_studyLine2, &m_stuDylabelBenJi, &m_studyLine3, &m_studyLabelShangJI, &m_studyYanJuReport })
        studyReportView->addSubview(*view);
}

std::shared_ptr<UILabel> RMQTKF10View2::countLabel(double x, double y, double width, const std::string& text)
{
    return F10Style::label(CGRectMake(x, y, width, 40), text, F10Style::text(), UIFont::systemFontOfSize(17), NSTextAlignmentCenter);
}

void RMQTKF10View2::ParseStudyReportData_PJGJ(const Sets& sets)
{
    double w = frame().size.width;
    double s = F10Style::screenWidth();
    // A reference to the member, so each addition is kept for the next reply, which works out from
    // it where its own rows begin. The other Parse methods of this page and the profile page do
    // the same.
    double& h = fStudyReportViewHeight;
    F10PageParts::dropLoading(m_studyOverlay);
    F10PageParts::takeOff(m_LabelPingJiaGuJia);
    F10PageParts::takeOff(m_spaceViewForStudyReport);
    F10PageParts::takeOff(m_studyLine1);
    // A refresh rebuilds the page from the top: only the list and the placeholders still waiting stay.
    std::vector<const UIView*> waiting { m_tableViewStudyReport.get(), m_studyLine2.get(), m_stuDylabelBenJi.get(), m_studyLine3.get(),
        m_studyLabelShangJI.get(), m_studyYanJuReport.get() };
    for (auto& title : m_ratingTitles)
        waiting.push_back(title.get());
    // Views drawn by an earlier chain of replies are held by no member, so clearing the page is
    // the way to remove them. The list has to stay because it is created only with the page.
    F10Style::clearPageExcept(*studyReportView, waiting);
    // The clearing has just taken these two off the page, so the pointers to them go as well.
    m_moreReports.reset();
    ratingCursor.reset();
    studyReportView->setFrame(CGRectMake(w, 0, w, 0));
    h = 0;
    studyReportView->addSubview(F10Style::bandLabel(CGRectMake(0, h, w, 40), "  评价估价"));
    h += 40;

    auto set = F10PageParts::firstSetFromTop(sets);
    if (!F10PageParts::hasRows(set)) {
        studyReportView->addSubview(F10Style::noRecordLabel(CGRectMake(0, h, w, 40)));
        h += 40;
    } else {
        // The closing price and the change are rewritten with two decimals, so "12.3" becomes
        // "12.30"; the average target price is shown just as the server sent it.
        std::string p = twoDecimals(floatValue(F10PageParts::fieldText(set, "CLOSINGPRICE")));
        std::string a = F10PageParts::fieldText(set, "AVGPRICE");
        std::string c = twoDecimals(floatValue(F10PageParts::fieldText(set, "PriceChange")));
        TextAttributes plain, red;
        plain.foregroundColor = F10Style::text();
        red.foregroundColor = UIColor::redColor();
        NSAttributedString summary("现价", plain);
        summary.append(NSAttributedString(p, red));
        summary.append(NSAttributedString("元；机构预测平均目标价", plain));
        summary.append(NSAttributedString(a, red));
        summary.append(NSAttributedString("元；目标涨幅空间", plain));
        summary.append(NSAttributedString(c, red));
        summary.append(NSAttributedString(" ％。", plain));
        auto label = F10Style::label(CGRectMake(10, h, s - 20, 70), "", F10Style::text(), UIFont::systemFontOfSize(17));
        // Zero means no limit on the number of lines, so the sentence wraps within the 70 points
        // reserved for it.
        label->setNumberOfLines(0);
        label->setLineBreakMode(NSLineBreakByWordWrapping);
        label->setAttributedText(summary);
        studyReportView->addSubview(label);
        h += 70;
        studyReportView->addSubview(F10Style::line(CGRectMake(0, h, w, 1), 243));
        h += 1;
    }
    // All five titles share one row, so they move to the same h and the 40 is added once, after
    // the loop.
    for (auto& title : m_ratingTitles)
        F10PageParts::moveTo(title, h);
    h += 40;
    F10PageParts::placeNext(m_studyLine2, h, 1);
    F10PageParts::placeNext(m_stuDylabelBenJi, h, 40);
    F10PageParts::placeNext(m_studyLine3, h, 1);
    placeLastQuarterAndReports(h);
}

void RMQTKF10View2::ParseStudyReportData_BJDPJ(const Sets& sets)
{
    double w = frame().size.width;
    double ratingWidth = (F10Style::screenWidth() - 60) / 5;
    double& h = fStudyReportViewHeight;
    h -= 162;
    for (auto& title : m_ratingTitles)
        title->removeFromSuperview();
    m_ratingTitles.clear();
    F10PageParts::takeOff(m_studyLine2);
    F10PageParts::takeOff(m_studyLine3);
    F10PageParts::takeOff(m_stuDylabelBenJi);

    for (int i = 0; i < 5; ++i)
        studyReportView->addSubview(countLabel(60 + i * ratingWidth, h, ratingWidth, kRatings[i]));
    auto set = F10PageParts::firstSetFromTop(sets);
    // 5 is buy, 1 sell; the cursor moves in fixed 50-point steps whatever the screen width.
    float rating = floatValue(F10PageParts::fieldText(set, "COMPOSITERATINGVAL"));
    auto cursor = std::make_shared<UIImageView>(UIImage::imageNamed("cursorarrow.png"));
    // A rating of 5 puts the arrow at 60, 3.4 at (5 - 3.4) * 50 + 60 = 140 and 1 at 260. A text
    // that is not a number counts as 0 and lands at 310. Added after the titles, the arrow is
    // drawn over the top edge of their row.
    cursor->setFrame(CGRectMake((5 - rating) * 50 + 60, h, 9, 5));
    ratingCursor = cursor;
    studyReportView->addSubview(cursor);
    h += 40;
    studyReportView->addSubview(F10Style::line(CGRectMake(0, h, w, 1), 243));
    h += 1;
    addCountsRow(h, "本季", ratingWidth, set);
    // Leaves the last-quarter label and the reports band as the lowest 80 points of the page,
    // which is what the next reply subtracts.
    placeLastQuarterAndReports(h);
}

void RMQTKF10View2::ParseStudyReportData_SJDPJ(const Sets& sets)
{
    double ratingWidth = (F10Style::screenWidth() - 60) / 5;
    double& h = fStudyReportViewHeight;
    // Back over the last-quarter label and the reports band, 40 each, so the counts take the
    // label's place and the band follows them.
    h -= 80;
    F10PageParts::takeOff(m_studyLabelShangJI);
    addCountsRow(h, "上季", ratingWidth + 10, F10PageParts::firstSetFromTop(sets));
    F10PageParts::placeNext(m_studyYanJuReport, h, 40);
    F10PageParts::setPageHeight(*studyReportView, h);
}

// Moves the caller's h on by 41: 40 for the row and 1 for the line. Both quarters use it, so their
// counts stand in the same columns.
void RMQTKF10View2::addCountsRow(double& h, const std::string& title, double titleWidth, const std::shared_ptr<RMQTTCRS>& set)
{
    double ratingWidth = (F10Style::screenWidth() - 60) / 5;
    studyReportView->addSubview(countLabel(10, h, titleWidth, title));
    for (int i = 0; i < 5; ++i)
        studyReportView->addSubview(countLabel(10 + (i + 1) * ratingWidth, h, ratingWidth, F10PageParts::fieldText(set, kCountFields[i])));
    h += 40;
    studyReportView->addSubview(F10Style::line(CGRectMake(0, h, frame().size.width, 1), 243));
    h += 1;
}

void RMQTKF10View2::placeLastQuarterAndReports(double& h)
{
    F10PageParts::placeNext(m_studyLabelShangJI, h, 40);
    F10PageParts::placeNext(m_studyYanJuReport, h, 40);
    F10PageParts::setPageHeight(*studyReportView, h);
}

void RMQTKF10View2::ParseStudyReportData_LIST(const Sets& sets)
{
    double w = frame().size.width;
    double& h = fStudyReportViewHeight;
    // Back over the reports band, which the replies before this one left as the last 40 points.
    h -= 40;
    // Kept in a member because the table asks for its rows, and the user taps them, long after
    // this method has returned.
    m_reports = F10PageParts::firstSet(sets);
    // resetViewWithStockName drops the band and the three replies before this one do not make a
    // new one, so for another stock it is created here.
    if (!m_studyYanJuReport) {
        m_studyYanJuReport = F10Style::bandLabel(CGRectMake(0, h, w, 40), "  研究报告");
        studyReportView->addSubview(m_studyYanJuReport);
    }
    F10PageParts::placeNext(m_studyYanJuReport, h, 40);
    // What an earlier list left below it goes.
    F10PageParts::takeOff(m_moreReports);
    int rows = m_reports ? m_reports->rowsAffected() : 0;
    int shown = std::min(rows, 4);
    m_tableViewStudyReport->setFrame(CGRectMake(0, h, w, 60 * shown));
    h += 60 * shown;
    // Twelve reports show four rows (240 points) and the button, and exactly four also get the
    // button. Two take 120 points with nothing below, and none leaves a 100-point area with the
    // empty-list text.
    if (shown == 4) {
        auto more = F10Style::moreButton(CGRectMake(0, h, w, 40), 243);
        more->addTarget(this, &RMQTKF10View2::showmoreNewsBtnAction, UIControlEventTouchUpInside);
        m_moreReports = more;
        h += 40;
    } else if (rows == 0) {
        m_moreReports = F10Style::spaceView(CGRectMake(0, h, w, 100));
        m_moreReports->addSubview(F10Style::emptyListLabel(w));
        h += 100;
    }
    if (m_moreReports)
        studyReportView->addSubview(m_moreReports);
    F10PageParts::setPageHeight(*studyReportView, h);
    // Comes after m_reports and the frame are set, since reloading makes the table read the row
    // count and cells from the new reply.
    m_tableViewStudyReport->reloadData();
}

int RMQTKF10View2::numberOfRowsInSection(UITableView&, int)
{
    // Gives the full count, not the four shown. The table's frame is at most four rows high and it
    // does not scroll, so later reports are reached through the button.
    return m_reports ? m_reports->rowsAffected() : 0;
}

std::shared_ptr<UITableViewCell> RMQTKF10View2::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    return F10NewsContent::row(tableView, m_reports.get(), indexPath.row, 2);
}

void RMQTKF10View2::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    F10NewsContent::openArticle(m_reports, indexPath.row, 2);
}

void RMQTKF10View2::showmoreNewsBtnAction(UIButton*)
{
    F10NewsContent::openList(m_code, m_name, 2);
}

// Profile page.

void RMQTKF10View2::addCompanyDetailView()
{
    double w = frame().size.width;
    // 510 is the sum of the layout below: 80 for the overlay, 40 for the band, seven rows of 50
    // and 40 for the second band.
    companyDetailView = F10PageParts::addPage(*detailsScrollView, CGRectMake(0, 0, w, 510));
    m_profileOverlay = F10PageParts::showLoading(*companyDetailView, w, 80);
    m_LabelCompanyJianJie = F10Style::bandLabel(CGRectMake(0, 80, w, 40), "  公司简介");
    companyDetailView->addSubview(m_LabelCompanyJianJie);
    for (int i = 0; i < 7; ++i) {
        auto row = std::make_shared<RMQTCompIntroduceCell>(CGRectMake(0, 120 + 50 * i, w, 50));
        row->m_lblTitle->setText(kProfileItems[i]);
        row->setTag(kFirstProfileTag + i);
        companyDetailView->addSubview(row);
        // The other six rows are redrawn with their values by the first profile reply. This one
        // outlives that reply and waits for the introduction, so it needs a pointer.
        if (i == 6)
            m_introductionRow = row;
    }
    m_LabelComPanyGaoGuan = F10Style::bandLabel(CGRectMake(0, 470, w, 40), "  公司高管");
    companyDetailView->addSubview(m_LabelComPanyGaoGuan);
    fCompanyDetailViewHeight = 510;
}

void RMQTKF10View2::ParseCompanyDetailData_JJ(const Sets& sets)
{
    double w = frame().size.width;
    double& h = fCompanyDetailViewHeight;
    F10PageParts::dropLoading(m_profileOverlay);
    // A refresh rebuilds the page from the top; only the placeholders still waiting stay.
    F10Style::clearPageExcept(*companyDetailView, { m_introductionRow.get(), m_LabelComPanyGaoGuan.get() });
    m_LabelCompanyJianJie.reset();
    companyDetailView->setFrame(CGRectMake(0, 0, w, 0));
    h = 0;
    companyDetailView->addSubview(F10Style::bandLabel(CGRectMake(0, h, w, 40), "  公司简介"));
    h += 40;
    auto set = F10PageParts::firstSetFromTop(sets);
    for (int i = 0; i < 6; ++i) {
        // The server's records separate several values with these two characters.
        std::string value = stringByReplacingOccurrencesOfString(F10PageParts::fieldText(set, kProfileFields[i]), "\u00a3\u00aa", ";");
        // The measured text plus 10, but never under 50: a text 20 high gives 30 and so a row of
        // 50, one 58 high gives a row of 68.
        double rowHeight = std::max(double(float(RMQTCompIntroduceCell::calculateValueHeight(value) + 10)), 50.0);
        auto row = std::make_shared<RMQTCompIntroduceCell>(CGRectMake(0, h, w, rowHeight));
        row->m_lblTitle->setText(kProfileItems[i]);
        row->m_lblValue->setText(value);
        companyDetailView->addSubview(row);
        h += rowHeight;
    }
    F10PageParts::placeNext(m_introductionRow, h, 50);
    F10PageParts::placeNext(m_LabelComPanyGaoGuan, h, 40);
    F10PageParts::setPageHeight(*companyDetailView, h);
}

void RMQTKF10View2::ParseCompanyDetailData_JJ2(const Sets& sets)
{
    double w = frame().size.width;
    double& h = fCompanyDetailViewHeight;
    F10PageParts::takeOff(m_introductionRow);
    // Back over the waiting introduction row (50) and the executives band (40), the last two
    // things ParseCompanyDetailData_JJ placed.
    h -= 90;
    std::string introduction = F10PageParts::fieldText(F10PageParts::firstSetFromTop(sets), "ComProfile");
    F10PageParts::addCaptionedText(*companyDetailView, h, { 10, 80, 90, 220, 46, false, true }, "公司简介", introduction);
    companyDetailView->addSubview(F10Style::line(CGRectMake(0, h, w, 1), 243));
    h += 1;
    F10PageParts::placeNext(m_LabelComPanyGaoGuan, h, 40);
    F10PageParts::setPageHeight(*companyDetailView, h);
}

void RMQTKF10View2::ParseCompanyDetailData_GG(const Sets& sets)
{
    double w = frame().size.width;
    double& h = fCompanyDetailViewHeight;
    F10PageParts::takeOff(m_LabelComPanyGaoGuan);
    // The waiting band was the lowest 40 points. It is drawn again at the same place as a lasting
    // part of the page, without a member that points to it.
    h -= 40;
    companyDetailView->addSubview(F10Style::bandLabel(CGRectMake(0, h, w, 40), "  公司高管"));
    h += 40;
    auto set = F10PageParts::firstSetFromTop(sets);
    if (!F10PageParts::hasRows(set)) {
        companyDetailView->addSubview(F10Style::noRecordLabel(CGRectMake(0, h, w, 40)));
        h += 40;
    } else {
        // Draws the column headings as well as the people, so both share one cell layout. It
        // captures h by reference, and each call moves the page's bottom down by 40.
        auto addRow = [&](const std::string& name, const std::string& post, const std::string& gender, const std::string& education) {
            auto row = std::make_shared<RMQTCompGGIntroduceCell>(CGRectMake(0, h, w, 40));
            row->m_lblName->setText(name);
            row->m_lblZhiWu->setText(post);
            row->m_lblXingBie->setText(gender);
            row->m_lblXueLi->setText(education);
            companyDetailView->addSubview(row);
            h += 40;
        };
        addRow("名字", "职务", "性别", "学历");
        for (int r = 0; r < set->rowsAffected(); ++r) {
            // The field reads below take their values from the record the set stands on, so the
            // move has to come first. A field without a value leaves its cell blank.
            set->moveToIndex(r);
            auto text = [&](const char* field) { return set->toStringWithFieldName(field).value_or(""); };
            addRow(text("LEADERNAME"), text("POSITIONNAME"), text("GENDER"), text("EDUCATION"));
        }
    }
    F10PageParts::setPageHeight(*companyDetailView, h);
}

// Diagnosis page.

void RMQTKF10View2::addDiagnoseView()
{
    double w = frame().size.width;
    diagnoseView = F10PageParts::addPage(*detailsScrollView, CGRectMake(2 * w, 0, w, 0));
    m_diagnoseOverlay = F10PageParts::showLoading(*diagnoseView, w, 80);
    // Starts at 80 to leave room for the loading overlay; once the first reply has removed it, the
    // items are laid again from 0.
    layDiagnosisItems(80);
}

// Empties the item list but does not take the old views off the page, so a caller has to clear the
// page first. Nineteen items at 50 points each make 950, or 1030 when y0 is 80.
void RMQTKF10View2::layDiagnosisItems(double y0)
{
    double w = frame().size.width;
    m_items.clear();
    double y = y0;
    for (auto& item : kF10Items) {
        std::shared_ptr<UIView> view;
        if (item.title) {
            auto row = std::make_shared<RMQTDiagnoseViewCell>(CGRectMake(0, y, w, 50));
            row->m_lblTitle->setText(item.title);
            if (item.heading)
                row->setBackgroundColor(F10Style::band());
            view = row;
        } else {
            // Only 20 high although the step is 50; ParseDiagnoselData_JBM later gives it the
            // height of its text and closes up the items below.
            view = F10PageParts::readOnlyText(CGRectMake(0, y, w, 20));
        }
        m_items.push_back(view);
        diagnoseView->addSubview(view);
        y += 50;
    }
    fDiagnoseViewHeight = y;
    F10PageParts::setPageHeight(*diagnoseView, y);
}

void RMQTKF10View2::addStars(UIView& row, int64_t count)
{
    for (int64_t i = 0; i < count; ++i) {
        auto star = std::make_shared<UIImageView>(UIImage::imageNamed("star.png"));
        // Stars are 18 wide with a gap of 8, so the third stands at 120 + 2 * 26 = 172. They are
        // added to whatever the row already holds, so the row should be fresh from
        // layDiagnosisItems.
        star->setFrame(CGRectMake(120 + 26 * double(i), 14, 18, 18));
        row.addSubview(star);
    }
}

void RMQTKF10View2::ParseDiagnoselData_Like(const Sets& sets)
{
    double w = frame().size.width;
    F10PageParts::dropLoading(m_diagnoseOverlay);
    F10Style::clearPageExcept(*diagnoseView, {});
    diagnoseView->setFrame(CGRectMake(2 * w, 0, w, 0));
    // Replaces all items, and with them any texts, stars and links set before. That is why this
    // reply has to come ahead of the other three.
    layDiagnosisItems(0);
    auto set = F10PageParts::firstSetFromTop(sets);
    int64_t stars = integerValue(F10PageParts::fieldText(set, "star"));
    if (F10PageParts::hasRows(set) && stars >= 1)
        addStars(*m_items[kLikeItem], stars);
}

void RMQTKF10View2::ParseDiagnoselData_JBM(const Sets& sets)
{
    auto set = F10PageParts::firstSetFromTop(sets);
    if (!F10PageParts::hasRows(set))
        return;
    // The records may come in any order: Ftype decides which text item gets the content, and a
    // type not in kTextItems is passed over.
    for (int r = 0; r < set->rowsAffected(); ++r) {
        set->moveToIndex(r);
        std::string type = set->toStringWithFieldName("Ftype").value_or("");
        for (auto& [textType, item] : kTextItems)
            if (type == textType)
                std::static_pointer_cast<UITextView>(m_items[item])->setText(set->toStringWithFieldName("Fcontent").value_or(""));
    }
    // Each text item takes the height its text needs; from the first text on, every item follows the one
    // above it.
    double measured = 0;
    // Has to run from the top down, because each item is placed from the frame the one above it
    // has just been given.
    for (size_t i = 0; i < m_items.size(); ++i) {
        auto& item = *m_items[i];
        CGRect frame = item.frame();
        if (i > size_t(kTextItems[0].second)) {
            CGRect previous = m_items[i - 1]->frame();
            frame.origin.y = previous.origin.y + previous.size.height;
        }
        if (auto text = dynamic_cast<UITextView*>(&item)) {
            frame.size.height = fittingHeightOfUITextView(*text);
            measured += frame.size.height;
        }
        item.setFrame(frame);
    }
    // The 16 titled rows take 16 * 50 = 800 and the three texts their measured heights: texts of
    // 60, 40 and 80 give a page of 980.
    fDiagnoseViewHeight = 800 + measured;
    F10PageParts::setPageHeight(*diagnoseView, fDiagnoseViewHeight);
}

void RMQTKF10View2::ParseDiagnoselData_JSM(const Sets& sets)
{
    auto set = F10PageParts::firstSetFromTop(sets);
    if (!F10PageParts::hasRows(set))
        return;
    m_bxzjArray.clear();
    for (int i = 0; i < 6; ++i) {
        // Stored even when it cannot be opened, so that position i in the array stays the same
        // performer as position i in kPerformerItems.
        m_bxzjArray.push_back(componentsSeparatedByString(F10PageParts::fieldText(set, kPerformerFields[i]), "|"));
        // Good only within this pass, since the next push_back may move the array's elements.
        auto& entry = m_bxzjArray.back();
        auto& row = *m_items[kPerformerItems[i]];
        // Only an entry that names a code and a market opens a stock; any other shows its name alone.
        if (performer(entry)) {
            auto link = std::make_shared<UnderLineLabel>();
            link->setBackgroundColor(UIColor::clearColor());
            link->setTextColor(UIColor::rgb255(135, 167, 209));
            link->setShouldUnderline(true);
            link->setText(entry[0], CGPointMake(120, 25));
            // labelClicked uses the sender's tag as an index into m_bxzjArray, so a link and its
            // entry have to share the number i.
            link->addTarget(UIControl::Action(this, &RMQTKF10View2::labelClicked), i);
            row.addSubview(link);
        } else if (!entry.empty() && !entry[0].empty()) {
            auto name = F10Style::label(CGRectZero, entry[0], F10Style::text(), UIFont::systemFontOfSize(17));
            // The label starts with no size, so it is fitted to its text before it is centred; the
            // other way round the centre would shift.
            name->sizeToFit();
            name->setCenter(CGPointMake(120, 25));
            row.addSubview(name);
        }
    }
}

void RMQTKF10View2::ParseDiagnoselData_JGRT(const Sets& sets)
{
    auto set = F10PageParts::firstSetFromTop(sets);
    if (!F10PageParts::hasRows(set))
        return;
    for (auto& [field, item] : kScoreItems) {
        // Zero, a negative number or a text that is not a number leaves the row without stars.
        int64_t stars = integerValue(F10PageParts::fieldText(set, field));
        if (stars > 0)
            addStars(*m_items[item], stars);
    }
}

std::optional<RMQTKF10View2::Performer> RMQTKF10View2::performer(const std::vector<std::string>& entry)
{
    if (entry.size() < 2 || entry[0].empty())
        return std::nullopt;
    // The second part holds code and market joined by a dot: "000123.2" gives code "000123" and
    // market 2. The code stays text, which keeps its leading zeros. "000123" and ".2" give
    // nothing, while "000123." is accepted with market 0.
    auto dot = entry[1].find('.');
    if (dot == std::string::npos || dot == 0)
        return std::nullopt;
    return Performer { entry[0], entry[1].substr(0, dot), integerValue(entry[1].substr(dot + 1)) };
}

void RMQTKF10View2::labelClicked(UIControl* sender)
{
    // The tag is checked against the array as it is now, because a newer reply may have rebuilt it
    // since the link was made.
    if (!sender || sender->tag() < 0 || size_t(sender->tag()) >= m_bxzjArray.size())
        return;
    auto chosen = performer(m_bxzjArray[size_t(sender->tag())]);
    if (!chosen)
        return;
    if (auto target = delegate())
        target->jumpToKLineControllerWithStockCode(chosen->code, chosen->name, chosen->market);
}

// Another stock.

void RMQTKF10View2::resetViewWithStockName(const std::string& name, const std::string& code)
{
    m_name = name;
    m_code = code;
    F10Style::clearPageExcept(*companyDetailView, {});
    F10Style::clearPageExcept(*diagnoseView, {});
    // The list view is spared because it is created only once, with the page.
    F10Style::clearPageExcept(*studyReportView, { m_tableViewStudyReport.get() });
    m_studyOverlay = {};
    m_profileOverlay = {};
    m_diagnoseOverlay = {};
    // These views have just left their pages. A pointer kept here would make the next replies
    // treat its view as a placeholder that still waits.
    for (auto* view : { &m_LabelPingJiaGuJia, &m_spaceViewForStudyReport, &m_stuDylabelBenJi, &m_studyLabelShangJI, &m_studyLine1,
             &m_studyLine2, &m_studyLine3, &m_studyYanJuReport, &m_moreReports, &m_LabelCompanyJianJie, &m_LabelComPanyGaoGuan,
             &m_introductionRow })
        view->reset();
    m_ratingTitles.clear();
    ratingCursor.reset();
    // The diagnosis replies reach the items by index, so a full set has to exist again. The other
    // two pages stay empty until their first reply, which also starts their height from 0.
    layDiagnosisItems(0);
}

void RMQTKF10View2::setViewUserInterfaceEnable(bool enable)
{
    setUserInteractionEnabled(enable);
    m_subMenu->setViewUserInterface(enable);
}

// Bringing a page to the front.

double RMQTKF10View2::pageHeight(int64_t index) const
{
    // In tab order, which is not the order in which the pages are created.
    const std::shared_ptr<UIView>* pages[3] = { &companyDetailView, &studyReportView, &diagnoseView };
    return index >= 0 && index < 3 ? (*pages[index])->frame().size.height : 0;
}

void RMQTKF10View2::selectedMenu(RMQTSubMenuView&, int index)
{
    detailsScrollView->setContentOffset(CGPointMake(index * frame().size.width, 0));
    // Locked once and held to the end, so the delegate stays alive through all the calls below.
    auto target = delegate();
    if (target)
        target->NewButtonClickResponse2(index);
    // Comes after the delegate has been told of the page, so a height that changes during that
    // call is already taken into account.
    adjustViewByMenuIndex(index);
    // The flag covers one selection. After setClickAtIndex has raised it, the tab is not reported
    // back for mirroring, and the line below lowers it again even when no delegate is set.
    if (target && !m_flagBiaoJIForTab)
        target->resetF10TabSelected2(index);
    m_flagBiaoJIForTab = false;
    if (target)
        target->resetKlineIndex2(index + 4);
}

void RMQTKF10View2::setClickAtIndex(int64_t index)
{
    // Raised before the bar is told, so that a selectedMenu call made from within
    // setClickButtonIndex already sees it.
    m_flagBiaoJIForTab = true;
    m_subMenu->setClickButtonIndex(int(index));
}

void RMQTKF10View2::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    // This view is the delegate of the report list too, and a table is also a scroll view; only
    // the paging area may change the tab.
    if (&scrollView != detailsScrollView.get())
        return;
    int index = F10PageParts::pageInFront(scrollView);
    // The page has already moved, so the bar is only brought into line. The steps after it are
    // those of selectedMenu, without the scrolling and without the flag.
    m_subMenu->setMenuHighLightIndex(index);
    auto target = delegate();
    if (target)
        target->NewButtonClickResponse2(index);
    adjustViewByMenuIndex(index);
    if (target) {
        target->resetF10TabSelected2(index);
        target->resetKlineIndex2(index + 4);
    }
}

void RMQTKF10View2::adjustViewByMenuIndex(int64_t index)
{
    // An index outside 0 to 2 is passed on as no height at all, because pageHeight would return 0
    // for it, which could be taken for an empty page. The delegate is told in either case.
    auto front = index >= 0 && index < 3 ? std::optional(pageHeight(index)) : std::nullopt;
    F10PageParts::fitToPage(*this, *detailsScrollView, kTabBarHeight, front);
    if (auto target = delegate())
        target->adjustF10View2Action();
}
