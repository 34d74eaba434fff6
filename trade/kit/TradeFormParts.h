#pragma once
// The pieces the trade forms and query bars share: the chooser box (the "input1" field with the pull-down
// arrow, a label and an invisible button over it) and the list picker it opens in a pull-down slot, the
// right-aligned row label, the grey "重 置" and red "确 定" buttons under a form, the grey label and the
// date button of a query bar, the trade log-out button of the navigation bar, and putting the keyboard
// away from whichever field has it. Main thread only.
#include "platform/graphics/Geometry.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"

#include "platform/foundation/Bytes.h"

#include "platform/foundation/Value.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class KAVViewControllers;
class RMQTTCRS;
class UIButton;
class UILabel;
class UIPickerView;
class UITableView;
class UIView;

struct TradeChooserBox {
    std::shared_ptr<UIView> view;
    std::shared_ptr<UILabel> label;
    // Covers the box; the form adds its action.
    std::shared_ptr<UIButton> button;
};

// The box at the frame; its label inset 5 points, left-aligned.
TradeChooserBox makeTradeChooserBox(const CGRect& frame, const UIColor& textColor, const UIFont& font);
// Opens the form's pull-down slot with its list picker, made on first use (one column, the form answering
// for it), after the keyboard has gone; no row is preselected.
void openListPullDown(KAVViewControllers& form, std::shared_ptr<UIPickerView>& picker, int slot);
// A row's name: right-aligned in the default font, shrunk when it would not fit.
std::shared_ptr<UILabel> makeTradeRowLabel(const std::string& text, const CGRect& frame);
// "重 置" on the grey picture or "确 定" on the red one.
std::shared_ptr<UIButton> makeTradeFormButton(const std::string& title, const CGRect& frame, bool confirming);
// A query bar's grey caption ("始", "止", "查询银行").
std::shared_ptr<UILabel> makeQueryBarLabel(const std::string& text, const CGRect& frame);
// A query bar's date: grey text of the system font 18 on white.
std::shared_ptr<UIButton> makeQueryDateButton(const std::string& date, const CGRect& frame);
// The date bar of the range lists: "始", the start date (tag 100), "止", the end date (tag 101) and the red
// "查询", on a light grey bar 40 high at the frame; the screen adds the actions.
struct QueryDateBar {
    std::shared_ptr<UIView> bar;
    std::shared_ptr<UIButton> start;
    std::shared_ptr<UIButton> stop;
    std::shared_ptr<UIButton> query;
};
QueryDateBar makeQueryDateBar(const CGRect& frame, const std::string& start, const std::string& stop);
// The text with every `character` taken out (dates sent without their separators).
std::string textWithout(std::string text, char character);
// The voting screens' "查询" item (white, system font 15, right-aligned) that opens the votes already cast.
std::shared_ptr<UIButton> putVoteQueryButton(KAVViewControllers& screen);
// Pushes the votes already cast on the main stack.
void openVoteQuery();
// The first record set of an answer; null after an alert: `undecodable` when no set can be read, the
// set's own message when it is an error set.
std::shared_ptr<RMQTTCRS> firstAnswerSet(const Bytes& data, const char* undecodable);
// The fields of the set among `names`, in field order, each with the key its rows use: the name or the
// description, as `byDescription` tells for that name.
std::vector<std::pair<int64_t, std::string>> votePickedFields(RMQTTCRS& set, std::initializer_list<const char*> names,
    const std::function<bool(const std::string&)>& byDescription);
// One dictionary per record of the set (picked field key -> text), skipping records `skip` refuses; the
// set is left on its first record.
std::vector<ValueDictionary> voteFieldRows(RMQTTCRS& set, const std::vector<std::pair<int64_t, std::string>>& fields,
    const std::function<bool(RMQTTCRS&)>& skip = {});
// The voting screens' plain list without separators, the screen its data source and delegate, added to its view.
std::shared_ptr<UITableView> addVoteListTable(KAVViewControllers& screen, const CGRect& frame);
// The keyboard goes away, whichever field of the application has it.
void resignKeyboardEverywhere();
