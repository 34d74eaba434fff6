// The service subscription against the simulator over loopback HTTP.
#include "info/RMQTServiceOrderViewController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UITextField.h"
#include "tests/info/ServiceOrderFixture.h"

namespace {

using Screen = RMQTServiceOrderViewController;

// Seconds in a day (24 * 60 * 60), the unit in which the date test moves the harness clock
// forward.
constexpr double kDay = 86400;

} // namespace

// Each test begins with a logged-in account and then drives the screen through the helpers below.
// They call its actions or tap its controls and let the harness run until idle. The tests then
// compare the simulator's recorded requests, the alerts on show and the screen's own state. A
// request is matched from its first character against prefix() plus the expected parameters, so
// parameter order matters and whatever follows the expected text goes unchecked.
class ServiceOrderTest : public ServiceOrderFixture {
protected:
    void SetUp() override
    {
        // This override hides the fixture's own SetUp, so it has to be called by name, and before
        // the login that builds on it.
        ServiceOrderFixture::SetUp();
        logInNormalAccount();
        // Read only after the login: the last session issued is then the one this test's requests
        // carry.
        session = sim().tradeAccounts().issuedSessions().back();
    }

    // Builds the screen by its registered name and shows it. By the time this returns the list has
    // been requested, which is why tests clear the recorded requests after calling it. The null
    // check is an EXPECT because gtest's ASSERT macros need a function returning void.
    std::shared_ptr<Screen> open()
    {
        auto screen = std::dynamic_pointer_cast<Screen>(ShellScreens::make("RMQTServiceOrderViewController"));
        EXPECT_TRUE(screen);
        push(screen);
        return screen;
    }

    // The names shown in a section of the filter on screen.
    std::vector<std::string> names(Screen& screen, int section)
    {
        // Goes through the table's row count and serviceAt, so the result follows the current
        // filter. Section 0 holds subscribed services and section 1 those still open to order.
        std::vector<std::string> shown;
        auto& table = *screen.tableView();
        for (int row = 0; row < screen.numberOfRowsInSection(table, section); ++row)
            shown.push_back(screen.serviceAt(section, row)->name);
        return shown;
    }

    // The check button of a shown row, through the cell the table builds.
    std::shared_ptr<UIButton> checkButton(Screen& screen, int section, int row)
    {
        auto cell = screen.cellForRowAtIndexPath(*screen.tableView(), NSIndexPath::indexPathForRow(row, section));
        // Null when the accessory is not a button; pressCheck turns that into a failure.
        return std::dynamic_pointer_cast<UIButton>(cell->accessoryView());
    }

    // File name of the first image view in the cell's content view, or an empty string when there
    // is no image view or it has no image.
    std::string iconOf(Screen& screen, int section, int row)
    {
        auto cell = screen.cellForRowAtIndexPath(*screen.tableView(), NSIndexPath::indexPathForRow(row, section));
        for (auto& sub : cell->contentView()->subviews())
            if (auto icon = std::dynamic_pointer_cast<UIImageView>(sub))
                return icon->image() ? icon->image()->name() + ".png" : ""; // the catalogue names pictures without ".png"
        return "";
    }

    // Hands the cell's button straight to the click handler instead of tapping it, so a row far
    // down the list need not be scrolled into view. A failed ASSERT here leaves only this helper,
    // and the calling test goes on.
    void pressCheck(Screen& screen, int section, int row)
    {
        auto button = checkButton(screen, section, row);
        ASSERT_TRUE(button);
        screen.buttonSelectClick(button.get());
        harness.runUntilIdle();
        settle();
    }

    // Opens the filter box and taps the cell at index, which equals the filter value the screen
    // then holds: 0 for all, 1 for e-mail, 2 for SMS. The box needs the idle run before its cells
    // can be tapped.
    void chooseFilter(Screen& screen, int index)
    {
        screen.showGroupBoxAction(nullptr);
        harness.runUntilIdle();
        ASSERT_TRUE(screen.downList());
        ASSERT_TRUE(harness.tap(*screen.downList()->cell(index)->button()));
        harness.runUntilIdle();
    }

    // One action both opens and saves the fields: the first call makes them editable, the second
    // submits what was typed. The fields must therefore be closed on entry, or the first call
    // would already submit.
    void editAddresses(Screen& screen, const std::string& email, const std::string& phone)
    {
        screen.enableTextFieldAction(nullptr);
        screen.m_txtFieldEmail()->setText(email);
        screen.m_txtFieldNum()->setText(phone);
        screen.enableTextFieldAction(nullptr);
        harness.runUntilIdle();
        settle();
    }

