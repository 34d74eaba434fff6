/*
 * Runs the trade login from the form to the screen that follows it. buildRequestString makes
 * either the login request or, with m_reqAccountList set, the account list request, and
 * parsResponseWithData uses the same flag to tell the answers apart. A successful login stores the
 * session and the account, may fetch the account list first, and ends in continueAfterLogin, which
 * picks the next screen from the flags the opener set. The chosen account type's name is shared
 * state: it is the label's text and also the settings key of that type's remembered accounts.
 * Several continuations pop this screen, so they hold a strong reference to it while they run.
 */
#include "trade/StockTrade/RMQTTradeLoginViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/KAVStock.h"
#include "network/KAVTCRS.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "network/RMQTIPAdress.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUUID.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/StringUtilities.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "shell/AppDelegate.h"
#include "shell/KAVTradeLoginAnswer.h"
#include "shell/ShellScreens.h"
#include "shell/TradeLoginRequest.h"
#include "trade/kit/TradeFormParts.h"
#include "uikit/KAVKeyboardDoneKey.h"

#include <algorithm>

namespace {

constexpr double kRowHeight = 42;
const UIColor kCaptionColour = UIColor::rgb255(51, 51, 51);

// Decides in loginTradeSuccess whether a pending stock opens HKTradeViewController or the ordinary
// stock screen.
bool isHKConnectMarket(const KAVStock& stock)
{
    return stock.marketID() == 3 || stock.marketID() == 6;
}

std::shared_ptr<UILabel> plainLabel(CGRect frame, const std::string& text, double size, const UIColor& colour)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setFont(UIFont::systemFontOfSize(size));
    label->setTextColor(colour);
    label->setText(text);
    return label;
}

std::shared_ptr<UITextField> inputField(CGRect frame, const std::string& placeholder)
{
    auto field = std::make_shared<UITextField>(frame);
    field->setPlaceholder(placeholder);
    // A number pad has no return key, which is why KAVKeyboardDoneKey supplies one for these
    // fields.
    field->setKeyboardType(UIKeyboardType::NumberPad);
    field->setFont(UIFont::systemFontOfSize(16));
    field->setTextColor(kCaptionColour);
    field->setBackgroundColor(UIColor::clearColor());
    return field;
}

}

// The Done key is made with the screen, so the keyboard handlers and the destructor can use it
// without a null check.
RMQTTradeLoginViewController::RMQTTradeLoginViewController()
    : m_doneInKeyboardButton(std::make_unique<KAVKeyboardDoneKey>(UIControl::Action(this, &RMQTTradeLoginViewController::Done)))
{
}

RMQTTradeLoginViewController::~RMQTTradeLoginViewController()
{
    m_doneInKeyboardButton->remove();
    // The dimming view sits in the app's window, not in this screen's view, so it would stay up
    // after the screen is gone unless it is taken out here. Its tap also calls back into this
    // object.
    if (m_dimmingView)
        m_dimmingView->removeFromSuperview();
}

// Each pair is the name shown and the code sent as inputtype. The names double as settings keys
// for the remembered accounts, so renaming one would cut users off from the list saved under the
// old name. The first entry must agree with the code set in initializeData, as the form opens with
// that name.
const std::vector<std::pair<std::string, std::string>>& RMQTTradeLoginViewController::allAccountType()
{
    static const std::vector<std::pair<std::string, std::string>> types = {
        { "资金账号", "Z" }, { "深A股东", "0" }, { kHuAName, "1" }, { "深B股东", "2" }, { "沪B股东", "3" },
    };
    return types;
}

std::shared_ptr<UINavigationController> RMQTTradeLoginViewController::centreStack() const
{
    return KAVMainNavigation::navigationController();
}

// MARK: Opening and appearing

void RMQTTradeLoginViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setTitle(m_flag_forRzRq == 1 && m_logintype == 1 ? "融资融券" : "交易登录");
    setNavigationBackButton();
    view()->setBackgroundColor(UIColor::rgb255(242, 242, 242));
    contentView->setBackgroundColor(UIColor::rgb255(242, 242, 242));
    initializeData();
    initializeUI();
    m_singleFingerTap = std::make_shared<UITapGestureRecognizer>(
        TargetAction<UIGestureRecognizer>(this, &RMQTTradeLoginViewController::hideKeyboardForCountField));
    // The tap that closes the keyboard must not swallow touches, or the form's buttons would lose
    // theirs.
    m_singleFingerTap->setCancelsTouchesInView(false);
    m_singleFingerTap->setDelaysTouchesBegan(false);
    m_singleFingerTap->setDelaysTouchesEnded(false);
    m_singleFingerTap->setDelegate(sharedAs<UIGestureRecognizerDelegate>());
    contentView->addGestureRecognizer(m_singleFingerTap);
    m_flagForTradeTimeOut = 1;
}

