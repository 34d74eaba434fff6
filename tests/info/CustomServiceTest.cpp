// The older customer-service family (menu, description, SMS and e-mail ordering, my services and the
// confirmation) against the simulator over loopback HTTP, opened directly as nothing in the app opens
// the menu.
#include "info/KAVContentViewController.h"
#include "info/KAVDoMyServiceViewController.h"
#include "info/KAVOrderComfirmViewController.h"
#include "info/RMQTCustomServiceViewController.h"
#include "info/RMQTServiceOrderViewController.h"
#include "info/ServiceOrderingViewController.h"
#include "info/ServiceRequests.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextView.h"
#include "tests/info/ServiceOrderFixture.h"
#include "uikit/KAVTextField.h"

namespace {

// Seconds in a day, the unit the harness clock is advanced in. Multiplying by it moves the
// simulated date by whole days, as the ordering test does with 512 of them.
constexpr double kClockDay = 86400;

} // namespace

// Drives the real screens by taps and then compares three things: what the screens show, what the
// simulator received, and what the simulator's customer record holds afterwards. Tests usually
// open a screen through its menu row, clear the request log, act, settle and count the requests.
// The clearing matters because opening a screen already sends a list request that would otherwise
// be counted. Customer 880001 is the record that every test here edits.
class CustomServiceTest : public ServiceOrderFixture {
protected:
    void SetUp() override
    {
        ServiceOrderFixture::SetUp();
        logInNormalAccount();
        // The login has to come first, since it issues the session read here. The newest one is
        // kept because prefix() builds the start of the expected requests from it.
        session = sim().tradeAccounts().issuedSessions().back();
        // Beside the demo services: a state other than "0" and "1", a channel of neither screen and an
        // SMS service the demo customer's level may not use.
        auto state = sim().services().customer("880001");
        // Fields run name, id, channel, state, description, category and allowed levels. The
        // record is a local copy, so nothing changes in the simulator until setCustomer writes it
        // back, which must happen before a screen fetches its list.
        state.services.push_back({ "港股通资讯", "1008", "8", "2", "港股通每日资讯", "资讯", "1;2;3" });
        state.services.push_back({ "基金周报", "1009", "5", "1", "每周基金点评", "基金", "1;2;3" });
        state.services.push_back({ "高端私享资讯", "1010", "8", "0", "高端客户专享", "资讯", "3;4" });
        sim().services().setCustomer("880001", state);
    }

    // Each call pushes a fresh menu on top of whatever is showing, so the stack grows by one menu
    // per opened row. Tests that loop over screens pop back to the root between cases.
    std::shared_ptr<RMQTCustomServiceViewController> openMenu()
    {
        auto menu = std::dynamic_pointer_cast<RMQTCustomServiceViewController>(ShellScreens::make("RMQTCustomServiceViewController"));
        EXPECT_TRUE(menu);
        push(menu);
        return menu;
    }

    // Taps the menu's row as a finger does; answers the screen it pushed.
    template<typename Screen>
    std::shared_ptr<Screen> openRow(int row)
    {
        // Uses EXPECT rather than ASSERT because gtest's fatal assertions only compile in
        // functions returning void. A wrong or missing screen therefore comes back as null, and
        // callers assert on the result before using it.
        auto menu = openMenu();
        auto cell = menu->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
        EXPECT_TRUE(cell && harness.tap(*cell));
        // The wait lets the push finish and settle lets the new screen's first request be
        // answered, so callers receive a screen whose list is already loaded. A test that needs
        // the state before the reply cannot open its screen this way.
        harness.wait(0.5);
        settle();
        auto top = app->navigationController()->topViewController();
        auto screen = std::dynamic_pointer_cast<Screen>(top);
        EXPECT_TRUE(screen) << classOf(top.get());
        return screen;
    }

    static std::string classOf(const UIViewController* screen) { return AppHarness::className(screen); }

    std::shared_ptr<KAVSmsOrderViewController> openSms() { return openRow<KAVSmsOrderViewController>(1); }
    std::shared_ptr<KAVEmailOrderViewController> openEmail() { return openRow<KAVEmailOrderViewController>(2); }
    std::shared_ptr<KAVDoMyServiceViewController> openMine() { return openRow<KAVDoMyServiceViewController>(3); }

