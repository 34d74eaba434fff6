/*
 * Shows the stored holdings in a table that is permanently in editing mode and writes deletions,
 * moves and changed values back. No copy of the list is kept: each callback reads the whole array
 * from RMQTMyHoldStore, and a change writes the whole array again. A row number is therefore also
 * the record's index in the store, and the two must stay in step. Table callbacks also arrive for
 * the panel's result table, and those that handle both pass its calls to HoldPanelScreen. A tap on
 * a record runs through didSelectRowAtIndexPath, addHoldStock and the panel to holdingChanged.
 */
#include "market/RMQTMyHoldEditViewController.h"

#include "market/HoldPanelParts.h"
#include "market/RMQTMyHoldStore.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITableViewCell.h"
#include "uikit/CustomeAlertView.h"

#include <algorithm>

void RMQTMyHoldEditViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setTitle("编辑持仓");
    frameStatus = 0;
    auto done = UIButton::buttonWithType(UIButtonType::Custom);
    done->setFrame(CGRectMake(-2, 0, 58, 34));
    done->setImage(UIImage::imageNamed("check.png"), UIControlStateNormal);
    done->setImageEdgeInsets(UIEdgeInsetsMake(8, 8, 8, 19));
    done->addTarget(this, &RMQTMyHoldEditViewController::onDone, UIControlEventTouchUpInside);
    navigationItem().setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(done));
    setHoldNavigationRightButtons();
    createTopTitleView();

    const CGRect bounds = view()->bounds();
    m_holdTable = std::make_shared<UITableView>(CGRectMake(0, 40, bounds.size.width, bounds.size.height - 40), UITableViewStyle::Plain);
    m_holdTable->setEditing(true, true);
    // A table in editing mode ignores row taps by default, and the tap is what opens the change
    // panel.
    m_holdTable->setAllowsSelectionDuringEditing(true);
    m_holdTable->setSeparatorInset(UIEdgeInsetsZero);
    m_holdTable->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self()));
    m_holdTable->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self()));
    m_holdTable->setTag(500);
    // The empty footer adds 100 points of scrolling room below the last record.
    auto footer = std::make_shared<UIView>(CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, 100));
    footer->setBackgroundColor(UIColor::whiteColor());
    m_holdTable->setTableFooterView(footer);
    view()->addSubview(m_holdTable);
    createPopView(501);
}

void RMQTMyHoldEditViewController::setHoldNavigationRightButtons()
{
    auto add = UIButton::buttonWithType(UIButtonType::Custom);
    add->setFrame(CGRectMake(0, 0, 23, 23));
    add->setImage(UIImage::imageNamed("add_btn"), UIControlStateNormal);
    // The button calls addHoldStock without setting isModifyMyHold, which is what makes it an
    // addition.
    add->addTarget(this, &RMQTMyHoldEditViewController::addHoldStock, UIControlEventTouchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(add));
}

// buildRequestString supplies the panel's request, so the reply goes to the panel; the holdings
// table is filled from the store alone.
void RMQTMyHoldEditViewController::parsResponseWithData(const Bytes& data, int)
{
    showRefesh(false);
    takePanelReply(data);
}

void RMQTMyHoldEditViewController::createTopTitleView()
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    auto band = std::make_shared<UIView>(CGRectMake(0, 0, width, 40));
    band->setBackgroundColor(UIColor::rgb255(43, 43, 43));
    // Leaves 40 points free on each side of the three columns: a width of 320 gives w = 80 and
    // columns at 40, 120 and 200.
    const double w = (width - 80) / 3;
    const char* titles[] = { "名称", "成本单价", "持仓量" };
    for (int i = 0; i < 3; ++i)
        band->addSubview(holdPanelLabel(CGRectMake(40 + w * i, 0, w, 40), titles[i], 15, UIColor::whiteColor(), NSTextAlignmentCenter));
    view()->addSubview(band);
}

// MARK: Records

int RMQTMyHoldEditViewController::numberOfRowsInSection(UITableView& tableView, int section)
{
    if (isResultTable(tableView))
        return HoldPanelScreen::numberOfRowsInSection(tableView, section);
    // A store that yields no array counts as an empty list.
    return int(RMQTMyHoldStore::readMyHold().value_or(ValueArray()).size());
}

