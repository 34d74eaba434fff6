/*
 * Builds a three-field password form in a table, checks the typed text, sends the change and
 * stores the result when the reply arrives. Confirming goes from onCommandOK to makeRequest;
 * buildRequestString then reads the same fields again, so they hold their text until
 * parsResponseWithData has taken the new password from them. On success the stored password and
 * session string are updated before the form is emptied and left. The type (1 for credit, any
 * other value for normal) picks both the request prefix and the storage keys.
 */
#include "trade/StockTrade/KAVResignPasswordController.h"

#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UISegmentedControl.h"
#include "uikit/DisplayCell.h"
#include "uikit/KAVTextField.h"

namespace {

// Compared with a count of UTF-16 units: five digits are refused, six pass, and an empty field
// fails as length 0.
constexpr size_t kMinimumLength = 6;
constexpr double kLift = 80;

// Sets no delegate; viewWillDidLoad attaches one to the confirmation field alone, the only field
// that moves the page.
std::shared_ptr<KAVTextField> passwordField(const std::string& placeholder)
{
    const double width = UIScreen::mainScreen().bounds().size.width - 90;
    auto field = KAVTextField::TextFieldWithFrame(CGRectMake(0, 0, width, 38), 8, placeholder, UIKeyboardType::NumberPad);
    field->setSecureTextEntry(true);
    return field;
}

}

// MARK: Set-up

void KAVResignPasswordController::viewWillDidLoad()
{
    // Hosts send this before the view exists: loading it builds the form once, in the loaded view.
    if (!isViewLoaded()) {
        view();
        return;
    }
    // The table doubles as the "already built" mark, so a repeated call can't create a second form
    // and lose typed text.
    if (m_tableView)
        return;
    CGRect content = contentView->bounds();
    // Scrolling is off, so all rows must fit: with the type row, 4 × 50 plus the 25-point footer
    // needs 225 points, hence a content height of at least 375.
    m_tableView = std::make_shared<UITableView>(CGRectMake(0, 0, content.size.width, content.size.height - 150), UITableViewStyle::Plain);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setSeparatorInset(UIEdgeInsetsZero);
    m_tableView->setBackgroundColor(UIColor::clearColor());
    m_tableView->setScrollEnabled(false);
    auto footer = std::make_shared<UILabel>(CGRectMake(0, 0, content.size.width, 25));
    footer->setText("              只能修改为6-8位长度的数字密码");
    footer->setFont(UIFont::systemFontOfSize(17));
    footer->setTextAlignment(NSTextAlignmentCenter);
    footer->setTextColor(UIColor::grayColor());
    footer->setBackgroundColor(UIColor::clearColor());
    m_tableView->setTableFooterView(footer);

    m_oldPwd = passwordField("输入原密码");
    m_newPwd = passwordField("输入新密码");
    m_signPwd = passwordField("再次输入新密码");
    m_signPwd->setFieldDelegate(sharedAs<KAVResignPasswordController>());
    m_passwordType = std::make_shared<UISegmentedControl>(std::vector<std::string> { "交易密码", "资金密码" });
    m_passwordType->setFrame(CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width - 90, 38));
    // The control is built even when its row is hidden, because buildRequestString takes the
    // password kind from its selection. Without the row, the configured kind is what gets sent.
    m_passwordType->setSelectedSegmentIndex(m_modifyPasswordType);

    willRequestDidLoad = false;
    encryptData = true;
    compressData = false;
    // Connected only now because cellForRowAtIndexPath hands out the fields and the segmented
    // control, which must already exist.
    m_tableView->setDelegate(sharedAs<UITableViewDelegate>());
    m_tableView->setDataSource(sharedAs<UITableViewDataSource>());
    contentView->addSubview(m_tableView);
    createConfirmButton();
}

void KAVResignPasswordController::createConfirmButton()
{
    CGRect content = contentView->bounds();
    // Two equal buttons share the width: at 320 points each is 135 wide, the first spans 22 to 157
    // and the second 162 to 297.
    const double width = (content.size.width - 50) / 2;
    const double y = content.size.height - 95;
    auto make = [&](const char* title, double x, const char* image, const char* pressed) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(x, y, width, 40));
        button->setTitle(title, UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(19));
        button->setBackgroundImage(UIImage::imageNamed(image), UIControlStateNormal);
        button->setBackgroundImage(UIImage::imageNamed(pressed), UIControlStateHighlighted);
        contentView->addSubview(button);
        return button;
    };
    m_resetButton = make("重 置", 22, "button_grey", "button_grey_pressed");
    m_resetButton->addTarget(this, &KAVResignPasswordController::onReset, UIControlEventTouchUpInside);
    m_okButton = make("确 定", 22 + width + 5, "button_red_short", "button_red_short_pressed");
    m_okButton->addTarget(this, &KAVResignPasswordController::onOK, UIControlEventTouchUpInside);
}

// MARK: Table

int KAVResignPasswordController::numberOfRowsInSection(UITableView&, int)
{
    return m_showPasswordSegment ? 4 : 3;
}

