// The command lines of the build's programs, each started as a process: every option with a wrong, empty,
// missing or out-of-range value, and words none of them takes, end with one line on standard error naming
// the argument and its rule, then the usage, exit status 2, nothing on standard output and nothing
// started; --help explains every option on standard output and exits 0.
#include "tests/support/AppProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bound on a run that should end at once; only a hang reaches it.
constexpr double kRunBound = 120;

// Takes the static function itself, so the captured files can be read without an AppProcess object
// at hand.
const auto textOf = AppProcess::textOf;

// The name is compared with what the program prints, as the prefix of its refusal and after
// "usage: ", so it must match the program's own spelling; the path is only used to start it.
struct Program {
    const char* name;
    const char* path;
};

const Program kApp { "talvex", TALVEX_PROGRAM };
const Program kSimulator { "talvex-sim", TALVEX_SIM_PROGRAM };
const Program kKeygen { "talvex-keygen", TALVEX_KEYGEN_PROGRAM };
const Program kWidget { "talvex-widget", TALVEX_WIDGET_PROGRAM };

// One refused command line. The line leaves out the "name: " prefix and the final newline because
// the test adds both: kSimulator with "8123: not an argument of talvex-sim" is compared as
// "talvex-sim: 8123: not an argument of talvex-sim" and a newline.
struct Refusal {
    Program program;
    std::vector<std::string> arguments;
    // The line after the program's name.
    std::string line;
};

class ProgramArgumentsTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side out of each other's folder.
    // Removing it first clears what an earlier process with the same id may have left; remove_all
    // accepts a folder that does not exist.
    void SetUp() override
    {
        folder = (fs::temp_directory_path() / ("talvex-arguments-" + std::to_string(::getpid()))).string();
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // GoogleTest calls this after a failed ASSERT as well, so the captured files go either way.
    void TearDown() override { fs::remove_all(folder); }

    // Runs the program to its end, with standard error and standard output going to two fixed
    // files in the folder. Each run uses the same two, so a test has to read them before it calls
    // this again. A run that yields no exit status gives an empty optional, which equals no
    // expected status and so fails the caller's comparison.
    std::optional<int> run(const Program& program, const std::vector<std::string>& arguments)
    {
        AppProcess process(program.path, arguments, errors(), output());
        return process.waitForExit(kRunBound);
    }
    std::string errors() const { return folder + "/err"; }
    std::string output() const { return folder + "/out"; }

    std::string folder;
};