    // Taps a button of a cell that the table shows.
    void tapIn(UITableView& table, int section, int row, const std::function<std::shared_ptr<UIView>(UITableViewCell&)>& part)
    {
        // Scrolling comes before the lookup because a table only holds cells for rows on display;
        // a row further down would give no cell. The part is a callback so that the same steps
        // serve both the state button and the row itself.
        table.scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(row, section), UITableViewScrollPosition::None, false);
        harness.runUntilIdle();
        auto cell = table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section));
        // A failed assertion here leaves only this helper, not the calling test, which runs on and
        // fails at its next expectation. The section and row in the message tell which tap was at
        // fault.
        ASSERT_TRUE(cell) << section << "/" << row;
        auto view = part(*cell);
        ASSERT_TRUE(view && harness.tap(*view)) << section << "/" << row;
        harness.runUntilIdle();
        settle();
    }
    void tapState(UITableView& table, int section, int row)
    {
        // The accessory view is the subscribe or unsubscribe button, so this tap asks for the
        // order sheet or the level notice and does not select the row.
        tapIn(table, section, row, [](UITableViewCell& cell) { return cell.accessoryView(); });
    }
    void tapRow(UITableView& table, int section, int row)
    {
        // Tapping the content view selects the row instead of pressing its button. Depending on
        // the screen this pushes the confirmation or opens and closes a section, hence the extra
        // wait for the transition.
        tapIn(table, section, row, [](UITableViewCell& cell) { return cell.contentView(); });
        harness.wait(0.5);
        settle();
    }
    static std::string stateTitle(UITableView& table, int section, int row)
    {
        // Does not scroll, so the row must already be on display. A missing cell or an accessory
        // that is no button gives an empty string, which fails the comparison instead of crashing.
        auto cell = table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section));
        auto button = cell ? std::dynamic_pointer_cast<UIButton>(cell->accessoryView()) : nullptr;
        return button ? button->titleForState(UIControlStateNormal).value_or("") : "";
    }

    void typeInto(KAVTextField& field, const std::string& text)
    {
        // The old text is cleared first because the keys add to what the field holds. Ending the
        // editing afterwards leaves the field in the state a user would leave it in before
        // pressing the button.
        field.setText("");
        ASSERT_TRUE(harness.tap(*field.field()));
        harness.runUntilIdle();
        if (!text.empty())
            harness.typeWithDesktopKeys(text);
        field.resignFirstResponder();
        harness.runUntilIdle();
    }

    // The expected start of the customer requests in this family. Callers append the rest and
    // compare whole strings, so the order of the parameters is checked along with their values.
    std::string prefix() const { return session + "&operway=g&fundid=100200300"; }
    // What the screen asked, without the device fields the request channel appends to every request.
    static std::string said(const SimRequest& request)
    {
        // Prefers the decrypted data and falls back to the raw body for a request sent in the
        // clear. If the marker is absent, find gives npos and substr keeps the whole text.
        std::string text = request.decryptedData.value_or(request.rawBody);
        return text.substr(0, text.find("&softName="));
    }
    std::vector<std::string> saidOf(int main, int sub)
    {
        // Keeps the order of requestsOf. Comparing the result with a one-element vector checks in
        // one step that exactly one request went out and what it said.
        std::vector<std::string> texts;
        for (auto& r : requestsOf(main, sub))
            texts.push_back(said(r));
        return texts;
    }
    // The date on the harness clock until a test advances it. A test that moves the clock has to
    // spell out its own dates.
    std::string today() const { return "20260105"; }
    // The subscription's expected end, 365 days after today(). No 29 February lies between the
    // two, so it falls on the same calendar day.
    std::string yearOn() const { return "20270105"; }

    std::string session;
};

// MARK: Shared rules

TEST(ServiceRulesTest, LevelTestAdmitsOnlyTheListedLevels)
{
    // The list is split at semicolons and whole entries are compared: "23" does not match "2;3",
    // and "2" does not match "12;3". Empty entries count too, so "1;2;" ends in an empty entry
    // that admits an empty level, while "1;2;3" has none and refuses it.
    struct Case {
        std::string lever, level;
        bool admitted;
    } cases[] = {
        { "1;2;3", "2", true },
        { "1;2;3", "4", false },
        { "1;2;3", "", false },
        { "3", "3", true },
        { "2;3", "23", false },
        { "12;3", "2", false },
        { "", "2", false },
        { "", "", true }, // an empty list still holds one empty level
        { "1;;3", "", true },
        { "1;2;", "", true },
    };
    for (auto& c : cases)
        EXPECT_EQ(ServiceRequests::qualifies(c.lever, c.level), c.admitted) << "\"" << c.lever << "\" / \"" << c.level << "\"";
}

// MARK: Menu and description

TEST_F(CustomServiceTest, MenuRowsShowTheirTitlesAndPushTheirScreensWithLinkAndTitle)
{
    auto menu = openMenu();
    harness.screenshot("custom_service_menu");
    // The row titles carry a leading space that the screens' own titles lack, so the two are
    // listed separately. The links of the SMS and e-mail rows differ only in their type parameter,
    // and the row for the customer's own services has no type at all.
    struct Case {
        std::string rowTitle, image, screenClass, title, link;
    } cases[] = {
        { " 定制说明", "customComment", "KAVContentViewController", "定制说明", "newscontent?tc_mfuncno=802&tc_sfuncno=15&KAv_fdesc=1" },
        { " 短信定制", "smsCustom", "KAVSmsOrderViewController", "短信定制", "smslist?tc_mfuncno=802&tc_sfuncno=17&type=dx&KAv_fdesc=1" },
        { " 邮件定制", "emailCustom", "KAVEmailOrderViewController", "邮件定制", "emaillist?tc_mfuncno=802&tc_sfuncno=17&type=yj&KAv_fdesc=1" },
        { " 我的定制", "myCustom", "KAVDoMyServiceViewController", "我的定制", "dzlistMy?tc_mfuncno=802&tc_sfuncno=17&KAv_fdesc=1" },
    };
    EXPECT_EQ(menu->numberOfRowsInSection(*menu->tableView(), 0), 4);
    EXPECT_TRUE(requestsOf(802, 17).empty() && requestsOf(802, 15).empty()); // the menu itself asks nothing
    for (int row = 0; row < 4; ++row) {
        const Case& c = cases[row];
        // The cell is looked up again on each pass, after the previous screen has been popped, so
        // it belongs to the table as it is now shown.
        auto cell = menu->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), c.rowTitle);
        std::string image;
        // The row's picture is found by walking the content view for an image view that holds an
        // image. If there were several, the last would win.
        for (auto& sub : cell->contentView()->subviews())
            if (auto view = std::dynamic_pointer_cast<UIImageView>(sub); view && view->image())
                image = view->image()->name();
        EXPECT_EQ(image, c.image);
        ASSERT_TRUE(harness.tap(*cell));
        harness.wait(0.5);
        settle();
        auto top = app->navigationController()->topViewController();
        EXPECT_EQ(classOf(top.get()), c.screenClass);
        auto screen = std::dynamic_pointer_cast<KAVViewControllers>(top);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->title(), c.title);
        ASSERT_TRUE(screen->viewMenu());
        EXPECT_EQ(screen->viewMenu()->link(), c.link);
        harness.dismissAlerts();
        app->navigationController()->popViewControllerAnimated(false);
        harness.runUntilIdle();
        settle();
    }
}