    // The encrypted part of an 802 request begins with the trade prefix (the function numbers travel in
    // the clear part and are checked by requestsOf).
    std::string prefix() const
    {
        return session + "&operway=g&fundid=100200300";
    }

    // What a request said: the decrypted text, or the clear body.
    static bool saysText(const SimRequest& request, const std::string& text) { return said(request).rfind(text, 0) == 0; }
    static std::string said(const SimRequest& request) { return request.decryptedData.value_or(request.rawBody); }

    std::string session;
};

TEST_F(ServiceOrderTest, ListRequestAndFiltersWithTheirIcons)
{
    auto screen = open();
    auto lists = requestsOf(802, 17);
    // Opening the screen asks for the list once and no more.
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_TRUE(saysText(lists[0], prefix() + "&khh=100200300&KAv_fdesc=1")) << said(lists[0]);
    // The customer's level, against which a service's permitted levels are checked before an
    // order.
    EXPECT_EQ(screen->customerLever, "2");
    EXPECT_EQ(screen->m_txtFieldNum()->text(), "13812345678");
    EXPECT_EQ(screen->m_txtFieldEmail()->text(), "zhangsan@example.com");

    // The open services split by channel: of the five under filter 0, two are e-mail, two are SMS
    // and one is neither, so it appears under filter 0 alone. The last row repeats filter 0 to
    // show that narrowing the list loses nothing.
    struct Case {
        int filter;
        std::vector<std::string> subscribed, open;
        std::string firstIcon0, firstIcon1;
    } cases[] = {
        { 0, { "每日早间资讯", "周度策略报告" }, { "收盘点评", "行业深度研究", "新股申购提醒", "月度账户对账单", "专属投顾服务" },
            "icon_RSS_SMS.png", "icon_unRSS_SMS.png" },
        { 1, { "周度策略报告" }, { "行业深度研究", "月度账户对账单" }, "icon_RSS_email.png", "icon_unRSS_email.png" },
        { 2, { "每日早间资讯" }, { "收盘点评", "新股申购提醒" }, "icon_RSS_SMS.png", "icon_unRSS_SMS.png" },
        { 0, { "每日早间资讯", "周度策略报告" }, { "收盘点评", "行业深度研究", "新股申购提醒", "月度账户对账单", "专属投顾服务" },
            "icon_RSS_SMS.png", "icon_unRSS_SMS.png" },
    };
    for (auto& c : cases) {
        chooseFilter(*screen, c.filter);
        EXPECT_EQ(screen->flagOfduanxingAndAll, c.filter);
        EXPECT_EQ(screen->titleLabel()->text(), Screen::kFilterNames[c.filter]);
        // The choice is stored as the filter's name, not its index.
        EXPECT_EQ(KAVUserDefoult::standerDefoult().getStringForKey("dingzhi selected"), Screen::kFilterNames[c.filter]);
        EXPECT_EQ(names(*screen, 0), c.subscribed);
        EXPECT_EQ(names(*screen, 1), c.open);
        EXPECT_EQ(iconOf(*screen, 0, 0), c.firstIcon0);
        EXPECT_EQ(iconOf(*screen, 1, 0), c.firstIcon1);
        EXPECT_EQ(checkButton(*screen, 1, 1)->tag(), Screen::tagFor(c.filter, 1, 1));
    }
    // A channel other than SMS or e-mail shows under all services with the e-mail icon.
    EXPECT_EQ(iconOf(*screen, 1, 4), "icon_unRSS_email.png");
    harness.screenshot("service_order_list");
    screen->showGroupBoxAction(nullptr);
    harness.wait(0.5);
    harness.screenshot("service_order_filter_box");
    screen->youSelectedServiceOrderDownListKeyName("所有订制");
    screen->showRightView(nullptr);
    // The panel slides in, so its frame is read only after this wait; 80 is its left edge when
    // fully out.
    harness.wait(0.6);
    EXPECT_EQ(screen->rightView()->frame().origin.x, 80);
    harness.screenshot("service_order_side_panel");
}

