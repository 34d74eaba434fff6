/*
 * Runs the additional pledge form as an exchange in three steps, with frameStatus naming the
 * current one. Both buildRequestString and parsResponseWithData branch on it, so it has to be set
 * before makeRequest. The contracts answer fills m_arrayContract, which feeds the picker, and
 * m_dictionaryData, which holds each contract's values; setInputValue then shows the first
 * contract and asks for its quantity. Choosing another contract repeats that second step, and
 * commitEvent starts the order step. The text of the contract label is the key that ties the form
 * to the stored values.
 */
#include "trade/Drossmere/RMQTAddPledgeViewController.h"

#include "network/KAVTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "trade/Drossmere/PledgeConventions.h"
#include "trade/Drossmere/PledgeFormParts.h"
#include "trade/kit/NewShareFormParts.h"
#include "trade/kit/TradeFormParts.h"

namespace {

// Handed to openListPullDown and compared in choicePickViewContent, so both must use the same
// value.
constexpr int kAddPledgeContractSlot = 1;
// An index into titles(); this row gets a text field, so it has no entry in m_values.
constexpr int kAddPledgeQuantityRow = 5;

}

const std::vector<std::string>& RMQTAddPledgeViewController::titles()
{
    static const std::vector<std::string> kTitles { "合同号", "关联合同号", "股票代码", "股票名称", "可质押数量", "质押数量", "购回日期" };
    return kTitles;
}

const std::vector<std::string>& RMQTAddPledgeViewController::englishTitles()
{
    // A contract's values are stored in this order and read back by position. Positions 0 to 6
    // line up with titles(), while 7 and 8 have no row and serve the order request alone.
    // Inserting a key in the middle would shift the indexes used in buildRequestString and
    // setInputValue.
    static const std::vector<std::string> kKeys { "contract_id", "join_contract_id", "stkcode", "stock_name", "qty", "qty", "date_back",
        "funder_no", "entrust_balance" };
    return kKeys;
}

RMQTAddPledgeViewController::~RMQTAddPledgeViewController()
{
    // When the last shared_ptr has gone, this weak pointer can no longer be locked; it serves to
    // identify the owner under which the observers were added.
    NSNotificationCenter::defaultCenter().removeObserver(std::weak_ptr<const void>(weak_from_this()));
}

void RMQTAddPledgeViewController::viewWillDidLoad()
{
    // An existing scroll view means the form is built; running on would add a second set of views
    // and observers.
    if (m_scroll)
        return;
    auto frame = preparePledgeForm(*this, UIControl::Action(this, &RMQTAddPledgeViewController::Done), [this] { keyboardWillShow(); },
        [this] {
            m_editingQuantity = false;
            m_keys->removeKey();
        });
    m_scroll = frame.scroll;
    m_keys = std::move(frame.keys);
    buildForm();
}

void RMQTAddPledgeViewController::buildForm()
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    const double height = m_scroll->bounds().size.height;
    PledgeRowLayout layout(*m_scroll, width, getDefaultFont());
    const auto& title = titles();
    auto box = layout.chooser(title[0], 5, layout.titleWidth(title[0]));
    m_contractLabel = box.label;
    m_contractButton = box.button;
    m_contractButton->addTarget(this, &RMQTAddPledgeViewController::showContractListList, UIControlEventTouchUpInside);
    // front() is valid before the first answer because the list starts out holding kNoContract.
    m_contractLabel->setText(m_arrayContract.front());
    for (int row = 1; row <= 6; ++row) {
        // Rows are 30 points high with a gap of 5, so row 5 sits at y = 180.
        const double y = 5 + 35.0 * row;
        if (row == kAddPledgeQuantityRow) {
            m_quantityField = layout.field(title[row], y, layout.titleWidth(title[row]), "", UIKeyboardType::NumberPad);
            m_quantityField->setTag(1000 + row);
            m_quantityField->setDelegate(sharedAs<UITextFieldDelegate>());
            continue;
        }
        m_values[1000 + row] = layout.value(title[row], y, layout.titleWidth(title[row]), true);
        m_values[1000 + row]->setTag(1000 + row);
    }
    const double buttonsY = height - 55;
    addNewShareFormButtons(*m_scroll, buttonsY, "提交", UIControl::Action(this, &RMQTAddPledgeViewController::resetInputValue),
        UIControl::Action(this, &RMQTAddPledgeViewController::commitEvent));
    // The content ends 39 points below the visible height (height - 55 + 94), so the form can
    // scroll: a height of 460 gives 499.
    m_scroll->setContentSize(CGSizeMake(width, buttonsY + 94));
}