TEST_F(CustomServiceTest, DescriptionTextFollowsTheReplysShape)
{
    using Description = SimServiceDescription;
    // For a record with several fields the screen takes "content" wherever it stands, and the
    // field at index 1 if "content" is missing or empty. With title, more, content holding 标题, 其他
    // and nothing, it shows 其他. A single field is shown as it is, and records are joined by a
    // blank line.
    struct Case {
        std::string name;
        Description description;
        std::string shown;
    } cases[] = {
        { "one record of one field", { { "text" }, { { "甲" } } }, "甲" },
        { "three records of one field", { { "text" }, { { "甲" }, { "乙" }, { "丙" } } }, "甲\n\n乙\n\n丙" },
        { "the content field", { { "title", "content", "more" }, { { "标题", "正文", "其他" } } }, "正文" },
        { "content first among fields", { { "content", "title" }, { { "正文", "标题" } } }, "正文" },
        { "content empty: field 1", { { "title", "more", "content" }, { { "标题", "其他", "" } } }, "其他" },
        { "content absent: field 1", { { "title", "body" }, { { "标题", "正文" } } }, "正文" },
        { "further records by the same rule", { { "title", "content" }, { { "一", "正文一" }, { "二", "正文二" } } }, "正文一\n\n正文二" },
        { "no records", { { "text" }, {} }, "没有相关信息" },
    };
    for (auto& c : cases) {
        // The reply is set before the screen opens because the request goes out on opening.
        // Clearing the log then lets the count of one below stand for this case alone.
        sim().services().setDescription(c.description);
        sim().clearRequests();
        auto page = openRow<KAVContentViewController>(0);
        ASSERT_TRUE(page);
        auto sent = requestsOf(802, 15);
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_TRUE(sends(sent[0], "tc_mfuncno=802&tc_sfuncno=15&KAv_fdesc=1")) << sent[0].rawBody;
        EXPECT_EQ(page->textContentView()->text(), c.shown) << c.name;
        EXPECT_EQ(page->m_title()->text(), ""); // the description's link empties the title
        app->navigationController()->popToRootViewControllerAnimated(false);
        harness.runUntilIdle();
    }
}

TEST_F(CustomServiceTest, DescriptionShowsTheWaitingTextErrorsAndRefreshes)
{
    // The waiting text stands until the reply arrives.
    auto page = std::make_shared<KAVContentViewController>();
    page->setViewMenu(KAVMenu::withLink(KAVContentViewController::kDescriptionLink));
    page->setTitle("定制说明");
    app->navigationController()->pushViewController(page, false);
    page->view(); // loaded, its request sent, the reply not yet read
    ASSERT_TRUE(page->textContentView());
    EXPECT_EQ(page->textContentView()->text(), KAVContentViewController::kWaiting);
    settle();
    EXPECT_NE(page->textContentView()->text().find("短信及邮件资讯服务"), std::string::npos);
    harness.screenshot("custom_service_description");

    // An error set is treated as content: its text replaces the description and no alert appears.
    // The fault is limited to one answer of 802/15, so it does not reach the refreshes that
    // follow.
    sim().addFault(SimFault::errorSet("资讯服务暂停", 1, SimFunction { 802, 15 }));
    page->onCommandRefresh();
    harness.wait(0.6);
    settle();
    EXPECT_EQ(page->textContentView()->text(), "资讯服务暂停");
    EXPECT_TRUE(alertTitles().empty());

    // An unreadable reply is handled the other way round: an alert appears and the page keeps its
    // previous text, which here is still the error from the step before.
    sim().addFault(SimFault(SimFault::Kind::CorruptBody, 1, SimFunction { 802, 15 }));
    page->onCommandRefresh();
    harness.wait(0.6);
    settle();
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "数据解析错误" });
    EXPECT_EQ(page->textContentView()->text(), "资讯服务暂停");
    dismissAlerts();

    // Both faults are used up, so this refresh shows that the screen recovers and that neither the
    // error text nor the alert sticks.
    page->onCommandRefresh();
    harness.wait(0.6);
    settle();
    EXPECT_NE(page->textContentView()->text().find("短信及邮件资讯服务"), std::string::npos);

    // The request is the link's pairs, then a type-0 message's data; no menu, no request.
    page->setViewMessage(KAVMessage::messageWithSender(nullptr, std::string("page=2"), 0));
    // The message's data is appended only for type 0; with type 1 the same text is ignored.
    // Without a menu the result is nullopt and not an empty string, so "no request" stays distinct
    // from "a request with no parameters".
    EXPECT_EQ(page->buildRequestString(), "tc_mfuncno=802&tc_sfuncno=15&KAv_fdesc=1&page=2");
    page->setViewMessage(KAVMessage::messageWithSender(nullptr, std::string("page=2"), 1));
    EXPECT_EQ(page->buildRequestString(), "tc_mfuncno=802&tc_sfuncno=15&KAv_fdesc=1");
    page->setViewMenu(nullptr);
    EXPECT_EQ(page->buildRequestString(), std::nullopt);
}

// MARK: SMS and e-mail ordering

