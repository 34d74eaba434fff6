#pragma once
// Building blocks of the credit forms' set-up: the plain form table, the "取消" / "确定" pair at the foot of
// the return and repayment forms, the stock a list hands to the form it opens, and the reading of the
// stock information answer the return forms share. Main thread only.
#include "platform/graphics/Geometry.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/UIButton.h"

#include <memory>
#include <string>
#include <utility>

class KAVMessage;
class KAVTCRS;
class KAVStock;
class KAVViewControllers;
class RMQTCustomLabel;
class UILabel;
class UITableView;
class UITableViewDataSource;
class UITableViewDelegate;
class UIView;

namespace KAVRZRQForm {

// Every request of the form encrypted, no compressed answers, the trade time-out box shown at once, and
// white backgrounds.
void prepareScreen(KAVViewControllers& screen);

// A read-only value box with a 5-point inset, and a plain clear label, both in the application font.
std::shared_ptr<RMQTCustomLabel> valueLabel(CGRect frame);
std::shared_ptr<UILabel> textLabel(CGRect frame, const std::string& text = {}, NSTextAlignment alignment = NSTextAlignmentLeft);

// A plain table without separators (zero separator insets) in the content view.
std::shared_ptr<UITableView> addTable(UIView& content, CGRect frame, std::weak_ptr<UITableViewDelegate> delegate,
    std::weak_ptr<UITableViewDataSource> dataSource);

// The two 45-point buttons, "取消" (grey) and "确定" (red), each (width - 50) / 2 wide, the first at x 20 and
// the second 10 points to its right, bold system font 20.
std::pair<std::shared_ptr<UIButton>, std::shared_ptr<UIButton>> footButtons(double top, double width);
template <typename Screen>
void addFootButtons(Screen* screen, UIView& content, double top, double width, void (Screen::*cancel)(UIButton*),
    void (Screen::*confirm)(UIButton*))
{
    auto [left, right] = footButtons(top, width);
    left->addTarget(screen, cancel, UIControlEventTouchUpInside);
    right->addTarget(screen, confirm, UIControlEventTouchUpInside);
    content.addSubview(left);
    content.addSubview(right);
}

// The return forms' layout: the form table over the content view but its last 100 points, and the foot
// buttons 20 points above its bottom.
template <typename Screen>
std::shared_ptr<UITableView> addTableWithFootButtons(Screen* screen, UIView& content, double width, void (Screen::*cancel)(UIButton*),
    void (Screen::*confirm)(UIButton*))
{
    CGRect frame = content.frame();
    frame.size.height -= 100;
    auto table = addTable(content, frame, screen->template sharedAs<UITableViewDelegate>(), screen->template sharedAs<UITableViewDataSource>());
    addFootButtons(screen, content, content.bounds().size.height - 20 - 45, width, cancel, confirm);
    return table;
}

// The stock information answer of the return forms (500/4): its "stkname" and "num" go to the name and
// maximum labels; answers its "market". When a credit account of that market is stored, its account part
// becomes `accountPart` and its label the account label's text.
std::string readStockInformation(KAVTCRS& set, UILabel& name, UILabel& maximum, std::string& accountPart, UILabel& account);

// The stock of a type-1 message (a list's row); null for anything else.
std::shared_ptr<KAVStock> openingStock(const std::shared_ptr<KAVMessage>& message);

}
