/*
 * Walks the command line with one cursor, `m_next`, which starts at 1 to pass over the program
 * name. next() moves it and records the argument in `m_current`; the value readers move it further
 * but leave `m_current` alone, so a refusal names the option and not its value. A non-empty
 * `m_problem` is the stop flag: the readers that use the cursor then give nothing, and a caller
 * tells the end of the line from a refusal by asking refused().
 */
#include "platform/foundation/ProgramArguments.h"

#include "platform/foundation/PathUtilities.h"

#include <cstdio>

namespace {

bool isOption(std::string_view text) { return text.starts_with("--"); }

std::string numberRule(uint64_t low, uint64_t high)
{
    return "a number from " + std::to_string(low) + " to " + std::to_string(high);
}

}

// Keeps the `argv` pointer without copying the texts, so the array must outlive this object.
ProgramArguments::ProgramArguments(int argc, char** argv)
    : m_argc(argc)
    , m_argv(argv)
    , m_program(argc > 0 && argv[0] ? lastPathComponent(argv[0]) : std::string())
{
}

std::optional<std::string> ProgramArguments::next()
{
    if (refused() || m_next >= m_argc)
        return std::nullopt;
    m_current = m_argv[m_next++];
    return m_current;
}

std::optional<std::string> ProgramArguments::value(std::string_view what)
{
    if (refused())
        return std::nullopt;
    if (m_next >= m_argc) {
        refuse(m_current, what, std::nullopt);
        return std::nullopt;
    }
    std::string text = m_argv[m_next++];
    // "--state --frozen" forgot the file; a value named like an option is taken for that slip.
    if (text.empty() || isOption(text)) {
        refuse(m_current, what, text);
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> ProgramArguments::optionalValue(std::string_view what)
{
    // Leaving the value out is no refusal, so nullopt here leaves refused() false; an empty
    // argument still goes to value(), which refuses it.
    if (refused() || m_next >= m_argc || isOption(m_argv[m_next]))
        return std::nullopt;
    return value(what);
}

std::optional<uint64_t> ProgramArguments::number(uint64_t low, uint64_t high)
{
    // Passing the rule as the description makes a missing number and a bad one read alike.
    auto text = value(numberRule(low, high));
    if (!text)
        return std::nullopt;
    return number(m_current, *text, low, high);
}

std::optional<uint64_t> ProgramArguments::number(std::string_view name, std::string_view text, uint64_t low, uint64_t high)
{
    auto result = wholeNumber(text, low, high);
    if (!result)
        refuse(name, numberRule(low, high), text);
    return result;
}

std::optional<uint64_t> ProgramArguments::wholeNumber(std::string_view text, uint64_t low, uint64_t high)
{
    // A number past 64 bits is out of range like any other.
    uint64_t result = 0;
    if (text.empty())
        return std::nullopt;
    for (char c : text) {
        // The limit is tested before multiplying, so `result` cannot wrap: after
        // 1844674407370955161 a digit 5 still fits and gives UINT64_MAX, while a 6 is refused.
        if (c < '0' || c > '9' || result > (UINT64_MAX - uint64_t(c - '0')) / 10)
            return std::nullopt;
        result = result * 10 + uint64_t(c - '0');
    }
    if (result < low || result > high)
        return std::nullopt;
    return result;
}

bool ProgramArguments::takesNoValue()
{
    if (refused())
        return false;
    // One dash is enough here, unlike in isOption(), so a short option such as "-h" may follow.
    if (m_next < m_argc && !std::string_view(m_argv[m_next]).starts_with("-")) {
        m_problem = m_current + ": takes no value, got '" + m_argv[m_next] + "'";
        return false;
    }
    return true;
}

void ProgramArguments::refuseUnknown()
{
    if (!refused())
        m_problem = m_current + ": not an argument of " + m_program;
}

void ProgramArguments::refuse(std::string_view name, std::string_view expected, std::optional<std::string_view> got)
{
    // The first problem is kept; later ones are ignored.
    if (refused())
        return;
    m_problem = std::string(name) + ": expected " + std::string(expected) + ", got ";
    m_problem += got ? "'" + std::string(*got) + "'" : std::string("nothing");
}

int ProgramArguments::exitRefused(std::string_view usage) const
{
    std::fprintf(stderr, "%s: %s\n", m_program.c_str(), m_problem.c_str());
    // The usage is written by length because a string_view need not end in a zero.
    std::fwrite(usage.data(), 1, usage.size(), stderr);
    return 2;
}