void RMQTTradeLoginViewController::initializeData()
{
    m_accountCode = "Z";
}

// Draws the fixed part of a row; the caller adds the input or label from x 120, just right of the
// caption, which ends at 48 + 70 = 118. The icon is centred by (42 - 20) / 2 = 11. Rows start at
// 20, 72 and 124, a step of 52 that leaves a gap of 10.
void RMQTTradeLoginViewController::addRow(double y, const char* icon, const char* caption)
{
    const double sw = UIScreen::mainScreen().bounds().size.width;
    auto background = std::make_shared<UIImageView>(CGRectMake(10, y, sw - 20, kRowHeight));
    background->setImage(UIImage::imageNamed("input1"));
    contentView->addSubview(background);
    auto image = std::make_shared<UIImageView>(CGRectMake(20, y + 11, 20, 20));
    image->setImage(UIImage::imageNamed(icon));
    contentView->addSubview(image);
    contentView->addSubview(plainLabel(CGRectMake(48, y, 70, kRowHeight), caption, 16, kCaptionColour));
}

// Subviews are added from back to front, so the clear buttons must come after the labels and
// arrows they cover. The login type has to be set before this runs, because it decides which parts
// are built or hidden.
void RMQTTradeLoginViewController::initializeUI()
{
    const double sw = UIScreen::mainScreen().bounds().size.width;
    auto& settings = KAVUserDefoult::standerDefoult();

    addRow(20, "sz_dl_icon_jylx_.png", "交易类型");
    m_accountLabel = plainLabel(CGRectMake(120, 20, sw - 170, kRowHeight), allAccountType()[0].first, 16, kCaptionColour);
    contentView->addSubview(m_accountLabel);
    auto typeArrow = std::make_shared<UIImageView>(CGRectMake(sw - 40, 36, 14, 10));
    typeArrow->setImage(UIImage::imageNamed("input_pulldown.png"));
    contentView->addSubview(typeArrow);
    // This clear button spans the whole row, so a tap on the caption, the label or the arrow opens
    // the type list.
    auto typeButton = std::make_shared<UIButton>(CGRectMake(10, 20, sw - 20, kRowHeight), UIButtonType::Custom);
    typeButton->setBackgroundColor(UIColor::clearColor());
    typeButton->addTarget(this, &RMQTTradeLoginViewController::showAccountTypeList, UIControlEventTouchUpInside);
    contentView->addSubview(typeButton);

    addRow(72, "sz_dl_icon_zh", "账号");
    m_nameTextField = inputField(CGRectMake(120, 72, sw - 180, kRowHeight), "在此输入帐号");
    m_nameTextField->addTarget(this, &RMQTTradeLoginViewController::accountChanged, UIControlEventEditingChanged);
    contentView->addSubview(m_nameTextField);
    auto moreArrow = std::make_shared<UIImageView>(CGRectMake(sw - 40, 88, 14, 10));
    moreArrow->setImage(UIImage::imageNamed("input_pulldown.png"));
    m_moreAccountArrow = moreArrow;
    contentView->addSubview(moreArrow);
    // The arrow is only a picture and this clear button takes the tap. It runs from sw - 50 to sw
    // - 10, while the input ends at sw - 60, so the two do not overlap.
    m_moreAccountButton = std::make_shared<UIButton>(CGRectMake(sw - 50, 72, 40, kRowHeight), UIButtonType::Custom);
    m_moreAccountButton->setBackgroundColor(UIColor::clearColor());
    m_moreAccountButton->addTarget(this, &RMQTTradeLoginViewController::moreAccount, UIControlEventTouchUpInside);
    contentView->addSubview(m_moreAccountButton);
    // The remembered list serves login type 0 alone, as moreAccount checks; type 1 gets no arrow
    // or button for it.
    if (m_logintype == 1) {
        moreArrow->setHidden(true);
        m_moreAccountButton->setHidden(true);
    }

    addRow(124, "sz_dl_icon_mm_", "密码");
    m_passwordTextField = inputField(CGRectMake(120, 124, sw - 140, kRowHeight), "在此输入密码");
    m_passwordTextField->setSecureTextEntry(true);
    contentView->addSubview(m_passwordTextField);

    m_rememberAccountNumber = settings.getBoolForKey("save your trade account");
    m_rememberBox = std::make_shared<UIButton>(CGRectMake(10, 175, 22, 22), UIButtonType::Custom);
    m_rememberBox->setImage(UIImage::imageNamed(m_rememberAccountNumber ? "checkbox_checked" : "checkbox_unchecked"), UIControlStateNormal);
    m_rememberBox->addTarget(this, &RMQTTradeLoginViewController::rememberAccount, UIControlEventTouchUpInside);
    contentView->addSubview(m_rememberBox);
    contentView->addSubview(plainLabel(CGRectMake(36, 175, 80, 22), "记住账号", 14, kCaptionColour));

    if (m_logintype != 1) {
        // Right-aligned under the password row: "没有账号？ 点击这里 立即极速开户。"
        double x = sw - 10 - 216;
        contentView->addSubview(plainLabel(CGRectMake(x, 192, 66, 22), "没有账号？", 13, UIColor::grayColor()));
        auto open = std::make_shared<UIButton>(CGRectMake(x + 64, 192, 60, 22), UIButtonType::Custom);
        open->setTitle(" 点击这里 ", UIControlStateNormal);
        open->setTitleColor(UIColor::rgb255(0, 122, 255), UIControlStateNormal);
        open->titleLabel()->setFont(UIFont::systemFontOfSize(13));
        open->addTarget(this, &RMQTTradeLoginViewController::registerOpenAccount, UIControlEventTouchUpInside);
        contentView->addSubview(open);
        contentView->addSubview(plainLabel(CGRectMake(x + 122, 192, 96, 22), " 立即极速开户。", 13, UIColor::grayColor()));
    }
    // The hint moves down 10 points when the sign-up line above it is present.
    double hintY = m_logintype == 1 ? 203 : 213;
    contentView->addSubview(plainLabel(CGRectMake(10, hintY, sw - 20, 22), "提示 : 账号选择之后记住账号", 13, UIColor::grayColor()));

    const double h = view()->bounds().size.height;
    // Placed from the bottom of the view, unlike the rows above: with a height of 568 it covers
    // 468 to 513.
    auto login = std::make_shared<UIButton>(CGRectMake(10, h - 100, sw - 20, 45), UIButtonType::Custom);
    login->setBackgroundImage(UIImage::imageNamed("button_red_long"), UIControlStateNormal);
    login->setBackgroundImage(UIImage::imageNamed("button_red_long_pressed"), UIControlStateHighlighted);
    login->setTitle("登录", UIControlStateNormal);
    login->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    login->titleLabel()->setFont(UIFont::boldSystemFontOfSize(21));
    login->addTarget(this, &RMQTTradeLoginViewController::confirmLogin, UIControlEventTouchUpInside);
    contentView->addSubview(login);

    // Reads the keys that rememberLogin writes, one for each of the two login types. A missing
    // value gives an empty field.
    if (m_rememberAccountNumber)
        m_nameTextField->setText(settings.getStringForKey(m_logintype == 1 ? "your rzrq account" : "your trade account").value_or(""));
}

void RMQTTradeLoginViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    KAVNetwork::shareNetwork().cancel();
    auto owner = std::weak_ptr<const void>(weak_from_this().lock());
    auto& centre = NSNotificationCenter::defaultCenter();
    // Removing first keeps the handlers from being registered twice if the screen appears again
    // without having gone through viewWillDisappear.
    centre.removeObserver(owner);
    centre.addObserver(owner, UIKeyboardWillShowNotification, [this](const NSNotification&) { PreKeyboardDidShow(); });
    centre.addObserver(owner, UIKeyboardWillHideNotification, [this](const NSNotification&) { handleKeyboardWillHide(); });
    // The text passed here is compared word for word in showClearSuccessFor_exit_login, where it
    // also triggers the removal of stored values.
    if (m_flag_For_exitRZRQ == 1)
        PerformRequest::performAfterDelay(owner, 0.2, [this] { showClearSuccessFor_exit_login("成功退出融资融券!"); });
}

void RMQTTradeLoginViewController::viewWillDisappear(bool animated)
{
    KAVViewControllers::viewWillDisappear(animated);
    NSNotificationCenter::defaultCenter().removeObserver(std::weak_ptr<const void>(weak_from_this().lock()));
}

// MARK: Account type, account and remembered accounts

void RMQTTradeLoginViewController::showAccountTypeList(UIButton*)
{
    // The form's own tap is off while the type list is open; hideTypeList turns it on again, for a
    // choice, a cancel or a tap on the dimmed part.
    m_singleFingerTap->setEnabled(false);
    ShowTypes();
}

