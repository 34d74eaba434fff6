/*
 * Builds the small views that forms, query bars and voting screens are put together from, and
 * turns a decoded answer into table rows. For an answer, firstAnswerSet yields one record set or
 * shows an alert, votePickedFields pairs field indexes of a set with row keys, and voteFieldRows
 * takes such pairs and walks the records. The set carries a cursor that voteFieldRows moves, so
 * nothing else may step through the same set meanwhile. The functions keep no state of their own:
 * what they build goes back to the caller, and some of it also into the screen's view or
 * navigation item.
 */
#include "trade/kit/TradeFormParts.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVScreenRegistry.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"

#include <algorithm>

TradeChooserBox makeTradeChooserBox(const CGRect& frame, const UIColor& textColor, const UIFont& font)
{
    TradeChooserBox box;
    box.view = std::make_shared<UIView>(frame);
    box.view->setBackgroundColor(UIColor::clearColor());
    const double width = frame.size.width;
    const double height = frame.size.height;
    auto background = std::make_shared<UIImageView>(CGRectMake(0, 0, width, height));
    background->setImage(UIImage::imageNamed("input1"));
    box.view->addSubview(background);
    // The arrow is centred in height and ends 9 points before the right edge: a box of 200 by 30
    // puts it at x 177, y 10.
    auto arrow = std::make_shared<UIImageView>(CGRectMake(width - 23, (height - 10) / 2, 14, 10));
    arrow->setImage(UIImage::imageNamed("input_pulldown.png"));
    box.view->addSubview(arrow);
    // The label ends at width - 25, two points before the arrow begins, so a long text does not
    // run under it.
    box.label = std::make_shared<UILabel>(CGRectMake(5, 0, width - 30, height));
    box.label->setTextColor(textColor);
    box.label->setFont(font);
    box.label->setTextAlignment(NSTextAlignmentLeft);
    box.label->setBackgroundColor(UIColor::clearColor());
    box.view->addSubview(box.label);
    box.button = UIButton::buttonWithType(UIButtonType::Custom);
    box.button->setFrame(CGRectMake(0, 0, width, height));
    box.button->setBackgroundColor(UIColor::clearColor());
    // Added last, the button lies above the label and the arrow and takes the touches of the whole
    // box.
    box.view->addSubview(box.button);
    return box;
}

void openListPullDown(KAVViewControllers& form, std::shared_ptr<UIPickerView>& picker, int slot)
{
    // The picker lives in the caller's own pointer, passed by reference, so the form keeps it
    // between openings. The form has to implement both picker interfaces.
    if (!picker) {
        picker = std::make_shared<UIPickerView>();
        picker->setShowsSelectionIndicator(true);
        picker->setDelegate(form.sharedAs<UIPickerViewDelegate>());
        picker->setDataSource(form.sharedAs<UIPickerViewDataSource>());
    }
    // Also needed for a kept picker: the form's list may have changed since the last opening, and
    // the old rows would otherwise stay.
    picker->reloadAllComponents();
    resignKeyboardEverywhere();
    form.InitContentOfPullDown(slot, 0, picker, 0, -2);
}

std::shared_ptr<UILabel> makeTradeRowLabel(const std::string& text, const CGRect& frame)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    // The font is fitted once, to this text and width. A longer text set on the label later is not
    // fitted again.
    label->setFont(TextLayout::fontFittingWidth(text, getDefaultFont(), 10, frame.size.width));
    label->setTextAlignment(NSTextAlignmentRight);
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

std::shared_ptr<UIButton> makeTradeFormButton(const std::string& title, const CGRect& frame, bool confirming)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    // The flag alone picks the picture; the title has no say in it.
    button->setBackgroundImage(UIImage::imageNamed(confirming ? "button_red_long" : "button_grey"), UIControlStateNormal);
    return button;
}

std::shared_ptr<UILabel> makeQueryBarLabel(const std::string& text, const CGRect& frame)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setTextColor(UIColor::rgb255(161, 161, 161));
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

std::shared_ptr<UIButton> makeQueryDateButton(const std::string& date, const CGRect& frame)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setTitle(date, UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(18));
    button->setTitleColor(UIColor::rgb255(118, 118, 118), UIControlStateNormal);
    button->setBackgroundColor(UIColor::whiteColor());
    return button;
}

QueryDateBar makeQueryDateBar(const CGRect& frame, const std::string& start, const std::string& stop)
{
    const double h = frame.size.height;
    // The 110 points are the two captions (20 each), the query button (40) and six gaps of 5; the
    // two dates share the rest. A bar 320 wide gives w = 105: start date 30 to 135, second caption
    // 140 to 160, end date 165 to 270, query button 275 to 315.
    const double w = (frame.size.width - 110) / 2;
    QueryDateBar parts;
    parts.bar = std::make_shared<UIView>(frame);
    parts.bar->setBackgroundColor(UIColor::rgb255(240, 240, 240));
    parts.bar->addSubview(makeQueryBarLabel("始", CGRectMake(5, 0, 20, h)));
    parts.start = makeQueryDateButton(start, CGRectMake(30, 5, w, 30));
    parts.start->setTag(100);
    parts.bar->addSubview(parts.start);
    parts.bar->addSubview(makeQueryBarLabel("止", CGRectMake(w + 35, 0, 20, h)));
    parts.stop = makeQueryDateButton(stop, CGRectMake(w + 60, 5, w, 30));
    parts.stop->setTag(101);
    parts.bar->addSubview(parts.stop);
    parts.query = UIButton::buttonWithType(UIButtonType::System);
    parts.query->setFrame(CGRectMake(2 * w + 65, 5, 40, 30));
    parts.query->setTitle("查询", UIControlStateNormal);
    parts.query->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    parts.query->setBackgroundImage(UIImage::imageNamed("button_red_short.png"), UIControlStateNormal);
    parts.bar->addSubview(parts.query);
    return parts;
}