std::shared_ptr<UITableViewCell> RMQTMyHoldEditViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    if (isResultTable(tableView))
        return HoldPanelScreen::cellForRowAtIndexPath(tableView, indexPath);
    // Each call builds a new cell instead of reusing one, so the labels and badge added below
    // cannot pile up or show another record's data.
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "MyHoldTableViewCell");
    const auto stored = RMQTMyHoldStore::readMyHold().value_or(ValueArray());
    if (indexPath.row < 0 || size_t(indexPath.row) >= stored.size())
        return cell;
    const Value& record = stored[size_t(indexPath.row)];
    const double cellHeight = 40;
    const double w = (tableView.frame().size.width - 80) / 3;
    // The x values are relative to the content view, which UIKit shifts right in editing mode to
    // make room for the delete control. They therefore start further left than the title band's
    // columns.
    auto name = holdPanelLabel(CGRectMake(20, 0, w, 40), RMQTMyHoldStore::textOf(record, 2), 15, UIColor::blackColor(), NSTextAlignmentLeft);
    name->setTag(100);
    cell->contentView()->addSubview(name);
    // Text that is not a number gives 0, and so no badge.
    const int64_t market = std::atoll(RMQTMyHoldStore::textOf(record, 1).c_str());
    if (market == 6 || market == 3) {
        // The badge spans x = 5 to 20 and ends exactly where the name begins.
        auto badge = std::make_shared<UIView>(CGRectMake(5, (cellHeight - 12) / 2, 15, 12));
        badge->setTag(400);
        auto image = std::make_shared<UIImageView>(CGRectMake(0, 0, 15, 12));
        image->setImage(UIImage::imageNamed(market == 6 ? "market_hgt" : "maket_hk"));
        badge->addSubview(image);
        cell->contentView()->addSubview(badge);
    }
    auto cost = holdPanelLabel(CGRectMake(w + 20, 0, w, 40), RMQTMyHoldStore::textOf(record, 3), 15, UIColor::blackColor(), NSTextAlignmentCenter);
    cost->setTag(200);
    cell->contentView()->addSubview(cost);
    auto count = holdPanelLabel(CGRectMake(2 * w, 0, w, 40), RMQTMyHoldStore::textOf(record, 4), 15, UIColor::blackColor(), NSTextAlignmentCenter);
    count->setTag(300);
    // With no line limit and breaks between characters, a long quantity wraps within its column
    // although it has no spaces to break at.
    count->setNumberOfLines(0);
    count->setLineBreakMode(NSLineBreakByCharWrapping);
    cell->contentView()->addSubview(count);
    return cell;
}

void RMQTMyHoldEditViewController::commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle style, const NSIndexPath& indexPath)
{
    if (isResultTable(tableView) || style != UITableViewCellEditingStyle::Delete)
        return;
    ValueArray stored = RMQTMyHoldStore::readMyHold().value_or(ValueArray());
    if (indexPath.row < 0 || size_t(indexPath.row) >= stored.size())
        return;
    // The store changes before the table asks for its new row count.
    stored.erase(stored.begin() + indexPath.row);
    RMQTMyHoldStore::writeMyHold(stored);
    tableView.beginUpdates();
    // UIKit compares the new row count with the old one less the deleted rows, so exactly one
    // record must have left the store by now.
    tableView.deleteRowsAtIndexPaths({ indexPath }, UITableViewRowAnimation::Fade);
    tableView.endUpdates();
    tableView.reloadData();
}

void RMQTMyHoldEditViewController::moveRowAtIndexPath(UITableView& tableView, const NSIndexPath& from, const NSIndexPath& to)
{
    if (isResultTable(tableView) || from.row == to.row)
        return;
    ValueArray stored = RMQTMyHoldStore::readMyHold().value_or(ValueArray());
    if (from.row < 0 || size_t(from.row) >= stored.size() || to.row < 0)
        return;
    // A copy, because the erase below would invalidate a reference into the array.
    Value record = stored[size_t(from.row)];
    stored.erase(stored.begin() + from.row);
    // The target row counts positions after the removal. Moving row 0 of A, B, C to row 2 leaves
    // B, C and then inserts at 2, giving B, C, A. A target past the end is capped to an append.
    stored.insert(stored.begin() + std::min<size_t>(size_t(to.row), stored.size()), std::move(record));
    RMQTMyHoldStore::writeMyHold(stored);
}

void RMQTMyHoldEditViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    if (isResultTable(tableView))
        return HoldPanelScreen::didSelectRowAtIndexPath(tableView, indexPath);
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Index and flag must both be set before addHoldStock, which reads them to tell a change from
    // an addition.
    selectRecordIndex = indexPath.row;
    isModifyMyHold = true;
    addHoldStock();
}

// MARK: The panel

void RMQTMyHoldEditViewController::addHoldStock()
{
    // The flag serves one call only. Clearing it before any return makes the next press of the add
    // button open an empty panel, even if the index check below fails.
    const bool change = isModifyMyHold;
    isModifyMyHold = false;
    if (!change) {
        openHoldPanel(nullptr);
        return;
    }
    const auto stored = RMQTMyHoldStore::readMyHold().value_or(ValueArray());
    if (selectRecordIndex < 0 || size_t(selectRecordIndex) >= stored.size())
        return;
    // The pointer leads into the local array and is valid only until this method returns.
    openHoldPanel(&stored[size_t(selectRecordIndex)]);
}

void RMQTMyHoldEditViewController::holdingChanged(const std::string& cost, const std::string& count)
{
    ValueArray stored = RMQTMyHoldStore::readMyHold().value_or(ValueArray());
    // The tapped record changes, also when another record has the same name.
    if (selectRecordIndex >= 0 && size_t(selectRecordIndex) < stored.size()) {
        const Value& old = stored[size_t(selectRecordIndex)];
        // Records are replaced whole: fields 3 (cost) and 4 (quantity) take the new texts, while
        // 0, 1, 2 and 5 are carried over. The new value is complete before the assignment, so
        // `old` may refer to the slot being overwritten.
        stored[size_t(selectRecordIndex)] = Value(ValueArray { Value(RMQTMyHoldStore::textOf(old, 0)), Value(RMQTMyHoldStore::textOf(old, 1)),
            Value(RMQTMyHoldStore::textOf(old, 2)), Value(cost), Value(count), Value(RMQTMyHoldStore::textOf(old, 5)) });
        RMQTMyHoldStore::writeMyHold(stored);
    }
    m_holdTable->reloadData();
}

// Writes nothing itself: the reload reads the store again, so the new record shows only if it is
// stored by then.
void RMQTMyHoldEditViewController::holdingAdded()
{
    m_holdTable->reloadData();
}
