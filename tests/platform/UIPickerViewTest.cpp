#include "platform/ui/UIPickerView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Answers from the list the picker's tag names.
class TaggedLists : public UIPickerViewDataSource, public UIPickerViewDelegate {
public:
    std::vector<std::vector<std::string>> lists { { "a0", "a1" }, { "b0", "b1", "b2" } };
    int numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    int numberOfRowsInComponent(UIPickerView& picker, int) override { return int(list(picker).size()); }
    std::string titleForRow(UIPickerView& picker, int row, int) override { return list(picker).at(size_t(row)); }

private:
    const std::vector<std::string>& list(UIPickerView& picker) const { return lists.at(picker.tag() == 1 ? 1 : 0); }
};

}

TEST(UIPickerView, AsksItsDataSourceWhenTheWheelsAreFirstNeeded)
{
    // A screen sets the data source first and the tag its answers depend on after it.
    auto lists = std::make_shared<TaggedLists>();
    auto picker = std::make_shared<UIPickerView>();
    picker->setDataSource(lists);
    picker->setDelegate(lists);
    picker->setTag(1);
    picker->selectRow(2, 0, false);
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);

    // A reload later asks again; a tag change alone does not.
    auto other = std::make_shared<UIPickerView>();
    other->setDataSource(lists);
    other->setDelegate(lists);
    EXPECT_EQ(other->selectedRowInComponent(0), 0);
    other->selectRow(5, 0, false);
    EXPECT_EQ(other->selectedRowInComponent(0), 1);
    other->setTag(1);
    other->reloadAllComponents();
    other->selectRow(5, 0, false);
    EXPECT_EQ(other->selectedRowInComponent(0), 2);
}