std::shared_ptr<UILabel> RMQTAddPledgeViewController::valueLabel(int tag) const
{
    auto found = m_values.find(tag);
    return found == m_values.end() ? nullptr : found->second;
}

void RMQTAddPledgeViewController::viewDidAppear(bool animated)
{
    frameStatus = kContractsStep;
    makeRequest();
    KAVViewControllers::viewDidAppear(animated);
}

// MARK: Requests

const std::vector<std::string>* RMQTAddPledgeViewController::shownContract() const
{
    // kNoContract is put into the list but not into the map, so the placeholder finds nothing here
    // and blocks the later steps.
    auto found = m_dictionaryData.find(m_contractLabel->text());
    return found == m_dictionaryData.end() ? nullptr : &found->second;
}

std::optional<std::string> RMQTAddPledgeViewController::buildRequestString()
{
    if (frameStatus == kContractsStep)
        return Pledge::Request(406).add("srp_kind", "1").add("request_num", "50").text();
    // Without a listed contract there is nothing to ask about or pledge on.
    const auto* v = shownContract();
    if (!v)
        return std::nullopt;
    if (frameStatus == kQuantityStep)
        return Pledge::Request(3).add("exchange_type", "1").add("stock_code", (*v)[2]).text();
    if (frameStatus == kOrderStep) {
        // commitEvent arms the latch just before it requests. When take refuses, no order text is
        // produced, so a repeated call for the same tap does not build another order.
        if (!m_orderLatch.take(Pledge::kUnconfirmed))
            return std::nullopt;
        // The amount is the field's current text; the other contract fields come from the stored
        // values, not from the labels, whose text has passed through Pledge::echo.
        return Pledge::Request(402)
            .add("exchange_type", "1")
            .add("join_contract_id", (*v)[1])
            .add("stock_code", (*v)[2])
            .add("entrust_amount", m_quantityField->text())
            .add("date_back", (*v)[6])
            .add("funder_no", (*v)[7])
            .add("entrust_balance", (*v)[8])
            .text();
    }
    return std::nullopt;
}

void RMQTAddPledgeViewController::parsResponseWithData(const Bytes& data, int)
{
    auto set = Pledge::answerSet(data);
    if (!set)
        return;
    switch (frameStatus) {
    case kContractsStep: {
        m_arrayContract.clear();
        m_dictionaryData.clear();
        const auto& keys = englishTitles();
        for (bool more = set->fetchFirst(); more && !set->isEOF(); more = set->fetchNext()) {
            std::vector<std::string> values;
            // Position 4 starts as "0" because the pledgeable quantity comes from the next step's
            // answer. Its key is the same "qty" as position 5, so reading it would show the pledge
            // quantity in both rows.
            for (size_t position = 0; position < keys.size(); ++position)
                values.push_back(position == 4 ? std::string("0") : set->toStringWithFieldName(keys[position]).value_or(""));
            m_arrayContract.push_back(values[0]);
            // If a contract_id occurs twice, the picker lists it twice, and both entries show the
            // values of the later record.
            m_dictionaryData[values[0]] = std::move(values);
        }
        // Keeps the list non-empty for the label and the picker. The map stays empty, so
        // setInputValue(0) below takes its reset path and sends nothing.
        if (m_arrayContract.empty())
            m_arrayContract.push_back(kNoContract);
        setInputValue(0);
        break;
    }
    case kQuantityStep:
        valueLabel(1004)->setText(Pledge::echo(set->toStringWithFieldName("enable_amount").value_or("")));
        break;
    case kOrderStep:
        showAlertMessage(stringWithFormat("委托已提交，合同号为：%@", set->toStringWithFieldName("contract_id").value_or("")), std::nullopt);
        resetInputValue();
        break;
    default:
        break;
    }
}

