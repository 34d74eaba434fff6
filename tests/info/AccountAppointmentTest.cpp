// The account-opening appointment against the simulator: the bank and branch lists (100/5) and their
// preselection, the checks in their order, the market list, the confirmation listing and the
// appointment (801/2) decoded back from its hexadecimal form.
#include "info/KAVGetNewAccountViewController.h"
#include "info/RMQTConfirmNewAccountViewController.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIPickerView.h"
#include "sim/SimCustomerDesk.h"
#include "tests/info/InfoScreenFixture.h"

namespace {

// The tests fill the form through its fields and call its handlers directly where touch is not the
// point, then look at the alert, the top screen and the request the simulator got.
class AccountAppointmentTest : public InfoScreenFixture {
protected:
    // Made by class name and pushed. The form asks for its banks and branches as it opens, so the
    // simulator's lists have to be set before this call.
    std::shared_ptr<KAVGetNewAccountViewController> openForm()
    {
        auto screen = std::dynamic_pointer_cast<KAVGetNewAccountViewController>(ShellScreens::make("KAVGetNewAccountViewController"));
        EXPECT_TRUE(screen);
        push(screen);
        return screen;
    }

    // Sets the text fields only; bank, branch and markets stay as they are. The marketing number
    // is left empty because it is optional, and the birth year 1990 in the card number keeps the
    // age check satisfied.
    static void fillValid(KAVGetNewAccountViewController& form)
    {
        form.nameTextField->setText("张三");
        form.cardNumTextField->setText("110101199001011234");
        form.marketManNumText->setText("");
        form.phoneNumTextField->setText("13812345678");
        form.addressTextField->setText("上海市浦东新区世纪大道100号");
    }

    // The message of the alert the submission shows, empty when none; the alert is closed.
    std::string submitMessage(KAVGetNewAccountViewController& form)
    {
        // The checks put their text in the alert's title, so that is what comes back. An empty
        // result means just that no alert came, which also happens when no market is ticked, so
        // callers look at the top screen as well.
        form.onCommandOK(nullptr);
        harness.runUntilIdle();
        auto alert = harness.alertTexts();
        harness.dismissAlerts();
        return alert ? alert->title : std::string();
    }

    // Null when another screen is on top, so a test can assert on it before going on.
    std::shared_ptr<RMQTConfirmNewAccountViewController> confirmationPage() const
    {
        auto top = harness.topScreen();
        return top ? std::dynamic_pointer_cast<RMQTConfirmNewAccountViewController>(top->shared_from_this()) : nullptr;
    }

    // A button of the page itself (the form under it has buttons of the same titles).
    std::shared_ptr<UIButton> pageButton(UIViewController& page, const std::string& title) const
    {
        // A title match is not enough. The button's superviews are followed upwards until the
        // page's own view is met; a button whose chain ends without it belongs to another screen.
        for (auto& button : harness.findViews<UIButton>()) {
            if (button->currentTitle() != title)
                continue;
            for (auto view = button->superview(); view; view = view->superview())
                if (view == page.view().get())
                    return button;
        }
        return nullptr;
    }

