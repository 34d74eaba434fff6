// The cancel runner on its own, as every cancel list uses it: how a run ends for each kind of answer,
// that only one cancel is ever out, ticks past the rows read or with nothing to cancel, "取消" and a
// second "撤单" during a run.
#include "platform/ui/UIView.h"
#include "sim/SimReply.h"
#include "tests/support/AppHarness.h"
#include "trade/kit/CancelRunner.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kList = "list";
constexpr const char* kRefused = "该委托不能撤单";

// A list of three orders; the third has no request, as a row whose code cannot be cancelled.
class CancelRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness.launchToFirstScreen();
        runner = std::make_shared<CancelRunner>(CancelRunner::Screen {
            .orderAt = [this](int row) -> std::optional<CancelRunner::Order> {
                if (row < 0 || row >= static_cast<int>(rows.size()))
                    return std::nullopt;
                return rows[static_cast<size_t>(row)];
            },
            .makeRequest = [this] { sent.push_back(runner->isReadyToCancel() ? runner->cancelRequest() : kList); },
            .sheetView = [this] { return harness.keyWindow().get(); } });
    }
    // Ticks the rows, answers the sheet; answers the sheet's title.
    std::string confirm(const std::vector<int>& ticked, const std::string& button)
    {
        runner->confirm(ticked);
        harness.runUntilIdle();
        auto sheet = harness.alertTexts();
        if (!sheet)
            return {};
        EXPECT_TRUE(harness.tapAlertButton(button));
        harness.runUntilIdle();
        return sheet->title;
    }
    std::vector<std::string> alerts()
    {
        std::vector<std::string> titles;
        while (auto alert = harness.alertTexts()) {
            titles.push_back(alert->title);
            harness.tapAlertButton(alert->buttons.front());
            harness.runUntilIdle();
        }
        return titles;
    }

    AppHarness harness;
    std::vector<CancelRunner::Order> rows { { "1001", "cancel=1001" }, { "1002", "cancel=1002" }, { "1003", std::nullopt },
        { "1004", "cancel=1004" } };
    std::vector<std::string> sent;
    std::shared_ptr<CancelRunner> runner;
};

// One answer the run is given.
enum class Answer { Done, Refused, Unreadable, TransportFailure };

Bytes bytesOf(Answer answer)
{
    switch (answer) {
    case Answer::Done: {
        RecordSetWriter set;
        set.addColumn(ColumnType::Text, "ordersno").addRecord({ Value("1") });
        return RecordSetWriter::body({ set });
    }
    case Answer::Refused:
        return SimReply::error(kRefused).body();
    default:
        return Bytes { 7, 7, 7 };
    }
}

}

TEST_F(CancelRunnerTest, HowARunEnds)
{
    struct Case {
        const char* name;
        std::vector<Answer> answers;
        std::vector<std::string> sent;
        std::vector<std::string> alerts;
    };
    const Case cases[] = {
        { "all done", { Answer::Done, Answer::Done, Answer::Done }, { "cancel=1001", "cancel=1002", "cancel=1004", kList },
            { CancelRunner::kSubmitted } },
        { "refused in the middle", { Answer::Done, Answer::Refused }, { "cancel=1001", "cancel=1002", kList }, { kRefused } },
        { "transport failure in the middle", { Answer::Done, Answer::TransportFailure }, { "cancel=1001", "cancel=1002" }, {} },
        { "last answer unreadable", { Answer::Done, Answer::Done, Answer::Unreadable }, { "cancel=1001", "cancel=1002", "cancel=1004" },
            { CancelRunner::kUnreadableLast } },
        // Whether an unreadable cancel went through is unknown wherever it falls: it never counts as accepted.
        { "an unreadable answer before the last ends the run", { Answer::Done, Answer::Unreadable }, { "cancel=1001", "cancel=1002" },
            { CancelRunner::kUnreadableLast } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        EXPECT_EQ(confirm({ 0, 1, 2, 3 }, "确定"), "您是要撤销单号为：1001,1002,1004的委托单吗？");
        for (Answer answer : c.answers) {
            // Never two out: each answer is to the one cancel sent last.
            ASSERT_TRUE(runner->isReadyToCancel());
            ASSERT_FALSE(sent.empty());
            const size_t before = sent.size();
            if (answer == Answer::TransportFailure)
                runner->requestFailed();
            else
                runner->cancelAnswer(bytesOf(answer));
            EXPECT_LE(sent.size(), before + 1);
        }
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(alerts(), c.alerts);
        EXPECT_FALSE(runner->isReadyToCancel());
        EXPECT_EQ(runner->answers(), static_cast<int64_t>(c.answers.size()) - (c.answers.back() == Answer::TransportFailure));
    }
}

TEST_F(CancelRunnerTest, TicksPastTheRowsCancelAndASecondConfirmDuringARun)
{
    // Ticks the grid still shows after the list shrank are skipped; the one without a request is neither
    // named nor sent: the sheet names exactly the cancels "确定" sends.
    EXPECT_EQ(confirm({ 2, 3, 4, 9 }, "取消"), "您是要撤销单号为：1004的委托单吗？");
    EXPECT_EQ(runner->numbers(), (std::vector<std::string> { "1003", "1004" }));
    EXPECT_EQ(runner->requests(), std::vector<std::string> { "cancel=1004" });
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(runner->isReadyToCancel());

    // Only ticks past the rows, or only rows that cannot be cancelled: no sheet, nothing sent.
    for (const std::vector<int>& ticked : { std::vector<int> { 4, 5 }, std::vector<int> { 2 } }) {
        runner->confirm(ticked);
        harness.runUntilIdle();
        EXPECT_FALSE(harness.alertTexts());
        EXPECT_FALSE(runner->sheet());
        EXPECT_TRUE(sent.empty());
    }

    // Nothing ticked.
    runner->confirm({});
    harness.runUntilIdle();
    EXPECT_EQ(alerts(), std::vector<std::string> { CancelRunner::kNothingTicked });

    // "撤单" again while a cancel is out starts nothing beside it.
    confirm({ 0, 1 }, "确定");
    EXPECT_EQ(sent, std::vector<std::string> { "cancel=1001" });
    runner->confirm({ 3 });
    harness.runUntilIdle();
    EXPECT_FALSE(harness.alertTexts());
    EXPECT_EQ(runner->requests(), (std::vector<std::string> { "cancel=1001", "cancel=1002" }));
    runner->cancelAnswer(bytesOf(Answer::Done));
    runner->cancelAnswer(bytesOf(Answer::Done));
    EXPECT_EQ(sent, (std::vector<std::string> { "cancel=1001", "cancel=1002", kList }));
}