// MARK: Form

void RMQTAddPledgeViewController::setInputValue(int index)
{
    // The index may be stale or point at the placeholder; both cases clear the rows instead of
    // asking for a quantity.
    if (index < 0 || static_cast<size_t>(index) >= m_arrayContract.size() || m_dictionaryData.empty()
        || !m_dictionaryData.count(m_arrayContract[index])) {
        resetInputValue();
        return;
    }
    m_contractLabel->setText(m_arrayContract[index]);
    const auto& v = m_dictionaryData[m_arrayContract[index]];
    for (int row = 1; row <= 6; ++row) {
        if (row == kAddPledgeQuantityRow)
            m_quantityField->setText(v[row]);
        else
            valueLabel(1000 + row)->setText(Pledge::echo(v[row]));
    }
    // The pledgeable quantity belongs to the stock of the contract just shown, so each change of
    // contract asks again; its answer replaces the text of row 4.
    frameStatus = kQuantityStep;
    makeRequest();
}

void RMQTAddPledgeViewController::resetInputValue(UIButton*)
{
    // Returns to the first contract and blanks the rows, but leaves m_dictionaryData alone, so
    // shownContract() can still find that contract.
    m_contractLabel->setText(m_arrayContract.empty() ? std::string() : m_arrayContract.front());
    m_quantityField->setText("");
    for (auto& [tag, label] : m_values)
        label->setText("");
}

void RMQTAddPledgeViewController::commitEvent(UIButton*)
{
    frameStatus = kOrderStep;
    // Arming has to come before makeRequest, because buildRequestString takes the latch when it
    // builds the order.
    m_orderLatch.arm();
    makeRequest();
}

void RMQTAddPledgeViewController::showContractListList(UIButton*)
{
    if (m_arrayContract.empty())
        return;
    // Editing ends first and the list opens 0.4 seconds later. The form may be gone by then, so
    // the task holds it weakly and checks.
    Done();
    std::weak_ptr<RMQTAddPledgeViewController> weak = sharedAs<RMQTAddPledgeViewController>();
    PerformRequest::performAfterDelay(weak, 0.4, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        openListPullDown(*self, self->m_picker, kAddPledgeContractSlot);
        self->m_picker->setTag(100);
    });
}

int RMQTAddPledgeViewController::numberOfRowsInComponent(UIPickerView&, int) { return static_cast<int>(m_arrayContract.size()); }

std::string RMQTAddPledgeViewController::titleForRow(UIPickerView&, int row, int)
{
    return row >= 0 && static_cast<size_t>(row) < m_arrayContract.size() ? m_arrayContract[row] : std::string();
}

void RMQTAddPledgeViewController::choicePickViewContent(int slot)
{
    if (slot == kAddPledgeContractSlot && m_picker && m_picker->numberOfRowsInComponent(0) > 0)
        setInputValue(m_picker->selectedRowInComponent(0));
}

// MARK: Keyboard

bool RMQTAddPledgeViewController::shouldChangeCharactersInRange(UITextField& textField, NSRange, const std::string& replacement)
{
    // Tests the inserted text, not the resulting one; other fields accept any change.
    return &textField != m_quantityField.get() || Pledge::isDigits(replacement);
}

void RMQTAddPledgeViewController::textFieldDidBeginEditing(UITextField& textField) { m_editingQuantity = &textField == m_quantityField.get(); }

void RMQTAddPledgeViewController::keyboardWillShow()
{
    // The predicate reads the flag when it is called, so it reflects an edit that has ended in the
    // meantime. The flag is cleared when the keyboard hides.
    if (m_editingQuantity)
        m_keys->showKeySoon([this] { return m_editingQuantity; });
}

void RMQTAddPledgeViewController::Done(UIButton*) { m_keys->endEditing({ m_quantityField.get() }); }