// Builds the list on first use and keeps it for later. It starts hidden, so the first call takes
// the same opening branch as later ones, and the last line then flips it to visible.
void RMQTTradeLoginViewController::ShowTypes()
{
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    if (!m_pullDownView) {
        m_pullDownView = std::make_shared<RMQTPullDownView>(view()->bounds());
        m_pullDownView->resetTag();
        m_pullDownView->initUI();
        std::vector<std::string> names;
        for (auto& [name, value] : allAccountType())
            names.push_back(name);
        m_pullDownView->setM_data(std::move(names));
        m_pullDownView->setDelegate(sharedAs<RMQTPullDownViewDelegate>());
        m_pullDownView->setHidden(true);
        view()->addSubview(m_pullDownView);
    }
    if (m_pullDownView->isHidden()) {
        if (!m_dimmingView) {
            // The dimmed part leaves the lowest 340 points free for the list: on a 568-point
            // screen it is 228 high.
            m_dimmingView = std::make_shared<UIView>(CGRectMake(0, 0, screen.width, screen.height - 340));
            m_dimmingView->setBackgroundColor(UIColor::darkTextColor());
            m_dimmingView->setAlpha(0.2);
            m_dimmingView->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
                TargetAction<UIGestureRecognizer>(this, &RMQTTradeLoginViewController::handleSingleTap2)));
        }
        if (auto app = AppDelegate::shared(); app && app->window())
            app->window()->addSubview(m_dimmingView);
        m_dimmingView->setHidden(false);
        view()->bringSubviewToFront(m_pullDownView.get());
    }
    m_pullDownView->setHidden(!m_pullDownView->isHidden());
}

void RMQTTradeLoginViewController::hideTypeList()
{
    // Either view may not have been built yet, hence the checks.
    if (m_pullDownView)
        m_pullDownView->setHidden(true);
    if (m_dimmingView)
        m_dimmingView->setHidden(true);
    m_singleFingerTap->setEnabled(true);
}

// Cancel closes the list and changes nothing else. Any other entry also resets the account field,
// since a number typed for one type does not carry over: choosing "深A股东" sets the code to "0" and
// empties the field, while kHuAName puts "A" in it.
void RMQTTradeLoginViewController::SetSelectedContent(const std::string& content)
{
    if (content != RMQTPullDownView::kCancelEntry) {
        m_accountLabel->setText(content);
        m_bHuAAccount = content == kHuAName;
        m_nameTextField->setText(m_bHuAAccount ? "A" : "");
        for (auto& [name, value] : allAccountType()) {
            if (name == content)
                m_accountCode = value;
        }
    }
    hideTypeList();
}

void RMQTTradeLoginViewController::handleSingleTap2(UIGestureRecognizer*)
{
    hideTypeList();
    hideKeyboardForTextField();
}

std::string RMQTTradeLoginViewController::currentTypeName() const
{
    return m_accountLabel ? m_accountLabel->text() : allAccountType()[0].first;
}

// Gives the account without the display prefix: with kHuAName chosen, "A123" becomes "123". The
// request and the remembered list both use this form, so a number picked from the list, which has
// no "A", gives the same result.
std::string RMQTTradeLoginViewController::typedAccount() const
{
    std::string account = m_nameTextField ? m_nameTextField->text() : std::string();
    if (m_bHuAAccount)
        account.erase(std::remove(account.begin(), account.end(), 'A'), account.end());
    return account;
}

// Runs on each edit but acts only on an emptied field. Deleting just the "A" from "A12" leaves
// "12", which typedAccount accepts as well.
void RMQTTradeLoginViewController::accountChanged(UIControl*)
{
    // The Shanghai A prefix stays in the field.
    if (m_bHuAAccount && m_nameTextField->text().empty())
        m_nameTextField->setText("A");
}

void RMQTTradeLoginViewController::moreAccount(UIButton*)
{
    if (m_logintype != 0)
        return;
    // No array is stored until an account of this type has been remembered, and then nothing
    // opens.
    auto accounts = KAVUserDefoult::standerDefoult().getArrayForKey(currentTypeName());
    if (!accounts)
        return;
    m_singleFingerTap->setEnabled(true);
    rebuildMoreAccountView(*accounts);
}