TEST_F(ProgramArgumentsTest, EachBadArgumentIsNamedWithItsRuleBeforeTheUsage)
{
    // The app runs on a home folder of the test's own, should a case start it after all.
    const std::string home = (fs::temp_directory_path() / ("talvex-arguments-home-" + std::to_string(::getpid()))).string();
    // Puts the home in front of the arguments under test, so the bad one is still the first bad
    // one. The two cases that test --home itself are written without it.
    auto app = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), { "--home", home });
        return arguments;
    };
    const std::string server = "host:port (a port from 1 to 65535)";
    const std::string port = "a number from 1 to 65535";
    // The upper end is 2^64 - 1, the largest unsigned 64-bit value; the case ending in 616 is one
    // above it and must be refused rather than wrap to 0.
    const std::string seed = "a number from 0 to 18446744073709551615";
    // The cases take this rule from each side: 62 is too small, 65 is odd, 1026 is too large. The
    // key size's upper limit follows the modulus in bytes: 256 / 8 = 32, so 33 is refused there,
    // while 1024 / 8 = 128 gives the range 8 to 128.
    const std::string bits = "an even number from 64 to 1024";
    // An option that needs a value takes the next word even if it looks like an option, hence "got
    // '--frozen'" for --state. The value of --headless is optional, so a following --window is
    // judged as an argument of its own. A stray word after --frozen is reported against --frozen,
    // not as an unknown argument.
    const Refusal cases[] = {
        { kSimulator, { "--port", "abc" }, "--port: expected " + port + ", got 'abc'" },
        { kSimulator, { "--port", "99999" }, "--port: expected " + port + ", got '99999'" },
        { kSimulator, { "--port", "0" }, "--port: expected " + port + ", got '0'" },
        { kSimulator, { "--port", "-1" }, "--port: expected " + port + ", got '-1'" },
        { kSimulator, { "--port", "80x" }, "--port: expected " + port + ", got '80x'" },
        { kSimulator, { "--port", "" }, "--port: expected " + port + ", got ''" },
        { kSimulator, { "--port" }, "--port: expected " + port + ", got nothing" },
        { kSimulator, { "--seed", "-1" }, "--seed: expected " + seed + ", got '-1'" },
        { kSimulator, { "--seed", "x" }, "--seed: expected " + seed + ", got 'x'" },
        { kSimulator, { "--seed", "18446744073709551616" }, "--seed: expected " + seed + ", got '18446744073709551616'" },
        { kSimulator, { "--seed" }, "--seed: expected " + seed + ", got nothing" },
        { kSimulator, { "--frozen", "bad" }, "--frozen: takes no value, got 'bad'" },
        { kSimulator, { "--state" }, "--state: expected a file name, got nothing" },
        { kSimulator, { "--state", "" }, "--state: expected a file name, got ''" },
        { kSimulator, { "--state", "--frozen" }, "--state: expected a file name, got '--frozen'" },
        { kSimulator, { "--verbose" }, "--verbose: not an argument of talvex-sim" },
        { kSimulator, { "8123" }, "8123: not an argument of talvex-sim" },
        // The first bad argument is the one named.
        { kSimulator, { "--frozen", "--port", "1", "--seed", "y", "--port", "z" }, "--seed: expected " + seed + ", got 'y'" },

        { kKeygen, {}, "<pubkey.bin>: expected a file name, got nothing" },
        { kKeygen, { "pub.bin" }, "<private-key.txt>: expected a file name, got nothing" },
        { kKeygen, { "", "key.txt" }, "<pubkey.bin>: expected a file name, got ''" },
        { kKeygen, { "pub.bin", "" }, "<private-key.txt>: expected a file name, got ''" },
        { kKeygen, { "pub.bin", "key.txt", "abc" }, "[modulus bits]: expected " + bits + ", got 'abc'" },
        { kKeygen, { "pub.bin", "key.txt", "62" }, "[modulus bits]: expected " + bits + ", got '62'" },
        { kKeygen, { "pub.bin", "key.txt", "65" }, "[modulus bits]: expected " + bits + ", got '65'" },
        { kKeygen, { "pub.bin", "key.txt", "1026" }, "[modulus bits]: expected " + bits + ", got '1026'" },
        { kKeygen, { "pub.bin", "key.txt", "" }, "[modulus bits]: expected " + bits + ", got ''" },
        { kKeygen, { "pub.bin", "key.txt", "256", "7" }, "[key size]: expected a number from 8 to 32, got '7'" },
        { kKeygen, { "pub.bin", "key.txt", "256", "33" }, "[key size]: expected a number from 8 to 32, got '33'" },
        { kKeygen, { "pub.bin", "key.txt", "1024", "x" }, "[key size]: expected a number from 8 to 128, got 'x'" },
        { kKeygen, { "pub.bin", "key.txt", "1024", "128", "more" }, "more: not an argument of talvex-keygen" },
        { kKeygen, { "--bits", "64" }, "--bits: not an argument of talvex-keygen" },

        { kWidget, { "--headless", "" }, "--headless: expected a folder, got ''" },
        { kWidget, { "--window" }, "--window: not an argument of talvex-widget" },
        { kWidget, { "--headless", "--window" }, "--window: not an argument of talvex-widget" },

        { kApp, app({ "--server" }), "--server: expected " + server + ", got nothing" },
        { kApp, app({ "--server", "" }), "--server: expected " + server + ", got ''" },
        { kApp, app({ "--server", "127.0.0.1" }), "--server: expected " + server + ", got '127.0.0.1'" },
        { kApp, app({ "--server", "127.0.0.1:0" }), "--server: expected " + server + ", got '127.0.0.1:0'" },
        { kApp, app({ "--server", "127.0.0.1:65536" }), "--server: expected " + server + ", got '127.0.0.1:65536'" },
        { kApp, app({ "--content" }), "--content: expected an http:// or https:// address, got nothing" },
        { kApp, app({ "--content", "" }), "--content: expected an http:// or https:// address, got ''" },
        { kApp, app({ "--content", "ftp://127.0.0.1:21" }), "--content: expected an http:// or https:// address, got 'ftp://127.0.0.1:21'" },
        { kApp, { "--home" }, "--home: expected a folder, got nothing" },
        { kApp, { "--home", "" }, "--home: expected a folder, got ''" },
        { kApp, app({ "--open-url" }), "--open-url: expected a URL (scheme://...), got nothing" },
        { kApp, app({ "--open-url", "" }), "--open-url: expected a URL (scheme://...), got ''" },
        { kApp, app({ "--open-url", "market" }), "--open-url: expected a URL (scheme://...), got 'market'" },
        { kApp, app({ "--headless", "" }), "--headless: expected a folder, got ''" },
        { kApp, app({ "--window" }), "--window: not an argument of talvex" },
        { kApp, app({ "shots" }), "shots: not an argument of talvex" },
    };
    for (const auto& c : cases) {
        // Quoting each argument keeps an empty one visible in the trace, as in talvex-sim '--port'
        // ''.
        std::string shown = c.program.name;
        for (const auto& argument : c.arguments)
            shown += " '" + argument + "'";
        SCOPED_TRACE(shown);
        ASSERT_EQ(run(c.program, c.arguments), std::optional<int>(2)) << textOf(errors());
        const std::string text = textOf(errors());
        const std::string first = std::string(c.program.name) + ": " + c.line + "\n";
        // Without a newline in the text, find gives npos and npos + 1 is 0, so an empty string is
        // compared and the check fails without an exception.
        EXPECT_EQ(text.substr(0, text.find('\n') + 1), first);
        // Then the usage, one line, and nothing else.
        const std::string usage = text.substr(std::min(first.size(), text.size()));
        EXPECT_TRUE(usage.starts_with(std::string("usage: ") + c.program.name + " ")) << text;
        // The first newline must also be the last character, which makes the usage a single line.
        // For an empty usage both sides are npos, so it is the check above that catches a missing
        // one.
        EXPECT_EQ(usage.find('\n'), usage.size() - 1) << text;
        EXPECT_EQ(textOf(output()), "");
        // The test never creates this folder itself, so finding it means that the app got as far
        // as setting up its home.
        EXPECT_FALSE(fs::exists(home)) << "nothing started";
        // A refused key pair writes neither file.
        EXPECT_FALSE(fs::exists("pub.bin"));
    }
    fs::remove_all(home);
}