TEST_F(CustomServiceTest, TwinsDifferOnlyAsTheirChannelsSay)
{
    // One table holds what may differ between the two screens; the loop body checks what they
    // share. The lists are filtered by channel alone: 港股通资讯 in state "2" and 高端私享资讯, which the
    // customer's level may not use, are both listed for SMS, while 基金周报 on channel 5 is in
    // neither.
    struct Case {
        std::string name;
        std::function<std::shared_ptr<ServiceOrderingViewController>()> open;
        std::vector<std::string> listed;
        std::string label, placeholder, contact, question, param;
        UIKeyboardType keyboard;
        bool scrolls, otherSheetsConfirm;
    } cases[] = {
        { "sms", [&] { return openSms(); }, { "每日早间资讯", "收盘点评", "新股申购提醒", "港股通资讯", "高端私享资讯" }, "电话号码", "请输入电话号码",
            "13812345678", "您确认要修改为如下手机号吗？\n13900001111", "sj:13900001111", UIKeyboardType::NumberPad, true, false },
        { "email", [&] { return openEmail(); }, { "周度策略报告", "月度账户对账单" }, "邮箱地址", "请输入邮箱地址", "zhangsan@example.com",
            "您确认要修改为如下邮件地址吗？\nli.si@mail-box.cn", "email:li.si@mail-box.cn", UIKeyboardType::EmailAddress, false, true },
    };
    for (auto& c : cases) {
        sim().clearRequests();
        auto screen = c.open();
        ASSERT_TRUE(screen) << c.name;
        ASSERT_EQ(requestsOf(802, 17).size(), 1u) << c.name;
        // The list request puts khh before KAv_fdesc, whereas the change and order requests put it
        // after. The expected strings keep both orders.
        EXPECT_EQ(said(requestsOf(802, 17)[0]), prefix() + "&khh=100200300&KAv_fdesc=1");
        std::vector<std::string> listed;
        for (auto& s : screen->services())
            listed.push_back(s.name);
        EXPECT_EQ(listed, c.listed) << c.name;
        EXPECT_EQ(screen->contactText()->getText(), c.contact) << c.name;
        EXPECT_EQ(screen->contactText()->getPlaceHolder(), c.placeholder);
        EXPECT_EQ(screen->contactText()->field()->keyboardType(), c.keyboard);
        EXPECT_TRUE(harness.findLabel(c.label)) << c.name;
        EXPECT_EQ(screen->myTableView()->isScrollEnabled(), c.scrolls) << c.name;
        EXPECT_EQ(screen->customName, "张三");
        harness.screenshot("custom_service_" + c.name + "_ordering");

        // The change: sheet with the channel's question, then 802/10 with the channel's parameter.
        typeInto(*screen->contactText(), c.param.substr(c.param.find(':') + 1));
        ASSERT_TRUE(harness.tap(*screen->contactButton()));
        harness.runUntilIdle();
        auto sheet = harness.alertTexts();
        ASSERT_TRUE(sheet) << c.name;
        EXPECT_EQ(sheet->title, c.question);
        EXPECT_EQ(screen->sheet()->tag(), ServiceOrderingViewController::kChangeSheet);
        ASSERT_TRUE(harness.tapAlertButton("确定"));
        settle();
        auto changes = saidOf(802, 10);
        ASSERT_EQ(changes.size(), 1u) << c.name;
        EXPECT_EQ(changes[0], prefix() + "&KAv_fdesc=1&khh=100200300&param=" + c.param);
        EXPECT_EQ(alertTitles(), std::vector<std::string> { "用户信息修改成功" });
        dismissAlerts();

        // "确定" on a sheet of another tag: the e-mail screen takes it for the service sheet.
        sim().clearRequests();
        // These fields describe the service an order would be about. They are filled by hand
        // because no service was tapped, and state "0" means that a confirmed sheet would
        // subscribe through 802/5.
        screen->strSerID = "1002";
        screen->strSerWayNO = "8";
        screen->strOrderState = "0";
        UIActionSheet other("", {}, "取消", "确定");
        other.setTag(7);
        // The handler is called directly with a sheet that was never shown; index 0 is the
        // confirming button. The SMS screen ignores the unknown tag 7 and sends nothing, while the
        // e-mail screen sends the order.
        screen->actionSheetClickedButtonAtIndex(&other, 0);
        settle();
        EXPECT_EQ(requestsOf(802, 5).size(), c.otherSheetsConfirm ? 1u : 0u) << c.name;
        dismissAlerts();
        app->navigationController()->popToRootViewControllerAnimated(false);
        harness.runUntilIdle();
    }
    // Checked after both passes, so it also shows that the e-mail change left the new phone number
    // alone.
    EXPECT_EQ(sim().services().customer("880001").phone, "13900001111");
    EXPECT_EQ(sim().services().customer("880001").email, "li.si@mail-box.cn");
}

TEST_F(CustomServiceTest, ListErrorSetsAreShownOnlyByTheEmailScreen)
{
    // The rows show what each set feeds: an error in set 1 costs the contact, one in set 2 costs
    // the list. The e-mail screen reports an error in set 0 or 1 and stops reading there, so its
    // old list stays. The SMS screen reports nothing and still reads the remaining sets.
    struct Case {
        int set;
        bool email;
        std::vector<std::string> alerts;
        bool listKept;
    } cases[] = {
        { 0, true, { "操作失败，错误号：客户不存在" }, true },
        { 1, true, { "操作失败，错误号：客户不存在" }, true },
        { 2, true, {}, true },
        { 0, false, {}, false },
        { 1, false, {}, false },
        { 2, false, {}, true },
    };
    for (auto& c : cases) {
        // The explicit conversion to the base pointer gives both branches of the conditional one
        // common type; the two derived pointers have none.
        auto screen = c.email ? std::shared_ptr<ServiceOrderingViewController>(openEmail()) : openSms();
        ASSERT_TRUE(screen);
        const auto before = screen->services().size();
        // The customer's services change, but an error set in the reply keeps the screen's list.
        auto state = sim().services().customer("880001");
        // The added service uses the screen's own channel so that it would be listed after a
        // successful read. A list that grew by one was read from the reply; an unchanged size
        // means the old one was kept.
        state.services.push_back({ "新服务", "1100", screen->channel().code, "0", "", "", "2" });
        sim().services().setCustomer("880001", state);
        sim().services().setListErrorSet(c.set, "客户不存在");
        // Emptied so that any text found later must have come from the reply. Calling
        // viewDidAppear then makes the screen fetch its list again without being reopened.
        screen->contactText()->setText("");
        screen->viewDidAppear(false);
        settle();
        EXPECT_EQ(alertTitles(), c.alerts) << c.set << " " << c.email;
        EXPECT_EQ(screen->services().size(), c.listKept ? before : before + 1) << c.set << " " << c.email;
        // The contact record is read unless it is the error set, or the e-mail screen stopped before it.
        const bool contactRead = c.set != 1 && !(c.email && c.set == 0);
        EXPECT_EQ(screen->contactText()->getText().empty(), !contactRead) << c.set << " " << c.email;
        dismissAlerts();
        // The next case starts from the same record, so both the error set and the extra service
        // are taken back before the screen is left.
        sim().services().setListErrorSet(c.set, "");
        state.services.pop_back();
        sim().services().setCustomer("880001", state);
        app->navigationController()->popToRootViewControllerAnimated(false);
        harness.runUntilIdle();
    }
}

