// What a trade login keeps: the session keys, the settings and the remembered accounts; how it reads the
// answers the server may give; and the screen's own controls (type list, Shanghai A prefix, remembered
// accounts panel, 完成 key).
#include "network/KAVTCRS.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "shell/KAVTradeLoginAnswer.h"
#include "uikit/KAVKeyboardDoneKey.h"
#include "network/KAVUIFactory.h"
#include "platform/services/URLOpener.h"
#include "sim/RecordSetWriter.h"
#include "tests/trade/TradeLoginFixture.h"

#include <sys/stat.h>

namespace {

using TradeLoginAnswerTest = TradeLoginFixture;

// Turns a stored list into plain strings for comparison. A list that isn't there comes back empty,
// just like one with no entries, so a check that must tell the two apart has to look at the stored
// value itself.
std::vector<std::string> texts(const std::optional<ValueArray>& list)
{
    std::vector<std::string> result;
    for (auto& value : list.value_or(ValueArray {}))
        result.push_back(value.toString());
    return result;
}

// The rows share one settings store and run in order, so the lists expected in a row include what
// earlier rows left behind.
TEST_F(TradeLoginAnswerTest, StoredKeysClientIdAndRememberedAccounts)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    auto& store = KAVParamter::shareParamter();
    app->setHasLoginStockTrade(true); // no account list in between
    struct Case {
        const char* name;
        int64_t loginType;
        const char* typeName;
        std::string account;
        std::string password;
        bool remember;
        // Expected afterwards.
        const char* accountKey;
        // What must be stored under accountKey after the login; empty when the box was off.
        std::string remembered;
        // The accounts expected under the type's own name, oldest first.
        std::vector<std::string> list;
        // The one-character code of the chosen type, kept under "your trade account type" for both
        // login kinds.
        const char* typeValue;
    };
    // Copies, not references: the server's normal account is changed further down, and the last
    // list check still needs the old number.
    const std::string normal = accounts().normalAccount, credit = accounts().creditAccount;
    // The second row repeats the first login, and the list must stay at one entry. The third and
    // fourth write to the lists of their own types, leaving the 资金账号 list alone. The credit row
    // therefore still finds just the normal account there, which shows that the credit account was
    // not added.
    const Case cases[] = {
        { "normal, box on", 0, "资金账号", normal, accounts().normalPassword, true, "your trade account", normal, { normal }, "Z" },
        { "same account again: listed once", 0, "资金账号", normal, accounts().normalPassword, true, "your trade account", normal,
            { normal }, "Z" },
        { "box off: remembered empty, still listed", 0, "深A股东", "0012345678", accounts().normalPassword, false, "your trade account", "",
            { "0012345678" }, "0" },
        { "Shanghai A without its A", 0, "沪A股东", "123456789", accounts().normalPassword, true, "your trade account", "123456789",
            { "123456789" }, "1" },
        { "credit: never listed", 1, "资金账号", credit, accounts().creditPassword, true, "your rzrq account", credit, { normal }, "Z" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto login = openLogin([&](RMQTTradeLoginViewController& l) {
            l.setLogintype(c.loginType);
            l.setM_flagForFuWuDingZhi(2);
        });
        // The box's state is kept between logins and a tap flips it, so it is tapped only when it
        // differs from what the row wants. Going from the third row (off) to the fourth (on) takes
        // one tap.
        if (settings.getBoolForKey("save your trade account") != c.remember)
            harness.tap(*login->rememberBox());
        EXPECT_EQ(settings.getBoolForKey("save your trade account"), c.remember);
        // The screen starts on 资金账号, so the list is opened just for the other types.
        if (std::string(c.typeName) != "资金账号") {
            login->showAccountTypeList(nullptr);
            login->SetSelectedContent(c.typeName);
        }
        logIn(*login, c.account, c.password);
        EXPECT_TRUE(alertTitles().empty());
        auto issued = accounts().issuedSessions();
        // Guards the back() below, which has no defined result on an empty vector.
        ASSERT_FALSE(issued.empty());
        // The stored session is the last one the server issued with "&operway=g" added at the end,
        // and each login kind has its own key.
        EXPECT_EQ(store.getStringForKey(c.loginType == 0 ? "tradeUserInfo" : "tradeRZRQUserInfo"), issued.back() + "&operway=g");
        auto set = store.getObjectForKey<KAVTCRS>(c.loginType == 0 ? "tradeUserTCRS" : "tradeRZRQUserTCRS");
        ASSERT_TRUE(set);
        // A "secuid" column marks the stored set as the one with the accounts and not the session
        // set. 0 is a valid column index, so a negative result means the column isn't there.
        EXPECT_GE(set->fieldsIndexWithName("secuid"), 0);
        EXPECT_EQ(store.getStringForKey(c.loginType == 0 ? "tradepassword" : "tradeRZRQpassword"), c.password);
        EXPECT_EQ(settings.getStringForKey(c.accountKey), c.remembered);
        EXPECT_EQ(settings.getStringForKey("your trade account type"), c.typeValue);
        // Unlike the remembered account, this is kept with the box off too: the third row leaves
        // the remembered one empty but still has 0012345678 here.
        EXPECT_EQ(settings.getStringForKey("current_account"), c.account);
        EXPECT_EQ(settings.getStringForKey("Client_ID"), accounts().customerId);
        EXPECT_EQ(texts(settings.getArrayForKey(c.typeName)), c.list);
    }
    // A new account goes to the end of its type's list.
    accounts().normalAccount = "100200301";
    auto login = openLogin([](RMQTTradeLoginViewController& l) { l.setM_flagForFuWuDingZhi(2); });
    logIn(*login, "100200301", accounts().normalPassword);
    // The older account stays in front: a new one is appended and not sorted in or put first.
    EXPECT_EQ(texts(settings.getArrayForKey("资金账号")), (std::vector<std::string> { normal, "100200301" }));

    // The archive on disk, once the file writer has made its writes: owner-only, and no password or
    // session in it.
    NSFileManager::waitForPendingWrites();
    auto path = settings.archivePath();
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // st_mode carries the file type as well; the mask leaves the nine permission bits, of which
    // owner read and write make 0600.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    auto bytes = NSFileManager::defaultManager().contentsAtPath(path);
    ASSERT_TRUE(bytes);
    std::string raw(bytes->begin(), bytes->end());
    // The password was stored by the logins above, but in the parameter store; this raw search
    // shows that it didn't reach the settings file as readable text.
    EXPECT_EQ(raw.find(accounts().normalPassword), std::string::npos);
    // "authid" names a piece of the session text, so finding it would mean that a session had been
    // written out.
    EXPECT_EQ(raw.find("authid"), std::string::npos);
}

// The session text is a row of name=value pieces joined by "&", and the piece must be matched by
// its whole name wherever it stands.
TEST_F(TradeLoginAnswerTest, ClientIdIsTheSessionPieceNamedSoOrEmpty)
{
    struct Case {
        const char* session;
        const char* clientId;
    };
    // "cid" must not be taken for "client_id": in the second row cid=7 comes first and 12 is still
    // the answer. The rows share one setting, so the third, which has no such piece, must also
    // overwrite the 12 left by the second.
    const Case cases[] = {
        { "client_id=880001&cid=880001&authid=N1", "880001" },
        { "cid=7&client_id=12&authid=N1", "12" },
        { "cid=7&authid=N1", "" },
        { "", "" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.session);
        RecordSetWriter writer;
        writer.addColumn(9, "ER_String").addRecord({ Value(std::string(c.session)) });
        // The text is written as a record set and decoded again, so saveClientID() receives the
        // kind of object that a server answer gives.
        auto sets = KAVTCRS::buildMuTableTCRSWithData(RecordSetWriter::body({ writer }));
        ASSERT_EQ(sets.size(), 1u);
        auto& set = *sets[0];
        RMQTTradeLoginViewController::saveClientID(set);
        EXPECT_EQ(KAVUserDefoult::standerDefoult().getStringForKey("Client_ID"), c.clientId);
    }
}

// An answer is kept only when it brings the session and a further set. With less, neither session
// nor password may be stored and the login screen stays.
TEST_F(TradeLoginAnswerTest, AnswersTheServerMayGive)
{
    auto& store = KAVParamter::shareParamter();
    app->setHasLoginStockTrade(true);
    struct Case {
        const char* name;
        SimTradeAccounts::LoginReply reply;
        std::string password;
        // Titles expected on screen, in order; empty means that no alert may show.
        std::vector<std::string> alerts;
        // Whether the session and the password are in the store afterwards; they are written
        // together or not at all.
        bool stored;
        // Whether the login screen has gone from the top.
        bool left;
    };
    // Failing isn't always announced: one lone set gives no alert, yet stores nothing and stays.
    // The error row gets its error set from a wrong password and not from a special reply kind.
    const Case cases[] = {
        { "session and accounts", SimTradeAccounts::LoginReply::SessionAndAccounts, accounts().normalPassword, {}, true, true },
        { "three sets: the third is not read", SimTradeAccounts::LoginReply::ThreeSets, accounts().normalPassword, {}, true, true },
        { "two session sets: the second wins", SimTradeAccounts::LoginReply::TwoSessionSets, accounts().normalPassword, {},
            true, true },
        { "one set: nothing more", SimTradeAccounts::LoginReply::SessionOnly, accounts().normalPassword, {}, false, false },
        { "error set", SimTradeAccounts::LoginReply::SessionAndAccounts, "999999", { SimTradeAccounts::kWrongPassword },
            false, false },
        { "undecodable", SimTradeAccounts::LoginReply::Undecodable, accounts().normalPassword, { "数据解析错误" }, false,
            false },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what a successful row stored; otherwise the failing rows after it would find the
        // old session and look as if they had stored one.
        for (const char* key : { "tradeUserInfo", "tradeUserTCRS", "tradepassword" })
            store.removeValueForKey(key);
        accounts().loginReply = c.reply;
        auto login = openLogin([](RMQTTradeLoginViewController& l) { l.setM_flagForFuWuDingZhi(2); });
        logIn(*login, accounts().normalAccount, c.password);
        EXPECT_EQ(alertTitles(), c.alerts);
        // The titles are read first, since closing the alerts takes them away; they are closed
        // before the screen beneath is popped.
        dismissAlerts();
        EXPECT_EQ(store.getStringForKey("tradeUserInfo").has_value(), c.stored);
        EXPECT_EQ(store.getStringForKey("tradepassword").has_value(), c.stored);
        if (c.stored) {
            // For two session sets, the last one issued is the second, so this also checks which
            // of the two was used.
            EXPECT_EQ(store.getStringForKey("tradeUserInfo"), accounts().issuedSessions().back() + "&operway=g");
            // Two one-field sets hold no accounts.
            EXPECT_EQ(store.getObjectForKey<KAVTCRS>("tradeUserTCRS") != nullptr, c.reply != SimTradeAccounts::LoginReply::TwoSessionSets);
        }
        // The shared pointer held here keeps the login screen alive after it is left, so a new
        // screen can't take its address and spoil the comparison.
        EXPECT_EQ(harness.topScreen() != login.get(), c.left);
        // A login that led on has already been taken off the top. One that stayed is popped here,
        // so that it isn't beneath the next row's screen.
        if (!c.left) {
            stack()->popViewControllerAnimated(false);
            harness.runUntilIdle();
        }
    }
    // The last row left the server sending undecodable answers; this puts the usual reply back.
    accounts().loginReply = SimTradeAccounts::LoginReply::SessionAndAccounts;

    // Bytes that hold no record set at all.
    auto login = openLogin();
    // Handed straight to the parser without a request. Three bytes are too few for a record set,
    // and the user must get the same alert as for an undecodable answer.
    login->parsResponseWithData(Bytes { 1, 2, 3 }, 0);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "数据解析错误" });
}