// Builds the whole list anew, because every button's tag carries its row index and the indices
// shift after a deletion. The list starts at 72 + 42 = 114, the lower edge of the account row, and
// takes 30 points a row, so three accounts make it 90 high.
void RMQTTradeLoginViewController::rebuildMoreAccountView(const ValueArray& accounts)
{
    const double sw = UIScreen::mainScreen().bounds().size.width;
    const double width = sw - 70;
    if (m_moreAccountView)
        m_moreAccountView->removeFromSuperview();
    m_moreAccountView = std::make_shared<UIView>(CGRectMake(60, 114, width, 30.0 * double(accounts.size())));
    m_moreAccountView->setBackgroundColor(UIColor::whiteColor());
    m_moreAccountView->layer().setBorderWidth(1);
    m_moreAccountView->layer().setBorderColor(UIColor::lightGrayColor());
    for (size_t i = 0; i < accounts.size(); ++i) {
        double y = 30.0 * double(i);
        auto pick = std::make_shared<UIButton>(CGRectMake(10, y, width - 40, 30), UIButtonType::Custom);
        pick->setTitle(accounts[i].toString(), UIControlStateNormal);
        pick->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
        pick->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
        // The row index is added to the base tag. The account tags must stay below
        // kDeleteButtonTag, or buttonAction would take a choice for a deletion.
        pick->setTag(kAccountButtonTag + int(i));
        pick->addTarget(this, &RMQTTradeLoginViewController::buttonAction, UIControlEventTouchUpInside);
        m_moreAccountView->addSubview(pick);
        auto remove = std::make_shared<UIButton>(CGRectMake(width - 25, y + 5, 20, 20), UIButtonType::Custom);
        remove->setImage(UIImage::imageNamed("close_pushbanner.png"), UIControlStateNormal);
        remove->setTag(kDeleteButtonTag + int(i));
        remove->addTarget(this, &RMQTTradeLoginViewController::buttonAction, UIControlEventTouchUpInside);
        m_moreAccountView->addSubview(remove);
        // The last row gets no line, as the border already closes the list there.
        if (i + 1 < accounts.size()) {
            auto line = std::make_shared<UIView>(CGRectMake(0, y + 29, width, 1));
            line->setBackgroundColor(UIColor::lightGrayColor());
            m_moreAccountView->addSubview(line);
        }
    }
    contentView->addSubview(m_moreAccountView);
}

// Serves both buttons of a row and tells them apart by tag range. The accounts are read from
// settings again, so an index past the end of the stored list is ignored instead of being used.
void RMQTTradeLoginViewController::buttonAction(UIButton* sender)
{
    if (!sender)
        return;
    auto& settings = KAVUserDefoult::standerDefoult();
    const std::string type = currentTypeName();
    auto accounts = settings.getArrayForKey(type).value_or(ValueArray {});
    int tag = sender->tag();
    if (tag >= kAccountButtonTag && tag < kDeleteButtonTag) {
        size_t i = size_t(tag - kAccountButtonTag);
        if (i < accounts.size())
            m_nameTextField->setText(accounts[i].toString());
        if (m_moreAccountView)
            m_moreAccountView->setHidden(true);
        return;
    }
    // For a smaller tag this subtraction wraps to a huge number, but the tag test in the next
    // statement returns before the index is used.
    size_t i = size_t(tag - kDeleteButtonTag);
    if (tag < kDeleteButtonTag || i >= accounts.size())
        return;
    if (m_moreAccountView)
        m_moreAccountView->setHidden(true);
    // With the last account gone the key is removed instead of storing an empty array, so
    // moreAccount then opens nothing rather than an empty box.
    if (accounts.size() == 1) {
        settings.removeValueForKey(type);
    } else {
        accounts.erase(accounts.begin() + std::ptrdiff_t(i));
        settings.setArray(accounts, type);
        // The rebuilt list is a new, visible view, so it stays open after a deletion, with tags
        // that match the shortened array.
        rebuildMoreAccountView(accounts);
    }
    settings.saveToFile();
    m_nameTextField->setText("");
}

void RMQTTradeLoginViewController::hideKeyboardForCountField(UIGestureRecognizer*)
{
    if (m_moreAccountView)
        m_moreAccountView->setHidden(true);
    if (m_isKeyboardShow)
        hideKeyboardForTextField();
}

// The choice is saved at once, but the account itself is written or blanked only at the next
// successful login, in rememberLogin.
void RMQTTradeLoginViewController::rememberAccount(UIButton*)
{
    m_rememberAccountNumber = !m_rememberAccountNumber;
    m_rememberBox->setImage(UIImage::imageNamed(m_rememberAccountNumber ? "checkbox_checked" : "checkbox_unchecked"), UIControlStateNormal);
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setBool(m_rememberAccountNumber, "save your trade account");
    settings.saveToFile();
}

void RMQTTradeLoginViewController::registerOpenAccount(UIButton*)
{
    UIApplication::sharedApplication().openURL(KAVUIFactory::GetCfgText("OpenAccountAppURL"));
}

// MARK: Keyboard

void RMQTTradeLoginViewController::PreKeyboardDidShow()
{
    // The Done key is put up 0.2 seconds after the keyboard announces itself. The weak owner is
    // passed along because the screen may be gone by then.
    PerformRequest::performAfterDelay(std::weak_ptr<const void>(weak_from_this().lock()), 0.2, [this] { keyboardDidShow(); });
}

void RMQTTradeLoginViewController::keyboardDidShow()
{
    m_isKeyboardShow = true;
    const double sw = UIScreen::mainScreen().bounds().size.width;
    // A third of the width matches one column of the number pad; its position is measured from the
    // bottom of contentView, plus 12.
    m_doneInKeyboardButton->showAt(CGRectMake(0, contentView->bounds().size.height + 12, sw / 3, 50));
}