TEST_F(CustomServiceTest, SmsNumberNeedsElevenDigitsOfAKnownPrefix)
{
    auto screen = openSms();
    ASSERT_TRUE(screen);
    // Both length and prefix count. 139, 147, 154 and 189 pass, 181, 170 and 148 do not, and ten
    // or twelve digits fail even behind 139.
    struct Case {
        std::string number;
        bool accepted;
    } cases[] = {
        { "13912345678", true }, { "14700001111", true }, { "15400001111", true }, { "18900001111", true },
        { "18100001111", false }, { "17000001111", false }, { "1391234567", false }, { "139123456789", false },
        { "14800001111", false }, { "", false },
    };
    for (auto& c : cases) {
        sim().clearRequests();
        screen->contactText()->setText(c.number);
        ASSERT_TRUE(harness.tap(*screen->contactButton()));
        harness.runUntilIdle();
        auto shown = harness.alertTexts();
        ASSERT_TRUE(shown) << c.number;
        EXPECT_EQ(shown->title, c.accepted ? "您确认要修改为如下手机号吗？\n" + c.number : "请输入正确手机号码") << c.number;
        // An accepted number raises the question, which is cancelled here; a refused one raises a
        // notice with only a confirmation to press. Either way no 802/10 may go out.
        harness.tapAlertButton(c.accepted ? "取消" : "确定");
        settle();
        EXPECT_TRUE(requestsOf(802, 10).empty()) << c.number;
    }
    // A pasted text that would reshape the request is refused as well.
    screen->contactText()->setText("139&x=12345");
    ASSERT_TRUE(harness.tap(*screen->contactButton()));
    harness.runUntilIdle();
    EXPECT_EQ(harness.alertTexts()->title, "请输入正确手机号码");
}

TEST_F(CustomServiceTest, EmailAddressChecksAndRequestBreakingCharacters)
{
    auto screen = openEmail();
    ASSERT_TRUE(screen);
    // The alerts use their two texts differently: an empty address puts the notice in the title, a
    // malformed one leaves the title empty and puts it in the message. Both are compared so that a
    // swap is noticed.
    struct Case {
        std::string address;
        std::string title, message; // of the alert; a sheet when title begins with the question
    } cases[] = {
        { "li.si@mail-box.cn", "您确认要修改为如下邮件地址吗？\nli.si@mail-box.cn", "" },
        { "", "请输入邮箱地址", "" },
        { "lisi.mail-box.cn", "", "请输入正确的邮箱地址" },
        // The address pattern lets these through; the request would change shape.
        { "lisi@mailbox&cn", "", "请输入正确的邮箱地址" },
        { "lisi@mailbox=cn", "", "请输入正确的邮箱地址" },
    };
    for (auto& c : cases) {
        sim().clearRequests();
        screen->contactText()->setText(c.address);
        ASSERT_TRUE(harness.tap(*screen->contactButton()));
        harness.runUntilIdle();
        auto shown = harness.alertTexts();
        ASSERT_TRUE(shown) << c.address;
        EXPECT_EQ(shown->title, c.title) << c.address;
        EXPECT_EQ(shown->message, c.message) << c.address;
        // The question is recognised by its opening words and cancelled; any other alert is
        // confirmed. Nothing is sent in either case, which the unchanged address after the loop
        // confirms.
        harness.tapAlertButton(c.title.rfind("您确认", 0) == 0 ? "取消" : "确定");
        dismissAlerts();
        settle();
        EXPECT_TRUE(requestsOf(802, 10).empty()) << c.address;
    }
    EXPECT_EQ(sim().services().customer("880001").email, "zhangsan@example.com");
}

TEST_F(CustomServiceTest, OrderingSubscribesAndUnsubscribesAfterTheSheetWithDatesFromTheClock)
{
    auto screen = openSms();
    ASSERT_TRUE(screen);
    auto& table = *screen->myTableView();
    // 每日早间资讯 subscribed, 收盘点评 not, 港股通资讯 in state "2".
    EXPECT_EQ(stateTitle(table, 1, 0), "已订制");
    EXPECT_EQ(stateTitle(table, 1, 1), "未订制");
    // This screen reads state "2" as subscribed, while the confirmation screen reads the same
    // state as not subscribed. The two rules are tested separately and must not be merged.
    EXPECT_EQ(stateTitle(table, 1, 3), "已订制");

    sim().clearRequests();
    tapState(table, 1, 1);
    ASSERT_TRUE(harness.alertTexts());
    EXPECT_EQ(harness.alertTexts()->title, "您确认要订制该项服务吗？\n收盘点评");
    EXPECT_EQ(harness.alertTexts()->buttons, (std::vector<std::string> { "确定", "取消" }));
    ASSERT_TRUE(harness.tapAlertButton("取消"));
    settle();
    EXPECT_TRUE(requestsOf(802, 5).empty());

    // The same row is tapped again after the cancel, which also shows that cancelling left the
    // screen able to order.
    tapState(table, 1, 1);
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    EXPECT_EQ(saidOf(802, 5), std::vector<std::string> { prefix() + "&KAv_fdesc=1&khh=100200300&id=1002&psqd=8&isparam=&pscs=&psksrq=" + today()
                                  + "&psjsrq=" + yearOn() });
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "服务定制成功" });
    // A successful order makes the screen fetch the list once more, and the button's new title
    // comes with that list. typeStep is back at 0 by then.
    EXPECT_EQ(requestsOf(802, 17).size(), 1u); // the list again
    EXPECT_EQ(screen->typeStep, 0);
    EXPECT_EQ(stateTitle(table, 1, 1), "已订制");
    dismissAlerts();

    // A state other than "0" asks to unsubscribe.
    sim().clearRequests();
    tapState(table, 1, 3);
    EXPECT_EQ(harness.alertTexts()->title, "您确认要退订该项服务吗？\n港股通资讯");
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    EXPECT_EQ(saidOf(802, 6), std::vector<std::string> { prefix() + "&KAv_fdesc=1&khh=100200300&id=1008&psqd=8" });
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "服务退订成功" });
    EXPECT_EQ(stateTitle(table, 1, 3), "未订制");
    dismissAlerts();

    // A year holding 29 February ends a calendar day early.
    harness.clock().advance(512 * kClockDay); // 2027-06-01
    sim().clearRequests();
    tapState(table, 1, 2);
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    ASSERT_EQ(saidOf(802, 5).size(), 1u);
    EXPECT_NE(saidOf(802, 5)[0].find("&psksrq=20270601&psjsrq=20280531"), std::string::npos);
    dismissAlerts();

    // The service subscription sees the same customer.
    auto subscription = std::dynamic_pointer_cast<RMQTServiceOrderViewController>(ShellScreens::make("RMQTServiceOrderViewController"));
    push(subscription);
    // Called directly in place of choosing the entry from the drop-down list. At this point 收盘点评
    // and 新股申购提醒 have been ordered above, and 港股通资讯 has been unsubscribed.
    subscription->youSelectedServiceOrderDownListKeyName("短信订制");
    EXPECT_EQ(subscription->numberOfRowsInSection(*subscription->tableView(), 0), 3); // 每日早间资讯, 收盘点评, 新股申购提醒
}

