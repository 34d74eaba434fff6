#pragma once
// What the date-range bars of the trade lists share: the date panel opened on the date a button shows,
// the one check a range passes before it is queried, and the query button's rest after a query. Main
// thread only.
#include <string>

class KAVViewControllers;
class NSDate;
class UIButton;

// Whether the range may be queried: a start after the end is told ("起始日期不能大于截止日期", title
// "系统提示") instead of asking for a list that must come back empty.
bool checkQueryDateRange(const NSDate& start, const NSDate& end);
// The same for dates as the bar shows them in the format; a text that reads as no date is left to the server.
bool checkQueryDateRange(const std::string& start, const std::string& end, const char* format);

// Opens the screen's date panel of the slot (1 or 2) in date mode, locale zh_CN, on the date the text
// holds in the format (a panel opened before keeps its picker and moves it there); `lift` raises the panel.
void openTradeDatePanel(KAVViewControllers& screen, int slot, const std::string& text, const char* format, double lift);
// The button takes no touches for the seconds (one query at a time).
void restQueryButton(UIButton* button, double seconds);