std::shared_ptr<UITableViewCell> KAVResignPasswordController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = std::make_shared<DisplayCell>(CGRectMake(0, 0, tableView.bounds().size.width, kRowHeight));
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    // Shifts the table row to a field index. With the type row shown, row 0 becomes -1 and row 3
    // becomes 2, the confirmation field; without it, rows 0 to 2 map directly.
    int row = indexPath.row - (m_showPasswordSegment ? 1 : 0);
    if (row < 0) {
        cell->nameLabel()->setText("密码类型");
        cell->setView(m_passwordType);
        return cell;
    }
    static const char* const names[] = { "  原密码", "  新密码", "确认密码" };
    // Same order as the names above. The cells are new on each call but the fields are members, so
    // typed text outlives a rebuilt cell.
    const std::shared_ptr<KAVTextField>* fields[] = { &m_oldPwd, &m_newPwd, &m_signPwd };
    if (row < 3) {
        cell->nameLabel()->setText(names[row]);
        cell->setView(*fields[row]);
    }
    return cell;
}

// MARK: Request

void KAVResignPasswordController::onCommandOK()
{
    if (!m_oldPwd)
        return;
    const std::string oldText = m_oldPwd->getText();
    const std::string newText = m_newPwd->getText();
    if (utf16Length(oldText) < kMinimumLength) {
        showAlertMessage(kOldTooShort, std::nullopt);
        return;
    }
    if (utf16Length(newText) < kMinimumLength) {
        showAlertMessage(kNewTooShort, std::nullopt);
        return;
    }
    // Once both entries match, checking the new password below also covers the confirmation.
    if (newText != m_signPwd->getText()) {
        showAlertMessage(kMismatch, std::nullopt);
        return;
    }
    // A password that would change the request's structure is refused before anything is sent.
    if (!requestParameterValue(oldText) || !requestParameterValue(newText)) {
        showAlertMessage(kIllegalParameterMessage, std::nullopt);
        return;
    }
    makeRequest();
}

std::optional<std::string> KAVResignPasswordController::buildRequestString()
{
    if (!m_oldPwd)
        return std::nullopt;
    auto oldText = requestParameterValue(m_oldPwd->getText());
    auto newText = requestParameterValue(m_newPwd->getText());
    if (!oldText || !newText)
        return std::nullopt;
    const bool credit = m_type == 1;
    std::string request = credit ? makeCreditTradeRequestString(12) : makeTradeRequestString(12);
    request += "&oldpwd=" + *oldText + "&newpwd=" + *newText;
    // Segment 0 (trade password) sends 2 and segment 1 (fund password) sends 1.
    request += stringWithFormat("&password_type=%d", 2 - m_passwordType->selectedSegmentIndex());
    if (credit)
        request += "&creditid=1";
    return request;
}

void KAVResignPasswordController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    // An undecodable reply leaves the fields filled, whereas an error reported by the server
    // empties them below.
    if (sets.empty()) {
        showAlertMessage(kUndecodable, std::nullopt);
        return;
    }
    auto& set = *sets[0];
    set.fetchFirst();
    if (set.isError()) {
        showAlertMessage(set.getError().value_or(""), std::nullopt);
        Reset();
        return;
    }
    const bool credit = m_type == 1;
    // Must be read before Reset, which clears the field it comes from.
    const std::string newPassword = m_newPwd->getText();
    auto& store = KAVParamter::shareParamter();
    store.setString(newPassword, credit ? "tradeRZRQpassword" : "tradepassword");
    const char* sessionKey = credit ? "tradeRZRQUserInfo" : "tradeUserInfo";
    store.setString(rewrittenSession(store.getStringForKey(sessionKey).value_or(""), set.toStringWithFieldName("authid").value_or(""), newPassword),
        sessionKey);
    Reset();
    exitPasswordMima();
}

std::string KAVResignPasswordController::rewrittenSession(const std::string& session, const std::string& authid, const std::string& newPassword)
{
    // The new authid comes from a reply: it must not add pairs to the session.
    std::string text = replaceParameterValue(session, plainParameterValue(authid), "authid");
    return replaceParameterValue(text, newPassword, "trdpwd");
}

// MARK: Form

void KAVResignPasswordController::Reset()
{
    for (auto* field : { &m_oldPwd, &m_newPwd, &m_signPwd }) {
        // The fields are null until the form has been built.
        if (*field)
            (*field)->setText("");
    }
}

bool KAVResignPasswordController::myTextFieldWillShowKeyboard(KAVTextField& field)
{
    // The confirmation field is the lowest of the three; the page stays still for the others.
    if (&field == m_signPwd.get())
        setViewMovedUp(true);
    return true;
}

void KAVResignPasswordController::myTextFieldDidHideKeyboard(KAVTextField& field)
{
    if (&field == m_signPwd.get())
        setViewMovedUp(false);
}

void KAVResignPasswordController::setViewMovedUp(bool up)
{
    // Repeated keyboard events for the same state are dropped, so each lift is paired with one
    // return.
    if (up == m_movedUp)
        return;
    m_movedUp = up;
    // The qualifier is needed because this class's one-argument method hides the inherited one
    // that takes a distance.
    KAVViewControllers::setViewMovedUp(up, kLift);
}
