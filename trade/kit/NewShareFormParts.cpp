/*
 * Gives new-share order forms their shared parts: the choice of shareholder account, the keyboard
 * handling, the buttons, the field check and the confirmation text. The account choice keeps one
 * string of the form "market=…&secuid=…", written by show and later cut up again for the request
 * pieces, while the label carries the readable text. The stored account rows are read again
 * whenever they are needed, but picker titles come from the texts taken by fill, so fill has to
 * run before the picker opens. The keyboard part holds a reference to its form, which must outlive
 * it.
 */
#include "trade/kit/NewShareFormParts.h"

#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITouch.h"
#include "platform/ui/UIView.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVRZRQAccounts.h"
#include "trade/kit/TradeFormParts.h"
#include "uikit/KAVKeyboardDoneKey.h"

// MARK: Shareholder account

std::vector<NewShareAccountChoice::Row> NewShareAccountChoice::rows()
{
    std::vector<Row> rows;
    for (auto& row : storedAccountRows("tradeUserTCRS"))
        rows.push_back({ row.market, row.marketName, row.secuid, row.fundid, row.mainFlag, row.complete });
    return rows;
}

// Builds one title per complete row, with a leading space. The same space, market name and secuid
// pattern is used for the label, which lets open find the current row by comparing texts.
std::vector<std::string> NewShareAccountChoice::texts()
{
    std::vector<std::string> texts;
    for (auto& row : rows()) {
        if (row.complete)
            texts.push_back(" " + row.marketName + row.secuid);
    }
    return texts;
}

void NewShareAccountChoice::fill(const std::shared_ptr<UILabel>& label, bool showFirst)
{
    m_label = label;
    m_texts = texts();
    auto all = rows();
    if (showFirst && !all.empty() && all.front().complete)
        m_label->setText(" " + all.front().marketName + all.front().secuid);
}

// The one place that sets the request code, together with the text the user sees. Without a label
// the code is still kept.
void NewShareAccountChoice::show(std::string code, std::string text)
{
    m_code = std::move(code);
    if (m_label)
        m_label->setText(text);
}

// The first row of the market whose main flag is "1" wins. When none matches, the earlier choice
// and label stay as they were.
void NewShareAccountChoice::takeMainAccountOf(const std::string& market)
{
    for (auto& row : rows()) {
        if (row.market == market && row.mainFlag == "1") {
            show(stringWithFormat("market=%@&secuid=%@", market, row.secuid), " " + row.marketName + row.secuid);
            return;
        }
    }
}

void NewShareAccountChoice::choose(int index)
{
    auto all = rows();
    // An index outside the current rows leaves the choice unchanged; the sign is tested first
    // because the cast would turn a negative index into a huge one.
    if (index < 0 || static_cast<size_t>(index) >= all.size())
        return;
    show(stringWithFormat("market=%@&secuid=%@", all[index].market, all[index].secuid), titleForRow(index));
}

std::string NewShareAccountChoice::titleForRow(int row) const
{
    return row >= 0 && static_cast<size_t>(row) < m_texts.size() ? m_texts[row] : std::string();
}

void NewShareAccountChoice::open(KAVViewControllers& form)
{
    resignKeyboardEverywhere();
    std::weak_ptr<KAVViewControllers> weak = form.sharedAs<KAVViewControllers>();
    // The picker waits 0.4 seconds after the keyboard is told to go. Only the form is checked for
    // being alive, so this object must live at least as long as the form, for instance as its
    // member.
    PerformRequest::performAfterDelay(weak, 0.4, [weak, this] {
        auto self = weak.lock();
        if (!self)
            return;
        // Built on the first opening and reused afterwards. The form itself must be the picker's
        // delegate and data source.
        if (!m_picker) {
            m_picker = std::make_shared<UIPickerView>();
            m_picker->setShowsSelectionIndicator(true);
            m_picker->setDelegate(self->sharedAs<UIPickerViewDelegate>());
            m_picker->setDataSource(self->sharedAs<UIPickerViewDataSource>());
        }
        // The reused picker may hold rows from an earlier opening, so it reloads before a row is
        // selected.
        m_picker->reloadAllComponents();
        auto all = rows();
        for (size_t i = 0; i < all.size(); ++i) {
            if (m_label && " " + all[i].marketName + all[i].secuid == m_label->text()) {
                m_picker->selectRow(static_cast<int>(i), 0, false);
                break;
            }
        }
        self->InitContentOfPullDown(1, -10, m_picker, 44, -2);
    });
}