void RMQTTradeLoginViewController::handleKeyboardWillHide()
{
    m_isKeyboardShow = false;
    m_doneInKeyboardButton->remove();
}

void RMQTTradeLoginViewController::keyboardDidHide()
{
    handleKeyboardWillHide();
}

void RMQTTradeLoginViewController::Done(UIButton*)
{
    hideKeyboardForTextField();
}

// Ends editing on both fields, so callers need not know which one has the keyboard.
void RMQTTradeLoginViewController::hideKeyboardForTextField()
{
    m_nameTextField->endEditing(true);
    m_passwordTextField->endEditing(true);
}

// MARK: Request

void RMQTTradeLoginViewController::confirmLogin(UIButton*)
{
    startTradeLogin(*this);
}

// Returning nullopt means there is nothing to send, which happens when tradeLoginCredentials
// rejects the typed account and password. The account list request skips that check, because it
// relies on the stored user info of the login just made.
std::optional<std::string> RMQTTradeLoginViewController::buildRequestString()
{
    auto& store = KAVParamter::shareParamter();
    if (m_reqAccountList) {
        std::string request = "tc_mfuncno=500&tc_sfuncno=115";
        // Type 0 adds the stored "tradeUserInfo" and type 1 "tradeRZRQUserInfo"; any other type
        // sends the bare function numbers.
        if (m_logintype == 0 || m_logintype == 1)
            request += "&" + store.getStringForKey(m_logintype == 0 ? "tradeUserInfo" : "tradeRZRQUserInfo").value_or("");
        return request;
    }
    auto credentials = tradeLoginCredentials(typedAccount(), m_passwordTextField->text());
    if (!credentials)
        return std::nullopt;
    auto app = AppDelegate::shared();
    auto& settings = KAVUserDefoult::standerDefoult();
    const std::string token = plainParameterValue(app ? app->strTokenID : std::string());
    const std::string mobile = plainParameterValue(settings.getStringForKey("your phone number").value_or(""));
    std::string request = "tc_mfuncno=500&tc_sfuncno=1&operway=g";
    request += "&apptype=1";
    request += "&xgaccount=" + token;
    request += "&inputtype=" + plainParameterValue(m_accountCode);
    request += "&mobile=" + mobile;
    request += "&custorgid=101";
    request += "&inputid=" + credentials->first;
    request += "&trdpwd=" + credentials->second;
    // This parameter is what sets a type 1 login apart; the rest of the request is built the same
    // way for both types.
    if (m_logintype == 1)
        request += "&creditid=1";
    request += "&LV=" + plainParameterValue(KAVUserDefoult::getConstantVersion());
    request += "&MB=" + mobile;
    request += "&OS=IOS";
    request += "&IP=" + plainParameterValue(RMQTIPAdress::getIPAddress(false));
    // A new identifier is made for each request, so it cannot serve to recognise the device across
    // logins.
    request += "&IMIS=" + NSUUID().UUIDString();
    return request;
}

// MARK: Answer

void RMQTTradeLoginViewController::parsResponseWithData(const Bytes& data, int)
{
    // The continuations below can pop this screen and drop the stack's reference to it; this one
    // keeps the object alive until the method returns.
    auto keep = sharedAs<RMQTTradeLoginViewController>();
    KAVTradeLoginAnswer answer(data);
    if (answer.showFailure())
        return;
    auto& store = KAVParamter::shareParamter();
    // This has to come before the login handling, as an account list answer carries no new
    // session. The flag is cleared before going on, so the next request from this screen is a
    // login again.
    if (m_reqAccountList) {
        store.setObject(answer.sets()[0], "actListTCRS");
        m_reqAccountList = false;
        continueAfterLogin();
        return;
    }
    // An answer with a single set stops here: no session is stored, no account is remembered and
    // the form stays up.
    if (answer.outcome() == KAVTradeLoginAnswer::Outcome::OneSet)
        return;

    auto session = answer.storeSession(m_logintype == 1 ? KAVTradeLoginAnswer::Account::Credit : KAVTradeLoginAnswer::Account::Normal);
    if (session)
        saveClientID(*session);
    store.setString(m_passwordTextField->text(), m_logintype == 0 ? "tradepassword" : "tradeRZRQpassword");
    rememberLogin(typedAccount());

    auto app = AppDelegate::shared();
    auto& settings = KAVUserDefoult::standerDefoult();
    if (settings.getBoolForKey("hide_risk_tips")) {
        // Must be read before the flags are set just below, otherwise it would be false every
        // time. With no app object it is false too, and the account list is not fetched.
        bool firstLogin = app && !app->hasLoginStockTrade() && !app->hasLoginRZRQTrade();
        if (app) {
            if (m_logintype == 0) {
                app->setHasLoginStockTrade(true);
                app->m_Signed = false;
            } else {
                app->setHasLoginRZRQTrade(true);
            }
        }
        if (firstLogin) {
            // The continuation follows the account list's answer.
            m_reqAccountList = true;
            makeRequest();
            // Returning here keeps continueAfterLogin from running twice, once now and once for
            // the list.
            return;
        }
    } else {
        // In this branch the login flags on the app are left alone here; the notice receives the
        // login type instead.
        std::shared_ptr<UIViewController> screen;
        if (auto notice = ShellScreens::makeAs<RMQTTradeRiskTipsViewControllerServices>("RMQTTradeRiskTipsViewController", &screen))
            notice->initWithTargetControllerType(m_logintype);
        if (auto stack = centreStack())
            stack->pushViewController(screen, false);
    }
    continueAfterLogin();
}