TEST_F(TradeLoginAnswerTest, TypeListShanghaiPrefixAndRememberedPanel)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    // Stored before the screen opens. The order matters below, where the first delete button has
    // to belong to 100200300.
    settings.setArray({ Value(std::string("100200300")), Value(std::string("100200388")) }, "资金账号");
    auto login = openLogin();
    EXPECT_EQ(login->title(), "交易登录");
    EXPECT_EQ(login->accountLabel()->text(), "资金账号");
    EXPECT_EQ(login->accountCode(), "Z");
    EXPECT_EQ(login->m_flagForTradeTimeOut, 1);

    // The type list: a sheet over the screen with a dimmed strip above it.
    harness.tap(*harness.findLabel("交易类型"));
    harness.runUntilIdle();
    ASSERT_TRUE(login->pullDownView());
    EXPECT_TRUE(AppHarness::isOnScreen(*login->pullDownView()));
    EXPECT_TRUE(AppHarness::isOnScreen(*login->dimmingView()));
    // The screen's own tap recogniser is off while the sheet is up and must be on again once a
    // type is chosen.
    EXPECT_FALSE(login->singleFingerTap()->isEnabled());
    harness.screenshot("trade-login-type-list");
    ASSERT_TRUE(harness.findLabel("沪A股东"));
    harness.tap(*harness.findLabel("沪A股东"));
    harness.runUntilIdle();
    EXPECT_FALSE(AppHarness::isOnScreen(*login->pullDownView()));
    EXPECT_FALSE(AppHarness::isOnScreen(*login->dimmingView()));
    EXPECT_TRUE(login->singleFingerTap()->isEnabled());
    EXPECT_EQ(login->accountLabel()->text(), "沪A股东");
    EXPECT_EQ(login->accountCode(), "1");
    // Choosing this type fills in the prefix at once, before anything is typed.
    EXPECT_EQ(login->nameTextField()->text(), "A");
    // Deleting the "A" brings it back.
    harness.tap(*login->nameTextField());
    // Deleting would leave the field empty, but the screen puts the prefix back, so the "12" typed
    // next follows it and gives "A12".
    harness.tapKey(UIKeyboardDeleteKeyLabel);
    EXPECT_EQ(login->nameTextField()->text(), "A");
    harness.typeText("12");
    EXPECT_EQ(login->nameTextField()->text(), "A12");

    // The 完成 key comes 0.2 s after the keyboard starts to show, and puts it away.
    EXPECT_FALSE(login->isKeyboardShow());
    // Just past the 0.2 s delay, so the flag changes between the two checks around this line. Any
    // longer wait before the first check would make it fail.
    harness.wait(0.25);
    EXPECT_TRUE(login->isKeyboardShow());
    ASSERT_TRUE(login->doneInKeyboardButton()->isShown());
    EXPECT_TRUE(harness.showsOneDoneTitle(*login->doneInKeyboardButton()->button())) << "the pad's own 完成 shows through";
    harness.screenshot("trade-login-keyboard");
    harness.tap(*login->doneInKeyboardButton()->button());
    // The keyboard, the extra key and the flag must all be gone together after the slide-out.
    harness.wait(0.5);
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
    EXPECT_FALSE(login->doneInKeyboardButton()->isShown());
    EXPECT_FALSE(login->isKeyboardShow());

    // Another type empties the field; the cancel entry changes nothing.
    login->showAccountTypeList(nullptr);
    harness.tap(*harness.findLabel("资金账号"));
    // The "A" belongs to the Shanghai type and must not be carried into another type's account
    // number.
    EXPECT_EQ(login->nameTextField()->text(), "");
    EXPECT_EQ(login->accountCode(), "Z");
    login->showAccountTypeList(nullptr);
    harness.tap(*harness.findLabel("取消"));
    EXPECT_EQ(login->accountLabel()->text(), "资金账号");
    EXPECT_FALSE(AppHarness::isOnScreen(*login->pullDownView()));

    // The remembered accounts of the type: pick one, delete one, delete the last.
    login->moreAccount(nullptr);
    harness.runUntilIdle();
    ASSERT_TRUE(login->moreAccountView());
    EXPECT_EQ(login->moreAccountView()->frame(), CGRectMake(60, 114, 250, 60));
    harness.screenshot("trade-login-remembered");
    // Picking an account fills the field and hides the panel; the view itself is kept, as the next
    // line but one still reads it.
    harness.tap(*harness.findButton("100200388"));
    EXPECT_EQ(login->nameTextField()->text(), "100200388");
    EXPECT_TRUE(login->moreAccountView()->isHidden());
    login->moreAccount(nullptr);
    // The lookup by tag returns the first match, here the button of the first account, so
    // 100200300 goes and 100200388 stays.
    harness.tap(*login->moreAccountView()->viewWithTag(RMQTTradeLoginViewController::kDeleteButtonTag));
    EXPECT_EQ(texts(settings.getArrayForKey("资金账号")), std::vector<std::string> { "100200388" });
    // Emptied even though it held 100200388, which is not the account that was deleted.
    EXPECT_EQ(login->nameTextField()->text(), "");
    login->moreAccount(nullptr);
    harness.tap(*login->moreAccountView()->viewWithTag(RMQTTradeLoginViewController::kDeleteButtonTag));
    // Deleting the last account must remove the key and not leave an empty list. texts() would
    // show both as empty, so the raw value is checked.
    EXPECT_TRUE(settings.getValueForKey("资金账号").isNull());
    login->moreAccount(nullptr);
    // With nothing remembered there is nothing to open: either no panel exists or it stays hidden.
    EXPECT_TRUE(!login->moreAccountView() || login->moreAccountView()->isHidden());

    // The account-opening line opens the store page of the configuration.
    harness.tap(*harness.findButton(" 点击这里 "));
    // Compared with the configured text, so the test keeps no copy of the address and follows a
    // change in the configuration.
    EXPECT_EQ(URLOpener::shared().openedURLs().back(), KAVUIFactory::GetCfgText("OpenAccountAppURL"));
}

