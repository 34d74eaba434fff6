#pragma once
// What the date-range bars of the trade lists share: the date panel opened on the date a button shows,
// and the query button's rest after a query. Main thread only.
#include <string>

class KAVViewControllers;
class UIButton;

// Opens the screen's date panel of the slot (1 or 2) in date mode, locale zh_CN, on the date the text
// holds in the format (a panel opened before keeps its picker and moves it there); `lift` raises the panel.
void openTradeDatePanel(KAVViewControllers& screen, int slot, const std::string& text, const char* format, double lift);
// The button takes no touches for the seconds (one query at a time).
void restQueryButton(UIButton* button, double seconds);