// With the box unticked an empty string replaces the stored account, so the form opens blank next
// time. The list for the account type is separate: type 0 adds to it whatever the box says and
// skips numbers already there, so ["100"] stays as it is after "100" and becomes ["100", "200"]
// after "200". Nothing is flushed here; continueAfterLogin saves the settings at its end.
void RMQTTradeLoginViewController::rememberLogin(const std::string& account)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    if (m_logintype == 0 || m_logintype == 1)
        settings.setString(m_rememberAccountNumber ? account : std::string(), m_logintype == 0 ? "your trade account" : "your rzrq account");
    if (m_logintype == 0) {
        const std::string type = currentTypeName();
        auto accounts = settings.getArrayForKey(type).value_or(ValueArray {});
        bool known = std::any_of(accounts.begin(), accounts.end(), [&](const Value& v) { return v.toString() == account; });
        if (!known) {
            accounts.push_back(Value(account));
            settings.setArray(accounts, type);
        }
    }
    settings.setString(m_accountCode, "your trade account type");
    settings.setString(account, "current_account");
}

// Takes the client id out of the ER_String field, a list of pairs joined by "&":
// "a=1&client_id=55&b=2" gives "55". The first piece that contains the name wins. If none does, an
// empty string is stored, so an id from an earlier login does not linger.
void RMQTTradeLoginViewController::saveClientID(KAVTCRS& sessionSet)
{
    sessionSet.fetchFirst();
    std::string clientId;
    for (auto& piece : componentsSeparatedByString(sessionSet.toStringWithFieldName("ER_String").value_or(""), "&")) {
        if (piece.find("client_id") != std::string::npos) {
            clientId = stringByReplacingOccurrencesOfString(piece, "client_id=", "");
            break;
        }
    }
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setString(clientId, "Client_ID");
    settings.saveToFile();
}

// Three ways on, chosen by m_flagForFuWuDingZhi: 2 goes back and runs the waiting actions, 1
// replaces the login with the service order screen, and 0 hands over to one of the two trade
// continuations or to the delegate. Any other value just saves the settings.
void RMQTTradeLoginViewController::continueAfterLogin()
{
    auto keep = sharedAs<RMQTTradeLoginViewController>();
    auto stack = centreStack();
    switch (m_flagForFuWuDingZhi) {
    case 2: {
        if (stack)
            stack->popViewControllerAnimated(false);
        // The actions are moved into a local list before they run, so one that adds to
        // m_afterReturn cannot upset the loop. They run after the pop and therefore find the
        // earlier screen back on top.
        auto actions = std::move(m_afterReturn);
        m_afterReturn.clear();
        for (auto& action : actions)
            action();
        break;
    }
    case 1:
        if (stack) {
            stack->popViewControllerAnimated(false);
            stack->pushViewController(ShellScreens::make("RMQTServiceOrderViewController"), false);
        }
        break;
    case 0:
        // A value of 2 selects the plain trade continuation and 1 the other one. Otherwise the
        // delegate is told, if it still exists, since only a weak reference is held.
        if (m_flag_forRzRq == 2)
            loginTradeSuccess(m_logintype);
        else if (m_flag_forRzRq == 1)
            loginTradeSuccessForRzRq(m_logintype);
        else if (auto delegate = m_loginSuccessDelegate.lock())
            delegate->loginTradeSuccess(m_logintype);
        break;
    default:
        break;
    }
    KAVUserDefoult::standerDefoult().saveToFile();
}

// MARK: Continuations