TEST_F(ServiceOrderTest, SubscribeAndUnsubscribeAfterTheConfirmationWithDatesFromTheClock)
{
    auto screen = open();
    // Drops the list request made on opening, so the single 802/17 counted further down can only
    // be the refetch after the order.
    sim().clearRequests();
    pressCheck(*screen, 1, 0); // 收盘点评, not subscribed
    auto sheet = harness.alertTexts();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title, "您确认要订制该项服务吗？\n收盘点评");
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    auto orders = requestsOf(802, 5);
    ASSERT_EQ(orders.size(), 1u);
    // The period runs from the clock's date to 365 days later: 20260105 gives 20270105.
    EXPECT_TRUE(saysText(orders[0], prefix() + "&KAv_fdesc=1&khh=100200300&id=1002&psqd=8&isparam=&pscs=&psksrq=20260105&psjsrq=20270105"))
        << said(orders[0]);
    EXPECT_EQ(requestsOf(802, 17).size(), 1u); // fetched again
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "服务定制成功" });
    // The refetched list keeps the server's order, so the new subscription lands between the two
    // old ones, at row 1 of section 0, where the next press finds it.
    EXPECT_EQ(names(*screen, 0), (std::vector<std::string> { "每日早间资讯", "收盘点评", "周度策略报告" }));
    dismissAlerts();

    pressCheck(*screen, 0, 1); // 收盘点评, now subscribed
    ASSERT_EQ(harness.alertTexts()->title, "您确认要退订该项服务吗？\n收盘点评");
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    auto cancels = requestsOf(802, 6);
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_TRUE(saysText(cancels[0], prefix() + "&KAv_fdesc=1&khh=100200300&id=1002&psqd=8")) << said(cancels[0]);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "服务退订成功" });
    dismissAlerts();

    // Cancelling the sheet sends nothing.
    sim().clearRequests();
    // Once unsubscribed, the service is back at row 0 of section 1. The requests were cleared just
    // before, so the earlier order cannot be mistaken for one from this sheet.
    pressCheck(*screen, 1, 0);
    ASSERT_TRUE(harness.tapAlertButton("取消"));
    settle();
    EXPECT_TRUE(requestsOf(802, 5).empty());

    // A year holding 29 February ends a calendar day early.
    harness.clock().advance(512 * kDay); // 2027-06-01
    pressCheck(*screen, 1, 0);
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    ASSERT_EQ(requestsOf(802, 5).size(), 1u);
    EXPECT_NE(said(requestsOf(802, 5)[0]).find("&psksrq=20270601&psjsrq=20280531&"), std::string::npos);
}

TEST_F(ServiceOrderTest, LevelCheckAsksTheServerForItsNoticeInsteadOfTheSheet)
{
    auto screen = open();
    sim().clearRequests();
    for (int row : { 1, 4 }) { // 行业深度研究 (level 3 only), 专属投顾服务 (no level)
        pressCheck(*screen, 1, row);
        auto notices = requestsOf(802, 16);
        ASSERT_FALSE(notices.empty());
        // The function numbers and the customer parameter are looked for in the clear body, not in
        // decrypted text.
        EXPECT_NE(notices.back().rawBody.find("&tc_mfuncno=802&tc_sfuncno=16&"), std::string::npos) << notices.back().rawBody;
        EXPECT_EQ(notices.back().rawBody.find("khh="), std::string::npos);
        EXPECT_EQ(alertTitles(), std::vector<std::string> { SimServices::kLevelNotice });
        dismissAlerts();
    }
    // Covers both rows: neither led to an order.
    EXPECT_TRUE(requestsOf(802, 5).empty());
}

TEST_F(ServiceOrderTest, RefusalsShowTheErrorNumberAndErrorSetsLeaveTheList)
{
    auto screen = open();
    auto state = sim().services().customer("880001");
    // The server refuses: the service vanished between list and order.
    state.services.erase(state.services.begin() + 1);
    // state is a copy, so the removal reaches the simulator only through this call. The screen
    // fetched its list earlier and still offers the service.
    sim().services().setCustomer("880001", state);
    pressCheck(*screen, 1, 0);
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    EXPECT_EQ(alertTitles(), std::vector<std::string> { std::string("操作失败，错误号：") + SimServices::kUnknownService });
    dismissAlerts();

    sim().addFault(SimFault::errorSet("系统繁忙", 1, SimFunction { 802, 17 }));
    // Step 0 makes makeRequest ask for the list again, the function the fault above is set for.
    screen->typeStep = 0;
    screen->makeRequest();
    settle();
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "系统繁忙" });
    // The service is already gone from the simulator, so seeing it here proves that the failed
    // fetch left the old list in place.
    EXPECT_EQ(names(*screen, 1).front(), "收盘点评");
}