TEST_F(CustomServiceTest, LevelNoticeComesInsteadOfSheetOrConfirmation)
{
    auto sms = openSms();
    ASSERT_TRUE(sms);
    auto& table = *sms->myTableView();
    sim().clearRequests();
    // The level is checked before any sheet is shown. If it does not qualify, the screen asks
    // 802/16 for the notice and shows that, so no order can be started. This request carries no
    // customer number.
    tapState(table, 1, 4); // 高端私享资讯, levels 3 and 4
    EXPECT_EQ(alertTitles(), std::vector<std::string> { SimServices::kLevelNotice });
    ASSERT_EQ(requestsOf(802, 16).size(), 1u);
    EXPECT_EQ(said(requestsOf(802, 16)[0]).find("khh="), std::string::npos);
    EXPECT_TRUE(sends(requestsOf(802, 16)[0], "tc_mfuncno=802&tc_sfuncno=16"));
    dismissAlerts();
    tapRow(table, 1, 4);
    EXPECT_EQ(app->navigationController()->topViewController(), sms);
    // The log is not cleared between the two taps, so 2 means one request for the button and one
    // for the row.
    EXPECT_EQ(requestsOf(802, 16).size(), 2u);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { SimServices::kLevelNotice });
    dismissAlerts();

    // An error set as the notice's answer.
    sim().addFault(SimFault::errorSet("通知暂不可用", 1, SimFunction { 802, 16 }));
    // An error in place of the notice is reported with the operation-failed wording, and still no
    // sheet opens.
    tapState(table, 1, 4);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "操作失败，错误号：通知暂不可用" });
    dismissAlerts();

    // My services: a level taken away from the customer.
    auto state = sim().services().customer("880001");
    // The new level is stored before the screen opens, so its first list already reflects it. The
    // subscribed service stays listed, but the level no longer qualifies for acting on it.
    state.level = "9";
    sim().services().setCustomer("880001", state);
    auto mine = openMine();
    ASSERT_TRUE(mine);
    // Sections start closed with only their header at row 0. The SMS section is opened first so
    // that its service exists at row 1 to be tapped.
    mine->ShowExpandContents(mine->smsExpand().get());
    sim().clearRequests();
    tapState(*mine->myTableView(), 2, 1);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { SimServices::kLevelNotice });
    dismissAlerts();
    tapRow(*mine->myTableView(), 2, 1);
    EXPECT_EQ(requestsOf(802, 16).size(), 2u);
    EXPECT_TRUE(requestsOf(802, 6).empty());
    EXPECT_EQ(app->navigationController()->topViewController(), mine);
}

TEST_F(CustomServiceTest, RefusalsShowTheErrorNumberAndErrorSetsNothing)
{
    auto screen = openEmail();
    ASSERT_TRUE(screen);
    auto& table = *screen->myTableView();
    // The service vanished on the server between list and order.
    auto state = sim().services().customer("880001");
    // Removed only in the simulator; the screen still shows the list it fetched earlier, so the
    // order names a service the server no longer knows and is refused.
    std::erase_if(state.services, [](const SimService& s) { return s.id == "1006"; });
    sim().services().setCustomer("880001", state);
    tapState(table, 1, 1);
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    EXPECT_EQ(alertTitles(), std::vector<std::string> { std::string("操作失败，错误号：") + SimServices::kUnknownService });
    dismissAlerts();

    sim().clearRequests();
    // Unlike a refusal, an error set as the answer to an order is passed over in silence, and the
    // list is not fetched again.
    sim().addFault(SimFault::errorSet("系统繁忙", 1, SimFunction { 802, 6 }));
    tapState(table, 1, 0);
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    EXPECT_EQ(requestsOf(802, 6).size(), 1u);
    EXPECT_TRUE(alertTitles().empty());
    EXPECT_TRUE(requestsOf(802, 17).empty());

    // The first argument is the key in front of the colon in the change parameter, so only e-mail
    // changes are refused. The second is the number shown to the user.
    sim().services().refuseAddressChange("email", "-777");
    screen->contactText()->setText("wang@example.com");
    ASSERT_TRUE(harness.tap(*screen->contactButton()));
    harness.runUntilIdle();
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "操作失败，错误号：-777" });
    dismissAlerts();

    // A failed transfer: an alert titled with the error's text.
    // The request channel retries on its timer before it reports the failure.
    sim().addFault(SimFault(SimFault::Kind::DropConnection, -1, SimFunction { 802, 17 }));
    screen->viewDidAppear(false);
    // Each round lets pending work finish and then moves time on by 3 seconds for the next retry.
    // The loop ends at the first alert, and the limit of 30 rounds keeps a missing one from
    // hanging the test.
    for (int i = 0; i < 30 && alertTitles().empty(); ++i) {
        settle();
        harness.wait(3);
    }
    auto titles = alertTitles();
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_FALSE(titles[0].empty());
    sim().clearFaults();
}