void NewShareAccountChoice::confirm(int slot)
{
    // Other slots are ignored, and so is a picker that was never opened or has no rows, since
    // there would be no selected row to take.
    if (slot != 1 || !m_picker || m_picker->numberOfRowsInComponent(0) <= 0)
        return;
    choose(m_picker->selectedRowInComponent(0));
}

std::string NewShareAccountChoice::secuid() const
{
    if (!m_code)
        return {};
    // Takes everything after the last "secuid=", whose length is 7. In "market=1&secuid=A123" it
    // is found at 9, so the text from 16 on, "A123", is returned.
    const size_t at = m_code->rfind("secuid=");
    return at == std::string::npos ? std::string() : m_code->substr(at + 7);
}

// The result carries its own "&", so it can be appended to a request as it is; with no choice or
// no fund account found it is empty and adds nothing.
std::string NewShareAccountChoice::fundAccountPiece() const
{
    if (!m_code)
        return {};
    auto fundid = fundAccountOf(storedAccountRows("tradeUserTCRS"), *m_code, true);
    return fundid ? "&fundid=" + *fundid : std::string();
}

// MARK: Keyboard

NewShareFormKeys::NewShareFormKeys(KAVViewControllers& form, UIControl::Action done)
    : m_form(form)
    , m_done(std::move(done))
{
}

void NewShareFormKeys::showKeySoon(std::function<bool()> wanted)
{
    if (!m_key)
        m_key = std::make_shared<KAVKeyboardDoneKey>(m_done);
    std::weak_ptr<KAVKeyboardDoneKey> key = m_key;
    // The condition is asked after the 0.2 seconds, not at the call, so focus that moved in the
    // meantime counts. The key is locked before anything else is used, and a key already on screen
    // is not shown twice.
    PerformRequest::performAfterDelay(std::weak_ptr<const void>(m_form.weak_from_this()), 0.2, [this, key, wanted = std::move(wanted)] {
        auto shown = key.lock();
        if (!shown || shown->isShown() || !wanted())
            return;
        const double width = UIScreen::mainScreen().bounds().size.width;
        shown->showAt(CGRectMake(0, m_form.contentView->bounds().size.height + 12, width / 3, 50));
    });
}

void NewShareFormKeys::removeKey()
{
    if (m_key)
        m_key->remove();
}

void NewShareFormKeys::lift(bool up, double duration)
{
    // The move is relative to the present frame, so a repeated call in the same direction must do
    // nothing, or the form would drift by kLift each time.
    if (m_lifted == up)
        return;
    m_lifted = up;
    // Only the place changes (the base screen's lift also grows the view): the form keeps its height.
    auto root = m_form.view();
    UIView::animateWithDuration(duration, [root, up] {
        CGRect frame = root->frame();
        frame.origin.y += up ? -kLift : kLift;
        root->setFrame(frame);
    });
}

// Null fields are allowed. The done key is removed even when none of the fields had the focus.
void NewShareFormKeys::endEditing(std::initializer_list<UITextField*> fields)
{
    for (auto* field : fields) {
        if (field && field->isFirstResponder())
            field->resignFirstResponder();
    }
    removeKey();
}

namespace {

// Takes only the touches that land on the view itself, not on its controls.
class NewShareTapOnViewOnly : public UIGestureRecognizerDelegate {
public:
    bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer* recognizer, UITouch* touch) override
    {
        return recognizer && touch && touch->view() && touch->view().get() == recognizer->view();
    }
};

}