    static int currentYear() { return std::stoi(NSDateFormatter("yyyy").stringFromDate(NSDate::date())); }
};

TEST_F(AccountAppointmentTest, ListsArePreselectedOnlyWithTwoOrMoreEntries)
{
    // An empty title stands for a list that was loaded but has nothing chosen.
    struct Case {
        std::vector<SimCustomerDesk::Entry> banks, branches;
        std::string bankTitle, branchTitle;
    } cases[] = {
        { { { "1001", "工商银行" }, { "1002", "建设银行" } }, { { "3101", "浦东营业部" }, { "3102", "徐汇营业部" } }, "  工商银行", "  浦东营业部" },
        { { { "1001", "工商银行" } }, { { "3101", "浦东营业部" } }, "", "" },
        { {}, {}, "", "" },
    };
    for (auto& c : cases) {
        // The simulator's desk is set first because the form sends its request while opening; a
        // later change would not reach it.
        sim().customerDesk().setBanks(c.banks);
        sim().customerDesk().setBranches(c.branches);
        sim().clearRequests();
        auto form = openForm();
        // A single 100/5 request brings both lists.
        ASSERT_EQ(requestsOf(100, 5).size(), 1u);
        EXPECT_EQ(form->banks().size(), c.banks.size());
        EXPECT_EQ(form->branches().size(), c.branches.size());
        // A button that never got a title has no value, which counts as empty here. A chosen entry
        // is shown with two blanks in front.
        EXPECT_EQ(form->bankButton->titleForState(UIControlStateNormal).value_or(""), c.bankTitle);
        EXPECT_EQ(form->yybButton->titleForState(UIControlStateNormal).value_or(""), c.branchTitle);
        // The code follows the title: with a single bank the list holds one entry, yet no bank
        // code is set until the user picks it.
        EXPECT_EQ(form->bankCode().has_value(), !c.bankTitle.empty());
        app->navigationController()->popViewControllerAnimated(false);
        harness.runUntilIdle();
    }

    // A one-entry list is picked in its picker; an error set in the branch list shows its text.
    sim().customerDesk().setBanks({ { "1001", "工商银行" } });
    sim().customerDesk().setBranches({}, "营业部查询失败");
    auto form = openForm();
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "营业部查询失败");
    harness.dismissAlerts();
    form->ShowBanks(nullptr);
    harness.runUntilIdle();
    // The wheel is not moved, so 确定 takes the row it rests on, the first. The bank list is usable
    // although the branch list came back with an error.
    harness.tap(*harness.findButton("确定"));
    harness.wait(0.5);
    EXPECT_EQ(form->bankButton->titleForState(UIControlStateNormal).value_or(""), "  工商银行");
    EXPECT_EQ(form->bankCode(), "1001");
}

TEST_F(AccountAppointmentTest, ChecksRunInOrderWithTheirMessages)
{
    auto form = openForm();
    // Worked out from the current year so that the case stays true: someone born 17 calendar years
    // ago is under 18 whenever the test runs.
    const std::string tooYoung = std::to_string(currentYear() - 17);
    // Each change spoils a form that is otherwise valid, so the message names the check that
    // stopped it. Where two fields are spoiled, as with card and phone both emptied, the earlier
    // check must win.
    struct Case {
        std::function<void(KAVGetNewAccountViewController&)> change;
        std::string message;
    } cases[] = {
        { [](auto& f) { f.nameTextField->setText(""); }, "请输入真实姓名" },
        { [](auto& f) { f.nameTextField->setText("一二三四五六七八九十一二三四五六"); }, "请输入真实姓名" },
        { [](auto& f) { f.nameTextField->setText("张&三"); }, "请输入真实姓名" },
        { [](auto& f) { f.cardNumTextField->setText(""); f.phoneNumTextField->setText(""); }, "请填写证件号码" },
        { [](auto& f) { f.cardNumTextField->setText("1101011990"); }, "请填写正确的证件号码" },
        { [](auto& f) { f.cardNumTextField->setText("一二三四五六"); }, "请填写正确的证件号码" }, // 18 bytes, 6 characters
        { [](auto& f) { f.cardNumTextField->setText("1101011990010X1234"); }, "请填写写正确的证件号码" },
        { [](auto& f) { f.marketManNumText->setText("123"); }, "请填写正确的营销人员编号" },
        { [](auto& f) { f.phoneNumTextField->setText(""); }, "请输入手机号码" },
        { [](auto& f) { f.phoneNumTextField->setText("23812345678"); }, "请填写有效的手机号码" },
        { [](auto& f) { f.phoneNumTextField->setText("1381234567"); }, "请填写有效的手机号码" },
        { [](auto& f) { f.phoneNumTextField->setText("12812345678"); }, "请输入正确手机号码" },
        { [](auto& f) { f.phoneNumTextField->setText("14012345678"); }, "请输入正确手机号码" },
        { [](auto& f) { f.addressTextField->setText(""); }, "请填写有效的联系地址" },
        { [](auto& f) { f.addressTextField->setText("世纪大道=100号"); }, "请填写有效的联系地址" },
        { [&](auto& f) { f.cardNumTextField->setText("110101" + tooYoung + "01011234"); }, "对不起，您未满18周岁，不能办理预约开户业务。" },
        { [](auto& f) { f.cardNumTextField->setText("110101950101123"); }, "对不起，您未满18周岁，不能办理预约开户业务。" },
        { [](auto& f) { f.cardNumTextField->setText("110101050101123"); }, "对不起，您未满18周岁，不能办理预约开户业务。" },
        { [](auto& f) { f.textbtnSelected(f.textBtn[3].get()); f.OpenOrOpened(f.m_ykBtn[3].get()); }, "请填写深圳B已开户账号" },
        { [](auto& f) {
              // The three steps build on each other: tick 深圳B, mark it as already opened, and give
              // a number that is too short. Without the last step the message is the one for a
              // missing number.
              f.textbtnSelected(f.textBtn[3].get());
              f.OpenOrOpened(f.m_ykBtn[3].get());
              f.textField[3]->setText("123");
          }, "深圳B已开户账号为 10 位数字" },
    };
    for (auto& c : cases) {
        // One form serves all the cases. fillValid does not touch the markets, so without the
        // reset a market ticked by one case would still be ticked in the next.
        form->ResetInfo(nullptr);
        fillValid(*form);
        c.change(*form);
        EXPECT_EQ(submitMessage(*form), c.message);
        EXPECT_EQ(AppHarness::className(harness.topScreen()), "KAVGetNewAccountViewController") << c.message;
    }

    // Passing forms: 15 characters of name, a final "x", an 18-year-old by calendar year.
    for (auto change : { +[](KAVGetNewAccountViewController& f) { f.nameTextField->setText("一二三四五六七八九十一二三四五"); },
             +[](KAVGetNewAccountViewController& f) { f.cardNumTextField->setText("11010119900101123x"); } }) {
        // The plus signs above turn the two lambdas into plain function pointers; each lambda has
        // a type of its own, and the braced list needs a common one.
        form->ResetInfo(nullptr);
        fillValid(*form);
        change(*form);
        // No alert and the confirmation page on top together mean that the form passed. Fifteen
        // characters of name are accepted here, while the sixteen in the table above are refused.
        EXPECT_EQ(submitMessage(*form), "");
        EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTConfirmNewAccountViewController");
        app->navigationController()->popViewControllerAnimated(false);
        harness.runUntilIdle();
    }

    // No market ticked: nothing shown, nothing opened.
    form->ResetInfo(nullptr);
    fillValid(*form);
    // The reset leaves the first two markets ticked, so these two calls untick them and none
    // remains.
    form->textbtnSelected(form->textBtn[0].get());
    form->textbtnSelected(form->textBtn[1].get());
    EXPECT_EQ(submitMessage(*form), "");
    EXPECT_EQ(AppHarness::className(harness.topScreen()), "KAVGetNewAccountViewController");
}