TEST_F(ServiceOrderTest, AddressChangeSendsWhatChangedPhoneFirstAndStopsOnARefusedPhone)
{
    auto screen = open();
    sim().clearRequests();
    // The param values of the address requests recorded since the last clear, in the order they
    // were sent.
    auto changes = [&] {
        std::vector<std::string> params;
        for (auto& r : requestsOf(802, 10))
            params.push_back(r.parameters.valueOr("param"));
        return params;
    };
    struct Case {
        std::string email, phone;
        std::vector<std::string> sent;
        std::vector<std::string> alerts;
    } cases[] = {
        { "zhangsan@example.com", "13812345678", {}, {} },
        { "li@example.com", "13812345678", { "email:li@example.com" }, { "用户信息修改成功" } },
        { "zhangsan@example.com", "18900001111", { "sj:18900001111" }, { "用户信息修改成功" } },
        { "li@example.com", "15900001111", { "sj:15900001111", "email:li@example.com" }, { "用户信息修改成功" } },
        // A second change of both in the same screen again starts with the phone.
        { "wang@example.com", "15900002222", { "sj:15900002222", "email:wang@example.com" }, { "用户信息修改成功" } },
        { "bad-address", "15400001111", {}, { "提示", "提示" } },
        { "li@example.com", "1380013800", {}, { "提示" } },
        { "bad-address", "13812345678", {}, { "提示" } },
    };
    for (auto& c : cases) {
        sim().clearRequests();
        editAddresses(*screen, c.email, c.phone);
        EXPECT_EQ(changes(), c.sent) << c.email << " " << c.phone;
        if (!c.sent.empty()) {
            // The flag is 1 for e-mail only, 2 for phone only and 3 for both; 4, checked below,
            // means nothing changed.
            EXPECT_EQ(screen->m_flagFoeEmailAndPhone, c.sent.size() == 2 ? 3 : c.sent[0].rfind("sj:", 0) == 0 ? 2 : 1);
            // The closing "&" pins the end of the value, since a match from the start alone would
            // also accept a longer one.
            EXPECT_TRUE(saysText(requestsOf(802, 10)[0], prefix() + "&KAv_fdesc=1&khh=100200300&param=" + c.sent[0] + "&"));
        } else if (c.alerts.empty()) {
            EXPECT_EQ(screen->m_flagFoeEmailAndPhone, 4);
        }
        EXPECT_EQ(alertTitles(), c.alerts) << c.email << " " << c.phone;
        if (c.alerts == std::vector<std::string> { "提示", "提示" }) {
            auto alerts = UIAlertView::visibleAlerts();
            EXPECT_EQ(alerts[0]->message(), "邮箱格式错误");
            EXPECT_EQ(alerts[1]->message(), "手机号码有误");
        }
        // A failed check keeps the fields editable; anything else closes them.
        EXPECT_EQ(screen->bEditAddress, !c.alerts.empty() && c.alerts.front() == "提示");
        dismissAlerts();
        // The next case's editAddresses needs closed fields to start from.
        if (screen->bEditAddress) {
            // Back to the listed values: saving them sends nothing and closes the fields.
            screen->m_txtFieldEmail()->setText("zhangsan@example.com");
            screen->m_txtFieldNum()->setText("13812345678");
            screen->enableTextFieldAction(nullptr);
            settle();
            EXPECT_FALSE(screen->bEditAddress);
        }
    }
    EXPECT_FALSE(screen->m_txtFieldNum()->isEnabled());

    // The phone part refused: its number is shown and the e-mail part is not sent.
    sim().services().refuseAddressChange("sj", "-777");
    sim().clearRequests();
    editAddresses(*screen, "zhao@example.com", "13700001111");
    EXPECT_EQ(changes(), std::vector<std::string> { "sj:13700001111" });
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "操作失败，错误号：-777" });
    EXPECT_EQ(sim().services().customer("880001").email, "wang@example.com");
}

