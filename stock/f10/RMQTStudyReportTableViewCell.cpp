/*
 * Builds a list row with the title above and, at the right of the line below, the date followed by
 * the rating, all empty at first.
 */
#include "stock/f10/RMQTStudyReportTableViewCell.h"

#include "platform/ui/UILabel.h"
#include "stock/f10/F10Style.h"

RMQTStudyReportTableViewCell::RMQTStudyReportTableViewCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier)
{
    double s = F10Style::screenWidth();
    lblTitle = F10Style::label(CGRectMake(10, 8, s - 20, 30), "", F10Style::text(), UIFont::systemFontOfSize(18));
    lblFrom = F10Style::label(CGRectMake(s - 80, 37, 60, 20), "", F10Style::secondaryText(), UIFont::systemFontOfSize(14), NSTextAlignmentRight);
    // At 320 points the date spans 160 to 240 and lblFrom 240 to 300.
    lblPublicDate = F10Style::label(CGRectMake(s - 160, 37, 80, 20), "", F10Style::secondaryText(), UIFont::systemFontOfSize(14), NSTextAlignmentRight);
    addSubview(lblTitle);
    addSubview(lblFrom);
    addSubview(lblPublicDate);
}