TEST_F(AccountAppointmentTest, AppointmentTravelsAsHexadecimalUtf16AndEveryConfirmSendsIt)
{
    auto form = openForm();
    fillValid(*form);
    form->marketManNumText->setText("12345");
    // An unticked market ignores its choices; a ticked one opens with its field and a taller row.
    form->OpenOrOpened(form->m_ykBtn[2].get());
    // The choice buttons of a market do nothing until the market itself is ticked.
    EXPECT_FALSE(form->m_ykBtn[2]->isSelected());
    form->textbtnSelected(form->textBtn[3].get());
    // Ticking a market selects 新开 for it; 已开 has to be chosen separately and brings the account
    // field.
    EXPECT_TRUE(form->m_xkBtn[3]->isSelected());
    form->OpenOrOpened(form->m_ykBtn[3].get());
    form->textField[3]->setText("0123456789");
    // Market n sits in row n + 2 of section 1, so row 5 is 深圳B with its field, at double height,
    // and row 4 is the market left unticked above.
    EXPECT_EQ(form->heightForRowAtIndexPath(*form->tableView(), NSIndexPath::indexPathForRow(5, 1)), 100);
    EXPECT_EQ(form->heightForRowAtIndexPath(*form->tableView(), NSIndexPath::indexPathForRow(4, 1)), 50);
    // One piece for each ticked market, closed by "|": the two ticked from the start, both new and
    // so without a number after the comma, then 深圳B with the account typed in.
    EXPECT_EQ(form->checkMarketAccount(), "01,|0,|4,0123456789|");
    form->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(5, 1), UITableViewScrollPosition::Bottom, false);
    harness.runUntilIdle();
    harness.screenshot("info-appointment-open-market");

    EXPECT_EQ(submitMessage(*form), "");
    auto page = confirmationPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "信息确认");
    harness.wait(0.5);
    harness.screenshot("info-appointment-confirmation");
    for (auto text : { "张三", "12345", "工商银行", "上海浦东南路证券营业部", "深圳B", "已开 0123456789" })
        EXPECT_TRUE(harness.findLabel(text)) << text;
    // Seven personal rows and three markets: ten rows and a content height of 550.
    EXPECT_EQ(page->scrollView()->contentSize().height, 550);

    harness.wait(0.5);
    sim().clearRequests();
    ASSERT_TRUE(harness.tap(*pageButton(*page, "确定")));
    settle();
    auto sent = requestsOf(801, 2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sends(sent[0], "tc_mfuncno=801&tc_sfuncno=2&url=")) << sent[0].rawBody;
    EXPECT_FALSE(sent[0].parameters.contains("index"));
    // Bank and branch travel as codes, not as the names shown on the page. The account list has
    // lost the closing "|" it had in checkMarketAccount.
    const std::string expected = "fun=801.2&client_name=张三&id_no=110101199001011234&mobile_tel=13812345678"
                                 "&address=上海市浦东新区世纪大道100号&developer=12345&branch_no=3101&en_bank_no=1001"
                                 "&en_stock_account=01,|0,|4,0123456789";
    EXPECT_EQ(SimCustomerDesk::decodeHexUtf16(sent[0].parameters.valueOr("url")), expected);
    // Each UTF-16 unit takes four hexadecimal digits, so twelve digits hold three letters: f is
    // 6600, u is 7500 and n is 6e00.
    EXPECT_EQ(sent[0].parameters.valueOr("url").substr(0, 12), "660075006e00"); // "fun", low byte first
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "温馨提示");
    EXPECT_EQ(alert->message, SimCustomerDesk::kAppointmentTaken);
    harness.dismissAlerts();

    // A second 确定 books again; 取消 returns to the form as it was.
    harness.tap(*pageButton(*page, "确定"));
    settle();
    harness.dismissAlerts();
    // The page stays open after an answer and does not block a second booking, so the simulator
    // now holds two.
    EXPECT_EQ(sim().customerDesk().appointments().size(), 2u);
    harness.tap(*pageButton(*page, "取消"));
    harness.wait(0.5);
    EXPECT_EQ(AppHarness::className(harness.topScreen()), "KAVGetNewAccountViewController");
    // The form below the page was kept and not rebuilt, so the account number is still in its
    // field.
    EXPECT_EQ(form->textField[3]->getText(), "0123456789");
}

