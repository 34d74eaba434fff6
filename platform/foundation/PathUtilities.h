#pragma once
// Path text helpers in the platform's manner ("a/b" + "c" -> "a/b/c"), and the one place where a file name
// that came from outside is made safe to use.
#include <string>
#include <string_view>

std::string stringByAppendingPathComponent(std::string_view base, std::string_view component);
std::string lastPathComponent(std::string_view path);
std::string stringByDeletingLastPathComponent(std::string_view path);
// "png" for "a/b.png"; empty when the last component has no extension.
std::string pathExtension(std::string_view path);
std::string stringByDeletingPathExtension(std::string_view path);
// One harmless path component from an outside name: separators, control characters and leading dots are
// dropped, "." and ".." and the empty name become "_"; at most 200 bytes.
std::string safePathComponent(std::string_view name);
// The running program's own file (empty when the system does not say).
std::string executablePath();