void NewShareFormKeys::endEditingOnTap(UIView& view)
{
    // The action is copied so that the tap handler does not depend on this object. It is called
    // with a null sender, which the action must accept.
    auto done = m_done;
    m_tap = std::make_shared<UITapGestureRecognizer>(
        TargetAction<UIGestureRecognizer>(std::weak_ptr<const void>(m_form.weak_from_this()), [done](UIGestureRecognizer*) { done(nullptr); }));
    // Touches still reach the view at once, without being cancelled or held back while the tap is
    // recognised.
    m_tap->setCancelsTouchesInView(false);
    m_tap->setDelaysTouchesBegan(false);
    m_tap->setDelaysTouchesEnded(false);
    m_tapFilter = std::make_shared<NewShareTapOnViewOnly>();
    m_tap->setDelegate(m_tapFilter);
    view.addGestureRecognizer(m_tap);
}

// MARK: Form pieces

void addNewShareSearchButton(UITextField& code, UIControl::Action action)
{
    auto search = UIButton::buttonWithType(UIButtonType::Custom);
    search->setFrame(CGRectMake(0, 0, 26, 26));
    search->setImage(UIImage::imageNamed("search_edittext_left_icon.png"), UIControlStateNormal);
    search->addTarget(std::move(action), UIControlEventTouchUpInside);
    code.setRightView(search);
    code.setRightViewMode(UITextFieldViewMode::Always);
}

std::shared_ptr<UIButton> makeNewShareAllButton(const CGRect& frame, UIControl::Action action)
{
    auto all = UIButton::buttonWithType(UIButtonType::Custom);
    all->setFrame(frame);
    all->setTitle("全部", UIControlStateNormal);
    all->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    all->setBackgroundImage(UIImage::imageNamed("button_red_short"), UIControlStateNormal);
    all->addTarget(std::move(action), UIControlEventTouchUpInside);
    return all;
}

void addNewShareFormButtons(UIView& view, double y, const std::string& submitTitle, UIControl::Action reset, UIControl::Action submit)
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    // The 50 points are margins of 20 on both sides and a gap of 10. On a 320 wide screen each
    // button is 135 wide; the second starts at 165 and ends at 300.
    const double buttonWidth = (width - 50) / 2;
    auto resetButton = makeTradeFormButton("重置", CGRectMake(20, y, buttonWidth, 45), false);
    resetButton->addTarget(std::move(reset), UIControlEventTouchUpInside);
    auto submitButton = makeTradeFormButton(submitTitle, CGRectMake(30 + buttonWidth, y, buttonWidth, 45), true);
    submitButton->setBackgroundImage(UIImage::imageNamed("button_red_short"), UIControlStateNormal);
    submitButton->addTarget(std::move(submit), UIControlEventTouchUpInside);
    for (auto& button : { resetButton, submitButton }) {
        button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(20));
        view.addSubview(button);
    }
}

// Returns the first problem in the order stock, price, quantity, or nothing when all three pass.
std::optional<std::string> newShareFieldProblem(const std::string& code, const std::string& price, const std::string& quantity,
    const char* marketPrice)
{
    if (code.empty())
        return kNewShareChooseStock;
    // A price equal to the marketPrice text skips the number check, so a form can put words there
    // instead of a number; a null marketPrice means every price must be a number.
    if ((!marketPrice || price != marketPrice) && (price.empty() || !isValidNumberText(price)))
        return kNewShareWrongPrice;
    if (quantity.empty() || quantity == "0")
        return kNewShareEnterQuantity;
    return std::nullopt;
}

// Joins four lines, each ending in a line break. Price and quantity appear exactly as typed:
// "10.50" gives "买入价格：10.50 元".
std::string newShareConfirmTitle(bool sell, const std::string& name, const std::string& price, const std::string& quantity)
{
    return std::string(sell ? "卖出确定\n" : "买入确定\n") + stringWithFormat(sell ? "您确定要卖出%@？\n" : "您确定要买入%@？\n", name)
        + stringWithFormat(sell ? "卖出价格：%@ 元\n" : "买入价格：%@ 元\n", price) + stringWithFormat(sell ? "卖出数量：%@ 股\n" : "买入数量：%@ 股\n", quantity);
}