void RMQTTradeLoginViewController::loginTradeSuccess(int64_t)
{
    auto keep = sharedAs<RMQTTradeLoginViewController>();
    auto app = AppDelegate::shared();
    auto stack = centreStack();
    if (!app || !app->currentTradeStock || !stack)
        return;
    const int64_t action = app->tradeBuySellType;
    if (app->stockFundType == 1) {
        stack->popViewControllerAnimated(false);
        stack->pushViewController(ShellScreens::make("RMQTFundAccountViewController"), false);
    } else if (app->stockFundType == 0 && isHKConnectMarket(*app->currentTradeStock)) {
        stack->popViewControllerAnimated(false);
        std::shared_ptr<UIViewController> screen;
        auto pager = ShellScreens::makeAs<HKTradeViewControllerServices>("HKTradeViewController", &screen);
        stack->pushViewController(screen, false);
        if (pager)
            pager->setM_BuyOrSell(action);
    } else if (app->stockFundType == 0) {
        std::shared_ptr<UIViewController> screen;
        if (auto trade = ShellScreens::makeAs<RMQTStockTradeViewControllerServices>("RMQTStockTradeViewController", &screen))
            trade->setCurrectPageIndex(action);
        stack->popViewControllerAnimated(false);
        stack->pushViewController(screen, false);
    }
}

// A pending stock takes precedence over the login type. Without one, type 0 returns to the first
// screen of the stack and type 1 goes on to the trade type menu.
void RMQTTradeLoginViewController::loginTradeSuccessForRzRq(int64_t loginType)
{
    auto keep = sharedAs<RMQTTradeLoginViewController>();
    auto app = AppDelegate::shared();
    auto stack = centreStack();
    if (!app || !stack)
        return;
    // A fund is not this login's to take (its items trade stocks): the login goes where its own item leads
    // rather than staying up without a word.
    if (app->currentTradeStock && app->stockFundType != 0)
        app->forgetPendingTrade();
    // The pending stock is looked up again instead of reusing the test above, as
    // forgetPendingTrade may have changed it.
    if (app->currentTradeStock) {
        // This jump value leads to HKTradeViewController and opens it with 0, whatever
        // tradeBuySellType holds.
        if (m_flag_for_Jump == 8) {
            stack->popViewControllerAnimated(false);
            std::shared_ptr<UIViewController> screen;
            auto pager = ShellScreens::makeAs<HKTradeViewControllerServices>("HKTradeViewController", &screen);
            stack->pushViewController(screen, false);
            if (pager)
                pager->setM_BuyOrSell(0);
            return;
        }
        std::shared_ptr<UIViewController> screen;
        if (auto trade = ShellScreens::makeAs<RMQTStockTradeViewControllerServices>("RMQTStockTradeViewController", &screen))
            trade->setCurrectPageIndex(app->tradeBuySellType);
        stack->pushViewController(screen, false);
        return;
    }
    if (loginType == 0) {
        stack->popViewControllerAnimated(false);
        // Checked after the pop, because front() on an empty stack would be undefined.
        if (stack->viewControllers().empty())
            return;
        // The first screen is asked by cast whether it offers the trade home's services; any other
        // kind of screen is simply left showing. The jump value is passed on so that it can open
        // the item that led to this login.
        if (auto* home = dynamic_cast<RMQTTradeViewControllerServices*>(stack->viewControllers().front().get())) {
            home->setNavigationRightExitButtonForstock();
            home->transactionJumpToCorresponding(m_flag_for_Jump);
        }
    } else if (loginType == 1) {
        std::shared_ptr<UIViewController> screen;
        if (auto menu = ShellScreens::makeAs<RMQTChooseTradeTypeViewControllerServices>("RMQTChooseTradeTypeViewController", &screen)) {
            // Both settings are made before the push, so the menu has them by the time it is
            // shown.
            menu->setM_flagForRzRq(1);
            menu->setChooseTradeType(1);
        }
        setTitle("融资融券");
        stack->popViewControllerAnimated(false);
        stack->pushViewController(screen, false);
    }
}

// MARK: Toast and exit item

void RMQTTradeLoginViewController::showClearSuccessFor_exit_login(const std::string& text)
{
    if (text == "成功退出融资融券!") {
        auto& store = KAVParamter::shareParamter();
        for (const char* key : { "rzrqDBPtradepassword", "tradeDBPRZRQUserInfo", "tradeDBPRZRQUserTCRS" })
            store.removeValueForKey(key);
    }
    showClearSuccessFor_exit_Save(text);
}

void RMQTTradeLoginViewController::clearCachesSuccessFor_exit_login()
{
    clearCachesSuccessFor_exit_Save();
}

void RMQTTradeLoginViewController::setNavigationRightExitButtonForstock()
{
    // The exit item calls the base class's exitLoginForTrade, the same handler the assets page
    // uses.
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForTrade);
}