TEST_F(TradeLoginAnswerTest, BothLoginKindsAsTheUserSeesThem)
{
    // Different numbers under the two keys, so that a screen reading the other kind's key would
    // show the wrong account.
    KAVUserDefoult::standerDefoult().setString("100200300", "your trade account");
    KAVUserDefoult::standerDefoult().setString("100200399", "your rzrq account");
    auto normal = openLogin();
    EXPECT_EQ(normal->nameTextField()->text(), "100200300");
    for (const char* text : { "交易类型", "资金账号", "账号", "密码", "记住账号", "没有账号？", " 立即极速开户。", "提示 : 账号选择之后记住账号" })
        EXPECT_TRUE(harness.findLabel(text)) << text;
    harness.screenshot("trade-login-normal");
    // Takes the normal login away first, so that the credit checks below look at one login screen.
    stack()->popViewControllerAnimated(false);
    harness.runUntilIdle();

    auto credit = openLogin([](RMQTTradeLoginViewController& l) {
        // Login type 1 is the credit login: it takes its account from its own key and leaves out
        // the account-opening line that the normal one has.
        l.setLogintype(1);
        l.setM_flag_forRzRq(1);
    });
    EXPECT_EQ(credit->title(), "融资融券");
    EXPECT_EQ(credit->nameTextField()->text(), "100200399");
    EXPECT_FALSE(harness.findLabel("没有账号？"));
    EXPECT_FALSE(harness.findButton(" 点击这里 "));
    auto hint = harness.findLabel("提示 : 账号选择之后记住账号");
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->frame().origin.y, 203);
    harness.screenshot("trade-login-credit");
}

}