// MARK: My services

TEST_F(CustomServiceTest, MyServicesListsSubscribedServicesBySectionsThatOpenAndClose)
{
    auto screen = openMine();
    ASSERT_TRUE(screen);
    auto& table = *screen->myTableView();
    ASSERT_EQ(requestsOf(802, 17).size(), 1u);
    EXPECT_EQ(said(requestsOf(802, 17)[0]), prefix() + "&khh=100200300&KAv_fdesc=1");
    EXPECT_EQ(screen->customName, "张三");
    EXPECT_EQ(screen->emailText()->getText(), "zhangsan@example.com");
    EXPECT_EQ(screen->phoneText()->getText(), "13812345678");
    EXPECT_EQ(screen->emailText()->getPlaceHolder(), "请输邮箱地址");
    EXPECT_TRUE(harness.findLabel("张三"));

    // Reads the screen's data and not its rows, so it works for closed sections as well. Section 1
    // holds the e-mail services and section 2 the SMS ones.
    auto names = [&](int section) {
        std::vector<std::string> shown;
        for (auto& s : screen->services(section))
            shown.push_back(s.name);
        return shown;
    };
    // State "1" only: state "2" (港股通资讯) and channels 12, 4 and 5 stay out.
    EXPECT_EQ(names(1), std::vector<std::string> { "周度策略报告" });
    EXPECT_EQ(names(2), std::vector<std::string> { "每日早间资讯" });
    // Closed at first: headers only.
    EXPECT_EQ(screen->numberOfRowsInSection(table, 1), 1);
    EXPECT_EQ(screen->numberOfRowsInSection(table, 2), 1);
    EXPECT_TRUE(harness.findLabel("邮件类") && harness.findLabel("短信类"));
    ASSERT_TRUE(harness.tap(*screen->emailExpand()));
    harness.runUntilIdle();
    EXPECT_TRUE(screen->emailExpand()->isSelected());
    EXPECT_EQ(screen->numberOfRowsInSection(table, 1), 2);
    tapRow(table, 2, 0); // the header row opens its section too
    EXPECT_EQ(screen->numberOfRowsInSection(table, 2), 2);
    // This screen writes 已定制 where the ordering and confirmation screens write 已订制. The expected
    // texts differ by that one character, so they cannot share a constant.
    EXPECT_EQ(stateTitle(table, 1, 1), "已定制");
    EXPECT_EQ(stateTitle(table, 2, 1), "已定制");
    harness.screenshot("custom_service_my_services");
    // Closes the e-mail section and the next tap opens it again, showing that the header row works
    // in both directions.
    tapRow(table, 1, 0);
    EXPECT_EQ(screen->numberOfRowsInSection(table, 1), 1);
    tapRow(table, 1, 0);

    // Unsubscribing: the sheet, 802/6, the message, and the service leaves once the list is back.
    sim().clearRequests();
    tapState(table, 2, 1);
    ASSERT_TRUE(harness.alertTexts());
    EXPECT_EQ(harness.alertTexts()->title, "您确认要退订该项服务吗？\n每日早间资讯");
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    EXPECT_EQ(saidOf(802, 6), std::vector<std::string> { prefix() + "&KAv_fdesc=1&khh=100200300&id=1001&psqd=8" });
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "服务退订成功" });
    EXPECT_TRUE(names(2).empty());
    // With its only service gone the section falls back to the header, yet its button is still
    // selected: an open section may be empty.
    EXPECT_EQ(screen->numberOfRowsInSection(table, 2), 1);
    EXPECT_TRUE(screen->smsExpand()->isSelected()); // sections stay as the user left them
    dismissAlerts();

    // A tag of 0 or less names no service.
    sim().clearRequests();
    auto stray = UIButton::buttonWithType(UIButtonType::Custom);
    stray->setTag(0);
    screen->buttonClickSession0(stray.get());
    harness.runUntilIdle();
    EXPECT_FALSE(harness.alertTexts());
    EXPECT_TRUE(sim().requests().empty());
}

TEST_F(CustomServiceTest, MyServicesContactChangesAreCheckedThenSentAtOnce)
{
    auto screen = openMine();
    ASSERT_TRUE(screen);
    // A filled sent column marks the accepted inputs, which go out on the first tap without a
    // question. 1380013800x and 138&sj=0013 are both eleven characters long, so they test the
    // digit rule and not the length. 17000001111 passes here although the SMS screen refuses its
    // prefix.
    struct Case {
        bool email;
        std::string text;
        std::string title, message;
        std::string sent; // the param, or nothing
    } cases[] = {
        { true, "", "请输入邮箱地址", "", "" },
        { true, "lisi.example.com", "", "请输入正确的邮箱地址", "" },
        { true, "lisi@example&com", "", "请输入正确的邮箱地址", "" },
        { true, "li.si@mail-box.cn", "用户信息修改成功", "", "email:li.si@mail-box.cn" },
        { false, "1380013800", "请输入正确手机号码", "", "" },
        // Any eleven digits pass here, with no prefix check; other characters do not.
        { false, "17000001111", "用户信息修改成功", "", "sj:17000001111" },
        { false, "1380013800x", "请输入正确手机号码", "", "" },
        { false, "138&sj=0013", "请输入正确手机号码", "", "" },
    };
    for (auto& c : cases) {
        sim().clearRequests();
        auto& field = c.email ? screen->emailText() : screen->phoneText();
        field->setText(c.text);
        ASSERT_TRUE(harness.tap(c.email ? *screen->emailBtn() : *screen->phoneBtn()));
        harness.runUntilIdle();
        settle();
        // Proves that no question was put. Without this check a sheet could be mistaken for the
        // alert read below.
        EXPECT_FALSE(screen->sheet()) << c.text; // no confirmation on this screen
        auto shown = harness.alertTexts();
        ASSERT_TRUE(shown) << c.text;
        EXPECT_EQ(shown->title, c.title) << c.text;
        EXPECT_EQ(shown->message, c.message) << c.text;
        auto changes = saidOf(802, 10);
        if (c.sent.empty()) {
            EXPECT_TRUE(changes.empty()) << c.text;
        } else {
            ASSERT_EQ(changes.size(), 1u) << c.text;
            EXPECT_EQ(changes[0], prefix() + "&KAv_fdesc=1&khh=100200300&param=" + c.sent);
        }
        dismissAlerts();
    }
    // The last number accepted in the table; the refused inputs after it left the record as it
    // was.
    EXPECT_EQ(sim().services().customer("880001").phone, "17000001111");

    // A refused change shows its number; an error set shows nothing.
    sim().services().refuseAddressChange("sj", "-778");
    screen->phoneText()->setText("13800001111");
    ASSERT_TRUE(harness.tap(*screen->phoneBtn()));
    settle();
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "操作失败，错误号：-778" });
    dismissAlerts();
    sim().addFault(SimFault::errorSet("系统繁忙", 1, SimFunction { 802, 10 }));
    // The field still holds the number refused above, so the same change is sent again and only
    // the answer differs.
    ASSERT_TRUE(harness.tap(*screen->phoneBtn()));
    settle();
    EXPECT_TRUE(alertTitles().empty());
}

