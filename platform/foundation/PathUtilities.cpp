/*
 * Cuts and joins slash-separated paths purely as text, without asking the disk whether they exist.
 * The functions that take a path apart trim trailing slashes first, so "a/b/" and "a/b" give the
 * same answer, and the extension functions build on the last component. Only the lookup of the
 * running program goes to the system.
 */
#include "platform/foundation/PathUtilities.h"

#include <unistd.h>

namespace {
std::string_view trimTrailingSlashes(std::string_view path)
{
    // The size check keeps one slash, so "///" becomes "/" and the root is not lost.
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}
}

std::string stringByAppendingPathComponent(std::string_view base, std::string_view component)
{
    while (!component.empty() && component.front() == '/')
        component.remove_prefix(1);
    std::string out(trimTrailingSlashes(base));
    if (out.empty())
        return std::string(component);
    if (out.back() != '/')
        out += '/';
    out += component;
    return out;
}

std::string lastPathComponent(std::string_view path)
{
    path = trimTrailingSlashes(path);
    size_t slash = path.rfind('/');
    // A single "/" is its own last component; "x" without a slash also comes back whole.
    if (slash == std::string_view::npos || path.size() == 1)
        return std::string(path);
    return std::string(path.substr(slash + 1));
}

std::string stringByDeletingLastPathComponent(std::string_view path)
{
    path = trimTrailingSlashes(path);
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

std::string pathExtension(std::string_view path)
{
    std::string last = lastPathComponent(path);
    size_t dot = last.rfind('.');
    // A dot in front does not start an extension, so ".profile" has none.
    return dot == std::string::npos || dot == 0 ? std::string() : last.substr(dot + 1);
}

std::string stringByDeletingPathExtension(std::string_view path)
{
    std::string extension = pathExtension(path);
    std::string trimmed(trimTrailingSlashes(path));
    // The extra 1 is the dot: "a/b.png" has 7 bytes, less 3 and 1 leaves "a/b".
    return extension.empty() ? trimmed : trimmed.substr(0, trimmed.size() - extension.size() - 1);
}

std::string safePathComponent(std::string_view name)
{
    std::string out;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F)
            continue;
        // Testing `out` rather than the position also catches dots after dropped characters:
        // "../x" becomes "x".
        if (out.empty() && c == '.')
            continue;
        out += c;
    }
    if (out.size() > 200) {
        out.resize(200);
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80)
            out.pop_back();  // do not end inside a UTF-8 sequence
        // The lead byte left without its followers goes too.
        if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0)
            out.pop_back();
    }
    return out.empty() ? "_" : out;
}

std::string executablePath()
{
    char exe[4096];
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    // readlink writes no terminating zero, so the length must come from `n`.
    return n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
}