std::string textWithout(std::string text, char character)
{
    // std::remove moves the kept characters to the front and returns their new end, and erase cuts
    // off the leftover tail: "2024-01-05" without '-' becomes "20240105". The text is a copy, so
    // the caller's string stays as it was. The comparison goes byte by byte, which suits ASCII
    // characters only.
    text.erase(std::remove(text.begin(), text.end(), character), text.end());
    return text;
}

std::shared_ptr<UIButton> putVoteQueryButton(KAVViewControllers& screen)
{
    auto query = UIButton::buttonWithType(UIButtonType::Custom);
    query->setFrame(CGRectMake(0, 0, 50, 30));
    query->setTitle("查询", UIControlStateNormal);
    query->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    query->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    query->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Right);
    // The action refers to the screen weakly. The screen's navigation item holds the button, so a
    // strong reference here would close a cycle and keep the screen alive.
    query->addTarget(UIControl::Action(std::weak_ptr<const void>(screen.weak_from_this()), [](UIControl*) { openVoteQuery(); }), UIControlEventTouchUpInside);
    screen.navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(query));
    return query;
}

void openVoteQuery()
{
    auto query = KAVScreenRegistry::makeScreen("RMQTVoteQueryViewController");
    // Nothing is pushed when there is no main stack or the registry makes no screen.
    if (auto stack = KAVMainNavigation::navigationController(); stack && query)
        stack->pushViewController(query, true);
}

std::shared_ptr<RMQTTCRS> firstAnswerSet(const Bytes& data, const char* undecodable)
{
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    // This test has to come before sets[0] is touched. Only the first set is looked at; any
    // further ones are dropped.
    if (sets.empty()) {
        showAlertMessage(undecodable, std::nullopt);
        return nullptr;
    }
    if (sets[0]->isError()) {
        // An error set without a message still brings up an alert, with an empty text, so the
        // caller need only test for null.
        showAlertMessage(sets[0]->getError().value_or(""), std::nullopt);
        return nullptr;
    }
    return sets[0];
}

// `byDescription` is called without a test and must hold a function, unlike `skip` in
// voteFieldRows, which may be empty.
std::vector<std::pair<int64_t, std::string>> votePickedFields(RMQTTCRS& set, std::initializer_list<const char*> names,
    const std::function<bool(const std::string&)>& byDescription)
{
    std::vector<std::pair<int64_t, std::string>> fields;
    // Walking the set's fields instead of `names` gives the field order, passes over names the set
    // lacks, and adds a field once even if its name is listed twice.
    for (int64_t i = 0; i < set.fieldCount(); ++i) {
        std::string name = set.getFieldNameAtIndex(i);
        // Each entry is compared with a std::string, so the characters count and not the pointers.
        if (std::find(names.begin(), names.end(), name) != names.end())
            fields.emplace_back(i, byDescription(name) ? set.getFieldDescAtIndex(i) : name);
    }
    return fields;
}

std::vector<ValueDictionary> voteFieldRows(RMQTTCRS& set, const std::vector<std::pair<int64_t, std::string>>& fields,
    const std::function<bool(RMQTTCRS&)>& skip)
{
    std::vector<ValueDictionary> rows;
    // The step sits in the for header, so a skipped record still moves the cursor on. An empty set
    // fails at fetchFirst and gives no rows.
    for (bool more = set.fetchFirst(); more; more = set.fetchNext()) {
        // `skip` is handed the set standing on the record in question. It may read fields but must
        // not move the cursor, or records would be missed.
        if (skip && skip(set))
            continue;
        ValueDictionary row;
        // Every row gets all the picked keys; a field without a value is stored as an empty text,
        // so readers find the key in each row.
        for (auto& [field, key] : fields)
            row.set(key, Value(set.toStringAtIndex(field).value_or("")));
        rows.push_back(std::move(row));
    }
    // The loop leaves the cursor past the last record, so it is put back for a caller that reads
    // the set directly afterwards.
    set.fetchFirst();
    return rows;
}

std::shared_ptr<UITableView> addVoteListTable(KAVViewControllers& screen, const CGRect& frame)
{
    auto table = std::make_shared<UITableView>(frame, UITableViewStyle::Plain);
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    // The screen has to implement both table interfaces, and it may be asked for rows as soon as
    // the table is in its view.
    table->setDelegate(screen.sharedAs<UITableViewDelegate>());
    table->setDataSource(screen.sharedAs<UITableViewDataSource>());
    screen.view()->addSubview(table);
    return table;
}

void resignKeyboardEverywhere()
{
    // There may be no first responder, in which case nothing happens.
    if (auto* responder = UIResponder::currentFirstResponder())
        responder->resignFirstResponder();
}