// MARK: Confirmation

TEST_F(CustomServiceTest, ConfirmationShowsTheServiceAndSubscribesOrUnsubscribes)
{
    auto sms = openSms();
    ASSERT_TRUE(sms);
    // The row and not its button is tapped, which leads to the confirmation as the customer's
    // level qualifies for this service.
    tapRow(*sms->myTableView(), 1, 0); // 每日早间资讯, subscribed
    auto confirm = std::dynamic_pointer_cast<KAVOrderComfirmViewController>(app->navigationController()->topViewController());
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->title(), "每日早间资讯");
    const std::string values[4] = { "资讯", "每日早间资讯", "已订制", "开盘前发送当日要闻" };
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(confirm->valueLabel(row)->text(), values[row]);
        EXPECT_TRUE(harness.findLabel(KAVOrderComfirmViewController::kCaptions[row])) << row;
    }
    EXPECT_EQ(confirm->orderButton()->titleForState(UIControlStateNormal), "退订");
    harness.screenshot("custom_service_confirmation");

    sim().clearRequests();
    ASSERT_TRUE(harness.tap(*confirm->orderButton()));
    harness.runUntilIdle();
    EXPECT_EQ(harness.alertTexts()->title, "您确认要退订该项服务吗？");
    ASSERT_TRUE(harness.tapAlertButton("取消"));
    settle();
    // The whole log is checked, not just the order functions: cancelling sends nothing of any
    // kind.
    EXPECT_TRUE(sim().requests().empty());
    ASSERT_TRUE(harness.tap(*confirm->orderButton()));
    harness.runUntilIdle();
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    EXPECT_EQ(saidOf(802, 6), std::vector<std::string> { prefix() + "&KAv_fdesc=1&khh=100200300&id=1001&psqd=8" });
    // The confirmation words its success as 服务成功退订, while the list screens say 服务退订成功. Both texts
    // are pinned as they stand.
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "服务成功退订" });
    EXPECT_EQ(confirm->valueLabel(2)->text(), "已订制"); // the screen keeps its values
    dismissAlerts();

    // A refusal and an error set show nothing.
    sim().addFault(SimFault::errorSet("系统繁忙", 1, SimFunction { 802, 6 }));
    // Calls the handler as if the confirming button had been pressed, skipping the sheet. The
    // first call meets the error set; the second, once the service is removed, meets a refusal.
    // This screen stays silent on both.
    confirm->actionSheetClickedButtonAtIndex(nullptr, 0);
    settle();
    EXPECT_TRUE(alertTitles().empty());
    auto state = sim().services().customer("880001");
    std::erase_if(state.services, [](const SimService& s) { return s.id == "1001"; });
    sim().services().setCustomer("880001", state);
    confirm->actionSheetClickedButtonAtIndex(nullptr, 0);
    settle();
    EXPECT_TRUE(alertTitles().empty());

    // Back on the list, which is fetched again.
    sim().clearRequests();
    app->navigationController()->popViewControllerAnimated(false);
    harness.runUntilIdle();
    settle();
    EXPECT_EQ(requestsOf(802, 17).size(), 1u);
    // Service 1001 was removed from the record above, so the refetched list now begins with the
    // next one. The old list would still start with 每日早间资讯.
    EXPECT_EQ(sms->services().front().name, "收盘点评");

    // Any state but 1 reads as not subscribed and subscribes.
    for (const std::string stateText : { "0", "2" }) {
        // Built directly so that the state can be chosen freely. The arguments are category, name,
        // state, description, id and channel; the first four fill the screen's rows in that order,
        // and the last two go into the request.
        auto screen = KAVOrderComfirmViewController::passParamFromUpClass("资讯", "收盘点评", stateText, "收盘后发送市场点评", "1002", "8");
        screen->setTitle("收盘点评");
        push(screen);
        EXPECT_EQ(screen->valueLabel(2)->text(), "未订制");
        EXPECT_EQ(screen->orderButton()->titleForState(UIControlStateNormal), "订制");
        sim().clearRequests();
        ASSERT_TRUE(harness.tap(*screen->orderButton()));
        harness.runUntilIdle();
        EXPECT_EQ(harness.alertTexts()->title, "您确认要订制该项服务吗？");
        ASSERT_TRUE(harness.tapAlertButton("确定"));
        settle();
        // The request is the same as the one the SMS list sends for this service, empty parameters
        // and dates included, and it does not depend on whether the state was "0" or "2".
        EXPECT_EQ(saidOf(802, 5), std::vector<std::string> { prefix() + "&KAv_fdesc=1&khh=100200300&id=1002&psqd=8&isparam=&pscs=&psksrq=" + today()
                                      + "&psjsrq=" + yearOn() });
        EXPECT_EQ(alertTitles(), std::vector<std::string> { "服务成功定制" });
        dismissAlerts();
        app->navigationController()->popViewControllerAnimated(false);
        harness.runUntilIdle();
    }
}
