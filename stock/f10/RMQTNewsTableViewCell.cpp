/*
 * Builds a list row with the title above and the source and date sharing the line below, all empty
 * until the owner sets them.
 */
#include "stock/f10/RMQTNewsTableViewCell.h"

#include "platform/ui/UILabel.h"
#include "stock/f10/F10Style.h"

RMQTNewsTableViewCell::RMQTNewsTableViewCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier)
{
    double s = F10Style::screenWidth();
    lblTitle = F10Style::label(CGRectMake(10, 8, s - 20, 30), "", F10Style::text(), UIFont::systemFontOfSize(16));
    lblFrom = F10Style::label(CGRectMake(10, 37, s / 2 - 10, 20), "", F10Style::secondaryText(), UIFont::systemFontOfSize(14));
    // At 320 points the source spans 10 to 160 and the date 160 to 310.
    lblPublicDate = F10Style::label(CGRectMake(s / 2, 37, s / 2 - 10, 20), "", F10Style::secondaryText(), UIFont::systemFontOfSize(14), NSTextAlignmentRight);
    addSubview(lblTitle);
    addSubview(lblFrom);
    addSubview(lblPublicDate);
}