TEST_F(AccountAppointmentTest, AccountFieldsLiftTheFormWhileEditedAndOtherFieldsDoNot)
{
    auto form = openForm();
    const CGRect placed = form->view()->frame();
    // The view moves up by 200 and grows by 200, which leaves its bottom edge where it was.
    const CGRect lifted = CGRectMake(placed.origin.x, placed.origin.y - 200, placed.size.width, placed.size.height + 200);

    // A personal field leaves the form where it is.
    ASSERT_TRUE(harness.tap(*form->nameTextField->field()));
    harness.wait(0.5);
    EXPECT_TRUE(form->nameTextField->isFirstResponder());
    EXPECT_EQ(form->view()->frame(), placed);
    // The return key ends this editing, so the account field below starts from a form at rest.
    harness.tap(*form->nameTextField->returnKey());
    harness.wait(0.5);

    // 已开 for 深圳A shows its account field; a tap on it lifts the form for as long as it is edited.
    form->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(3, 1), UITableViewScrollPosition::Middle, false);
    harness.runUntilIdle();
    // 深圳A is ticked from the start, so 已开 works at once and enables the account field.
    ASSERT_TRUE(harness.tap(*form->m_ykBtn[1]));
    harness.runUntilIdle();
    ASSERT_TRUE(form->textField[1]->getEnable());
    ASSERT_TRUE(harness.tap(*form->textField[1]->field()));
    harness.typeText("01234");
    EXPECT_TRUE(form->textField[1]->isFirstResponder());
    // The frame holds its final value as soon as the editing starts. What is seen on screen is the
    // presentation frame, which is still on its way.
    EXPECT_EQ(form->view()->frame(), lifted);
    // After 0.15 seconds the movement is under way, so the position must lie strictly between the
    // two ends; a jump without animation would fail here.
    harness.wait(0.15);
    const double halfway = form->view()->presentationFrame().origin.y;
    EXPECT_LT(halfway, placed.origin.y);
    EXPECT_GT(halfway, lifted.origin.y);
    // Settled, it stays lifted whatever lays the screen out again.
    for (int i = 0; i < 4; ++i) {
        // Four looks over two seconds, so that a later layout pass that put the view back would be
        // noticed.
        harness.wait(0.5);
        EXPECT_EQ(form->view()->frame(), lifted);
        EXPECT_EQ(form->view()->presentationFrame(), lifted);
    }
    EXPECT_TRUE(UIKeyboard::shared().isVisible());
    harness.screenshot("info-appointment-keyboard");

    // 完成 ends the editing: the form comes back down, the number kept.
    ASSERT_TRUE(harness.tap(*form->textField[1]->returnKey()));
    harness.wait(0.15);
    // The same split on the way down: the frame is back at once, while the view on screen is still
    // above its place.
    EXPECT_EQ(form->view()->frame(), placed);
    EXPECT_LT(form->view()->presentationFrame().origin.y, placed.origin.y);
    harness.wait(1);
    EXPECT_EQ(form->view()->presentationFrame(), placed);
    EXPECT_EQ(form->textField[1]->getText(), "01234");

    // Again, up to the field's full length, which ends the editing by itself.
    form->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(3, 1), UITableViewScrollPosition::Middle, false);
    harness.runUntilIdle();
    ASSERT_TRUE(harness.tap(*form->textField[1]->field()));
    harness.wait(1);
    EXPECT_EQ(form->view()->presentationFrame(), lifted);
    // Five digits are already there, so these five make ten, the full length. No return key is
    // pressed, yet the field must give up the editing and the form come down.
    harness.typeText("56789");
    harness.wait(1);
    EXPECT_FALSE(form->textField[1]->isFirstResponder());
    EXPECT_EQ(form->view()->presentationFrame(), placed);
    EXPECT_EQ(form->textField[1]->getText(), "0123456789");
}