TEST_F(ProgramArgumentsTest, HelpExplainsEveryOptionOnStandardOutput)
{
    // The options keep their trailing blank, which is part of the search: "--seed N " is not found
    // if other characters follow the N directly.
    struct Help {
        Program program;
        std::vector<std::string> options;
    };
    const Help cases[] = {
        { kSimulator, { "--port N ", "--seed N ", "--frozen ", "--state FILE ", "--help " } },
        { kKeygen, { "<pubkey.bin> ", "<private-key.txt> ", "[modulus bits] ", "[key size] ", "--help " } },
        { kWidget, { "--headless [DIR] ", "--help " } },
        { kApp, { "--server host:port ", "--content URL ", "--home DIR ", "--headless [DIR] ", "--open-url URL ", "--help " } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.name);
        for (const char* spelling : { "--help", "-h" }) {
            ASSERT_EQ(run(c.program, { spelling }), std::optional<int>(0)) << textOf(errors());
            const std::string text = textOf(output());
            EXPECT_TRUE(text.starts_with(std::string("usage: ") + c.program.name + " ")) << text;
            // Each option at the start of a line of its own, with what it does beside it.
            for (const auto& option : c.options) {
                // The leading newline and two blanks tie the match to the start of an indented
                // line, so a mention in the usage line or inside another option's description does
                // not count.
                auto at = text.find("\n  " + option);
                ASSERT_NE(at, std::string::npos) << option << " in\n" << text;
                // Cuts out the line without its newlines: with at = 40 and the next newline at 90
                // it takes 49 characters from 41. On a last line without a newline the count
                // becomes huge and substr stops at the end of the text.
                const std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
                // Looks for a description behind the two blanks and the option; for "--help ", 7
                // characters long, the search starts at position 9. Padding alone gives npos and
                // fails.
                EXPECT_NE(line.find_first_not_of(' ', 2 + option.size()), std::string::npos) << line;
            }
            EXPECT_EQ(textOf(errors()), "");
        }
    }
}

TEST_F(ProgramArgumentsTest, TheSimulatorTakesTheLargestSeedAndSaysWhereItListens)
{
    // Started directly and not through run(), which would wait for an exit, while an accepted
    // command line leaves the simulator listening.
    AppProcess simulator(kSimulator.path, { "--seed", "18446744073709551615", "--frozen" }, errors(), output());
    // Its first line is its address; the bound only ends a broken run.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(int(kRunBound));
    std::string text;
    // Reads the file anew on each pass until a whole line is there, so a half-written address is
    // not judged. The loop also ends at the deadline or once the simulator has exited, and the
    // checks below then decide on what was read.
    while ((text = textOf(output())).find('\n') == std::string::npos && std::chrono::steady_clock::now() < end
        && !simulator.waitForExit(0))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // No --port was given, so only the host and the colon are fixed here.
    EXPECT_TRUE(text.starts_with("127.0.0.1:")) << text << textOf(errors());
    EXPECT_EQ(textOf(errors()), "");
}

}
