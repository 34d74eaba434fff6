// The F10 rows: label geometry follows the screen width (320 and 375) whatever the row's own width, and
// separators follow the row's own width and height.
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "stock/f10/F10Style.h"
#include "stock/f10/RMQTCompGGIntroduceCell.h"
#include "stock/f10/RMQTCompIntroduceCell.h"
#include "stock/f10/RMQTDiagnoseViewCell.h"
#include "stock/f10/RMQTFinanceDetailCell.h"
#include "stock/f10/RMQTMainBusinessCell.h"
#include "stock/f10/RMQTMainBusinessTitleCell.h"
#include "stock/f10/RMQTNewsTableViewCell.h"
#include "stock/f10/RMQTStudyReportTableViewCell.h"

#include <gtest/gtest.h>

namespace {

// The test parameter is the screen width. The rows are built inside the tests, so they find the
// screen size that SetUp has already set.
class F10RowsTest : public ::testing::TestWithParam<double> {
protected:
    // The screen is one shared object, so its size must be in place before a row computes its
    // labels. Width 320 goes with height 568, and 375 with 667.
    void SetUp() override { UIScreen::mainScreen().setSize(CGSizeMake(GetParam(), GetParam() == 320 ? 568 : 667)); }
    // Puts the shared screen back, or the last width would leak into tests that run later in the
    // same process.
    void TearDown() override { UIScreen::resetForTesting(); }
    double s() const { return GetParam(); }
};

// Compares with a tolerance because some widths are divisions without an exact result, such as 355
// / 3 in the executive row at width 375.
void expectFrame(const UIView& view, CGRect expected)
{
    CGRect f = view.frame();
    EXPECT_NEAR(f.origin.x, expected.origin.x, 1e-9);
    EXPECT_NEAR(f.origin.y, expected.origin.y, 1e-9);
    EXPECT_NEAR(f.size.width, expected.size.width, 1e-9);
    EXPECT_NEAR(f.size.height, expected.size.height, 1e-9);
}

// The subviews that are not the row's labels: its separators and bands.
std::vector<CGRect> lines(const UIView& row)
{
    // Frames come out in subview order, so the expected vectors below depend on the order in which
    // a row adds its separators. They are compared exactly, without the tolerance of expectFrame.
    std::vector<CGRect> frames;
    for (auto& view : row.subviews())
        if (!dynamic_cast<UILabel*>(view.get()))
            frames.push_back(view->frame());
    return frames;
}

TEST_P(F10RowsTest, FinanceRowKeepsItsLabelsInATallerRow)
{
    // Created narrower and taller than the screen: labels by the screen, separator by the row.
    RMQTFinanceDetailCell row(CGRectMake(0, 0, 200, 60));
    expectFrame(*row.m_lblTitle(), CGRectMake(10, 5, s() / 2, 30));
    expectFrame(*row.m_lblValue(), CGRectMake(s() / 2 + 20, 5, s() / 2 - 30, 30));
    EXPECT_EQ(row.m_lblTitle()->numberOfLines(), 0);
    EXPECT_EQ(row.m_lblTitle()->lineBreakMode(), NSLineBreakByCharWrapping);
    EXPECT_EQ(lines(row), std::vector<CGRect> { CGRectMake(0, 39, 200, 1) });
}

TEST_P(F10RowsTest, MainBusinessColumns)
{
    // (320 - 40) / 5 is 56 and (375 - 40) / 5 is 67, both whole, so the exact comparison below
    // holds.
    double c = (s() - 40) / 5;
    EXPECT_EQ(c, s() == 320 ? 56 : 67);
    RMQTMainBusinessCell row(CGRectMake(0, 0, s(), 50));
    // The first column is 10 wider than the others and ends at c + 20, where the second begins.
    // The last one ends at 5c + 20, which is 20 short of the screen's right edge: 300 at width
    // 320.
    expectFrame(*row.m_lblTitle, CGRectMake(10, 0, c + 10, 50));
    expectFrame(*row.m_lblTitle1_up, CGRectMake(c + 20, 4, c, 20));
    expectFrame(*row.m_lblTitle1_down, CGRectMake(c + 20, 24, c, 20));
    expectFrame(*row.m_lblTitle2_up, CGRectMake(2 * c + 20, 4, c, 20));
    expectFrame(*row.m_lblTitle2_down, CGRectMake(2 * c + 20, 24, c, 20));
    expectFrame(*row.m_lblTitle3, CGRectMake(3 * c + 20, 10, c, 30));
    expectFrame(*row.m_lblTitle4, CGRectMake(4 * c + 20, 10, c, 30));
    EXPECT_EQ(row.m_lblTitle1_up->textAlignment(), NSTextAlignmentCenter);
    EXPECT_EQ(lines(row), std::vector<CGRect> { CGRectMake(0, 49, s(), 1) });

    RMQTMainBusinessTitleCell title(CGRectMake(0, 0, s(), 50));
    expectFrame(*title.m_lblTitle_up, CGRectMake(10, 4, c + 10, 20));
    std::vector<std::string> texts;
    // The cast is unchecked, so the title row may hold nothing but labels. The texts are compared
    // in the order they were added, and the first is still empty because the row is fresh.
    for (auto& view : title.subviews())
        texts.push_back(static_cast<UILabel&>(*view).text());
    EXPECT_EQ(texts, (std::vector<std::string> { "", "(万元)", "主营", "收入", "主营", "成本", "利润比", "例(%)", "毛利率", "(%)" }));
    EXPECT_EQ(title.subviews().back()->frame(), CGRectMake(4 * c + 20, 24, c, 20));
    EXPECT_EQ(title.backgroundColor(), F10Style::band());
}

TEST_P(F10RowsTest, ListRows)
{
    // These rows are made without a frame, so the screen is the one source of their widths. At 320
    // the date covers 160 to 240 and the source 240 to 300.
    RMQTStudyReportTableViewCell report(UITableViewCellStyle::Default, "Cell");
    expectFrame(*report.lblTitle, CGRectMake(10, 8, s() - 20, 30));
    expectFrame(*report.lblFrom, CGRectMake(s() - 80, 37, 60, 20));
    expectFrame(*report.lblPublicDate, CGRectMake(s() - 160, 37, 80, 20));
    EXPECT_EQ(report.lblTitle->font().pointSize(), 18);
    EXPECT_EQ(report.lblFrom->textColor(), F10Style::secondaryText());

    RMQTNewsTableViewCell news(UITableViewCellStyle::Default, "Cell");
    expectFrame(*news.lblTitle, CGRectMake(10, 8, s() - 20, 30));
    expectFrame(*news.lblFrom, CGRectMake(10, 37, s() / 2 - 10, 20));
    expectFrame(*news.lblPublicDate, CGRectMake(s() / 2, 37, s() / 2 - 10, 20));
    EXPECT_EQ(news.lblTitle->font().pointSize(), 16);
    EXPECT_EQ(news.lblPublicDate->textAlignment(), NSTextAlignmentRight);
}

TEST_P(F10RowsTest, ProfileExecutiveAndDiagnosisRows)
{
    RMQTCompIntroduceCell profile(CGRectMake(0, 0, s(), 41));
    expectFrame(*profile.m_lblTitle, CGRectMake(10, 0, 80, 40));
    // The value keeps its width of 220 on both screens: it ends at 310, which leaves 10 free at
    // width 320 and 65 at width 375.
    expectFrame(*profile.m_lblValue, CGRectMake(90, 0, 220, 40));
    EXPECT_EQ(lines(profile), std::vector<CGRect> { CGRectMake(0, 40, s(), 1) });

    // The four columns take g, g, g / 2 and g / 2, together 3g or the screen less 20. At 320 g is
    // 100.
    double g = (s() - 20) / 3;
    RMQTCompGGIntroduceCell executive(CGRectMake(0, 0, s(), 40));
    expectFrame(*executive.m_lblName, CGRectMake(10, 0, g, 40));
    expectFrame(*executive.m_lblZhiWu, CGRectMake(g + 10, 0, g, 40));
    expectFrame(*executive.m_lblXingBie, CGRectMake(2 * g + 10, 0, g / 2, 40));
    expectFrame(*executive.m_lblXueLi, CGRectMake(2 * g + g / 2 + 10, 0, g / 2, 40));
    EXPECT_EQ(lines(executive), std::vector<CGRect> { CGRectMake(0, 39, s(), 1) });

    RMQTDiagnoseViewCell diagnosis(CGRectMake(0, 0, s(), 50));
    expectFrame(*diagnosis.m_lblTitle, CGRectMake(10, 0, 200, 50));
    // Two half-point lines: one on the top edge and one ending exactly on the bottom edge, 49.5 +
    // 0.5 = 50.
    EXPECT_EQ(lines(diagnosis), (std::vector<CGRect> { CGRectMake(0, 0, s(), 0.5), CGRectMake(0, 49.5, s(), 0.5) }));
}

INSTANTIATE_TEST_SUITE_P(ScreenWidths, F10RowsTest, ::testing::Values(320.0, 375.0));

// Compares the two heights with each other rather than with fixed numbers, so a change of font
// does not break it.
TEST(F10RowHeights, ProfileValueHeightGrowsWithTheText)
{
    double one = RMQTCompIntroduceCell::calculateValueHeight("上海");
    double many = RMQTCompIntroduceCell::calculateValueHeight(std::string(60 * 3, 'x') + " 上海市浦东新区世纪大道一百号上海市浦东新区世纪大道一百号");
    EXPECT_GT(one, 0);
    EXPECT_GT(many, 2 * one);
}

// Characters are counted, not bytes: the last text has 12 characters of three UTF-8 bytes, and ten
// of them, 30 bytes, remain. A shorter text comes back whole.
TEST(F10RowHeights, DatesShowTheirFirstTenCharacters)
{
    EXPECT_EQ(F10Style::dateText("2016-06-14 09:30:00"), "2016-06-14");
    EXPECT_EQ(F10Style::dateText("2016-6-1"), "2016-6-1");
    EXPECT_EQ(F10Style::dateText(""), "");
    EXPECT_EQ(F10Style::dateText("二〇一六年六月十四日上午"), "二〇一六年六月十四日");
}

} // namespace