// The panel's tap ends editing, yet the clear button of either field empties it and keeps the keyboard up
// for the next address; a tap on the panel beside the fields still closes the keyboard.
TEST_F(ServiceOrderTest, TheClearButtonsOfThePanelsFieldsEmptyThemAndKeepTheKeyboard)
{
    auto screen = open();
    settle();
    auto personal = screen->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(personal && personal->customView());
    ASSERT_TRUE(harness.tap(*personal->customView()));
    harness.wait(0.6);
    ASSERT_EQ(screen->rightView()->frame().origin.x, 80);
    ASSERT_TRUE(harness.tap(*screen->editButton()));
    harness.runUntilIdle();
    auto clearButtonOf = [](const UITextField& field) {
        // A point 15.5 in from the right edge at mid-height, converted to window coordinates for
        // tapAt. In a field 200 wide that is x = 184.5.
        return field.convertPointToView(CGPointMake(field.bounds().size.width - 6 - 9.5, field.bounds().size.height / 2), nullptr);
    };
    const std::pair<std::shared_ptr<UITextField>, std::string> fields[] = {
        { screen->m_txtFieldEmail(), "li@example.com" },
        { screen->m_txtFieldNum(), "13900001111" },
    };
    // The second round returns to fields already emptied, and moves the keyboard from one field to
    // the other again.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [field, typed] : fields) {
            ASSERT_TRUE(harness.tap(*field));
            ASSERT_TRUE(field->isFirstResponder());
            harness.typeText(typed);
            // Only the tail is compared, because in the first round the field may still hold its
            // listed address ahead of the typed text.
            ASSERT_EQ(field->text().substr(field->text().size() - typed.size()), typed);
            harness.tapAt(clearButtonOf(*field));
            EXPECT_EQ(field->text(), "") << typed << ", round " << round;
            EXPECT_TRUE(field->isFirstResponder()) << typed << ", round " << round;
            EXPECT_TRUE(UIKeyboard::shared().isVisible()) << typed << ", round " << round;
            if (round == 0 && field == screen->m_txtFieldNum())
                harness.screenshot("service_order_panel_field_cleared");
        }
    }
    harness.tapAt(screen->rightView()->convertPointToView(CGPointMake(100, 230), nullptr));
    EXPECT_FALSE(screen->m_txtFieldNum()->isFirstResponder());
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
}

TEST_F(ServiceOrderTest, RowsFromFiftyOnKeepTheirOwnService)
{
    auto state = sim().services().customer("880001");
    state.services.clear();
    for (int i = 0; i < 60; ++i)
        state.services.push_back({ "服务" + std::to_string(i), std::to_string(2000 + i), "8", "0", "", "", "2" });
    // Set before the screen opens, since opening it is what fetches the list.
    sim().services().setCustomer("880001", state);
    auto screen = open();
    ASSERT_EQ(names(*screen, 1).size(), 60u);
    // Rows on both sides of 50, plus the first and the last. Each sheet is cancelled, so no
    // service changes section and the row numbers stay valid.
    for (int row : { 0, 49, 50, 55, 59 }) {
        pressCheck(*screen, 1, row);
        auto sheet = harness.alertTexts();
        ASSERT_TRUE(sheet) << row;
        EXPECT_EQ(sheet->title, "您确认要订制该项服务吗？\n服务" + std::to_string(row));
        harness.tapAlertButton("取消");
        harness.runUntilIdle();
    }
    // Tags must convert back to the same section and row under every filter. This is plain
    // arithmetic without a table, so row 120 can be tried though the list has 60.
    for (int filter : { 0, 1, 2 })
        for (int section : { 0, 1 })
            for (int row : { 0, 49, 50, 51, 120 })
                EXPECT_EQ(Screen::rowOfTag(filter, Screen::tagFor(filter, section, row)), std::pair(section, row));
    EXPECT_EQ(Screen::tagFor(0, 1, 3), 153);
    // A tag made under one filter yields no row when read under another.
    EXPECT_FALSE(Screen::rowOfTag(1, Screen::tagFor(0, 0, 60)));
}

// The second screen is made but not pushed, so its list stays empty while the first one's is
// filled; lists shared between instances would show up here.
TEST_F(ServiceOrderTest, ListsBelongToEachScreen)
{
    auto screen = open();
    auto second = std::dynamic_pointer_cast<Screen>(ShellScreens::make("RMQTServiceOrderViewController"));
    EXPECT_TRUE(second->list(0).empty());
    EXPECT_FALSE(screen->list(0).empty());
}
