#pragma once
// Reads a program's command line one argument at a time, so that every program of the build refuses a bad
// one alike: one line naming the argument and the rule it breaks ("--port: expected a number from 1 to
// 65535, got 'abc'"), then the usage on standard error, exit status 2. The first refusal ends the reading.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class ProgramArguments {
public:
    ProgramArguments(int argc, char** argv);

    // The program's name as started ("talvex-sim"), for its messages.
    const std::string& program() const { return m_program; }
    // The next argument, which later calls name in their refusals; nullopt at the end or once one was refused.
    std::optional<std::string> next();
    // Whether the argument just read asks for the help text.
    bool isHelp() const { return m_current == "--help" || m_current == "-h"; }

    // The value after the option just read: neither missing, empty nor another option ("--..."); `what`
    // names what it should be ("a file name").
    std::optional<std::string> value(std::string_view what);
    // The value an option may leave out: the next argument unless that is another option. Given, it may not
    // be empty.
    std::optional<std::string> optionalValue(std::string_view what);
    // A whole number from low to high after the option just read.
    std::optional<uint64_t> number(uint64_t low, uint64_t high);
    // `text` as a whole number from low to high (decimal digits only), else refused under `name`.
    std::optional<uint64_t> number(std::string_view name, std::string_view text, uint64_t low, uint64_t high);
    // `text` as a whole number from low to high: decimal digits only, no sign, nothing around them.
    static std::optional<uint64_t> wholeNumber(std::string_view text, uint64_t low, uint64_t high);
    // For an option that takes no value: a plain word right after it is refused, not read as the next argument.
    bool takesNoValue();

    // Refuses the argument just read: this program takes no such option or word.
    void refuseUnknown();
    // Refuses an argument: "<name>: expected <expected>, got '<got>'" ("got nothing" without a value).
    void refuse(std::string_view name, std::string_view expected, std::optional<std::string_view> got);

    bool refused() const { return !m_problem.empty(); }
    // The line of the refusal, without the program's name; empty while nothing was refused.
    const std::string& problem() const { return m_problem; }
    // Writes "<program>: <problem>" and the usage to standard error; answers the exit status for it (2).
    int exitRefused(std::string_view usage) const;

private:
    int m_argc { 0 };
    char** m_argv { nullptr };
    int m_next { 1 };
    std::string m_program;
    std::string m_current;
    std::string m_problem;
};