TEST_F(AccountAppointmentTest, ResetSelectsEntryZeroAgainAndListingGrowsWithMarkets)
{
    auto form = openForm();
    form->ShowDepartment(nullptr);
    harness.runUntilIdle();
    // The second branch is chosen on purpose, because with the first one the reset below would
    // have nothing to change.
    form->branchPicker()->selectRow(1, 0, false);
    harness.tap(*harness.findButton("确定"));
    harness.wait(0.5);
    EXPECT_EQ(form->yybCode(), "3102");
    form->nameTextField->setText("张三");
    form->textbtnSelected(form->textBtn[4].get());
    form->ResetInfo(nullptr);
    EXPECT_EQ(form->yybCode(), "3101");
    EXPECT_EQ(form->yybButton->titleForState(UIControlStateNormal).value_or(""), "  上海浦东南路证券营业部");
    EXPECT_EQ(form->nameTextField->getText(), "");
    EXPECT_FALSE(form->textBtn[4]->isSelected());
    // The reset does not clear everything: the first two markets are ticked again, with 新开 as
    // their choice.
    EXPECT_TRUE(form->textBtn[0]->isSelected() && form->m_xkBtn[1]->isSelected());

    // All six markets: thirteen value rows and a content height of 700; a lone new Shanghai A is "01,".
    auto page = std::make_shared<RMQTConfirmNewAccountViewController>();
    // The page is used here without the form. It is on screen before it gets its data, so SetInfo
    // has to build the listing in a page already shown.
    push(page);
    // Seven personal values come first, then a caption and a choice for each market. A pair fills
    // one row, so 7 + 2 * 6 = 19 strings make 13 rows.
    std::vector<std::string> info = { "张三", "", "110101199001011234", "13812345678", "地址", "工商银行", "营业部" };
    for (auto& market : KAVGetNewAccountViewController::kMarkets) {
        info.push_back(market.caption);
        info.push_back("新开");
    }
    page->SetInfo(info, "01,|", "1001", "3101");
    // By the same sum as for ten rows: 13 * 50 + 50 = 700.
    EXPECT_EQ(page->scrollView()->contentSize().height, 700);
    EXPECT_NE(page->appointmentText().find("&en_stock_account=01"), std::string::npos);
    // The account list is the last thing in the text, and "01,|" has lost its closing "|". The
    // comma stays although no number follows it.
    EXPECT_EQ(page->appointmentText().substr(page->appointmentText().size() - 4), "=01,");
}

} // namespace
